// The private-profile functions: reads with any spelling and their defaults, writes that change one
// line and keep every other byte, refused texts, and failed writes that keep the old file.
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "filesafety/file_io.h"
#include "filesafety/shell_quoted.h"
#include "filesafety/stale_files.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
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
        EXPECT_EQ(ProfileSnapshot(file).GetInt("DATA01", c.key, 77), c.expected) << c.key;
    EXPECT_EQ(ProfileSnapshot((dir / "missing.tlx").string()).GetInt("DATA01", "A", 5), 5);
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
         "[DATA01]\nName=Fall\nCurrentCycle=7\n\n\n[DATA02]\nName=Spring\n"},
        {"new key after the last setting, before the comments that lead into the next section",
         "[DATA01]\nName=Fall\n; bank 2 joins in week 3\nBank2=Bank Two\n\n; ---- game 2 (Thursday) ----\n"
         "# kept since 2019\n[DATA02]\nName=Thursday\n",
         "DATA01", "printdate", "Y",
         "[DATA01]\nName=Fall\n; bank 2 joins in week 3\nBank2=Bank Two\nprintdate=Y\n\n; ---- game 2 "
         "(Thursday) ----\n# kept since 2019\n[DATA02]\nName=Thursday\n"},
        {"new key right under the header of a section without settings",
         "[DATA01]\r\n; to be named\r\n[DATA02]\r\n", "DATA01", "Name", "Fall",
         "[DATA01]\r\nName=Fall\r\n; to be named\r\n[DATA02]\r\n"},
        {"a quoted value is written plain", "[A]\r\nK=\"1\"\r\n", "A", "K", "2", "[A]\r\nK=2\r\n"},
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
        // A value the read would change is written so that the read gives it back.
        {"a value in double quotes keeps them", "[A]\r\nK=1\r\n", "A", "K", "\"Quoted\"",
         "[A]\r\nK=\"\"Quoted\"\"\r\n"},
        {"a value in single quotes keeps them", "[A]\r\nK=1\r\n", "A", "K", "'Quoted'",
         "[A]\r\nK=\"'Quoted'\"\r\n"},
        {"a value of two quotes keeps them", "[A]\r\nK=1\r\n", "A", "K", "\"\"", "[A]\r\nK=\"\"\"\"\r\n"},
        {"a new value between quotes with quotes inside", "[A]\r\n", "A", "K", "\"A\" and \"B\"",
         "[A]\r\nK=\"\"A\" and \"B\"\"\r\n"},
        {"a value with blanks around it keeps them", "[A]\r\nK=1\r\n", "A", "K", " x\t",
         "[A]\r\nK=\" x\t\"\r\n"},
        {"a value with a quote at one end only is written as it is", "[A]\r\nK=1\r\n", "A", "K", "\"Fin 301",
         "[A]\r\nK=\"Fin 301\r\n"},
        // Added lines end as the file's own lines do.
        {"new section in a file of LF lines without a final line end", "[DATA]\nPattern=01", "Data02", "Name",
         "x", "[DATA]\nPattern=01\n\n[Data02]\nName=x\n"},
        {"new key in a file of lone CRs", "[A]\rK=1\r\r[B]\rM=3\r", "A", "L", "2",
         "[A]\rK=1\rL=2\r\r[B]\rM=3\r"},
        {"new section in a file of lone CRs without a final line end", "[A]\rK=1", "B", "L", "2",
         "[A]\rK=1\r\r[B]\rL=2\r"},
        {"new key in a file of mostly LF lines", "[A]\r\nK=1\nM=2\n[B]\nX=1\n", "A", "L", "3",
         "[A]\r\nK=1\nM=2\nL=3\n[B]\nX=1\n"},
        {"new key in a UTF-8 file with a byte-order mark and one line", "\xEF\xBB\xBF[A]\n", "A", "K", "1",
         "\xEF\xBB\xBF[A]\nK=1\n"},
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
    EXPECT_EQ(ProfileSnapshot(pipe.string()).GetInt("DATA01", "CurrentCycle", 6), 6);
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "x", pipe.string()));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    // A folder this user may not write (another user's class folder).
    const auto ro = dir / "readonly";
    std::filesystem::create_directory(ro);
    WriteAll(ro / "GAMEINI.TLX", before);
    std::string said;
    ASSERT_TRUE(test::AsAnotherUser(
        ro,
        [&] {
            std::string error;
            return WritePrivateProfileString("DATA01", "Course", "Finance", (ro / "GAMEINI.TLX").string(),
                                             &error)
                       ? "saved"
                       : error;
        },
        &said));
    EXPECT_EQ(said.rfind("Permission denied", 0), 0u) << said;
    EXPECT_EQ(ReadAll(ro / "GAMEINI.TLX"), before);
    EXPECT_EQ(test::EntryCount(ro), 1);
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
    EXPECT_FALSE(ReplaceFileContents(PlaceGameFile((dir / "no" / "such" / "file").string()), "x", &error));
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
        const bool wrote = ReplaceFileContents(PlaceGameFile(file.string()), "x", &error);
        return !wrote && error.find("Permission denied") != std::string::npos &&
               !WritePrivateProfileString("DATA01", "Course", "Finance", file.string());
    };
    EXPECT_TRUE(test::AsUnprivilegedUser(dir, attempt));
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
        EXPECT_EQ(snapshot.GetInt(section, key, -7),
                  ProfileIntOf(GetPrivateProfileString(section, key, "", file), -7))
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

// A snapshot reads its file again where it found it: a name swapped for a link since (by anyone who
// may write the folder) leads no reread to the file the link names, in the folder or out of it, and
// the snapshot then reads as a file it cannot read.
TEST(ProfileFileTest, ARereadFollowsNoLinkPutInTheFilesPlace) {
    const auto outside = test::ScratchDir("reread_outside");
    WriteAll(outside / "private.ini", "[DATA01]\r\nName=Private\r\n");
    const struct {
        const char* name;
        bool within;  // the link leads to a file in the same folder, else out of it
    } cases[] = {{"a link within the folder", true}, {"a link out of the folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("reread_swapped");
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
        WriteAll(dir / "other.ini", "[DATA01]\r\nName=Private\r\n");
        ProfileSnapshot snapshot(file.string());
        ASSERT_EQ(snapshot.GetString("DATA01", "Name", ""), "Fall");
        std::filesystem::remove(file);
        std::filesystem::create_symlink(c.within ? dir / "other.ini" : outside / "private.ini", file);
        snapshot.Reread();
        EXPECT_FALSE(snapshot.Read());
        EXPECT_EQ(snapshot.GetString("DATA01", "Name", "none"), "none") << "the reread followed the link";
    }
}

// The reason a write failed is the system's own text, for the caller to show.
TEST(ProfileFileTest, FailedWriteSaysWhyInTheSystemsWords) {
    const auto dir = test::ScratchDir("profile_reason");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=" + std::string(200, 'n') + "\r\n");
    std::string error;
    {
        test::FileSizeLimit limit(100);
        EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "Finance", file.string(), &error));
    }
    EXPECT_EQ(error, std::strerror(EFBIG));
    std::filesystem::create_directory(dir / "folder.tlx");
    // A folder in the file's place is told so, with the command that moves it out of the way.
    WriteAdvice advice;
    EXPECT_FALSE(EditPrivateProfile((dir / "folder.tlx").string(),
                                    [](ProfileText& text) { return text.Set("DATA01", "Name", "x"); }, &error,
                                    &advice));
    EXPECT_EQ(error, std::string(std::strerror(EISDIR)) + ": a folder stands where the file should be");
    EXPECT_EQ(SaidWayOut(advice),
              "; this user can remove it with: rmdir " + ShellQuoted((dir / "folder.tlx").string()));
}

// A link to a share that is not mounted stands for the real games: it is unreadable, not missing,
// and no write may put a new file in its place.
TEST(ProfileFileTest, LinkToAMissingFileIsNeverReplaced) {
    const auto dir = test::ScratchDir("profile_dangling");
    const auto link = dir / "GAMEINI.TLX";
    const auto target = dir / "share" / "GAMEINI.TLX";
    std::filesystem::create_symlink(target, link);
    const std::string why = link.string() + " is a link to '" + target.string() + "', which is missing";

    std::string bytes;
    bool missing = true;
    EXPECT_FALSE(ReadFileContents(PlaceGameFile(link.string()), &bytes, &missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(LinkTargetMissing(PlaceGameFile(link.string())), why);
    EXPECT_EQ(UnreadableReason(PlaceGameFile(link.string())), why);

    std::string error;
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "New Game 01", link.string(), &error));
    EXPECT_EQ(error, why);
    EXPECT_FALSE(ReplaceFileContents(PlaceGameFile(link.string()), "x", &error));
    EXPECT_EQ(error, why);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), target);
    EXPECT_EQ(test::EntryCount(dir), 1);

    // A missing plain file and a link whose file is there are what they always were.
    EXPECT_FALSE(ReadFileContents(PlaceGameFile((dir / "NONE.TLX").string()), &bytes, &missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(UnreadableReason(PlaceGameFile((dir / "NONE.TLX").string())), "");
    std::filesystem::create_directory(dir / "share");
    WriteAll(target, "[DATA01]\r\n");
    EXPECT_EQ(LinkTargetMissing(PlaceGameFile(link.string())), "");
    EXPECT_EQ(UnreadableReason(PlaceGameFile(link.string())), "");
}

// Several keys go in with one replacement: a failure writes none of them.
TEST(ProfileFileTest, KeysOfASectionAreWrittenAllOrNone) {
    const auto dir = test::ScratchDir("profile_keys");
    const auto file = dir / "GAMEINI.TLX";
    const std::string before = "[DATA01]\r\nName=Fall\r\n";
    WriteAll(file, before);
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"Instructor", std::string(40, 'i')}, {"Name", "New Game 02"}, {"Course", std::string(40, 'c')}};
    // One edit of the file under its lock, as a new game's section is written.
    auto writeKeys = [](const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& ks, const std::string& path) {
        return EditPrivateProfile(path, [&](ProfileText& text) {
            for (const auto& [key, value] : ks)
                if (!text.Set(section, key, value)) return false;
            return true;
        });
    };
    {
        // Room for the first key's line but not for all three.
        test::FileSizeLimit limit(before.size() + 70);
        EXPECT_FALSE(writeKeys("Data02", keys, file.string()));
    }
    EXPECT_EQ(ReadAll(file), before);
    ASSERT_TRUE(writeKeys("Data02", keys, file.string()));
    EXPECT_EQ(ReadAll(file), before + "\r\n[Data02]\r\nInstructor=" + std::string(40, 'i') +
                                 "\r\nName=New Game 02\r\nCourse=" + std::string(40, 'c') + "\r\n");
    EXPECT_FALSE(writeKeys("Data03", {{"Name", "a"}, {"Bad", "x\ny"}}, file.string()));
    EXPECT_EQ(GetPrivateProfileString("Data03", "Name", "none", file.string()), "none");
}

// A bounded read learns the size and reads no more than it asked for.
TEST(ProfileFileTest, HeadReadStopsAtTheLimitAndTellsTheSize) {
    const auto dir = test::ScratchDir("profile_head");
    const auto file = dir / "big";
    WriteAll(file, std::string(300000, 'x'));
    std::string bytes;
    uint64_t size = 0;
    ASSERT_TRUE(ReadFileHead(PlaceGameFile(file.string()), 76800, &bytes, &size));
    EXPECT_EQ(bytes.size(), 76800u);
    EXPECT_EQ(size, 300000u);
    ASSERT_TRUE(ReadFileHead(PlaceGameFile(file.string()), 500000, &bytes, &size));
    EXPECT_EQ(bytes.size(), 300000u);
}

// A settings file far larger than any real one (a copy gone wrong) is unreadable, with its size
// as the reason: it is neither read into memory nor ever replaced.
TEST(ProfileFileTest, AHugeSettingsFileIsUnreadableAndKept) {
    const auto dir = test::ScratchDir("profile_huge");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    std::filesystem::resize_file(file, kMaxWholeFileBytes + 1);  // sparse: takes no room on the disk
    std::string bytes;
    bool missing = true;
    EXPECT_FALSE(ReadFileContents(PlaceGameFile(file.string()), &bytes, &missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(UnreadableReason(PlaceGameFile(file.string())),
              "the file is too large, " + std::to_string(kMaxWholeFileBytes + 1) +
                  " bytes where a game file holds at most 4194304: restore it from a backup, as the README's "
                  "\"Backing up and restoring games\" says");
    std::string error;
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "x", file.string(), &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(file), kMaxWholeFileBytes + 1);
}

std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (char c : ascii) {
        out += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    }
    return out;
}

// A settings file saved as "Unicode" text is read as such and written back in its own encoding.
TEST(ProfileFileTest, Utf16FileIsReadAndWrittenBackAsUtf16) {
    const auto dir = test::ScratchDir("profile_utf16");
    for (const bool be : {false, true}) {
        const auto file = dir / (be ? "BE.TLX" : "LE.TLX");
        // "Fall Café": the accented letter is one UTF-16 unit.
        std::string before = Utf16("[DATA01]\r\nName=Fall Caf", be);
        before += be ? std::string("\x00\xE9", 2) : std::string("\xE9\x00", 2);
        before += Utf16("\r\nCurrentCycle=7\r\n", be).substr(2);
        WriteAll(file, before);
        EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", file.string()), "Fall Caf\xC3\xA9");
        EXPECT_EQ(ProfileSnapshot(file.string()).GetInt("DATA01", "CurrentCycle", 0), 7);

        ASSERT_TRUE(WritePrivateProfileString("DATA01", "CurrentCycle", "8", file.string()));
        ASSERT_TRUE(WritePrivateProfileString("DATA02", "Name", "New", file.string()));
        std::string after = before.substr(0, before.size() - Utf16("7\r\n", be).size() + 2);
        after += Utf16("8\r\n\r\n[DATA02]\r\nName=New\r\n", be).substr(2);
        EXPECT_EQ(ReadAll(file), after) << (be ? "big" : "little") << " endian";
        EXPECT_EQ(GetPrivateProfileString("DATA02", "Name", "", file.string()), "New");
    }

    // A value given in Windows-1252 is written as its own letters and leaves the others alone.
    {
        const auto file = dir / "MIXED.TLX";
        std::string before = Utf16("[DATA01]\r\nName=Fall Caf", false) + std::string("\xE9\x00", 2) +
                             Utf16("\r\n", false).substr(2);
        WriteAll(file, before);
        ASSERT_TRUE(WritePrivateProfileString("DATA01", "Bank1", "Cr\xE8me", file.string()));
        EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", file.string()), "Fall Caf\xC3\xA9");
        EXPECT_EQ(GetPrivateProfileString("DATA01", "Bank1", "", file.string()), "Cr\xC3\xA8me");
    }

    // Text that would not come back byte for byte (a lone surrogate) is read but never written.
    const auto odd = dir / "ODD.TLX";
    const std::string oddBytes =
        Utf16("[DATA01]\r\nName=", false) + std::string("\x00\xD8", 2) + Utf16("\r\n", false).substr(2);
    WriteAll(odd, oddBytes);
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", odd.string()), "\xEF\xBF\xBD");
    std::string error;
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "x", odd.string(), &error));
    EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(odd), oddBytes);
}

// New text goes into a file in the encoding the file already uses: a Latin-1 (Windows-1252) file
// stays Latin-1, a UTF-8 or plain ASCII file gets UTF-8. Text Latin-1 cannot hold is refused with
// the character named, and the file stays as it was.
TEST(ProfileFileTest, NewTextIsWrittenInTheFilesOwnEncoding) {
    const std::string latin1 =
        "[DATA01]\nCourse=\xC9"
        "conomie\nName=Fall\n";
    const std::string utf8 =
        "[DATA01]\nCourse=\xC3\x89"
        "conomie\nName=Fall\n";
    const std::string ascii = "[DATA01]\nCourse=Economics\nName=Fall\n";
    const struct {
        const char* name;
        std::string before;
        std::string key, value;  // the value in UTF-8
        std::string after;       // empty: refused, and the file stays
        std::string refusal;     // part of the reason
    } cases[] = {
        {"Latin-1 file, a letter of Latin-1", latin1, "Instructor", "M\xC3\xBCller",
         latin1 + "Instructor=M\xFCller\n", ""},
        {"Latin-1 file, a letter only Windows-1252 has", latin1, "Instructor", "\xC5\xA0imek",
         latin1 + "Instructor=\x8Aimek\n", ""},
        {"Latin-1 file, the euro sign of Windows-1252", latin1, "Assistant", "Ana \xE2\x82\xAC",
         latin1 + "Assistant=Ana \x80\n", ""},
        {"Latin-1 file, a value rewritten in place", latin1, "Course",
         "\xC3\x89"
         "conomie II",
         "[DATA01]\nCourse=\xC9"
         "conomie II\nName=Fall\n",
         ""},
        {"UTF-8 file", utf8, "Instructor", "M\xC3\xBCller", utf8 + "Instructor=M\xC3\xBCller\n", ""},
        {"ASCII file", ascii, "Instructor", "M\xC3\xBCller", ascii + "Instructor=M\xC3\xBCller\n", ""},
        {"Latin-1 file, a letter it has not", latin1, "Instructor", "\xC5\x81ukasz", "",
         "the file is in Latin-1 (Windows-1252), which has no \"\xC5\x81\" for \"\xC5\x81ukasz\""},
        {"Latin-1 file, a character outside the first plane", latin1, "Name", "Fall \xF0\x9F\x8F\xA6", "",
         "which has no \"\xF0\x9F\x8F\xA6\""},
        {"Latin-1 file, letters that would read back as others", latin1, "Instructor", "\xC3\x83\xC2\xA9", "",
         "would read back as other letters"},
    };
    const auto dir = test::ScratchDir("profile_encoding");
    const auto file = (dir / "GAMEINI.TLX").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(file, c.before);
        std::string error;
        const bool written = WritePrivateProfileString("DATA01", c.key, c.value, file, &error);
        if (c.after.empty()) {
            EXPECT_FALSE(written);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(ReadAll(file), c.before);
            continue;
        }
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(ReadAll(file), c.after);
        EXPECT_EQ(GetPrivateProfileString("DATA01", c.key, "", file), c.value) << "reads back as typed";
        EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", file), "Fall");
    }
}

// The temporary files of saves that were killed are removed when their process is gone; a live
// writer's, a foreign name and anything not shaped like ours are left alone.
TEST(ProfileFileTest, RemovesOnlyTheStaleTemporaryFilesOfOurFiles) {
    const auto dir = test::ScratchDir("profile_stale");
    const pid_t dead = test::ForkTestChild();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string d = std::to_string(dead), live = std::to_string(::getpid());

    const std::vector<std::string> stale = {".GAMEINI.TLX.tmp" + d + "_0", ".DECIS01.TLX.tmp" + d + "_3"};
    const std::vector<std::string> kept = {
        ".GAMEINI.TLX.tmp" + live + "_0",  // its writer still runs
        ".REPORT.CSV.tmp" + d + "_0",      // not one of ours
        ".GAMEINI.TLX.tmp" + d + "_0x",    // not our shape
        ".GAMEINI.TLX.tmp_0",              // no process
        "GAMEINI.TLX.tmp" + d + "_0",      // no leading dot
        "GAMEINI.TLX",
        ".DECIS02.TLX.tmp" + d + "_1.keep",
    };
    for (const auto& n : stale) WriteAll(dir / n, std::string(76800, '\0'));
    for (const auto& n : kept) WriteAll(dir / n, "x");
    std::filesystem::create_directory(dir / (".DECIS03.TLX.tmp" + d + "_0"));  // a folder, not a file

    auto ours = [](const std::string& name) {
        return name == "GAMEINI.TLX" || (name.size() == 11 && name.rfind("DECIS", 0) == 0);
    };
    auto removed = RemoveStaleTemporaryFiles(dir.string(), +ours);
    std::sort(removed.begin(), removed.end());
    auto expected = stale;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(dir / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
    EXPECT_TRUE(std::filesystem::is_directory(dir / (".DECIS03.TLX.tmp" + d + "_0")));
}

TEST(ProfileTextTest, ALoneCarriageReturnEndsALine) {
    ProfileText text("[DATA01]\rName=Fall\rCurrentCycle=9\r\r[DATA02]\r\nName=Spring\nX=a\rb");
    std::string v;
    EXPECT_TRUE(text.Find("DATA01", "CurrentCycle", &v));
    EXPECT_EQ(v, "9");
    EXPECT_TRUE(text.Find("DATA02", "X", &v));
    EXPECT_EQ(v, "a");
    EXPECT_FALSE(text.Find("DATA01", "Name=Fall", &v));
    EXPECT_TRUE(text.Set("DATA01", "Name", "Winter"));
    EXPECT_EQ(text.Bytes(), "[DATA01]\rName=Winter\rCurrentCycle=9\r\r[DATA02]\r\nName=Spring\nX=a\rb");
}

// A value enclosed in a matching pair of quotes is read without them, by every read; any other
// quote stays part of the value.
TEST(ProfileTextTest, AValueInMatchingQuotesIsReadWithoutThem) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"Name=\"Fin 301 Tue\"", "Fin 301 Tue"},
        {"Name='Fin 301'", "Fin 301"},
        {"Name = \"Fin 301\"  ", "Fin 301"},
        {"Name=\" Fin 301 \"", " Fin 301 "},
        {"Name=\"\"", ""},
        {"Name=''", ""},
        {"Name=\"", "\""},
        {"Name=\"Fin 301'", "\"Fin 301'"},
        {"Name=\"Fin\" 301", "\"Fin\" 301"},
        {"Name=Fin \"301\"", "Fin \"301\""},
        {"Name=\"O\"Neil\"", "O\"Neil"},
        {"Name='O'Neil'", "O'Neil"},
    };
    const auto dir = test::ScratchDir("profile_quotes");
    const auto file = (dir / "GAMEINI.TLX").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string bytes =
            std::string("[DATA01]\r\n") + c.line + "\r\nEconomy=\"3\"\r\nPosition='2'\r\n";
        std::string v;
        ASSERT_TRUE(ProfileText(bytes).Find("data01", "NAME", &v));
        EXPECT_EQ(v, c.value);
        WriteAll(file, bytes);
        EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "x", file), c.value);
        EXPECT_EQ(ProfileSnapshot(file).GetInt("DATA01", "Economy", 0), 3);
        EXPECT_EQ(ProfileSnapshot(file).GetInt("DATA01", "Position", 0), 2);
    }
}

// A file of CR LF lines whose last line ends in a lone CR was cut between the two: what followed
// is lost, so the line is told. A file of lone CRs, and one whose last line is whole, are not cut.
TEST(ProfileTextTest, ACrLfTextCutBeforeItsLastLfIsTold) {
    const struct {
        const char* bytes;
        int cut;  // the line told, 0 for none
    } cases[] = {
        {"[DATA01]\r\nName=Fall\r\nCurrentCycle=8\r", 3},
        {"CurrentCycle=8\r", 0},
        {"[DATA01]\r\nName=Fall\r\nCurrentCycle=8\r\n", 0},
        {"[DATA01]\rName=Fall\rCurrentCycle=8\r", 0},
        {"[DATA01]\r\nName=Fall\r\n\r", 3},
        {"[DATA01]\nName=Fall\nCurrentCycle=8\r", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ProfileText text(c.bytes);
        std::vector<int> lines;
        for (const auto& l : text.UnreadableLines()) {
            lines.push_back(l.line);
            EXPECT_EQ(l.flaw, ProfileText::Flaw::CutBeforeLf);
        }
        EXPECT_EQ(lines, c.cut ? std::vector<int>{c.cut} : std::vector<int>{});
        std::string v;
        if (c.cut == 3 && text.Find("DATA01", "CurrentCycle", &v)) {
            EXPECT_EQ(v, "8") << "still read";
        }
    }
}

// UTF-16 text that would not be written back byte for byte names the line where it breaks: half a
// character at the end (a file of an odd number of bytes), or half of a surrogate pair.
TEST(ProfileTextTest, Utf16TextThatWouldNotComeBackNamesItsLine) {
    const std::string whole = Utf16("[DATA01]\r\nName=Fall\r\nEconomy=3\r\n", false);
    const struct {
        const char* name;
        std::string bytes;
        int line;
        ProfileText::Flaw flaw;
    } cases[] = {
        {"an odd byte after the last line end", whole + "\x43", 3, ProfileText::Flaw::HalfUtf16Char},
        {"cut in the middle of the last line", whole.substr(0, whole.size() - 7), 3,
         ProfileText::Flaw::HalfUtf16Char},
        {"cut in the middle of the last CR LF", whole.substr(0, whole.size() - 1), 3,
         ProfileText::Flaw::HalfUtf16Char},
        {"big endian, cut in the middle of a character",
         Utf16("[DATA01]\r\nName=Fall\r\nEcon", true) + std::string(1, '\0'), 3,
         ProfileText::Flaw::HalfUtf16Char},
        {"a lone surrogate",
         Utf16("[DATA01]\r\nName=", false) + std::string("\x00\xD8", 2) +
             Utf16("\r\nEconomy=3\r\n", false).substr(2),
         2, ProfileText::Flaw::LoneSurrogate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileText text(c.bytes);
        EXPECT_FALSE(text.Writable());
        ASSERT_EQ(text.UnreadableLines().size(), 1u);
        EXPECT_EQ(text.UnreadableLines()[0].line, c.line);
        EXPECT_EQ(text.UnreadableLines()[0].flaw, c.flaw);
    }
    EXPECT_TRUE(ProfileText(whole).UnreadableLines().empty());
}

TEST(ProfileTextTest, ListsTheKeyNamesOfASection) {
    const ProfileText text(
        "[PrinterPorts]\r\nLaser=a\r\n;comment\r\nPDF File=b\r\nlaser=c\r\n[windows]\r\ndevice=x\r\n");
    EXPECT_EQ(text.KeyNames("printerports"), (std::vector<std::string>{"Laser", "PDF File"}));
    EXPECT_TRUE(text.KeyNames("missing").empty());
}

// The lines no reader can take are told with their numbers, a header cut off before its "]"
// still names its section for a writer that must not reuse it, and the keys below such a header
// belong to no section: not to the game above it, whose data folder they would replace.
TEST(ProfileTextTest, TellsTheLinesItCannotReadAndTheSectionsACutHeaderNames) {
    using namespace std::string_literals;
    const ProfileText text(
        "\xEF\xBB\xBF[DATA]\r\nPattern=01\r\n; a comment\r\n\r\n[DATA01\r\nName=Fall\r\n=no name\r\n"
        "[DATA02]\r\nSection=A\r\nEco\0\0my=1\r\nNa"s);
    ASSERT_EQ(text.UnreadableLines().size(), 4u);
    EXPECT_EQ(text.UnreadableLines()[0].line, 5);
    EXPECT_EQ(text.UnreadableLines()[0].text, "[DATA01");
    EXPECT_EQ(text.UnreadableLines()[1].line, 7);
    EXPECT_EQ(text.UnreadableLines()[2].line, 10);
    EXPECT_EQ(text.UnreadableLines()[2].text, "Eco\0\0my=1"s);
    EXPECT_EQ(text.UnreadableLines()[3].line, 11);
    EXPECT_EQ(text.UnreadableLines()[3].text, "Na");
    EXPECT_FALSE(text.HasSection("DATA01"));
    EXPECT_TRUE(text.NamesSection("data01"));
    EXPECT_TRUE(text.NamesSection("Data02"));
    EXPECT_FALSE(text.NamesSection("DATA03"));
    ASSERT_EQ(text.Headers().size(), 2u);
    EXPECT_EQ(text.Headers()[0].name, "DATA");
    EXPECT_EQ(text.Headers()[1].name, "DATA02");
    EXPECT_EQ(text.Headers()[1].line, 8);
    std::string v;
    EXPECT_FALSE(text.Find("DATA", "Name", &v)) << v;
    EXPECT_EQ(text.KeyNames("DATA"), std::vector<std::string>{"Pattern"});
    EXPECT_TRUE(text.Find("DATA02", "Section", &v));
    EXPECT_TRUE(ProfileText("[DATA]\r\nA=1\r\n\r\n;x\r\n").UnreadableLines().empty());
    // A key written into the section above the cut header goes above it, and every byte stays.
    ProfileText edited = text;
    EXPECT_TRUE(edited.Set("DATA", "Printer", "PDF File"));
    EXPECT_NE(
        edited.Bytes().find("Pattern=01\r\nPrinter=PDF File\r\n; a comment\r\n\r\n[DATA01\r\nName=Fall"),
        std::string::npos);
}

// Comments start with ";" or "#", indented or not; any other line that is neither a header nor a
// setting is passed over and kept, unless the text ends in it as a file cut in the middle of a
// setting's name does.
TEST(ProfileTextTest, PassesOverNotesButNotTheCutEndOfTheText) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> unreadable;
        std::vector<int> passedOver;
    } cases[] = {
        {"comments of both kinds, indented or not",
         "# Finance 301\r\n[DATA01]\r\n   # section A, Tuesday\r\n\t; old\r\nName=Fall\r\n#Name=Old\r\n",
         {},
         {}},
        {"notes that are no comments",
         "REM note\n[DATA01]\n// note\nName=Fall\nword\nCurrentCycle=7\n",
         {},
         {1, 3, 5}},
        {"a last word without a line break is a setting cut off", "[DATA01]\nName=Fall\nCurrentCy", {3}, {}},
        {"a last word with its line break is a note", "[DATA01]\nName=Fall\nword\n", {}, {3}},
        {"a last note of several words without a line break", "[DATA01]\nName=Fall\n// end of file", {}, {3}},
        {"a last comment without a line break", "[DATA01]\nName=Fall\n# end", {}, {}},
        {"a setting without a name", "[DATA01]\n = 7\nName=Fall\n", {2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileText text(c.bytes);
        std::vector<int> unreadable, passedOver;
        for (const auto& l : text.UnreadableLines()) unreadable.push_back(l.line);
        for (const auto& l : text.PassedOverLines()) passedOver.push_back(l.line);
        EXPECT_EQ(unreadable, c.unreadable);
        EXPECT_EQ(passedOver, c.passedOver);
        std::string v;
        EXPECT_TRUE(text.Find("DATA01", "Name", &v));
        EXPECT_EQ(v, "Fall") << "a commented-out name is no name";
        EXPECT_EQ(text.KeyNames("DATA01").front(), "Name");
        // An edit keeps every line it does not change.
        ProfileText edited = text;
        ASSERT_TRUE(edited.Set("DATA01", "Name", "Winter"));
        std::string expected = c.bytes;
        expected.replace(expected.find("Name=Fall"), 9, "Name=Winter");
        EXPECT_EQ(edited.Bytes(), expected);
    }
    ProfileText text("[A]\r\nK=1\r\n");
    EXPECT_FALSE(text.Set("A", "#K", "1")) << "a key that would read back as a comment";
    EXPECT_FALSE(text.Set("A", " ;K", "1"));
}

// A comment is one by its first character after the indent, whatever it holds: "   # Banks=4"
// sets no key, and a write of the key adds a line of its own, leaving the comment as it was.
TEST(ProfileTextTest, AnIndentedCommentHoldingAnEqualsSignAddsNoKey) {
    ProfileText text("[DATA01]\r\n   # Banks=4\r\n\t; Name=Old\r\nName=Fall\r\n");
    std::string v;
    for (const char* key : {"Banks", "# Banks", "; Name"}) EXPECT_FALSE(text.Find("DATA01", key, &v)) << key;
    ASSERT_TRUE(text.Find("DATA01", "Name", &v));
    EXPECT_EQ(v, "Fall");
    EXPECT_EQ(text.KeyNames("DATA01"), std::vector<std::string>{"Name"});
    ASSERT_TRUE(text.Set("DATA01", "Banks", "2"));
    EXPECT_EQ(text.Bytes(), "[DATA01]\r\n   # Banks=4\r\n\t; Name=Old\r\nName=Fall\r\nBanks=2\r\n");
}

// Reading answers every key of a large file in time that grows with its size alone (the
// benchmark measures it); here the answers of a file of many sections are checked.
TEST(ProfileTextTest, ManySectionsAnswerEachKeyFromTheirOwnLines) {
    std::string bytes;
    for (int n = 0; n < 2000; ++n)
        bytes += "[S" + std::to_string(n) + "]\nKey=" + std::to_string(n) + "\nkey=second\n";
    ProfileText text(bytes);
    std::string v;
    for (int n : {0, 1, 999, 1999}) {
        ASSERT_TRUE(text.Find("s" + std::to_string(n), "KEY", &v));
        EXPECT_EQ(v, std::to_string(n));
    }
    EXPECT_FALSE(text.Find("S2000", "Key", &v));
    // Edits keep the index: a new key, a new section, then reads of both and of a later section.
    ASSERT_TRUE(text.Set("S5", "Other", "x"));
    ASSERT_TRUE(text.Set("New", "Key", "y"));
    ASSERT_TRUE(text.Find("S5", "other", &v));
    EXPECT_EQ(v, "x");
    ASSERT_TRUE(text.Find("new", "key", &v));
    EXPECT_EQ(v, "y");
    ASSERT_TRUE(text.Find("S6", "Key", &v));
    EXPECT_EQ(v, "6");
    const std::string start = "[S0]\nKey=0\nkey=second\n[S1]\nKey=1\nkey=se";
    EXPECT_EQ(text.Bytes().substr(0, start.size()), start);
    EXPECT_NE(text.Bytes().find("[S5]\nKey=5\nkey=second\nOther=x\n[S6]\n"), std::string::npos);
}

}  // namespace
}  // namespace tlx
