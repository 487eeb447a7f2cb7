// Private-profile reads and writes over a settings file, done on the file's own lines so that a
// write changes one line and leaves every other byte alone; files are replaced atomically.
#include "platform/profile_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

namespace tlx {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Views into the line: a settings read looks at every line of the file for every key, so the
// parser copies only the names and values it returns.
std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The text of a line as the parser sees it: the byte-order mark of the first line is not part of it.
std::string_view Visible(std::string_view text, bool first) {
    if (first && text.substr(0, 3) == std::string_view(kBom)) return text.substr(3);
    return text;
}

// The section name when the line is a header "[name]".
bool HeaderName(std::string_view line, std::string* name) {
    const std::string_view t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    *name = std::string(Trim(t.substr(1, close - 1)));
    return true;
}

// Key and value when the line is "key=value" (comment lines starting with ";" are not keys).
bool KeyLine(std::string_view line, std::string* key, std::string* value) {
    const std::string_view t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    *key = std::string(Trim(line.substr(0, eq)));
    if (value) *value = std::string(Trim(line.substr(eq + 1)));
    return true;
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

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 code points of 0x80..0x9F; the five unassigned bytes keep their C1 code points.
constexpr unsigned kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8Full(std::string& out, unsigned cp) {
    if (cp < 0x10000) {
        AppendUtf8(out, cp);
        return;
    }
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

// UTF-16 text after its byte-order mark, as UTF-8. A lone surrogate becomes U+FFFD; an odd last
// byte is dropped.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        unsigned cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        AppendUtf8Full(out, cp);
    }
    return out;
}

// UTF-8 text as UTF-16 with its byte-order mark.
std::string Utf8ToUtf16(const std::string& text, bool bigEndian) {
    std::string out;
    out.reserve(2 * text.size() + 2);
    auto put = [&](unsigned u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    put(0xFEFF);
    const std::string& s = text;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c < 0xE0) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c < 0xF0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += extra + 1;
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

}  // namespace

char32_t Windows1252CodePoint(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? kCp1252High[byte - 0x80] : byte;
}

std::string ToUtf8(const std::string& s) {
    if (ValidUtf8(s)) return s;
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        AppendUtf8(out, Windows1252CodePoint(c));
    }
    return out;
}

bool HasLineBreakOrNul(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// ---- ProfileText ----

ProfileText::ProfileText(const std::string& raw) {
    const bool le = raw.size() >= 2 && raw[0] == '\xFF' && raw[1] == '\xFE';
    const bool be = raw.size() >= 2 && raw[0] == '\xFE' && raw[1] == '\xFF';
    std::string decoded;
    if (le || be) {
        encoding_ = le ? Encoding::Utf16Le : Encoding::Utf16Be;
        decoded = Utf16ToUtf8(raw, be);
    }
    const std::string& bytes = (le || be) ? decoded : raw;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) {
            // The last line may lack its end, or keep only the CR of one.
            std::string last = bytes.substr(start);
            const bool cr = last.back() == '\r';
            if (cr) last.pop_back();
            lines_.push_back({last, cr ? "\r" : ""});
            break;
        }
        if (nl > start && bytes[nl - 1] == '\r')
            lines_.push_back({bytes.substr(start, nl - 1 - start), "\r\n"});
        else
            lines_.push_back({bytes.substr(start, nl - start), "\n"});
        start = nl + 1;
    }
    // Written back only when the text comes back as the very bytes it was read from.
    if (le || be) writable_ = Bytes() == raw;
}

std::string ProfileText::Bytes() const {
    std::string out;
    if (encoding_ == Encoding::Bytes) {
        for (const Line& l : lines_) out += l.text + l.end;
        return out;
    }
    // Line by line: a value written in Windows-1252 is made UTF-8 on its own, and cannot turn the
    // other lines' UTF-8 into Windows-1252 letters.
    for (const Line& l : lines_) out += ToUtf8(l.text) + l.end;
    return Utf8ToUtf16(out, encoding_ == Encoding::Utf16Be);
}

int ProfileText::FindSection(const std::string& section) const {
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (HeaderName(Visible(lines_[i].text, i == 0), &name) && SameName(name, section))
            return static_cast<int>(i);
    return -1;
}

int ProfileText::SectionEnd(int header) const {
    std::string name;
    for (size_t i = header + 1; i < lines_.size(); ++i)
        if (HeaderName(lines_[i].text, &name)) return static_cast<int>(i);
    return static_cast<int>(lines_.size());
}

int ProfileText::FindKey(int header, const std::string& key) const {
    const int end = SectionEnd(header);
    std::string name;
    for (int i = header + 1; i < end; ++i)
        if (KeyLine(lines_[i].text, &name, nullptr) && SameName(name, key)) return i;
    return -1;
}

bool ProfileText::Find(const std::string& section, const std::string& key, std::string* value) const {
    const int h = FindSection(section);
    if (h < 0) return false;
    const int k = FindKey(h, key);
    if (k < 0) return false;
    std::string name, v;
    KeyLine(lines_[k].text, &name, &v);
    if (value) *value = ToUtf8(v);
    return true;
}

std::vector<std::string> ProfileText::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    const int h = FindSection(section);
    if (h < 0) return names;
    const int end = SectionEnd(h);
    std::string name;
    for (int i = h + 1; i < end; ++i) {
        if (!KeyLine(lines_[i].text, &name, nullptr)) continue;
        name = ToUtf8(name);
        bool seen = false;
        for (const std::string& n : names) seen = seen || SameName(n, name);
        if (!seen) names.push_back(name);
    }
    return names;
}

bool ProfileText::Set(const std::string& section, const std::string& key, const std::string& value) {
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
    if (Trim(section).empty() || Trim(key).empty()) return false;
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return false;
    if (Trim(key)[0] == ';' || Trim(key)[0] == '[') return false;

    const int h = FindSection(section);
    if (h < 0) {
        // A new section goes at the end of the file, after a blank line when the file has text.
        if (!lines_.empty()) {
            if (lines_.back().end != "\n" && lines_.back().end != "\r\n") lines_.back().end = "\r\n";
            if (!Trim(Visible(lines_.back().text, lines_.size() == 1)).empty())
                lines_.push_back({"", "\r\n"});
        }
        lines_.push_back({"[" + section + "]", "\r\n"});
        lines_.push_back({key + "=" + value, "\r\n"});
        return true;
    }
    const int k = FindKey(h, key);
    if (k >= 0) {
        // Keep the line's own spelling and spacing around "=", replace only the value.
        Line& line = lines_[k];
        size_t start = line.text.find('=') + 1;
        while (start < line.text.size() && IsBlank(line.text[start])) ++start;
        line.text = line.text.substr(0, start) + value;
        return true;
    }
    // A new key follows the last line of its section that holds text.
    int last = h;
    const int end = SectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (!Trim(lines_[i].text).empty()) last = i;
    if (lines_[last].end != "\n" && lines_[last].end != "\r\n") lines_[last].end = "\r\n";
    lines_.insert(lines_.begin() + last + 1, Line{key + "=" + value, "\r\n"});
    return true;
}

// ---- Files ----

std::string LinkTargetMissing(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return "";
    if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) return "";
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(path, ec).string();
    return path + " is a link to " + target + ", which is missing";
}

bool ReadFileHead(const std::string& path, size_t limit, std::string* bytes, uint64_t* size, bool* missing) {
    if (missing) *missing = false;
    // Not blocking on open, so a named pipe in place of a game file cannot hang the program; only
    // a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT && LinkTargetMissing(path).empty();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (size) *size = static_cast<uint64_t>(st.st_size);
    std::string out;
    out.reserve(std::min<uint64_t>(limit, static_cast<uint64_t>(st.st_size)));
    char buf[65536];
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    *bytes = std::move(out);
    return true;
}

bool ReadFileContents(const std::string& path, std::string* bytes, bool* missing) {
    uint64_t size = 0;
    std::string head;
    if (!ReadFileHead(path, kMaxWholeFileBytes + 1, &head, &size, missing)) return false;
    if (size > kMaxWholeFileBytes || head.size() > kMaxWholeFileBytes) return false;
    *bytes = std::move(head);
    return true;
}

std::string UnreadableReason(const std::string& path) {
    const std::string link = LinkTargetMissing(path);
    if (!link.empty()) return link;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? "" : std::strerror(errno);
    struct stat st {};
    std::string reason;
    if (::fstat(fd, &st) != 0)
        reason = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        reason = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        reason = "not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > kMaxWholeFileBytes)
        reason = "the file is too large (" + std::to_string(st.st_size) + " bytes)";
    ::close(fd);
    return reason;
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](int err) {
        if (error) *error = std::strerror(err);
        return false;
    };
    fs::path target(path);
    // A settings or decision file kept elsewhere through a symbolic link is replaced where it lies;
    // renaming over the link would leave the real file behind, stale. A link whose target is
    // missing (a share that is not mounted) is refused: a new file would cut the link.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path real = fs::canonical(target, ec);
        if (ec) {
            const std::string why = LinkTargetMissing(path);
            if (error) *error = why.empty() ? path + ": " + ec.message() : why;
            return false;
        }
        target = real;
    }
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string base = target.filename().string();
    if (base.empty()) return fail(EISDIR);
    // A file made read-only (to freeze a finished game, say) is not replaced: a rename would
    // only need the folder to be writable.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return fail(errno);

    // A fresh temporary name in the same folder, so the rename cannot cross file systems.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = (dir / ("." + base + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt)))
                  .string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);

    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);

    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// ---- The private-profile functions ----

ProfileSnapshot::ProfileSnapshot(const std::string& file) : file_(file) {
    Reread();
}

void ProfileSnapshot::Reread() {
    std::string bytes;
    read_ = ReadFileContents(file_, &bytes);
    text_ = read_ ? ProfileText(bytes) : ProfileText();
}

std::string ProfileSnapshot::GetString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
    std::string value;
    if (read_ && text_.Find(section, key, &value)) return CutChars(value, kProfileValueChars);
    return CutChars(def, kProfileValueChars);
}

int ProfileSnapshot::GetInt(const std::string& section, const std::string& key, int def) const {
    std::string value;
    if (!read_ || !text_.Find(section, key, &value) || value.empty()) return def;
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

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file) {
    return ProfileSnapshot(file).GetInt(section, key, def);
}

namespace {

// Applies edit to the file's text and replaces the file once, unless nothing changed.
template <typename Edit>
bool EditProfileFile(const std::string& file, std::string* error, Edit edit) {
    std::string bytes;
    bool missing = false;
    // A file that exists but cannot be read is never overwritten: its games would be lost.
    if (!ReadFileContents(file, &bytes, &missing) && !missing) {
        if (error) *error = UnreadableReason(file);
        if (error && error->empty()) *error = "the file could not be read";
        return false;
    }
    ProfileText text(bytes);
    if (!text.Writable()) {
        if (error) *error = "its UTF-16 text would not be written back exactly as it is";
        return false;
    }
    if (!edit(text)) {
        if (error) *error = "a name or value holds a line break or a character the file format cannot hold";
        return false;
    }
    const std::string out = text.Bytes();
    if (!missing && out == bytes) return true;
    return ReplaceFileContents(file, out, error);
}

}  // namespace

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file, std::string* error) {
    return EditProfileFile(file, error, [&](ProfileText& text) { return text.Set(section, key, value); });
}

bool WritePrivateProfileKeys(const std::string& section,
                             const std::vector<std::pair<std::string, std::string>>& keys,
                             const std::string& file, std::string* error) {
    return EditProfileFile(file, error, [&](ProfileText& text) {
        for (const auto& [key, value] : keys)
            if (!text.Set(section, key, value)) return false;
        return true;
    });
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   bool (*ours)(const std::string& name)) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // ".<name>.tmp<pid>_<n>", as ReplaceFileContents names them.
        const size_t tmp = name.rfind(".tmp");
        if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2) continue;
        if (!ours(name.substr(1, tmp - 1))) continue;
        const std::string tail = name.substr(tmp + 4);
        const size_t bar = tail.find('_');
        if (bar == std::string::npos || bar == 0 || bar + 1 == tail.size() || bar > 9) continue;
        if (tail.find_first_not_of("0123456789_") != std::string::npos ||
            tail.find('_', bar + 1) != std::string::npos)
            continue;
        const long pid = std::stol(tail.substr(0, bar));
        if (pid <= 0) continue;
        std::error_code sec;
        if (!std::filesystem::is_regular_file(entry.symlink_status(sec))) continue;
        // Only a writer that no longer runs: a live one is still saving.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (std::filesystem::remove(entry.path(), sec)) removed.push_back(name);
    }
    return removed;
}

}  // namespace tlx
