// A game's data folder as its settings file names it is the word of whoever may write that file:
// it leads this user's reads and saves only where each of them could go themselves.
#pragma once

#include <string>

#include "filesafety/write_advice.h"
#include "gamefiles/open_game.h"
#include "platform/profile_file.h"

namespace tlx {

// Sets settings.gdatarefusal and settings.gdataadvice for the data folder settings.gdatadir, which
// the game's "DATADIRECTORY" in file names: both empty where the line is missing or empty, where
// it names the settings file's own folder, where only this user may write the file (and its
// folder), or where every other account that may could itself read and write the folder, reached
// without another account's link. Otherwise the refusal names the file and line, the file's owner
// and who may write it, who could not go there (or whose link leads there), and that a settings file
// only this user may write may name it; the advice holds the command that takes the line out, for
// the end of the line that tells it. Nothing of the game is read or written in a refused folder.
void WeighDataFolder(GameSettings& settings, const ProfileSnapshot& file, int gamenumber);

// For a command that reaches the game's data folder settings.gdatadir and holds the folder it
// reached open at folderFd (any descriptor of it): the refusal WeighDataFolder gives, weighed in
// this command on the settings file as it is now and on that very folder (its owner, mode and access
// list), since a colleague who may rename folders around it can put another folder at its path once
// the settings were read; the command that takes the line out in *advice. Empty where the folder may
// be used. With no folder held (-1: none could be reached) the folder is weighed by its path alone.
// A settings file that cannot be read now (missing, or kept from this user) refuses the folder too,
// naming the file and why, unless the folder is the settings file's own.
std::string HeldDataFolderRefusal(const GameSettings& settings, int folderFd, int gamenumber,
                                  WriteAdvice* advice);

}  // namespace tlx
