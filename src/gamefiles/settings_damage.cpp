// Finding the text of the settings file that the program cannot read, and refusing to edit the
// file while it holds any.
#include "gamefiles/settings_damage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "filesafety/game_file_spot.h"
#include "platform/text_trim.h"
#include "state/text_chars.h"

namespace tlx {

namespace {

bool SameNoCase(const std::string& a, const char* b) {
    return AsciiLower(a) == AsciiLower(b);
}

// The keys the settings reader writes back into a game's section when they are missing: a
// section that holds only these is what a read of an unlisted game leaves, not a damaged game.
bool IsWriteBackKey(const std::string& key) {
    static const char* const kWriteBacks[] = {"printdate",       "BreakUpByBank", "printHeader",
                                              "Competitive",     "PrintReverse",  "PrintCover",
                                              "OneCopyPerPlayer"};
    return std::any_of(std::begin(kWriteBacks), std::end(kWriteBacks),
                       [&](const char* k) { return SameNoCase(key, k); });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "DATA" and two digits, in any case: a game's section.
bool IsGameSectionName(const std::string& name) {
    return name.size() == 6 && SameNoCase(name.substr(0, 4), "DATA") && IsDigit(name[4]) && IsDigit(name[5]);
}

// "DATA" and a number that is not two digits ("DATA100", "DATA-1", "DATA1"): meant as a game's
// section, but no game number.
bool IsBadGameSectionName(const std::string& name) {
    if (name.size() <= 4 || !SameNoCase(name.substr(0, 4), "DATA") || IsGameSectionName(name)) return false;
    size_t i = 4;
    while (i < name.size() && (name[i] == ' ' || name[i] == '\t')) ++i;
    if (i < name.size() && (name[i] == '-' || name[i] == '+')) ++i;
    if (i == name.size()) return false;
    for (; i < name.size(); ++i)
        if (!IsDigit(name[i])) return false;
    return true;
}

// A line as the teacher would find it in the file: its start, without control characters.
std::string Quoted(const std::string& line) {
    constexpr size_t kShown = 40;
    std::string shown;
    size_t chars = 0;
    for (size_t i = 0; i < line.size() && chars < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) != 0x80) ++chars;
        shown += IsControlByte(c) ? '?' : line[i];
    }
    if (shown.size() < line.size()) {
        // Not inside a character.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) shown.pop_back();
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// Whose settings follow a header of this name: "game 01's settings", or "the settings" when the
// name is no game's.
std::string WhoseSettings(const std::string& name) {
    return IsGameSectionName(name) ? "game " + name.substr(4) + "'s settings" : "the settings";
}

// What a line the profile could not take is.
std::string UnreadableWhat(const ProfileText::UnreadableLine& l) {
    using Flaw = ProfileText::Flaw;
    switch (l.flaw) {
        case Flaw::Nul:
            return "holds NUL bytes";
        case Flaw::CutBeforeLf:
            return "ends in a lone CR where the file's lines end in CR LF, so the file was cut off after "
                   "it";
        case Flaw::HalfUtf16Char:
            return "ends in half a character: the UTF-16 file has an odd number of bytes, so it was cut off "
                   "there";
        case Flaw::LoneSurrogate:
            return "holds half of a UTF-16 character pair";
        case Flaw::CutHeader:
            break;
        case Flaw::NamelessSetting:
        case Flaw::CutName:
            return "is neither a setting nor a section header";
    }
    // Whose settings went with the header, as far as its start tells.
    const std::string_view header = TrimBlanksAndTabs(l.text);
    const std::string name(header.empty() ? header : header.substr(1));
    return "is a section header without its \"]\", so " + WhoseSettings(name) + " below it belong to no game";
}

// A header with a "[" too many ("[[DATA01]"): its name is no game's, though it was meant as one.
bool IsDoubledGameHeader(const std::string& name, std::string* game) {
    size_t i = 0;
    while (i < name.size() && (name[i] == '[' || name[i] == ' ' || name[i] == '\t')) ++i;
    if (i == 0 || name[0] != '[') return false;
    const std::string rest = name.substr(i);
    if (!IsGameSectionName(rest) && !IsBadGameSectionName(rest)) return false;
    *game = WhoseSettings(rest);
    return true;
}

std::string LineWhat(const ProfileText::UnreadableLine& l, const std::string& what) {
    return "line " + std::to_string(l.line) + " " + Quoted(l.text) + " " + what;
}

// A game section without a name that holds more than the reader's write-backs: the teacher's game
// whose name line is empty, blank or made a comment.
bool IsNamelessGame(const ProfileText& text, const std::string& section) {
    if (!IsGameSectionName(section)) return false;
    std::string name;
    if (text.Find(section, "Name", &name) && !name.empty()) return false;
    const std::vector<std::string> keys = text.KeyNames(section);
    return !std::all_of(keys.begin(), keys.end(), IsWriteBackKey);
}

bool HasNamedGame(const ProfileText& text) {
    std::string name;
    for (const ProfileText::HeaderLine& h : text.Headers())
        if (IsGameSectionName(h.name) && text.Find(h.name, "Name", &name) && !name.empty()) return true;
    return false;
}

}  // namespace

std::vector<SettingsFault> SettingsFaults(const ProfileText& text) {
    std::vector<SettingsFault> faults;
    for (const ProfileText::UnreadableLine& l : text.UnreadableLines())
        faults.push_back({l.line, LineWhat(l, UnreadableWhat(l))});
    std::unordered_map<std::string, int> first;  // lower-case name -> line of its first header
    for (const ProfileText::HeaderLine& h : text.Headers()) {
        const std::string header = "line " + std::to_string(h.line) + " " + Quoted("[" + h.name + "]");
        const auto [at, added] = first.try_emplace(AsciiLower(h.name), h.line);
        if (!added) {
            faults.push_back({h.line, header + " repeats the section of line " + std::to_string(at->second) +
                                          ", so its settings are read for no game"});
            continue;
        }
        if (IsBadGameSectionName(h.name)) {
            faults.push_back(
                {h.line, header + " names no game: game sections are numbered DATA00 to DATA99"});
            continue;
        }
        if (std::string whose; IsDoubledGameHeader(h.name, &whose)) {
            faults.push_back({h.line, header + " is a section header with a \"[\" too many, so " + whose +
                                          " below it belong to no game"});
            continue;
        }
        for (const ProfileText::SettingLine& key : text.SettingLines(h.name)) {
            if (!HoldsControlByte(key.name) || key.name.find('\0') != std::string::npos)
                continue;  // NUL: told above
            faults.push_back({key.line, "line " + std::to_string(key.line) + " " + Quoted(key.text) +
                                            " is a setting whose name holds control characters"});
        }
    }
    // In a file with games, notes and nameless sections are passed over. A file in which no game
    // can be read may be no settings file at all, or one whose only game lost its name: nothing is
    // written into it while it holds either.
    if (!HasNamedGame(text)) {
        for (const ProfileText::UnreadableLine& l : text.PassedOverLines())
            faults.push_back({l.line, LineWhat(l, "is neither a setting nor a section header"), false});
        for (const ProfileText::HeaderLine& h : text.Headers())
            if (first.at(AsciiLower(h.name)) == h.line && IsNamelessGame(text, h.name))
                faults.push_back({h.line, "section [" + h.name + "] holds settings but no game name", false});
    }
    std::stable_sort(faults.begin(), faults.end(),
                     [](const SettingsFault& a, const SettingsFault& b) { return a.line < b.line; });
    return faults;
}

std::vector<std::string> NamelessGameSections(const ProfileText& text) {
    std::vector<std::string> found;
    std::unordered_map<std::string, int> seen;
    for (const ProfileText::HeaderLine& h : text.Headers())
        if (seen.try_emplace(AsciiLower(h.name), h.line).second && IsNamelessGame(text, h.name))
            found.push_back(h.name);
    return found;
}

std::string DamagedSettingsRefusal(const ProfileText& text) {
    const std::vector<SettingsFault> faults = SettingsFaults(text);
    if (faults.empty()) return "";
    const bool damaged =
        std::any_of(faults.begin(), faults.end(), [](const SettingsFault& f) { return f.damage; });
    return (damaged ? "the program writes nothing into it while it holds text it cannot read: "
                    : "the program writes nothing into a file in which it can read no game: ") +
           faults.front().what + "; repair that in a text editor, or move the file away to start afresh";
}

bool EditSettingsFile(const std::string& file, const std::function<bool(ProfileText&)>& edit,
                      std::string* error, WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    GameFileSpot spot = PlaceGameFile(file);
    return EditSettingsFile(spot, edit, error, advice, held, found);
}

bool EditSettingsFile(GameFileSpot& spot, const std::function<bool(ProfileText&)>& edit, std::string* error,
                      WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    std::string refusal;
    const bool ok = EditPrivateProfile(
        spot,
        [&](ProfileText& text) {
            refusal = DamagedSettingsRefusal(text);
            return refusal.empty() && edit(text);
        },
        error, advice, held, found);
    if (!refusal.empty() && error) *error = refusal;
    return ok;
}

}  // namespace tlx
