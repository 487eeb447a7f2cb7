// The private-profile (INI) functions over a settings file and the in-memory profile text they
// work on. The file reading and replacement and the text encodings they use come with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "filesafety/file_replace.h"
#include "platform/text_encoding.h"

namespace tlx {

// A value is read into a 512-character buffer, so a longer one is cut to this many characters.
constexpr int kProfileValueChars = 511;

// The key's value (blanks around it trimmed, and then a pair of matching double or single quotes
// that encloses it), or def when the file, the section or the key is missing; cut to 511
// characters. Section and key names match without regard to case.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file);

// Sets the key's value, creating the file, the section and the key when missing and keeping every
// other line byte for byte; the read gives the value back as given (ProfileText::Set). The file is replaced
// as ReplaceFileContents replaces it: a failed or killed write leaves it whole, old or new. Returns false,
// leaving the file as it was, when the write fails or when the section, key or value holds CR, LF or NUL (or
// the name itself would break the format: an empty name, "]" in a section, "=" in a key); error, when given,
// then says why in the system's words ("Permission denied", "No space left on device"). A file that is there
// but cannot be read (a link to a missing file among them) is never replaced. found, when given,
// learns what finishing an earlier save of the file that was cut off found (FinishInPlaceWrite).
struct InPlaceNotes;
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file, std::string* error = nullptr,
                               InPlaceNotes* found = nullptr);

class ProfileText;
class FileLock;

// A read-decide-write of the file under its lock, for a writer whose values depend on what the
// file holds now (another copy may have saved since this copy read it): edit sees the file's text
// as it is, changes it, and the file is replaced once when the text changed. False, leaving the
// file as it was, when the file cannot be locked, read or replaced, or when edit returns false
// (a name or value the format cannot hold); error, when given, then says why, and advice what
// that reason says to do (ReplaceFileContents).
// held, when given, is the file's lock that the caller holds: the edit locks the file through it.
// found, when given, learns what finishing an earlier save of the file that was cut off found
// (FinishInPlaceWrite), for the status line of the command that edits.
bool EditPrivateProfile(const std::string& file, const std::function<bool(ProfileText&)>& edit,
                        std::string* error = nullptr, WriteAdvice* advice = nullptr,
                        const FileLock* held = nullptr, InPlaceNotes* found = nullptr);
// The same of the file at spot, taken once for a command that holds the file's lock (held, taken
// with the same spot) around more than this edit.
bool EditPrivateProfile(GameFileSpot& spot, const std::function<bool(ProfileText&)>& edit,
                        std::string* error = nullptr, WriteAdvice* advice = nullptr,
                        const FileLock* held = nullptr, InPlaceNotes* found = nullptr);

// Profile text held in memory, line by line with each line's own ending, so that an edit changes
// only the line it concerns. The file functions above and the in-memory system profile use it.
// Text that starts with a UTF-16 byte-order mark (as some editors save "Unicode" text) is read as
// UTF-16 and given back by Bytes() in the same encoding and byte order. Other text is UTF-8 unless
// it holds bytes that are no UTF-8, as a file saved in Latin-1 (Windows-1252) does: a value read
// from it is decoded on its own (UTF-8 when it is valid UTF-8, else Windows-1252), and the text
// Set adds is written in the file's own encoding.
// The text is read once into its sections, each with an index of its keys, so that reading it and
// answering any number of keys takes time in proportion to its size.
class ProfileText {
  public:
    ProfileText() = default;
    explicit ProfileText(const std::string& bytes);

    // True and the value (trimmed, without a pair of matching quotes around it, decoded to UTF-8,
    // not cut) when the key exists.
    bool Find(const std::string& section, const std::string& key, std::string* value) const;
    // True when the text has a header of the section (names match without regard to case).
    bool HasSection(const std::string& section) const { return FindSection(section) >= 0; }
    // True when a header names the section, a whole one or one cut off before its "]" ("[DATA01").
    bool NamesSection(const std::string& section) const;
    // Key names of the section in file order, the first spelling of each; empty when it is missing.
    std::vector<std::string> KeyNames(const std::string& section) const;
    // The headers of the sections in file order, each with its name as spelled (a repeated one each
    // time) and its line (counted from 1).
    struct HeaderLine {
        int line = 0;
        std::string name;
    };
    std::vector<HeaderLine> Headers() const;
    // The setting lines of the section as read, every one (a repeated name each time), in file
    // order; empty when the section is missing.
    struct SettingLine {
        int line = 0;
        std::string name;  // decoded to UTF-8
        std::string text;  // the whole line, decoded to UTF-8
    };
    std::vector<SettingLine> SettingLines(const std::string& section) const;
    // Sets the value (names and value in UTF-8), as WritePrivateProfileString does, so that Find
    // gives it back as it was given: a value that a pair of matching quotes encloses ('"Quoted"')
    // or that has blanks around it is written inside one more pair of double quotes, which every
    // reader of the format takes off. False when a
    // name or the value is refused, and Refusal() then says why when it is not a line break or a
    // name the format cannot hold: a character the file's encoding has not. A new key goes after
    // the last setting of its section, before the blank lines and comments that lead into the
    // next one. A line it adds ends as most lines of the text do (CR LF in text without line ends).
    bool Set(const std::string& section, const std::string& key, const std::string& value);
    const std::string& Refusal() const { return refusal_; }
    std::string Bytes() const;
    // False for UTF-16 text that would not come back byte for byte (an odd byte count, a lone
    // surrogate): such a file is read but must not be written.
    bool Writable() const { return writable_; }

    // A line of the text as read that no reader can take: a header cut off before its "]", a
    // setting without a name ("=value"), a line that holds a NUL byte (binary bytes, whatever else
    // it is), and the last line when the text ends in the middle of a setting's name: one word
    // that is no setting, header or comment, without a line break after it ("Econ"). The lines
    // after a header cut off before its "]" belong to no section, up to the next whole header: no
    // key of theirs is found under any name. line counts from 1.
    // Also the last line of a text of CR LF lines that ends in a lone CR (the text was cut between
    // the two), and the line of a UTF-16 text that would not come back byte for byte (half a
    // character at its end, or half of a surrogate pair).
    enum class Flaw { Nul, CutHeader, NamelessSetting, CutName, CutBeforeLf, HalfUtf16Char, LoneSurrogate };
    struct UnreadableLine {
        int line = 0;
        std::string text;  // decoded to UTF-8
        Flaw flaw = Flaw::CutName;
    };
    const std::vector<UnreadableLine>& UnreadableLines() const { return unreadable_; }
    // The other lines that are neither blank, a comment (";" or "#", indented or not), a header
    // nor a setting ("REM note", "// note", a word alone on a line followed by more lines): they
    // hold nothing for the reader and are passed over, and an edit keeps them as they are.
    const std::vector<UnreadableLine>& PassedOverLines() const { return passedOver_; }

  private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or "" for an unterminated last line
    };
    // The lines from one header to the next; the first section holds the lines before the first
    // header, if any, and has no name.
    struct Section {
        bool headed = false;
        int line = 0;                               // of its first line as read, counted from 1
        std::vector<Line> lines;                    // lines[0] is the header of a headed section
        std::unordered_map<std::string, int> keys;  // lower-case name -> line of its first spelling
    };
    int FindSection(const std::string& section) const;  // index in sections_, -1 when missing
    int FindKey(const Section& s, const std::string& key) const;
    void AddLine(std::string text, std::string end, int number);
    Line* LastLine();
    // Gives the text's last line the line end that a line added after it needs.
    void EndLastLine(Line& last) const;
    std::vector<Section> sections_;
    std::unordered_map<std::string, int> index_;  // lower-case name -> first section of that name
    std::unordered_set<std::string> cutHeaders_;  // lower-case names of headers without "]"
    std::vector<UnreadableLine> unreadable_;
    std::vector<UnreadableLine> passedOver_;
    std::string newline_ = "\r\n";  // the line end of the lines Set adds: the file's own
    // Encodes text given in UTF-8 as the lines of this text hold it; false, with refusal_ set, when
    // the file's encoding cannot hold it.
    bool Encode(const std::string& utf8, std::string* out);
    void FindUtf16Flaw(const std::string& raw);
    enum class Encoding { Bytes, Utf16Le, Utf16Be } encoding_ = Encoding::Bytes;
    bool windows1252_ = false;  // byte text that is no UTF-8: new text is written in Windows-1252
    bool writable_ = true;
    std::string refusal_;
};

// A stored value read as a whole number: an optional sign and the leading digits (no digits read
// 0), clamped to int; def when the value is empty.
int ProfileIntOf(const std::string& value, int def);

// A settings file read once, for a reader that asks for many keys in a row: each answer is the
// one GetPrivateProfileString gives (GetInt: that value read by ProfileIntOf) for the file as it was read (a
// missing or unreadable file answers every key with its default). Reread after writing to the file.
// The file's place is taken once, when the snapshot is made: every read of it, a Reread's too, opens
// the file by its name in the folder opened then, so that a name changed meanwhile (a file swapped
// for a link) leads no read elsewhere.
class ProfileSnapshot {
  public:
    explicit ProfileSnapshot(const std::string& file);
    // The file at spot, read by its name in the spot's folder, as every Reread reads it.
    explicit ProfileSnapshot(const GameFileSpot& spot);
    void Reread();
    // Whether the file could be read, and its text (empty when it could not).
    bool Read() const { return read_; }
    // True when the file holds nothing but blanks, line ends and NUL bytes (and a byte-order
    // mark), or could not be read.
    bool Blank() const { return blank_; }
    const std::string& File() const { return file_; }
    // Where the file was read: its folder held open and its name there.
    const GameFileSpot& Spot() const { return *spot_; }
    const ProfileText& Text() const { return text_; }
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    int GetInt(const std::string& section, const std::string& key, int def) const;

  private:
    void Take(bool read, const std::string& bytes);
    std::string file_;
    std::shared_ptr<const GameFileSpot> spot_;  // shared by the snapshot's copies
    bool read_ = false;
    bool blank_ = true;
    ProfileText text_;
};

// Text with CR, LF or NUL cannot be written as one profile value or name.
bool HasLineBreakOrNul(const std::string& s);

}  // namespace tlx
