// The words of what a read or a look at a game file's name found (filesafety/read_facts.h), of a file
// found beside a game file, of the program folder's refusal, and of who may write a file that names
// a folder. Said through SaidFact (file_words.h), as every fact of the file layer is.
#pragma once

#include <string>

#include "filesafety/file_facts.h"
#include "filesafety/named_folder.h"

namespace tlx {

// The way out of a link that a save does not follow, said by the save's refusal of it.
inline constexpr const char* kLinkAdvice = "; to save, move that file into the folder in place of the link";

std::string Words(const FoundFile& f);
std::string Words(const MissingLinkTarget& f);
std::string Words(const ColleaguesLinkNotFollowed& f);
std::string Words(const NoFileAtName& f);
std::string Words(const ReadFailure& f);
std::string Words(const FileNotRead& f);
std::string Words(const LinkOutsideFolder& f);
std::string Words(const FolderAtFileName& f);
std::string Words(const HeldFolderMoved& f);
std::string Words(const ProgramFolderUnusable& f);

// Who besides this user may write a file, for the teacher: "owner B; B, the group class and every
// account may write it" (a member of a group named is told by that group).
std::string WritersText(const FileWriters& writers);

}  // namespace tlx
