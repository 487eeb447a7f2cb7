// The private-profile (INI) functions over a settings file, the in-memory profile text they work on,
// and the atomic file replacement that every writer of a game file uses.
#pragma once

#include <string>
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
// itself would break the format: an empty name, "]" in a section, "=" in a key).
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file);

// Profile text held in memory, line by line with each line's own ending, so that an edit changes
// only the line it concerns. The file functions above and the in-memory system profile use it.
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

  private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or "" for an unterminated last line
    };
    int FindSection(const std::string& section) const;  // index of the header line, -1 when missing
    int SectionEnd(int header) const;                   // index of the next header or line count
    int FindKey(int header, const std::string& key) const;
    std::vector<Line> lines_;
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
// symbolic link replaces the file it points to; a read-only file is refused. On failure returns
// false and, when error is given, a short reason.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Reads the whole file; false when it is missing or cannot be read (missing, when given, tells
// which: a missing file is no error for a writer that creates it).
bool ReadFileContents(const std::string& path, std::string* bytes, bool* missing = nullptr);

// The text as UTF-8: itself when it is valid UTF-8, otherwise decoded from Windows-1252, the
// encoding of settings files written on the original platform.
std::string ToUtf8(const std::string& s);

}  // namespace tlx
