// The places a teacher names by a path before any game is read: the program folder TELLERIX_HOME
// names, found or made at the start, and a file named as the registry's root. Each is reached as a
// game file is: a colleague's link on the way is not followed (nothing is made or written where it
// leads), and a file is taken for the class's only where an account of the class made it. Every
// teacher acts in a child process of their own account.
#include "filesafety/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "filesafety/told_from_above.h"
#include "filesafety/write_failure.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::WriteAll;

const test::KnownTeachers& Teachers() {
    return test::SystemTeachers();
}

// A folder made below the scratch folder, given to owner and group with mode.
struct SharedFolder {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
};

// A fresh scratch folder that every account may pass to, with each of folders made in it as asked.
fs::path ScratchWith(const std::string& scratch, std::initializer_list<SharedFolder> folders) {
    const fs::path root = test::ScratchDir(scratch);
    for (const SharedFolder& folder : folders) {
        fs::create_directory(root / folder.name);
        test::Share(root / folder.name, folder.owner, folder.group, folder.mode);
    }
    test::LetEveryonePassTo(root);
    return root;
}

// Every entry below dir with its owner, as root lists them: a folder nothing was made in.
std::string Tree(const fs::path& dir) {
    std::vector<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        entries.push_back(fs::relative(e.path(), dir).string() + " " + std::to_string(st.st_uid));
    }
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const std::string& entry : entries) out += entry + "\n";
    return out;
}

// As user, in a child process: the start's look at the program folder that TELLERIX_HOME names,
// as "made", "there" or the refusal's words.
std::string StartAs(const test::TestUser& user, const fs::path& reach, const std::string& home) {
    std::string said;
    if (!test::AsUser(
            user, reach,
            [&] {
                ::setenv(kProgramHomeVariable, home.c_str(), 1);
                std::string error;
                bool made = false;
                if (!PrepareProgramFolder(DefaultProgramFolder(), &error, &made)) return error;
                return std::string(made ? "made" : "there");
            },
            &said))
        return "the child failed";
    return said;
}

// A symbolic link at at to target, made by user (so that it is that user's link).
void LinkAs(const test::TestUser& user, const fs::path& target, const fs::path& at) {
    std::string said;
    ASSERT_TRUE(test::AsUser(
        user, at.parent_path(),
        [&] { return std::string(::symlink(target.c_str(), at.c_str()) == 0 ? "linked" : "not linked"); },
        &said));
    ASSERT_EQ(said, "linked") << at;
}

// B, who may write the class folder, puts a link there to a folder of B's choosing, which A could
// write too: a start whose TELLERIX_HOME leads through it makes and uses nothing there, and says
// whose link it is; the usual start, a missing folder and A's own link are used (made) as ever.
TEST(ProgramFolderTest, AColleaguesLinkOnTheWayIsNotFollowedAndTheUsualStartsHold) {
    const test::KnownTeachers& t = Teachers();
    ASSERT_TRUE(t.made) << t.why;
    const std::string refused = "is not used: the way to it leads through tlxteachb's link ";
    const std::string wayOut =
        "), and another account's link is not followed, so nothing is read, written or made there; set "
        "TELLERIX_HOME to a folder this user may write, named without that link";
    const struct {
        const char* name;
        // What TELLERIX_HOME says, below the scratch folder; "C" stands for the class folder.
        const char* home;
        // Whose link "C/games" is, and to what: "B" to B's folder, "B-nothing" to a name there
        // that is missing, "A" to A's own folder; "" none.
        const char* games;
        // "made", "there", or the refusal after "The program folder <home> ", with "L" for the
        // link's path and "T" for its target.
        const char* said;
    } rows[] = {
        {"the class folder as it stands", "C", "", "there"},
        {"a folder missing in A's own folder, two deep", "a_own/term 1/games", "", "made"},
        {"B's link as the folder itself", "C/games", "B", "is not used"},
        {"a folder to be made beyond B's link", "C/games/term1", "B", "is not used"},
        {"a folder to be made where B's link leads to nothing", "C/games", "B-nothing", "is not used"},
        {"A's own link to A's folder", "C/games", "A", "there"},
        {"a folder to be made beyond A's own link", "C/games/term1", "A", "made"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // b_own is B's folder, which every account may write: a program that followed B's link would
        // make its folder there and keep A's games in it.
        const fs::path root = ScratchWith("program_folder", {{"class", 0, t.classGroup, 02775},
                                                             {"a_own", t.a.uid, t.a.gid, 0700},
                                                             {"b_own", t.b.uid, t.b.gid, 0777}});
        const fs::path classDir = root / "class", aOwn = root / "a_own", bOwn = root / "b_own";
        const fs::path games = classDir / "games";
        const std::string kind = row.games;
        if (kind == "B") LinkAs(t.b, bOwn, games);
        if (kind == "B-nothing") LinkAs(t.b, bOwn / "chosen", games);
        if (kind == "A") LinkAs(t.a, aOwn, games);
        const std::string home =
            row.home[0] == 'C' ? classDir.string() + (row.home + 1) : (root / row.home).string();
        const std::string bBefore = Tree(bOwn);

        const std::string said = StartAs(t.a, root, home);
        const std::string expected = std::string(row.said);
        if (expected == "is not used") {
            const std::string target = kind == "B" ? bOwn.string() : (bOwn / "chosen").string();
            EXPECT_EQ(said, "The program folder " + home + " " + refused + "'" + games.string() + "' (to '" +
                                target + "'" + wayOut);
        } else {
            EXPECT_EQ(said, expected);
            EXPECT_TRUE(fs::is_directory(home)) << home;
        }
        // Nothing is made in B's folder, whatever the start said.
        if (kind != "A") {
            EXPECT_EQ(Tree(bOwn), bBefore);
        }
        if (expected == "made") {
            struct stat st {};
            ASSERT_EQ(::stat(home.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, t.a.uid) << "the folder is A's, made by A's program";
        }
    }
}

// A file, or a link to nothing, where the program folder or a folder above it should be is named,
// with the command that moves it aside; a folder A may not make is the system's reason, with the
// folder that keeps A out.
TEST(ProgramFolderTest, WhatKeepsTheFolderFromBeingMadeIsSaid) {
    const test::KnownTeachers& t = Teachers();
    ASSERT_TRUE(t.made) << t.why;
    const fs::path root =
        ScratchWith("program_folder_stops", {{"a_own", t.a.uid, t.a.gid, 0700}, {"shut", 0, 0, 0755}});
    const fs::path aOwn = root / "a_own", shut = root / "shut";
    WriteAll(aOwn / "afile", "notes\n");
    test::Share(aOwn / "afile", t.a.uid, t.a.gid, 0600);
    fs::create_symlink(aOwn / "gone", aOwn / "dangling");
    ASSERT_EQ(::lchown((aOwn / "dangling").c_str(), t.a.uid, t.a.gid), 0);
    const std::string afile = (aOwn / "afile").string(), dangling = (aOwn / "dangling").string();
    const auto moveAside = [](const std::string& what, const std::string& path) {
        return "; set TELLERIX_HOME to a folder this user may write, or move the " + what +
               " out of the way and start the program again; this user can move it out of the way with: mv "
               "-n " +
               path + " " + path + ".moved";
    };
    const struct {
        std::string home, said;
    } rows[] = {
        {afile, "The program folder " + afile +
                    " cannot be made: a file of that name stands where the folder "
                    "should be" +
                    moveAside("file", afile)},
        {afile + "/games", "The program folder " + afile + "/games cannot be made: a file, " + afile +
                               ", stands where a folder above it should be" + moveAside("file", afile)},
        {dangling, "The program folder " + dangling +
                       " cannot be made: a link of that name stands where the folder should be" +
                       moveAside("link", dangling)},
        {(shut / "games").string(), "The program folder " + (shut / "games").string() +
                                        " could not be created (Permission denied); this user may not "
                                        "write in the folder " +
                                        shut.string()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.home);
        const std::string said = StartAs(t.a, root, row.home);
        EXPECT_EQ(said.substr(0, row.said.size()), row.said) << said;
    }
    EXPECT_FALSE(fs::exists(shut / "games"));
    EXPECT_FALSE(fs::exists(aOwn / "gone"));
}

// A file named as the registry's root is that file's profile only where the file layer believes it:
// A's own file, A's own link to it, a colleague's file in the class folder; not B's link, and not a
// file an account outside the class put in a folder every account may write.
TEST(ProgramFolderTest, ARegistryRootFileIsBelievedAsALockFileIs) {
    const test::KnownTeachers& t = Teachers();
    ASSERT_TRUE(t.made) << t.why;
    const fs::path root = ScratchWith("registry_root_file", {{"class", 0, t.classGroup, 02775},
                                                             {"a_own", t.a.uid, t.a.gid, 0700},
                                                             {"open", 0, t.classGroup, 03777}});
    const fs::path classDir = root / "class", aOwn = root / "a_own", open = root / "open";
    const std::string profile = "[Start]\r\nSeed=1\r\n";
    WriteAll(aOwn / "drv.ini", profile);
    test::Share(aOwn / "drv.ini", t.a.uid, t.a.gid, 0600);
    WriteAll(classDir / "b.ini", profile);
    test::Share(classDir / "b.ini", t.b.uid, t.classGroup, 0664);
    WriteAll(open / "outsider.ini", profile);
    test::Share(open / "outsider.ini", test::kNobody, test::kNobody, 0666);
    LinkAs(t.a, aOwn / "drv.ini", aOwn / "mine.ini");
    LinkAs(t.b, aOwn / "drv.ini", classDir / "drv.ini");
    const struct {
        fs::path file;
        RegistryRoot root;
    } rows[] = {
        {aOwn / "drv.ini", RegistryRoot::ProfileFile},   {aOwn / "mine.ini", RegistryRoot::ProfileFile},
        {classDir / "b.ini", RegistryRoot::ProfileFile}, {classDir / "drv.ini", RegistryRoot::None},
        {open / "outsider.ini", RegistryRoot::None},     {aOwn / "missing.ini", RegistryRoot::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.string());
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, root, [&] { return std::to_string(static_cast<int>(RootKeyFromName(row.file.string()))); },
            &said));
        EXPECT_EQ(said, std::to_string(static_cast<int>(row.root)));
    }
}

}  // namespace
}  // namespace tlx
