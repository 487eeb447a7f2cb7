// The registry values the PDF route uses, held in memory for the running program, and the small
// helpers over them that take the root as a short name and report Windows-style result codes; a
// root that names an existing file addresses that private-profile file instead.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace tlx {

// Result codes of the registry helpers.
constexpr int kRegOk = 0;
constexpr int kRegNotFound = 2;
constexpr int kRegAccessDenied = 5;
constexpr int kRegUnexpected = 99;

enum class RegistryRoot {
    None,
    CurrentUser,
    LocalMachine,
    Users,
    DynData,
    CurrentConfig,
    ClassesRoot,
    ProfileFile
};

// A value read or written: a text ("S"), a double word ("D") or a boolean ("B").
using RegValue = std::variant<std::string, int32_t, bool>;

class RegistryStore {
  public:
    struct Value {
        char type = 'S';  // 'S', 'D' or 'B'
        std::string text;
        int32_t number = 0;
        uint16_t binary = 0;
    };

    bool KeyExists(RegistryRoot root, const std::string& path) const;
    void CreateKey(RegistryRoot root, const std::string& path);
    // kRegOk and the value, or kRegNotFound when the key or the value is missing.
    int Query(RegistryRoot root, const std::string& path, const std::string& name, Value* value) const;
    // kRegNotFound when the key is missing.
    int Set(RegistryRoot root, const std::string& path, const std::string& name, const Value& value);
    int DeleteValue(RegistryRoot root, const std::string& path, const std::string& name);
    // Deletes the subkey; kRegNotFound when it or the key is missing, kRegAccessDenied when it has
    // subkeys of its own.
    int DeleteKey(RegistryRoot root, const std::string& path, const std::string& subKey);

  private:
    struct Key {
        std::map<std::string, Value> values;  // by upper-cased name
    };
    static std::string KeyName(RegistryRoot root, const std::string& path);
    std::map<std::string, Key> keys_;  // by root and upper-cased path without outer "\"
};

// The root of a short name ("HKCU", "HKLM", "HKU", "HKDD", "HKCC", "HKCR", any case); a name
// that is the path of an existing file gives ProfileFile, where the file layer believes it the
// class's (BelievedFileAt: no other account's link followed, no outsider's file); anything else None.
RegistryRoot RootKeyFromName(const std::string& rootName);

// Reads a value into result (which first takes defaultValue). Types "S", "D", "B" (any case);
// any other letter reads nothing. In profile-file mode the key path is the section and the value
// name the key; only "S" reads. Returns kRegOk, kRegNotFound, or kRegUnexpected for an unknown root.
int GetRegValue(const RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                const std::string& valueName, const std::string& type, const RegValue& defaultValue,
                RegValue& result);
// Writes a value, creating the key. "D" takes the text as a 16-bit whole number (kRegUnexpected
// when it is none); "B" a boolean ("True"/"False" or a number). Any other letter writes nothing and
// returns kRegOk. In profile-file mode only "S" writes (kRegUnexpected otherwise or on failure).
int SetRegValue(RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                const std::string& valueName, const std::string& type, const std::string& value);
// Deletes a subkey of the key: kRegOk also when it or the key does not exist.
int DeleteRegKey(RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                 const std::string& subKeyName);
// Deletes a value; kRegOk also when it does not exist (the PDF printer's taking of a file name).
int DeleteRegValue(RegistryStore& store, const std::string& rootName, const std::string& keyPath,
                   const std::string& valueName);

}  // namespace tlx
