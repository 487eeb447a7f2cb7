// The private-profile functions: reads with any spelling and their defaults, writes that change one
// line and keep every other byte, refused texts, and failed writes that keep the old file.
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/write_failure.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::ReadAll;
using test::WriteAll;

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST(ProfileFileTest, ReadsAnySpellingAndDefaultsWhatIsMissing) {
    const auto dir = test::ScratchDir("profile_read");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file,
             "Name=outside any section\r\n"
             "[Data]\r\n"
             "Pattern=03\r\n"
             "\r\n"
             "  [ DATA03 ]  \r\n"
             "; Name=a comment, not a key\r\n"
             "NAME = Fall Term \r\n"
             "Instructor=\r\n"
             "CompQuarter=2.4=x\r\n"
             "numberofbanks=3\r\n"
             "Name=second spelling, not used\r\n"
             "[data03]\r\n"
             "Course=in a repeated section, not used\r\n"
             "[DATA04]\r\n"
             "Name=LF line\n"
             "Course=last line without end");
    const ReadCase cases[] = {
        {"DATA", "pattern", "03"},
        {"data03", "name", "Fall Term"},  // blanks around name and value are not part of them
        {"DATA03", "NumberOfBanks", "3"},
        {"DATA03", "CompQuarter", "2.4=x"},  // the value runs to the end of the line
        {"DATA03", "Instructor", ""},        // present and empty
        {"DATA03", "Course", "<def>"},       // only the first section of a name counts
        {"DATA04", "Name", "LF line"},
        {"DATA04", "course", "last line without end"},
        {"DATA05", "Name", "<def>"},
        {"DATA03", "Assistant", "<def>"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "<def>", file), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileString("Data", "Pattern", "none", (dir / "missing.tlx").string()), "none");
}

TEST(ProfileFileTest, CutsValuesAndDefaultsTo511Characters) {
    const auto dir = test::ScratchDir("profile_cut");
    const std::string file = (dir / "GAMEINI.TLX").string();
    const std::string ascii(600, 'x');
    std::string accented;  // two bytes a character: the cut must not split one
    for (int i = 0; i < 600; ++i) accented += "\xC3\xA9";
    WriteAll(file, "[DATA01]\r\nName=" + ascii + "\r\nCourse=" + accented + "\r\n");
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", file), std::string(511, 'x'));
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Course", "", file), accented.substr(0, 2 * 511));
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Missing", ascii, file), std::string(511, 'x'));
}

TEST(ProfileFileTest, ReadsValuesThatAreNotUtf8AsWindows1252) {
    const auto dir = test::ScratchDir("profile_cp1252");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file,
             "\xEF\xBB\xBF[DATA01]\r\n"  // a byte-order mark before the first section
             "Instructor=Jos\xE9 Mu\xF1oz \x80\r\n"
             "Course=Jos\xC3\xA9\r\n");
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Instructor", "", file),
              "Jos\xC3\xA9 Mu\xC3\xB1oz \xE2\x82\xAC");
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Course", "", file), "Jos\xC3\xA9");
}

TEST(ProfileFileTest, IntegerReadTakesTheLeadingWholeNumber) {
    const auto dir = test::ScratchDir("profile_int");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(
        file,
        "[DATA01]\r\nA=6\r\nB=-1\r\nC=6.7\r\nD=abc\r\nE=\r\nF=+12x\r\nG=99999999999\r\nH=-99999999999\r\n");
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"a", 6},  {"B", -1}, {"C", 6},       {"D", 0},      {"E", 77},
                 {"F", 12}, {"Z", 77}, {"G", INT_MAX}, {"H", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("DATA01", c.key, 77, file), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("DATA01", "A", 5, (dir / "missing.tlx").string()), 5);
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(ProfileFileTest, WriteChangesOneLineAndKeepsEveryOtherByte) {
    const WriteCase cases[] = {
        {"update keeps the key's spelling, spacing and line end",
         "; games\r\n[DATA]\r\nFont=Arial\r\n\r\n[DATA01]\r\nName=Fall\r\n  numberofbanks = "
         "2\n[DATA02]\r\nX=1",
         "data01", "NumberofBanks", "5",
         "; games\r\n[DATA]\r\nFont=Arial\r\n\r\n[DATA01]\r\nName=Fall\r\n  numberofbanks = "
         "5\n[DATA02]\r\nX=1"},
        {"new key after the last line of its section, before blank lines",
         "[DATA01]\nName=Fall\n\n\n[DATA02]\nName=Spring\n", "DATA01", "CurrentCycle", "7",
         "[DATA01]\nName=Fall\nCurrentCycle=7\r\n\n\n[DATA02]\nName=Spring\n"},
        {"new key in a section at the end of a file without a final line end", "[DATA01]\r\nName=Fall",
         "DATA01", "HighCycle", "6", "[DATA01]\r\nName=Fall\r\nHighCycle=6\r\n"},
        {"new section at the end of the file", "[DATA]\r\nPattern=01\r\n", "Data02", "Name", "New Game 02",
         "[DATA]\r\nPattern=01\r\n\r\n[Data02]\r\nName=New Game 02\r\n"},
        {"new key after a last line that ends in a lone CR", "[A]\r\nK=1\r", "A", "L", "2",
         "[A]\r\nK=1\r\nL=2\r\n"},
        {"new section after a final blank line", "[DATA]\r\n\r\n", "Data02", "Name", "x",
         "[DATA]\r\n\r\n[Data02]\r\nName=x\r\n"},
        {"a value with = and blanks inside is kept whole", "[A]\r\nK=1\r\n", "A", "K", "x = y",
         "[A]\r\nK=x = y\r\n"},
    };
    const auto dir = test::ScratchDir("profile_write");
    for (const WriteCase& c : cases) {
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.string())) << c.name;
        EXPECT_EQ(ReadAll(file), c.after) << c.name;
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "", file.string()), c.value) << c.name;
        EXPECT_EQ(test::EntryCount(dir), 1) << c.name << ": a temporary file was left behind";
    }
}

TEST(ProfileFileTest, WriteCreatesAMissingFileWithCrlfLines) {
    const auto dir = test::ScratchDir("profile_create");
    const auto file = dir / "GAMEINI.TLX";
    ASSERT_TRUE(WritePrivateProfileString("Data01", "Instructor", "Instructor", file.string()));
    ASSERT_TRUE(WritePrivateProfileString("Data01", "Assistant", "Assistant", file.string()));
    ASSERT_TRUE(WritePrivateProfileString("DATA", "Font", "Liberation Serif", file.string()));
    EXPECT_EQ(ReadAll(file),
              "[Data01]\r\nInstructor=Instructor\r\nAssistant=Assistant\r\n\r\n[DATA]\r\nFont=Liberation "
              "Serif\r\n");
}

TEST(ProfileFileTest, RefusesLineBreaksAndNulSoATypedNameCannotAddKeys) {
    const auto dir = test::ScratchDir("profile_refuse");
    const auto file = dir / "GAMEINI.TLX";
    const std::string before = "[DATA01]\r\nName=Fall\r\n";
    WriteAll(file, before);
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"DATA01", "Name", "Fall\r\n[DATA02]\r\nName=Injected"},
        {"DATA01", "Name", "Fall\nCurrentCycle=17"},
        {"DATA01", "Name", "Fall\rX"},
        {"DATA01", "Name", std::string("Fall\0X", 6)},
        {"DATA01", "Na\nme", "x"},
        {"DATA01\r\n[X]", "Name", "x"},
        {"DATA01", "Name=x", "y"},  // would read back as another key
        {"DATA]01", "Name", "x"},
        {"DATA01", "", "x"},
        {"", "Name", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file.string()))
            << c.key << "=" << c.value;
        EXPECT_EQ(ReadAll(file), before);
    }
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "a\nb", (dir / "new.tlx").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.tlx"));
}

TEST(ProfileFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    const auto dir = test::ScratchDir("profile_fail");
    const std::string before = "[DATA01]\r\nName=" + std::string(200, 'n') + "\r\n";

    // The disk fills up while the new file is written.
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, before);
    {
        test::FileSizeLimit limit(100);
        EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "Finance", file.string()));
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(test::EntryCount(dir), 1) << "the temporary file must be removed";

    // The settings file's folder is a file.
    WriteAll(dir / "notafolder", "x");
    EXPECT_FALSE(
        WritePrivateProfileString("DATA01", "Name", "x", (dir / "notafolder" / "GAMEINI.TLX").string()));

    // Something that is not a readable file stands at the path: it is never replaced.
    std::filesystem::create_directory(dir / "folder.tlx");
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "x", (dir / "folder.tlx").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.tlx"));

    // A named pipe at the path: reads give the defaults at once instead of waiting for a writer.
    const auto pipe = dir / "pipe.tlx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "none", pipe.string()), "none");
    EXPECT_EQ(GetPrivateProfileInt("DATA01", "CurrentCycle", 6, pipe.string()), 6);
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "x", pipe.string()));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    // A folder without write permission (not an obstacle for root, so only checked for others).
    if (::geteuid() != 0) {
        const auto ro = dir / "readonly";
        std::filesystem::create_directory(ro);
        WriteAll(ro / "GAMEINI.TLX", before);
        std::filesystem::permissions(ro,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "Finance", (ro / "GAMEINI.TLX").string()));
        std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadAll(ro / "GAMEINI.TLX"), before);
    }
}

TEST(ProfileFileTest, ReplaceKeepsTheFileModeAndReportsWhy) {
    const auto dir = test::ScratchDir("profile_mode");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[A]\r\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(WritePrivateProfileString("A", "K", "1", file.string()));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    std::string error;
    EXPECT_FALSE(ReplaceFileContents((dir / "no" / "such" / "file").string(), "x", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// A read-only file is refused although its folder is writable. Root may write any file, so as
// root the check runs in a child process that has given up its privileges.
TEST(ProfileFileTest, ReadOnlyFileIsNotReplaced) {
    const auto dir = test::ScratchDir("profile_readonly");
    const auto file = dir / "GAMEINI.TLX";
    const std::string before = "[DATA01]\r\nName=Fall\r\n";
    WriteAll(file, before);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    auto attempt = [&] {
        std::string error;
        const bool wrote = ReplaceFileContents(file.string(), "x", &error);
        return !wrote && error.find("Permission denied") != std::string::npos &&
               !WritePrivateProfileString("DATA01", "Course", "Finance", file.string());
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(attempt());
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(attempt() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(test::EntryCount(dir), 1);
}

TEST(ProfileFileTest, WriteThroughALinkReplacesTheLinkedFile) {
    const auto dir = test::ScratchDir("profile_link");
    std::filesystem::create_directory(dir / "shared");
    const auto real = dir / "shared" / "GAMEINI.TLX";
    const auto link = dir / "GAMEINI.TLX";
    WriteAll(real, "[DATA01]\r\nName=Fall\r\n");
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Course", "Finance", link.string()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "[DATA01]\r\nName=Fall\r\nCourse=Finance\r\n");
    EXPECT_EQ(test::EntryCount(dir / "shared"), 1);
}

// A file read once answers every key as the one-key reads do, keeps its answers until it is read
// again, and a missing file answers every key with its default.
TEST(ProfileFileTest, SnapshotAnswersAsTheOneKeyReads) {
    const auto dir = test::ScratchDir("profile_snapshot");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file, "[DATA01]\r\nName = Fall \r\nCurrentCycle=+12x\r\nEmpty=\r\n[Data]\nLowP=1.3\nLong=" +
                       std::string(600, 'v'));
    const ProfileSnapshot snapshot(file);
    const char* keys[][2] = {{"data01", "NAME"},    {"DATA01", "CurrentCycle"}, {"DATA01", "Empty"},
                             {"DATA01", "Missing"}, {"DATA", "lowp"},           {"Data", "Long"},
                             {"Nowhere", "Name"}};
    for (const auto& [section, key] : keys) {
        EXPECT_EQ(snapshot.GetString(section, key, "def"), GetPrivateProfileString(section, key, "def", file))
            << section << " " << key;
        EXPECT_EQ(snapshot.GetInt(section, key, -7), GetPrivateProfileInt(section, key, -7, file))
            << section << " " << key;
    }
    EXPECT_EQ(snapshot.GetString("DATA01", "Name", ""), "Fall");
    EXPECT_EQ(snapshot.GetInt("DATA01", "CurrentCycle", 0), 12);
    EXPECT_EQ(snapshot.GetString("Data", "Long", "").size(), size_t(kProfileValueChars));

    ProfileSnapshot reread(file);
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Name", "Spring", file));
    EXPECT_EQ(reread.GetString("DATA01", "Name", ""), "Fall");
    reread.Reread();
    EXPECT_EQ(reread.GetString("DATA01", "Name", ""), "Spring");

    const ProfileSnapshot missing((dir / "NONE.TLX").string());
    EXPECT_EQ(missing.GetString("DATA01", "Name", "def"), "def");
    EXPECT_EQ(missing.GetInt("DATA01", "CurrentCycle", 6), 6);
}

TEST(ProfileTextTest, ListsTheKeyNamesOfASection) {
    const ProfileText text(
        "[PrinterPorts]\r\nLaser=a\r\n;comment\r\nPDF File=b\r\nlaser=c\r\n[windows]\r\ndevice=x\r\n");
    EXPECT_EQ(text.KeyNames("printerports"), (std::vector<std::string>{"Laser", "PDF File"}));
    EXPECT_TRUE(text.KeyNames("missing").empty());
}

}  // namespace
}  // namespace tlx
