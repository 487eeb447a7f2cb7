// The words of what the file layer found (FileFact, filesafety/file_facts.h): the cause of a refusal
// and its way out, as the teacher reads them.
#pragma once

#include <sys/types.h>

#include <string>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"

namespace tlx {

inline constexpr const char* kFolderWriteAdvice = "; this user may not write in the folder ";
inline constexpr const char* kFileWriteAdvice = ": its permissions must let this user write it";

// The fact in words. The file layer asks for them through Said (told once, at the start of the
// process, by this layer).
std::string SaidFact(const FileFact& fact);

// A number of bytes as a teacher reads it: "0 bytes", "512 KiB", "3.2 GiB".
std::string SizeText(unsigned long long bytes);

// "owner <who>, group <g>, rwxr-x---" of an entry.
std::string OwnerGroupMode(const EntryStatus& st);

// What an access list's stop keeps this user from (what: "write it", "read it"): "its access list's
// entry user:teacher_b:r-- does not let this user write it", or, where the entry allows it, "its
// access list's mask mask::r-- does not let the entry group::rw- write it".
std::string AccessListStopText(const AccessListStop& stop, const std::string& what);

}  // namespace tlx
