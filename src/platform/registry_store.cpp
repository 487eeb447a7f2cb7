// The in-memory registry and its helpers with their result codes.
#include "platform/registry_store.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "filesafety/believed_file.h"
#include "platform/profile_file.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Upper-cases byte by byte, so names and paths match without regard to ASCII case. The cast keeps
// bytes above 0x7F from reaching toupper as negative values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Only upper-cases, so "s" and "S" pick the same type, while "SZ" or "" match none of the three
// letters and take the paths that read or write nothing.
std::string TypeLetter(const std::string& type) {
    return Upper(type);
}

// A whole decimal number (blanks around it allowed), or false. Read with the point whatever the
// C library's locale.
bool ParseNumber(const std::string& text, double* v) {
    const char* b = text.c_str();
    const char* end = b + text.size();
    while (b != end && std::isspace(static_cast<unsigned char>(*b))) ++b;
    // from_chars refuses a leading '+', so it is skipped here. "+-5" keeps its plus, so from_chars
    // fails instead of reading -5.
    if (b != end && *b == '+' && b + 1 != end && b[1] != '-') ++b;
    // from_chars reads with the point whatever the locale. "12abc" stops at 'a' and then fails the
    // end check below.
    const auto res = std::from_chars(b, end, *v);
    if (res.ec != std::errc{}) return false;
    const char* e = res.ptr;
    while (e != end && *e == ' ') ++e;
    // Only spaces, not tabs, may follow the number. NaN and infinity, which from_chars can read,
    // are refused.
    return e == end && std::isfinite(*v);
}

}  // namespace

// Builds the map key from the root's enum number and the upper-cased path, with outer backslashes
// trimmed. CurrentUser (1) with "Software\Tlx\" gives "1:SOFTWARE\TLX", so paths that differ only
// in case or in outer backslashes name one key.
std::string RegistryStore::KeyName(RegistryRoot root, const std::string& path) {
    std::string p = Upper(path);
    while (!p.empty() && p.back() == '\\') p.pop_back();
    while (!p.empty() && p.front() == '\\') p.erase(0, 1);
    return std::to_string(static_cast<int>(root)) + ":" + p;
}

bool RegistryStore::KeyExists(RegistryRoot root, const std::string& path) const {
    return keys_.count(KeyName(root, path)) != 0;
}

void RegistryStore::CreateKey(RegistryRoot root, const std::string& path) {
    // Every key on the way is created too.
    std::string p = path;
    while (!p.empty() && p.back() == '\\') p.pop_back();
    // For "A\B\C" this creates "A\B\C", then "A\B", then "A". operator[] leaves an existing key
    // and its values as they are, and an empty path still creates the root's own key "1:".
    for (;;) {
        keys_[KeyName(root, p)];
        const auto slash = p.rfind('\\');
        if (slash == std::string::npos) break;
        p.resize(slash);
    }
}

int RegistryStore::Query(RegistryRoot root, const std::string& path, const std::string& name,
                         Value* value) const {
    const auto k = keys_.find(KeyName(root, path));
    if (k == keys_.end()) return kRegNotFound;
    // Value names are upper-cased like paths, so "Name" and "NAME" address one value.
    const auto v = k->second.values.find(Upper(name));
    if (v == k->second.values.end()) return kRegNotFound;
    *value = v->second;
    return kRegOk;
}

int RegistryStore::Set(RegistryRoot root, const std::string& path, const std::string& name,
                       const Value& value) {
    const auto k = keys_.find(KeyName(root, path));
    if (k == keys_.end()) return kRegNotFound;
    k->second.values[Upper(name)] = value;
    return kRegOk;
}

int RegistryStore::DeleteValue(RegistryRoot root, const std::string& path, const std::string& name) {
    const auto k = keys_.find(KeyName(root, path));
    if (k == keys_.end()) return kRegNotFound;
    // erase returns how many it removed, so a missing value gives kRegNotFound.
    return k->second.values.erase(Upper(name)) ? kRegOk : kRegNotFound;
}

int RegistryStore::DeleteKey(RegistryRoot root, const std::string& path, const std::string& subKey) {
    // The parent key must exist, or the subkey counts as missing even when the joined path is
    // stored.
    if (!KeyExists(root, path)) return kRegNotFound;
    std::string full = path;
    while (!full.empty() && full.back() == '\\') full.pop_back();
    full += "\\" + subKey;
    const std::string name = KeyName(root, full);
    const auto k = keys_.find(name);
    if (k == keys_.end()) return kRegNotFound;
    // The map is sorted, so lower_bound lands on the first descendant of name if there is one.
    // Deleting "1:A" while "1:A\B" exists gives kRegAccessDenied. A sibling such as "1:AB" sorts
    // before "1:A\" and fails the prefix test anyway.
    const auto child = keys_.lower_bound(name + "\\");
    if (child != keys_.end() && child->first.rfind(name + "\\", 0) == 0) return kRegAccessDenied;
    keys_.erase(k);
    return kRegOk;
}

RegistryRoot RootKeyFromName(const std::string& rootName) {
    const std::string u = Upper(rootName);
    // The short names are checked before the file test, so a file that happens to be called "HKCU"
    // is never taken as a profile file.
    if (u == "HKCU") return RegistryRoot::CurrentUser;
    if (u == "HKLM") return RegistryRoot::LocalMachine;
    if (u == "HKU") return RegistryRoot::Users;
    if (u == "HKDD") return RegistryRoot::DynData;
    if (u == "HKCC") return RegistryRoot::CurrentConfig;
    if (u == "HKCR") return RegistryRoot::ClassesRoot;
    // A file another account put there, or a colleague's link, is no root of this user's.
    if (BelievedFileAt(rootName)) return RegistryRoot::ProfileFile;
    return RegistryRoot::None;
}

int GetRegValue(const RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                const std::string& valueName, const std::string& type, const RegValue& defaultValue,
                RegValue& result) {
    // Every early return, kRegUnexpected and kRegNotFound included, leaves the default in result.
    result = defaultValue;
    const RegistryRoot root = RootKeyFromName(rootName);
    if (root == RegistryRoot::None) return kRegUnexpected;
    const std::string t = TypeLetter(type);
    if (root == RegistryRoot::ProfileFile) {
        if (t != "S") return kRegOk;
        std::string def;
        // The default becomes the profile read's default text: a number as decimal digits, a
        // boolean as "True" or "False".
        if (const auto* s = std::get_if<std::string>(&defaultValue))
            def = *s;
        else if (const auto* n = std::get_if<int32_t>(&defaultValue))
            def = std::to_string(*n);
        else
            def = std::get<bool>(defaultValue) ? "True" : "False";
        std::string text = GetPrivateProfileString(keyPath, valueName, def, rootName);
        // Clipped to 254 characters, so a longer entry comes back cut.
        if (text.size() > 254) text.resize(254);  // the 255-character buffer of the read
        result = text;
        return kRegOk;
    }
    // The key is checked before the type. An unknown type gives kRegNotFound on a missing key, but
    // kRegOk with the default on an existing one.
    if (!store.KeyExists(root, keyPath)) return kRegNotFound;
    if (t != "S" && t != "D" && t != "B") return kRegOk;
    RegistryStore::Value v;
    const int rc = store.Query(root, keyPath, valueName, &v);
    if (rc != kRegOk) return rc;
    // A stored value of another type reads as "", 0 or false, not as the default. A "D" value read
    // as "S" yields "".
    if (t == "S") {
        result = v.type == 'S' ? v.text : std::string{};
    } else if (t == "D") {
        result = v.type == 'D' ? v.number : int32_t{0};
    } else {
        result = v.type == 'B' ? v.binary != 0 : false;
    }
    return kRegOk;
}

int SetRegValue(RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                const std::string& valueName, const std::string& type, const std::string& value) {
    const RegistryRoot root = RootKeyFromName(rootName);
    if (root == RegistryRoot::None) return kRegUnexpected;
    const std::string t = TypeLetter(type);
    if (root == RegistryRoot::ProfileFile) {
        // Unlike the store path, where an unknown letter returns kRegOk, a profile file refuses
        // every type but "S".
        if (t != "S") return kRegUnexpected;
        return WritePrivateProfileString(keyPath, valueName, value, rootName) ? kRegOk : kRegUnexpected;
    }
    RegistryStore::Value v;
    if (t == "S") {
        v.type = 'S';
        v.text = value;
    } else if (t == "D") {
        double d = 0;
        if (!ParseNumber(value, &d)) return kRegUnexpected;
        try {
            // A number ToInt16 rejects with OverflowError is refused with kRegUnexpected instead
            // of being stored.
            v.number = ToInt16(d);  // sign-extended to the double word
        } catch (const OverflowError&) {
            return kRegUnexpected;
        }
        v.type = 'D';
    } else if (t == "B") {
        double d = 0;
        bool flag = false;
        // "True" and "False" are matched in any case before any number. "0" gives false, "2.5"
        // gives true, and "yes" is refused.
        if (Upper(value) == "TRUE")
            flag = true;
        else if (Upper(value) == "FALSE")
            flag = false;
        else if (ParseNumber(value, &d))
            flag = d != 0;
        else
            return kRegUnexpected;
        v.type = 'B';
        v.binary = flag ? 0xFFFF : 0;
    }
    // A failed parse has already returned without creating the key. An unknown type letter still
    // creates the key here and then stores no value.
    store.CreateKey(root, keyPath);
    if (t != "S" && t != "D" && t != "B") return kRegOk;
    // Set looks up the key just created under the same normalised name, so its kRegNotFound does
    // not arise here.
    return store.Set(root, keyPath, valueName, v);
}

int DeleteRegKey(RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                 const std::string& subKeyName) {
    const RegistryRoot root = RootKeyFromName(rootName);
    if (root == RegistryRoot::None || root == RegistryRoot::ProfileFile) return kRegUnexpected;
    const int rc = store.DeleteKey(root, keyPath, subKeyName);
    // Only a missing key or subkey is turned into kRegOk. kRegAccessDenied for a subkey that has
    // subkeys of its own still reaches the caller.
    return rc == kRegNotFound ? kRegOk : rc;
}

int DeleteRegValue(RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                   const std::string& valueName) {
    const RegistryRoot root = RootKeyFromName(rootName);
    if (root == RegistryRoot::None || root == RegistryRoot::ProfileFile) return kRegUnexpected;
    const int rc = store.DeleteValue(root, keyPath, valueName);
    return rc == kRegNotFound ? kRegOk : rc;
}

}  // namespace tlx
