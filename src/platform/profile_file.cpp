// Private-profile reads and writes over a settings file, done on the file's own lines so that a
// write changes one line and leaves every other byte alone.
#include "platform/profile_file.h"

#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/program_folder_hold.h"
#include "messages/read_refusal.h"
#include "platform/text_trim.h"
#include "state/text_chars.h"

namespace tlx {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text of a line as the parser sees it: the byte-order mark of the first line is not part of it.
std::string_view Visible(std::string_view text, bool first) {
    if (first && text.substr(0, 3) == std::string_view(kBom)) return text.substr(3);
    return text;
}

// The section name when the line is a header "[name]".
bool HeaderName(std::string_view line, std::string* name) {
    const std::string_view t = TrimBlanksAndTabs(line);
    if (t.empty() || t[0] != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    *name = std::string(TrimBlanksAndTabs(t.substr(1, close - 1)));
    return true;
}

// Comment lines start with ";" or, as many hand-edited files have them, with "#".
bool IsCommentStart(char c) {
    return c == ';' || c == '#';
}

// Key and value when the line is "key=value" (comment lines are not keys).
bool KeyLine(std::string_view line, std::string* key, std::string* value) {
    const std::string_view t = TrimBlanksAndTabs(line);
    if (t.empty() || IsCommentStart(t[0]) || t[0] == '[') return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    *key = std::string(TrimBlanksAndTabs(line.substr(0, eq)));
    if (value) *value = std::string(TrimBlanksAndTabs(line.substr(eq + 1)));
    return true;
}

// A value enclosed in a pair of matching quotes is read without them, as the profile functions of
// the platform these files come from read it ('Name="Fin 301"' is the game Fin 301).
std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The text a value is written as, so that every read gives the value back: one the reader would
// change (enclosed in a pair of matching quotes, as '"Quoted"' or "''", or with blanks around it)
// is enclosed in a pair of double quotes, which the reader takes off again.
std::string AsWritten(const std::string& value) {
    if (Unquoted(TrimBlanksAndTabs(value)) == value) return value;
    return "\"" + value + "\"";
}

// Cuts UTF-8 text to at most n characters, never inside a character.
std::string CutChars(const std::string& s, int n) {
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) {
            if (chars == n) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

}  // namespace

bool HasLineBreakOrNul(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// ---- ProfileText ----

namespace {

// A line that holds nothing for the reader: blank or a comment.
bool Ignorable(std::string_view line) {
    const std::string_view t = TrimBlanksAndTabs(line);
    return t.empty() || IsCommentStart(t[0]);
}

}  // namespace

void ProfileText::AddLine(std::string text, std::string end, int number) {
    const std::string_view seen = Visible(text, number == 1);
    const std::string_view t = TrimBlanksAndTabs(seen);
    std::string name;
    bool unreadable = seen.find('\0') != std::string_view::npos;  // binary bytes, whatever the line is
    Flaw flaw = Flaw::Nul;
    if (HeaderName(seen, &name)) {
        Section& s = sections_.emplace_back();
        s.headed = true;
        s.line = number;
        index_.try_emplace(AsciiLower(name), static_cast<int>(sections_.size()) - 1);
    } else if (!t.empty() && t[0] == '[') {
        // A header cut off before its "]" still ends the section before it: the keys below it are
        // another game's (its data folder among them), so they belong to a section no name finds.
        Section& s = sections_.emplace_back();
        s.headed = true;
        s.line = number;
        cutHeaders_.insert(AsciiLower(TrimBlanksAndTabs(t.substr(1))));
        if (!unreadable) flaw = Flaw::CutHeader;
        unreadable = true;
    } else {
        if (sections_.empty()) sections_.emplace_back().line = number;
        const bool key = KeyLine(seen, &name, nullptr);
        if (key && !name.empty()) {
            Section& s = sections_.back();
            s.keys.try_emplace(AsciiLower(name), static_cast<int>(s.lines.size()));
        } else if (key) {
            if (!unreadable) flaw = Flaw::NamelessSetting;  // "=value": a setting without a name
            unreadable = true;
        } else if (!Ignorable(seen) && !unreadable) {
            // Neither a setting nor a header: passed over, as the private-profile functions always
            // did with notes such as "REM ..." or "// ...".
            passedOver_.push_back({number, ToUtf8(std::string(seen))});
        }
    }
    if (unreadable) unreadable_.push_back({number, ToUtf8(std::string(seen)), flaw});
    sections_.back().lines.push_back({std::move(text), std::move(end)});
}

ProfileText::ProfileText(const std::string& raw) {
    const bool le = raw.size() >= 2 && raw[0] == '\xFF' && raw[1] == '\xFE';
    const bool be = raw.size() >= 2 && raw[0] == '\xFE' && raw[1] == '\xFF';
    std::string decoded;
    if (le || be) {
        encoding_ = le ? Encoding::Utf16Le : Encoding::Utf16Be;
        decoded = Utf16ToUtf8(raw, be);
    }
    const std::string& bytes = (le || be) ? decoded : raw;
    // A line ends in CR LF, LF or a lone CR: some editors save CR alone, and such a file is one
    // long line to a reader that looks only for LF.
    size_t start = 0;
    int number = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            AddLine(bytes.substr(start), "", ++number);
            break;
        }
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        AddLine(bytes.substr(start, end - start), crlf ? "\r\n" : bytes.substr(end, 1), ++number);
        start = end + (crlf ? 2 : 1);
    }
    // A file cut off in the middle of a setting ends in the start of its name, without a line
    // break: that is no note to pass over but a setting lost.
    if (const Line* last = LastLine();
        last && last->end.empty() && !passedOver_.empty() && passedOver_.back().line == number) {
        const std::string_view t = TrimBlanksAndTabs(passedOver_.back().text);
        if (t.find_first_of(" \t") == std::string_view::npos) {
            unreadable_.push_back({passedOver_.back().line, passedOver_.back().text, Flaw::CutName});
            passedOver_.pop_back();
        }
    }
    // Lines the program adds end as most of the file's lines do (the first kind when two are as
    // common), so that an editor shows no stray CR in an LF file, nor a file of lone CRs broken.
    size_t ends[3] = {0, 0, 0};  // CR LF, LF, CR
    int firstKind = -1;
    for (const Section& s : sections_)
        for (const Line& l : s.lines) {
            const int kind = l.end == "\r\n" ? 0 : l.end == "\n" ? 1 : l.end == "\r" ? 2 : -1;
            if (kind < 0) continue;
            ++ends[kind];
            if (firstKind < 0) firstKind = kind;
        }
    if (firstKind >= 0) {
        int kind = firstKind;
        for (int k = 0; k < 3; ++k)
            if (ends[k] > ends[kind]) kind = k;
        newline_ = kind == 0 ? "\r\n" : kind == 1 ? "\n" : "\r";
    }
    // A lone CR at the end of a text of CR LF lines is one cut off before its LF: the file was cut
    // there, and what followed that line is lost.
    if (const Line* last = LastLine(); last && last->end == "\r" && newline_ == "\r\n" &&
                                       (unreadable_.empty() || unreadable_.back().line != number)) {
        unreadable_.push_back(
            {number, ToUtf8(std::string(Visible(last->text, number == 1))), Flaw::CutBeforeLf});
    }
    // Written back only when the text comes back as the very bytes it was read from.
    if (le || be) {
        writable_ = Bytes() == raw;
        if (!writable_) FindUtf16Flaw(raw);
    }
    windows1252_ = !(le || be) && !ValidUtf8(raw);
}

void ProfileText::FindUtf16Flaw(const std::string& raw) {
    // The first line whose bytes do not come back is the one the flaw is in; an odd last byte
    // belongs to the last line.
    const bool big = encoding_ == Encoding::Utf16Be;
    size_t at = 2;
    int number = 0;
    for (const Section& s : sections_)
        for (const Line& l : s.lines) {
            ++number;
            const std::string bytes = Utf8ToUtf16(ToUtf8(l.text) + l.end, big).substr(2);
            if (raw.compare(at, bytes.size(), bytes) != 0) {
                unreadable_.push_back({number, ToUtf8(l.text), Flaw::LoneSurrogate});
                return;
            }
            at += bytes.size();
        }
    // What is left over is the odd last byte, half of a character: the file was cut there.
    if (!unreadable_.empty() && unreadable_.back().line == number) {
        unreadable_.back().flaw = Flaw::HalfUtf16Char;
        return;
    }
    const Line* last = LastLine();
    unreadable_.push_back({number, last ? ToUtf8(last->text) : "", Flaw::HalfUtf16Char});
}

std::string ProfileText::Bytes() const {
    std::string out;
    if (encoding_ == Encoding::Bytes) {
        for (const Section& s : sections_)
            for (const Line& l : s.lines) out.append(l.text).append(l.end);
        return out;
    }
    // Line by line: a value written in Windows-1252 is made UTF-8 on its own, and cannot turn the
    // other lines' UTF-8 into Windows-1252 letters.
    for (const Section& s : sections_)
        for (const Line& l : s.lines) out.append(ToUtf8(l.text)).append(l.end);
    return Utf8ToUtf16(out, encoding_ == Encoding::Utf16Be);
}

int ProfileText::FindSection(const std::string& section) const {
    const auto it = index_.find(AsciiLower(section));
    return it == index_.end() ? -1 : it->second;
}

int ProfileText::FindKey(const Section& s, const std::string& key) const {
    const auto it = s.keys.find(AsciiLower(key));
    return it == s.keys.end() ? -1 : it->second;
}

bool ProfileText::NamesSection(const std::string& section) const {
    return HasSection(section) || cutHeaders_.count(AsciiLower(section)) > 0;
}

bool ProfileText::Find(const std::string& section, const std::string& key, std::string* value) const {
    const int h = FindSection(section);
    if (h < 0) return false;
    const Section& s = sections_[static_cast<size_t>(h)];
    const int k = FindKey(s, key);
    if (k < 0) return false;
    std::string name, v;
    KeyLine(s.lines[static_cast<size_t>(k)].text, &name, &v);
    if (value) *value = ToUtf8(std::string(Unquoted(v)));
    return true;
}

std::vector<ProfileText::SettingLine> ProfileText::SettingLines(const std::string& section) const {
    std::vector<SettingLine> found;
    const int h = FindSection(section);
    if (h < 0) return found;
    const Section& s = sections_[static_cast<size_t>(h)];
    std::string name;
    for (size_t i = 1; i < s.lines.size(); ++i)
        if (KeyLine(s.lines[i].text, &name, nullptr) && !name.empty())
            found.push_back({s.line + static_cast<int>(i), ToUtf8(name), ToUtf8(s.lines[i].text)});
    return found;
}

std::vector<std::string> ProfileText::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    const int h = FindSection(section);
    if (h < 0) return names;
    const Section& s = sections_[static_cast<size_t>(h)];
    std::unordered_set<std::string> seen;
    std::string name;
    for (size_t i = 1; i < s.lines.size(); ++i) {
        if (!KeyLine(s.lines[i].text, &name, nullptr) || name.empty()) continue;
        if (seen.insert(AsciiLower(name)).second) names.push_back(ToUtf8(name));
    }
    return names;
}

std::vector<ProfileText::HeaderLine> ProfileText::Headers() const {
    std::vector<HeaderLine> headers;
    std::string name;
    bool first = true;
    for (const Section& s : sections_) {
        if (s.headed && HeaderName(Visible(s.lines[0].text, first), &name))
            headers.push_back({s.line, ToUtf8(name)});
        first = false;
    }
    return headers;
}

void ProfileText::EndLastLine(Line& last) const {
    // A lone CR that ends a file of CR LF lines is one cut before its LF.
    if (last.end.empty() || (last.end == "\r" && newline_ == "\r\n")) last.end = newline_;
}

ProfileText::Line* ProfileText::LastLine() {
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s)
        if (!s->lines.empty()) return &s->lines.back();
    return nullptr;
}

bool ProfileText::Encode(const std::string& utf8, std::string* out) {
    // Text that is no UTF-8 is taken as bytes already in the file's code page.
    if (!windows1252_ || !ValidUtf8(utf8)) {
        *out = utf8;
        return true;
    }
    // A file saved in Latin-1 stays so: text in two encodings shows one of them garbled in any
    // editor. Text it cannot hold is refused rather than written in another encoding or lost.
    std::string missing;
    if (!ToWindows1252(utf8, out, &missing)) {
        refusal_ = "the file is in Latin-1 (Windows-1252), which has no \"" + missing + "\" for \"" + utf8 +
                   "\"; type it without that character, or save the file as UTF-8 in a text editor";
        return false;
    }
    // Reread on its own, a value whose Latin-1 bytes happen to be valid UTF-8 ("\xC3\xA9" for "Ã©")
    // would come back as other letters.
    if (ToUtf8(*out) != utf8) {
        refusal_ = "the file is in Latin-1 (Windows-1252), in which \"" + utf8 +
                   "\" would read back as other letters; save the file as UTF-8 in a text editor";
        return false;
    }
    return true;
}

bool ProfileText::Set(const std::string& rawSection, const std::string& rawKey, const std::string& rawValue) {
    refusal_.clear();
    if (HasLineBreakOrNul(rawSection) || HasLineBreakOrNul(rawKey) || HasLineBreakOrNul(rawValue))
        return false;
    if (TrimBlanksAndTabs(rawSection).empty() || TrimBlanksAndTabs(rawKey).empty()) return false;
    if (rawSection.find(']') != std::string::npos || rawKey.find('=') != std::string::npos) return false;
    if (IsCommentStart(TrimBlanksAndTabs(rawKey)[0]) || TrimBlanksAndTabs(rawKey)[0] == '[') return false;
    std::string section, key, value;
    if (!Encode(rawSection, &section) || !Encode(rawKey, &key) || !Encode(AsWritten(rawValue), &value))
        return false;

    const int h = FindSection(section);
    if (h < 0) {
        // A new section goes at the end of the file, after a blank line when the file has text.
        if (Line* last = LastLine()) {
            const bool only = sections_.size() == 1 && sections_[0].lines.size() == 1;
            EndLastLine(*last);
            if (!TrimBlanksAndTabs(Visible(last->text, only)).empty())
                sections_.back().lines.push_back({"", newline_});
        }
        Section& s = sections_.emplace_back();
        s.headed = true;
        s.lines.push_back({"[" + section + "]", newline_});
        s.lines.push_back({key + "=" + value, newline_});
        s.keys.emplace(AsciiLower(TrimBlanksAndTabs(key)), 1);
        index_.emplace(AsciiLower(TrimBlanksAndTabs(section)), static_cast<int>(sections_.size()) - 1);
        return true;
    }
    Section& s = sections_[static_cast<size_t>(h)];
    const int k = FindKey(s, key);
    if (k >= 0) {
        // Keep the line's own spelling and spacing around "=", replace only the value.
        Line& line = s.lines[static_cast<size_t>(k)];
        size_t start = line.text.find('=') + 1;
        while (start < line.text.size() && IsBlank(line.text[start])) ++start;
        line.text = line.text.substr(0, start) + value;
        return true;
    }
    // A new key follows the last setting of its section (or its header): the blank lines and
    // comments after it lead into the next section ("; ---- game 2 ----") and stay with it.
    size_t last = 0;
    std::string name;
    for (size_t i = 1; i < s.lines.size(); ++i)
        if (KeyLine(s.lines[i].text, &name, nullptr) && !name.empty()) last = i;
    if (&s.lines[last] == LastLine()) EndLastLine(s.lines[last]);
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                   Line{key + "=" + value, newline_});
    s.keys.emplace(AsciiLower(TrimBlanksAndTabs(key)), static_cast<int>(last) + 1);
    return true;
}

// ---- The private-profile functions ----

ProfileSnapshot::ProfileSnapshot(const std::string& file)
    : file_(file), spot_(std::make_shared<const GameFileSpot>(PlaceGameFile(file))) {
    Reread();
}

ProfileSnapshot::ProfileSnapshot(const GameFileSpot& spot)
    : file_(spot.path), spot_(std::make_shared<const GameFileSpot>(spot.Again())) {
    Reread();
}

void ProfileSnapshot::Reread() {
    std::string bytes;
    const bool read = ReadFileContents(*spot_, &bytes);
    Take(read, bytes);
}

void ProfileSnapshot::Take(bool read, const std::string& bytes) {
    read_ = read;
    text_ = read_ ? ProfileText(bytes) : ProfileText();
    size_t start = 0;
    if (bytes.compare(0, 3, kBom) == 0) start = 3;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) start = 2;
    blank_ = !read_ || bytes.find_first_not_of(std::string(" \t\r\n\0", 5), start) == std::string::npos;
}

std::string ProfileSnapshot::GetString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
    std::string value;
    if (read_ && text_.Find(section, key, &value)) return CutChars(value, kProfileValueChars);
    return CutChars(def, kProfileValueChars);
}

int ProfileSnapshot::GetInt(const std::string& section, const std::string& key, int def) const {
    std::string value;
    if (!read_ || !text_.Find(section, key, &value)) return def;
    return ProfileIntOf(value, def);
}

int ProfileIntOf(const std::string& value, int def) {
    if (value.empty()) return def;
    size_t i = 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file) {
    return ProfileSnapshot(file).GetString(section, key, def);
}

namespace {

// Applies edit to the file's text and replaces the file once, unless nothing changed.
template <typename Edit>
bool EditProfileFile(GameFileSpot& spot, std::string* error, WriteAdvice* advice, const FileLock* held,
                     InPlaceNotes* found, Edit edit) {
    // Another copy of the program on the same folder edits the same file: the read and the
    // replacement must see no save of it in between, or that save would be erased. A file that
    // will not be replaced gets no lock file beside it (a link's target may lie in someone
    // else's folder); an edit that changes nothing in it still succeeds.
    if (advice) *advice = {};
    WriteAdvice refused;
    const std::string refusal = ReplaceRefusal(spot, &refused);
    // A folder put in the place of the one the program read is not read either: what differs in
    // its file is no other copy's save, and no edit is weighed against it.
    if (!MovedFolderRefusal(spot).empty()) {
        if (error) *error = refusal;
        if (advice) *advice = refused;
        return false;
    }
    std::optional<FileLock> lock;
    if (refusal.empty()) {
        lock.emplace(spot, held);
        if (!lock->Locked()) {
            if (error) *error = lock->Error();
            if (advice) *advice = lock->Advice();
            return false;
        }
        // A copy killed while it wrote the file in place held this lock: the read must find it whole.
        const InPlaceNotes finished = FinishInPlaceWrite(spot);
        if (found) found->Add(finished);
    }
    std::string bytes;
    bool missing = false;
    // A file that exists but cannot be read is never overwritten: its games would be lost.
    if (!ReadFileContents(spot, &bytes, &missing) && !missing) {
        // Another account's link is named, with the command that removes it as advice, as is what
        // keeps this user out or stands in the file's place. The file is looked at again only to
        // word why: nothing more is read through it.
        if (error) *error = ReadRefusalReason(spot, advice);
        if (error && error->empty()) *error = UnreadableReason(spot);
        if (error && error->empty()) *error = "the file could not be read";
        return false;
    }
    ProfileText text(bytes);
    if (!text.Writable()) {
        if (error) *error = "its UTF-16 text would not be written back exactly as it is";
        return false;
    }
    if (!edit(text)) {
        if (error)
            *error = !text.Refusal().empty()
                         ? text.Refusal()
                         : "a name or value holds a line break or a character the file format cannot hold";
        return false;
    }
    const std::string out = text.Bytes();
    if (!missing && out == bytes) return true;
    if (!refusal.empty()) {
        if (error) *error = refusal;
        if (advice) *advice = refused;
        return false;
    }
    return ReplaceFileContents(spot, out, error, advice, lock ? &*lock : nullptr, found);
}

}  // namespace

// The file's place is taken once for an edit: the lock, the finishing, the read and the save all
// work in its folder.
bool EditPrivateProfile(const std::string& file, const std::function<bool(ProfileText&)>& edit,
                        std::string* error, WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    GameFileSpot spot = PlaceGameFile(file);
    return EditProfileFile(spot, error, advice, held, found, edit);
}

bool EditPrivateProfile(GameFileSpot& spot, const std::function<bool(ProfileText&)>& edit, std::string* error,
                        WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    return EditProfileFile(spot, error, advice, held, found, edit);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file, std::string* error, InPlaceNotes* found) {
    GameFileSpot spot = PlaceGameFile(file);
    return EditProfileFile(spot, error, nullptr, nullptr, found,
                           [&](ProfileText& text) { return text.Set(section, key, value); });
}

}  // namespace tlx
