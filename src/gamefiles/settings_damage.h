// What of the settings file the program cannot read, and the one way the program edits the file:
// never while it holds any such text, so that a damaged file stays as the teacher can repair it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace tlx {

// A part of the settings file that the program cannot read, at the line where it starts.
struct SettingsFault {
    int line = 0;
    std::string what;  // 'line 12 "Econ" is neither a setting nor a section header'
};

// Everything of the text that the program cannot read or that no game may take, in file order:
// - a line that is no setting, no header, no comment (a line cut off before its "=");
// - a header cut off before its "]" (the settings below it belong to no game up to the next
//   header: the note says whose they seem to be);
// - a line with NUL bytes, or a setting whose name holds control characters (a key such as
//   "Eco\0\0my" is no "Economy");
// - a section whose header repeats an earlier one (no reader sees its settings);
// - a header that looks like a game's but has no number from 00 to 99 ("[DATA100]", "[DATA-1]");
// - a game section that holds settings other than the reader's write-backs but no "Name".
std::vector<SettingsFault> SettingsFaults(const ProfileText& text);

// Why nothing is written into a file with the text: "" when it has no fault, else one sentence
// that names the first fault and what to do ("the program writes nothing into it while it holds
// text it cannot read: line 12 ...; repair that in a text editor, or move the file away to start
// afresh").
std::string DamagedSettingsRefusal(const ProfileText& text);

// EditPrivateProfile for the settings file: the edit sees the file as it is under the lock, and
// is refused, writing nothing, when that text has a fault (error then holds the refusal).
bool EditSettingsFile(const std::string& file, const std::function<bool(ProfileText&)>& edit,
                      std::string* error = nullptr);

}  // namespace tlx
