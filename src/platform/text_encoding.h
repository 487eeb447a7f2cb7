// Text encodings of the settings and export files: UTF-8, Windows-1252 (the code page of files
// written on the original platform) and UTF-16 with a byte-order mark.
#pragma once

#include <string>

namespace tlx {

// The text as UTF-8: itself when it is valid UTF-8, otherwise decoded from Windows-1252, the
// encoding of settings files written on the original platform.
std::string ToUtf8(const std::string& s);

// Windows-1252 bytes as UTF-8, always: what a program reading them in that code page shows. For text
// known to be in the code page (what ToWindows1252 wrote), whose bytes may happen to be UTF-8 too.
std::string Windows1252ToUtf8(const std::string& bytes);

// UTF-8 text in Windows-1252, one byte per character; a character the code page lacks (or a byte
// that is not UTF-8) becomes "?". False when there was one, with the first in missing (its bytes)
// when given.
bool ToWindows1252(const std::string& utf8, std::string* out, std::string* missing);
std::string ToWindows1252(const std::string& utf8);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// ToUtf8, ToWindows1252 and Utf8ToUtf16 read UTF-8 by this one rule.
bool ValidUtf8(const std::string& s);

// Bytes as a message shows them: valid UTF-8 as it is, each byte that is not as "\xE9". A file or
// folder name keeps its bytes everywhere it is used; only its showing is escaped, so that it is
// never shown as a name it is not.
std::string ShownText(const std::string& s);

// UTF-16 text that starts with its 2-byte byte-order mark, as UTF-8. A lone surrogate becomes
// U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian);

// Valid UTF-8 text as UTF-16 with its byte-order mark.
std::string Utf8ToUtf16(const std::string& text, bool bigEndian);

}  // namespace tlx
