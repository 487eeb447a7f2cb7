// The words of what a read or a look at a game file's name found, for the facts no file the tests
// can make in a class folder gives: a socket or a device at a name, an entry gone before it could be
// looked at, a read refused for what is no regular file, a file that never held still.
#include "messages/read_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "filesafety/file_facts.h"
#include "messages/file_words.h"

namespace tlx {
namespace {

FoundFile Found(FoundFile::Kind kind, const char* target = "") {
    FoundFile f;
    f.shown = "/class/DECIS01.TLX";
    f.looked = true;
    f.owner = 0;
    f.kind = kind;
    f.linkTarget = target;
    return f;
}

TEST(ReadWordsTest, EachFactIsSaidWithWhatWasFound) {
    FoundFile gone = Found(FoundFile::kFile);
    gone.looked = false;
    const std::string neverSettled =
        "it changed all through a second of reads, as a program that takes no lock of it writes it, and a "
        "copy taken meanwhile may be torn: it was not read; it can be once that program has finished";
    const struct {
        const char* what;
        FileFact fact;
        std::string said;
    } rows[] = {
        {"a regular file", Found(FoundFile::kFile), "'/class/DECIS01.TLX' (owner root)"},
        {"a link, its target quoted", Found(FoundFile::kLink, "it's\nhere"),
         "'/class/DECIS01.TLX' (owner root, a link to 'it\\'s\\nhere')"},
        {"a folder", Found(FoundFile::kFolder), "'/class/DECIS01.TLX' (owner root, a folder)"},
        {"a socket", Found(FoundFile::kSocket), "'/class/DECIS01.TLX' (owner root, a socket)"},
        {"a device", Found(FoundFile::kDevice), "'/class/DECIS01.TLX' (owner root, a device)"},
        {"gone before it was looked at", gone, "'/class/DECIS01.TLX'"},
        {"a socket at a game file's name", NoFileAtName{Found(FoundFile::kSocket)},
         "'/class/DECIS01.TLX' (owner root, a socket) stands where the file should be, and is no file: "
         "nothing was read from it or written to it"},
        {"the system's reason", ReadFailure{ReadFailure::kSystem, EISDIR}, "Is a directory"},
        {"no regular file", ReadFailure{ReadFailure::kNotRegular}, "not a regular file"},
        {"a file that never held still",
         FileNotRead{"The decision file", "/class/DECIS01.TLX", ReadFailure{ReadFailure::kNeverSettled}},
         "The decision file /class/DECIS01.TLX cannot be read (" + neverSettled + ")"},
    };
    for (const auto& row : rows) EXPECT_EQ(SaidFact(row.fact), row.said) << row.what;
}

}  // namespace
}  // namespace tlx
