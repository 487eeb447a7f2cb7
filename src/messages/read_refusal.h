// Why a game file cannot be read, said whole, with what keeps this user out.
#pragma once

#include <string>

namespace tlx {

struct GameFileSpot;
struct WriteAdvice;

// Why the file at spot, which what names ("The settings file"), cannot be read, said whole:
// "<what> <path> cannot be read (<reason>)", and where the reason is a permission, whose file or
// folder it is and what keeps this user out: "(Permission denied: owner <who>, group <g>, rw-------:
// its group may not read it)", the entry of its access list where that is what stops this user
// ("...: its access list's entry user:teacher_a:--- does not let this user read it"), or for a
// folder on the way that this user may not enter, "(Permission denied: this user may not enter the
// folder <d>: owner ..., rwx------: its group may not enter it)". advice, when given, learns of that
// file or folder, for the command that lets this user read it. Empty when the file can be read or
// is missing. What it says is what the walk found (ReadStopAt), through the folders it held.
std::string ReadRefusal(const std::string& what, const GameFileSpot& spot, WriteAdvice* advice = nullptr);

// The same refusal's reason alone, the words within its brackets, for a message that names the
// file itself ("Could not write the settings file <path> (<reason>)"): another account's link or a
// link to nothing as they are told, else the system's reason and what keeps this user out. Empty
// when the file can be read or is missing.
std::string ReadRefusalReason(const GameFileSpot& spot, WriteAdvice* advice = nullptr);

}  // namespace tlx
