// Text encodings of the settings and export files: UTF-8 checks, Windows-1252, and UTF-16 with
// its byte-order mark.
#include "platform/text_encoding.h"

#include <algorithm>

namespace tlx {

namespace {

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

// The code point of the UTF-8 sequence at s[i], with i moved past it. A byte that starts no whole
// sequence of the shortest form that names a character (a stray continuation byte, a sequence cut
// short or over-long, a surrogate, a lead byte F5..FF or anything above U+10FFFF) is no
// character: kNoCodePoint, with i moved past that byte alone. Every reader of UTF-8 here goes
// through it, so that text one of them takes is never text another refuses.
constexpr unsigned kNoCodePoint = 0xFFFFFFFF;
unsigned NextCodePoint(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80             ? 0
                      : (c & 0xE0) == 0xC0 ? 1
                      : (c & 0xF0) == 0xE0 ? 2
                      : (c & 0xF8) == 0xF0 ? 3
                                           : -1;
    unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        ok = (cc & 0xC0) == 0x80;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
        ok = false;
    if (!ok) {
        ++i;
        return kNoCodePoint;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// The code point of a Windows-1252 byte; the five bytes the code page leaves unassigned keep their
// C1 code points.
char32_t Windows1252CodePoint(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? kCp1252High[byte - 0x80] : byte;
}

}  // namespace

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();)
        if (NextCodePoint(s, i) == kNoCodePoint) return false;
    return true;
}

std::string ShownText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    static const char* digits = "0123456789ABCDEF";
    for (size_t i = 0; i < s.size();) {
        const size_t from = i;
        if (NextCodePoint(s, i) != kNoCodePoint) {
            out.append(s, from, i - from);
            continue;
        }
        const auto byte = static_cast<unsigned char>(s[from]);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 15];
        i = from + 1;
    }
    return out;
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
    for (size_t i = 0; i < text.size();) {
        unsigned cp = NextCodePoint(text, i);
        if (cp == kNoCodePoint) cp = 0xFFFD;
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

bool ToWindows1252(const std::string& utf8, std::string* out, std::string* missing) {
    out->clear();
    out->reserve(utf8.size());
    bool whole = true;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const unsigned cp = NextCodePoint(utf8, i);
        int byte = cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF) ? static_cast<int>(cp) : -1;
        for (int b = 0x80; b <= 0x9F && byte < 0 && cp > 0xFF && cp != kNoCodePoint; ++b)
            if (kCp1252High[b - 0x80] == cp) byte = b;
        if (byte < 0) {
            if (whole && missing) *missing = utf8.substr(start, i - start);
            whole = false;
            byte = '?';
        }
        *out += static_cast<char>(byte);
    }
    return whole;
}

std::string ToWindows1252(const std::string& utf8) {
    std::string out;
    ToWindows1252(utf8, &out, nullptr);
    return out;
}

std::string Windows1252ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) AppendUtf8(out, Windows1252CodePoint(static_cast<unsigned char>(ch)));
    return out;
}

std::string ToUtf8(const std::string& s) {
    if (ValidUtf8(s)) return s;
    return Windows1252ToUtf8(s);
}

}  // namespace tlx
