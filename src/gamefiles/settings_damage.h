// What of the settings file the program cannot read, and the one way the program edits the file:
// never while it holds any such text, or no game at all, so that a damaged file stays as the
// teacher can repair it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace tlx {

// A part of the settings file that keeps the program from writing into it, at the line where it
// starts.
struct SettingsFault {
    int line = 0;
    std::string what;    // 'line 12 "Econ" is neither a setting nor a section header'
    bool damage = true;  // text the program cannot read; false: readable, but no game is
};

// Everything of the text that keeps the program from writing into it, in file order. Damage,
// which could lose or mix up settings if the file were written:
// - a line no reader can take (ProfileText::UnreadableLines): a header cut off before its "]" (the
//   settings below it belong to no game up to the next header: the note says whose they seem to
//   be), the cut end of the file (within a line, or between the CR and LF of its last line), a
//   setting without a name, a line with NUL bytes, a UTF-16 line that would not be written back
//   as it is (half a character at the end of the file);
// - a setting whose name holds control characters (a key such as "Eco\x01my" is no "Economy"), at
//   its own line;
// - a section whose header repeats an earlier one (no reader sees its settings);
// - a header that looks like a game's but has no number from 00 to 99 ("[DATA100]", "[DATA-1]"), or
//   has a "[" too many ("[[DATA01]").
// In a file in which no game has a name, also (not damage) the lines that are passed over and the
// game sections that hold settings but no "Name": such a file may be no settings file at all.
// Elsewhere both are passed over: a game section without a name is no game and blocks no write.
std::vector<SettingsFault> SettingsFaults(const ProfileText& text);

// The game sections ("DATA00" .. "DATA99") that hold settings other than the reader's write-backs
// but no "Name" (empty, blank or made a comment), as their headers spell them, in file order:
// not in the game list, their numbers still theirs.
std::vector<std::string> NamelessGameSections(const ProfileText& text);

// Why nothing is written into a file with the text: "" when it has no fault, else one sentence
// that names the first fault and what to do, in words that say whether it is damage ("the
// program writes nothing into it while it holds text it cannot read: line 12 ...; repair that in a
// text editor, or move the file away to start afresh").
std::string DamagedSettingsRefusal(const ProfileText& text);

// EditPrivateProfile for the settings file: the edit sees the file as it is under the lock, and
// is refused, writing nothing, when that text has a fault (error then holds the refusal). advice,
// when given, learns what a refusal to write says to do (ReplaceFileContents); held, the settings
// file's lock where the caller holds it; found, what finishing a cut-off save of the file found, for
// the status line of the command that saved.
bool EditSettingsFile(const std::string& file, const std::function<bool(ProfileText&)>& edit,
                      std::string* error = nullptr, WriteAdvice* advice = nullptr,
                      const FileLock* held = nullptr, InPlaceNotes* found = nullptr);
// The same of the settings file at spot, taken once by a command that holds its lock (held).
bool EditSettingsFile(GameFileSpot& spot, const std::function<bool(ProfileText&)>& edit,
                      std::string* error = nullptr, WriteAdvice* advice = nullptr,
                      const FileLock* held = nullptr, InPlaceNotes* found = nullptr);

}  // namespace tlx
