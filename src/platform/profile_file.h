// The private-profile (INI) functions over a settings file, the in-memory profile text they work on,
// and the atomic file replacement that every writer of a game file uses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tlx {

// A value is read into a 512-character buffer, so a longer one is cut to this many characters.
constexpr int kProfileValueChars = 511;

// The key's value (blanks around it trimmed), or def when the file, the section or the key is
// missing; cut to 511 characters. Section and key names match without regard to case.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file);

// The key's value taken as a whole number (optional sign and leading decimal digits; no digits
// reads 0), or def when the key is missing or empty. Saturates at the range of int.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file);

// Sets the key's value, creating the file, the section and the key when missing and keeping every
// other line byte for byte. The file is replaced atomically. Returns false, leaving the file as it
// was, when the write fails or when the section, key or value holds CR, LF or NUL (or the name
// itself would break the format: an empty name, "]" in a section, "=" in a key); error, when
// given, then says why in the system's words ("Permission denied", "No space left on device").
// A file that is there but cannot be read (a link to a missing file among them) is never replaced.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file, std::string* error = nullptr);

// Sets several keys of one section, in the order given, with one replacement of the file: either
// all of them are written or, on failure, none.
bool WritePrivateProfileKeys(const std::string& section,
                             const std::vector<std::pair<std::string, std::string>>& keys,
                             const std::string& file, std::string* error = nullptr);

// Profile text held in memory, line by line with each line's own ending, so that an edit changes
// only the line it concerns. The file functions above and the in-memory system profile use it.
// Text that starts with a UTF-16 byte-order mark (as some editors save "Unicode" text) is read as
// UTF-16 and given back by Bytes() in the same encoding and byte order.
class ProfileText {
  public:
    ProfileText() = default;
    explicit ProfileText(const std::string& bytes);

    // True and the value (trimmed, decoded to UTF-8, not cut) when the key exists.
    bool Find(const std::string& section, const std::string& key, std::string* value) const;
    // Key names of the section in file order, the first spelling of each; empty when it is missing.
    std::vector<std::string> KeyNames(const std::string& section) const;
    // Sets the value, as WritePrivateProfileString does; false when a name or the value is refused.
    bool Set(const std::string& section, const std::string& key, const std::string& value);
    std::string Bytes() const;
    // False for UTF-16 text that would not come back byte for byte (an odd byte count, a lone
    // surrogate): such a file is read but must not be written.
    bool Writable() const { return writable_; }

  private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or "" for an unterminated last line
    };
    int FindSection(const std::string& section) const;  // index of the header line, -1 when missing
    int SectionEnd(int header) const;                   // index of the next header or line count
    int FindKey(int header, const std::string& key) const;
    std::vector<Line> lines_;
    enum class Encoding { Bytes, Utf16Le, Utf16Be } encoding_ = Encoding::Bytes;
    bool writable_ = true;
};

// A settings file read once, for a reader that asks for many keys in a row: each answer is the
// one GetPrivateProfileString or GetPrivateProfileInt gives for the file as it was read (a missing
// or unreadable file answers every key with its default). Reread after writing to the file.
class ProfileSnapshot {
  public:
    explicit ProfileSnapshot(const std::string& file);
    void Reread();
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    int GetInt(const std::string& section, const std::string& key, int def) const;

  private:
    std::string file_;
    bool read_ = false;
    ProfileText text_;
};

// Text with CR, LF or NUL cannot be written as one profile value or name.
bool HasLineBreakOrNul(const std::string& s);

// Replaces the file at path with bytes: a temporary file in the same folder is written, flushed to
// disk and renamed over the old one, so a failure leaves the old file whole. A path that is a
// symbolic link replaces the file it points to; a link whose target is missing and a read-only
// file are refused. On failure returns false and, when error is given, the reason: the system's
// text ("Permission denied") or LinkTargetMissing's message.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// The largest settings or text file read whole. A real settings file holds some kilobytes; a larger
// file (a copy gone wrong) is unreadable, not a reason to take all memory.
constexpr uint64_t kMaxWholeFileBytes = uint64_t(64) << 20;

// Reads the whole file; false when it is missing or cannot be read (missing, when given, tells
// which: a missing file is no error for a writer that creates it). A symbolic link whose target
// is missing is unreadable, not missing: it stands for a file elsewhere (a share not mounted). A
// file larger than kMaxWholeFileBytes cannot be read.
bool ReadFileContents(const std::string& path, std::string* bytes, bool* missing = nullptr);

// As ReadFileContents, but reads at most limit bytes; size, when given, is the file's whole size.
bool ReadFileHead(const std::string& path, size_t limit, std::string* bytes, uint64_t* size,
                  bool* missing = nullptr);

// When path is a symbolic link whose target is missing: "<path> is a link to <target>, which is
// missing". Empty otherwise.
std::string LinkTargetMissing(const std::string& path);

// Why a file that is there cannot be read ("Permission denied", "Is a directory", the message of
// LinkTargetMissing, a size above kMaxWholeFileBytes); empty when it can be read or is missing.
std::string UnreadableReason(const std::string& path);

// Removes from folder the temporary files that ReplaceFileContents left behind when its process
// was killed during a save: ".<name>.tmp<pid>_<n>" for a name that ours accepts, a regular file,
// whose process <pid> no longer exists. Nothing else is touched. Returns the names removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   bool (*ours)(const std::string& name));

// The code point of a Windows-1252 byte; the five bytes the code page leaves unassigned keep their
// C1 code points.
char32_t Windows1252CodePoint(unsigned char byte);

// The text as UTF-8: itself when it is valid UTF-8, otherwise decoded from Windows-1252, the
// encoding of settings files written on the original platform.
std::string ToUtf8(const std::string& s);

}  // namespace tlx
