// Weighing a data folder that a settings file names against who may write that file.
#include "gamefiles/data_folder_word.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <optional>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/named_folder.h"
#include "filesafety/write_advice.h"
#include "gamefiles/settings_text.h"
#include "messages/read_refusal.h"
#include "messages/read_words.h"
#include "platform/text_trim.h"
#include "state/text_chars.h"

namespace tlx {

namespace {

constexpr const char* kDataFolderKey = "DATADIRECTORY";

// The line of the game's section that the readers take the key from (the first in any spelling);
// 0 when none.
int LineOfKey(const ProfileText& text, const std::string& section, const std::string& key,
              std::string* line) {
    for (const ProfileText::SettingLine& l : text.SettingLines(section))
        if (AsciiLower(l.name) == AsciiLower(key)) {
            *line = l.text;
            return l.line;
        }
    return 0;
}

// The way out that takes that line out of the file at spot, and only while that line still holds
// the key, with who may run it: this user where this user may replace the file, else its owner.
WayOut LineOut(const GameFileSpot& spot, const std::string& file, int line, uid_t owner) {
    WayOut way;
    const bool self = MayRemoveIn(spot.FolderFd(), spot.name);
    way.actor = self ? WayOut::kSelf : static_cast<long long>(owner);
    way.who = self         ? "this user"
              : owner == 0 ? "the administrator"
                           : "its owner " + AccountName(owner) + " or the administrator";
    way.what = "take the line out";
    way.command = "sed -i '" + std::to_string(line) + "{/^[[:blank:]]*" + kDataFolderKey +
                  "[[:blank:]]*=/Id}' " + ShellQuoted(file);
    return way;
}

// Whether the folders open at a and b are one folder.
bool SameFolder(int a, int b) {
    FileIdentity ia, ib;
    return a >= 0 && b >= 0 && IdentifyOpenFile(a, &ia) && IdentifyOpenFile(b, &ib) && ia == ib;
}

// Whether the folder open at folderFd is the folder the settings file lies in, where its games lie
// anyway: that folder walked as a game file's path is (another account's link not followed).
bool IsSettingsFolder(const GameSettings& settings, int folderFd) {
    const std::string ini = settings.ginifile;
    const size_t slash = ini.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : ini.substr(0, slash);
    ColleaguesLink link;
    const UniqueFd own = OpenFolderWalked(folder, false, &link);
    return SameFolder(folderFd, own.get());
}

// The same for the data folder settings.gdatadir, walked as a game file's path is.
bool DataFolderIsSettingsFolder(const GameSettings& settings) {
    ColleaguesLink link;
    const UniqueFd data = OpenFolderWalked(settings.gdatadir, false, &link);
    return IsSettingsFolder(settings, data.get());
}

// The refusal of the data folder that line `line` of file (its text as written) names, which reach
// found writers could not use, with the command that takes the line out in *advice.
std::string Refusal(const GameSettings& settings, const ProfileSnapshot& file, int gamenumber, int line,
                    const std::string& text, const FileWriters& writers, const NamedFolderReach& reach,
                    WriteAdvice* advice) {
    const std::string game = TwoDigits(gamenumber);
    std::string why;
    if (!reach.link.empty())
        why = "it leads through " + AccountName(reach.linkOwner) + "'s link " + ShownName(reach.link) +
              " (to " + ShownName(reach.linkTarget) + "), which is not followed";
    else
        why =
            (reach.outsiderEveryone ? "not every account may " : AccountName(reach.outsider) + " may not ") +
            (reach.stop == NamedFolderReach::kReadWrite ? "read and write that folder"
             : reach.stop == NamedFolderReach::kMake
                 ? "make that folder in " + ShownName(reach.folder)
                 : "pass " + ShownName(reach.folder) + " on the way to that folder");
    *advice = {};
    advice->waysOut.push_back(LineOut(file.Spot(), settings.ginifile, line, writers.owner));
    return "game " + game + "'s data folder is not used: line " + std::to_string(line) +
           " of the settings file " + settings.ginifile + ", " +
           ShownName(std::string(TrimBlanksAndTabs(text))) +
           ", is the word of whoever may write that file (" +
           (writers.known ? WritersText(writers) : "who they are cannot be told") + "), and " + why +
           ", so nothing of game " + game +
           " is read or written there; a settings file only this user may write, in a folder "
           "only this user may write, may name it";
}

// The identity of the folder open at folderFd; none where none is open.
std::optional<FileIdentity> IdentityOf(int folderFd) {
    FileIdentity id;
    if (folderFd < 0 || !IdentifyOpenFile(folderFd, &id)) return std::nullopt;
    return id;
}

// Whether the folder now at the data folder's name (open at nowFd, -1 where none was reached) is
// not the one that stood there when the folder was last found usable: it was replaced since.
bool ReplacedSinceSeen(const GameSettings& settings, int nowFd) {
    return settings.gdataseen && settings.gdataseenat == settings.gdatadir &&
           IdentityOf(nowFd) != settings.gdataseen;
}

// The data folder's path as its line names it, without the "/" after its last name.
std::string FolderNamed(const std::string& path) {
    std::string named = path;
    while (named.size() > 1 && named.back() == '/') named.pop_back();
    return named;
}

// What stands at the folder's name named now, as it stands there (a link at the name, or another
// account's link on the way to it, not followed): found by a walk to its folder.
std::optional<FoundEntry> WhatStandsAt(const std::string& named) {
    WalkEnd end;
    ColleaguesLink other;
    if (WalkToLast(AT_FDCWD, named, &end, &other) == 0)
        return FoundEntryAt(end.folderFd.get(), end.name, named);
    if (!other.Found()) return std::nullopt;
    return FoundEntry{other.path, other.owner, false, false, other.mayRemove};
}

// The refusal of a data folder replaced at its name since it was found usable: what stands there
// now and whose, with the command that moves it out of the way in *advice (run by whoever may),
// since the line names the folder the game's files were in, which may be put back at its name.
std::string ReplacedRefusal(const GameSettings& settings, int gamenumber, WriteAdvice* advice) {
    const std::string game = TwoDigits(gamenumber), named = FolderNamed(settings.gdatadir);
    *advice = {};
    advice->said = true;
    const std::optional<FoundEntry> there = WhatStandsAt(named);
    std::string what = "nothing the program may use";
    if (there) {
        AddOnce(advice->removeFor, *there);
        what = (there->path == named ? std::string() : "on the way to it, ") +
               (there->folder ? "a folder of " : "a link of ") + AccountName(there->owner) + ", " +
               ShownName(there->path);
    }
    return "game " + game + "'s data folder " + ShownName(named) +
           " is not the folder the program found there: that folder was moved away and " + what +
           " was put in its place, so nothing of game " + game +
           " is read or written there; once that is moved out of the way the game's folder can be put back "
           "at its name";
}

// The line of file that names the game's data folder, and its text; 0 where none names one.
int DataFolderLine(const GameSettings& settings, const ProfileSnapshot& file, std::string* text) {
    const int line = file.Read() ? LineOfKey(file.Text(), settings.gsection, kDataFolderKey, text) : 0;
    if (line == 0 || file.GetString(settings.gsection, kDataFolderKey, "").empty()) return 0;
    return line;
}

// The refusal of the data folder where the settings file that named it cannot be read now: the
// file, why it cannot be read (missing, or the reason and whose it is), and the command that lets
// this user read it in *advice where one would.
std::string UnreadSettingsRefusal(const GameSettings& settings, const ProfileSnapshot& file, int gamenumber,
                                  WriteAdvice* advice) {
    *advice = {};
    std::string why = ReadRefusal("the settings file", file.Spot(), advice);
    if (why.empty())
        why = "the settings file " + settings.ginifile +
              (file.Spot().exists ? " cannot be read" : " is missing");
    const std::string game = TwoDigits(gamenumber);
    return "game " + game + "'s data folder " + ShownName(settings.gdatadir) + " is not used: " + why +
           ", so whose word names that folder cannot be told, and nothing of game " + game +
           " is read or written there until that file can be read";
}

}  // namespace

void WeighDataFolder(GameSettings& settings, const ProfileSnapshot& file, int gamenumber) {
    settings.gdatarefusal.clear();
    settings.gdataadvice = {};
    std::string text;
    const int line = DataFolderLine(settings, file, &text);
    // The settings file's own folder is where its games lie anyway.
    if (line == 0 || DataFolderIsSettingsFolder(settings)) return;
    const FileWriters writers = WritersOf(file.Spot());
    const NamedFolderReach reach = ReachOfNamedFolder(writers, settings.gdatadir);
    ColleaguesLink link;
    const UniqueFd now = OpenFolderWalked(settings.gdatadir, false, &link);
    if (reach.usable) {
        settings.gdataseenat = settings.gdatadir;
        settings.gdataseen = IdentityOf(now.get());
        return;
    }
    settings.gdatarefusal =
        ReplacedSinceSeen(settings, now.get())
            ? ReplacedRefusal(settings, gamenumber, &settings.gdataadvice)
            : Refusal(settings, file, gamenumber, line, text, writers, reach, &settings.gdataadvice);
}

std::string HeldDataFolderRefusal(const GameSettings& settings, int folderFd, int gamenumber,
                                  WriteAdvice* advice) {
    // No settings file names a folder where none is read; its own folder is asked first, without a
    // read of the file.
    if (settings.ginifile.empty() || IsSettingsFolder(settings, folderFd)) return "";
    const ProfileSnapshot file(settings.ginifile);
    // A settings file that cannot be read now says nothing of who named the folder: the folder is
    // not used until it can be read, rather than used unweighed.
    if (!file.Read()) return UnreadSettingsRefusal(settings, file, gamenumber, advice);
    std::string text;
    const int line = DataFolderLine(settings, file, &text);
    if (line == 0) return "";
    const FileWriters writers = WritersOf(file.Spot());
    NamedFolderReach reach = ReachOfNamedFolder(writers, settings.gdatadir);
    if (reach.usable && folderFd >= 0) reach = ReachOfHeldFolder(writers, folderFd, settings.gdatadir);
    if (reach.usable) return "";
    if (ReplacedSinceSeen(settings, folderFd)) return ReplacedRefusal(settings, gamenumber, advice);
    return Refusal(settings, file, gamenumber, line, text, writers, reach, advice);
}

}  // namespace tlx
