// Weighing a data folder that a settings file names against who may write that file.
#include "gamefiles/data_folder_word.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/named_folder.h"
#include "filesafety/write_advice.h"
#include "gamefiles/settings_text.h"
#include "platform/text_trim.h"

namespace tlx {

namespace {

constexpr const char* kDataFolderKey = "DATADIRECTORY";

// The line of the game's section that the readers take the key from (the first in any spelling);
// 0 when none.
int LineOfKey(const ProfileText& text, const std::string& section, const std::string& key,
              std::string* line) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const ProfileText::SettingLine& l : text.SettingLines(section))
        if (lower(l.name) == lower(key)) {
            *line = l.text;
            return l.line;
        }
    return 0;
}

// The way out that takes that line out of the file at spot, and only while that line still holds
// the key, with who may run it: this user where this user may replace the file, else its owner.
WayOut LineOut(const GameFileSpot& spot, const std::string& file, int line, uid_t owner) {
    WayOut way;
    const bool self = MayRemoveIn(spot.folderFd, spot.name);
    way.actor = self ? WayOut::kSelf : static_cast<long long>(owner);
    way.who = self         ? "this user"
              : owner == 0 ? "the administrator"
                           : "its owner " + AccountName(owner) + " or the administrator";
    way.what = "take the line out";
    way.command = "sed -i '" + std::to_string(line) + "{/^[[:blank:]]*" + kDataFolderKey +
                  "[[:blank:]]*=/Id}' " + ShellQuoted(file);
    return way;
}

}  // namespace

void WeighDataFolder(GameSettings& settings, const ProfileSnapshot& file, int gamenumber) {
    namespace fs = std::filesystem;
    settings.gdatarefusal.clear();
    settings.gdataadvice = {};
    std::string text;
    const int line = file.Read() ? LineOfKey(file.Text(), settings.gsection, kDataFolderKey, &text) : 0;
    if (line == 0 || file.GetString(settings.gsection, kDataFolderKey, "").empty()) return;
    // The settings file's own folder is where its games lie anyway.
    std::error_code ec, ec2;
    const fs::path own = fs::canonical(fs::path(settings.ginifile).parent_path(), ec);
    if (!ec && fs::equivalent(own, settings.gdatadir, ec2) && !ec2) return;
    const FileWriters writers = WritersOf(file.Spot());
    const NamedFolderReach reach = ReachOfNamedFolder(writers, settings.gdatadir);
    if (reach.usable) return;
    const std::string game = TwoDigits(gamenumber);
    std::string why;
    if (!reach.link.empty())
        why = "it leads through " + AccountName(reach.linkOwner) + "'s link " + ShownName(reach.link) +
              " (to " + ShownName(reach.linkTarget) + "), which is not followed";
    else
        why = (reach.outsider == "every account" ? "not every account may " : reach.outsider + " may not ") +
              (reach.stop == NamedFolderReach::kReadWrite ? "read and write that folder"
               : reach.stop == NamedFolderReach::kMake
                   ? "make that folder in " + ShownName(reach.folder)
                   : "pass " + ShownName(reach.folder) + " on the way to that folder");
    settings.gdatarefusal =
        "game " + game + "'s data folder is not used: line " + std::to_string(line) +
        " of the settings file " + settings.ginifile + ", " +
        ShownName(std::string(TrimBlanksAndTabs(text))) + ", is the word of whoever may write that file (" +
        (writers.known ? writers.Text() : "who they are cannot be told") + "), and " + why +
        ", so nothing of game " + game +
        " is read or written there; a settings file only this user may write, in a folder "
        "only this user may write, may name it";
    settings.gdataadvice.waysOut.push_back(LineOut(file.Spot(), settings.ginifile, line, writers.owner));
}

}  // namespace tlx
