#!/usr/bin/env python3
"""Checks that every include of a source file under src/ keeps to the layers of the source folders.

The folders are layers, lowest first:

    state, filesafety, messages, platform, printing, decisions, gamefiles, simulation, reports, commands,
    ui, app

(a folder of the list that does not exist yet is no fault).

A file may include a file of its own folder or of a lower layer. An include of a higher layer runs
up; inside a layer, a file may include its own folder and the folders above it in that layer (a bank
page may include reports/report_pages.h), but not a sibling folder (a bank page may not include an
instructor page): that runs sideways. Where a lower layer needs a higher one, the higher one hands
it a function or an interface instead.

    python3 tools/check_layers.py [SRC_DIR]

Prints one line per include that breaks the rule, naming the file, the line and the include, and
exits 1; prints a one-line summary and exits 0 when every include keeps to the layers.

Every file under SRC_DIR is read but the build files and notes (a header may carry any suffix:
.inc, .ipp, ...), with lines joined where they end in a backslash and comments taken out, as the
compiler reads them. A quoted include is found next to the including file first, then from SRC_DIR;
an angle-bracket include from SRC_DIR only, and one that names no file there (the standard
library, Qt) is left alone unless it names a layer's folder or climbs with "..". An include
through a macro cannot be followed and is refused.

It also checks that the game folders are reached only through the file layer (src/filesafety/): a
raw call that reaches or looks at a file or folder by its path anywhere else is a fault, since it
would read around the file layer's rules (no other account's link followed, a file believed only
from an account that may write it, the folder held, not looked up again). However it is spelt:
the C library's calls (stat, open, access, opendir, fopen, ... bare, after "::" or "std::", called,
taken as an address or named by a macro), std::filesystem's queries and changes (qualified by
std::filesystem, by filesystem after a using directive, by any namespace alias of it made anywhere
under SRC_DIR, or bare as a using directive or argument-dependent lookup reaches them; a using
directive of it is itself a fault), its directory_entry and directory iterators and the members of
an entry that look again (e.exists(), e.is_regular_file(), ...), the C++ file streams, and Qt's
classes that reach a file by its path (QFile, QFileInfo, QDir, QSaveFile, QStorageInfo, QSettings,
...). A member function of that name (x.open(), p->open(), Foo::open()), a declaration of one, a
member initializer, a name that only ends in one (fstat, mystat) and what a string says are other
things and pass. A few files are let off by name, each with why (RAW_CALL_EXCEPTIONS). What a
macro pastes together or a template reaches is not read here: tools/check_compiled_calls.py finds
such calls in what the layers compiled into.

The build holds the rule between layers too (one library per layer, each seeing only its own and
the lower layers' headers, each linked without the higher ones); this check also holds the rule
inside a layer and the includes the build cannot see (a relative path such as "../ui/x.h").
"""

import os
import re
import sys

LAYERS = ["state", "filesafety", "messages", "platform", "printing", "decisions", "gamefiles", "simulation", "reports",
          "commands", "ui", "app"]
# Files under src/ that are not C++ sources: the build files and notes.
NOT_SOURCE_NAMES = ("CMakeLists.txt",)
NOT_SOURCE_SUFFIXES = (".cmake", ".md", ".py")

# The C library's calls that reach or look at a file or folder by a path, or by a name in a folder.
# Found bare, after "::" or after "std::", called or taken as an address; a member of that name
# (x.open(...), p->open(...), Foo::open(...)) or a declaration of one (void open();) is another
# function.
C_FILE_CALLS = frozenset("""
    stat stat64 lstat lstat64 fstatat fstatat64 statx __xstat __xstat64 __lxstat __lxstat64 __fxstatat
    open open64 openat openat64 creat creat64 access faccessat euidaccess eaccess
    opendir scandir scandirat nftw nftw64 ftw glob glob64 readlink readlinkat realpath canonicalize_file_name
    truncate truncate64 unlink unlinkat rename renameat renameat2 remove mkdir mkdirat rmdir
    chmod fchmodat lchmod chown lchown fchownat symlink symlinkat link linkat mkfifo mkfifoat mknod mknodat
    fopen fopen64 freopen freopen64 statfs statfs64 statvfs statvfs64 utime utimes lutimes utimensat chdir
    getxattr lgetxattr setxattr lsetxattr listxattr llistxattr removexattr lremovexattr
    mkstemp mkostemp mkdtemp tmpnam tempnam pathconf name_to_handle_at inotify_add_watch
""".split())
# std::filesystem's functions that look at or change what stands at a path. The path class itself
# (composing, splitting, lexically_normal) and absolute() read no file and pass.
FS_FUNCTIONS = frozenset("""
    exists status symlink_status is_regular_file is_directory is_symlink is_fifo is_socket is_other
    is_block_file is_character_file is_empty file_size hard_link_count last_write_time canonical
    weakly_canonical relative proximate equivalent read_symlink create_directory create_directories
    create_symlink create_directory_symlink create_hard_link copy copy_file copy_symlink remove remove_all
    rename resize_file space permissions current_path temp_directory_path
""".split())
# std::filesystem's classes that look at a folder or a file once made: named, however qualified.
FS_CLASSES = ("directory_iterator", "recursive_directory_iterator", "directory_entry")
# Members of a directory_entry that look at the file again; a directory_entry reached through auto
# names none of the classes above. Names no other class of the program uses.
ENTRY_MEMBERS = frozenset("""
    exists refresh is_regular_file is_directory is_symlink is_fifo is_socket is_other is_block_file
    is_character_file symlink_status file_size hard_link_count last_write_time
""".split())
# C++ streams on a file, and Qt's classes that reach a file or folder by its path: named anywhere.
FILE_CLASSES = re.compile(
    r"\b(?:(?:basic_|w)?[io]?fstream|(?:basic_|w)?filebuf"
    r"|Q(?:File|FileInfo|Dir|SaveFile|StorageInfo|Settings|DirIterator|DirListing|TemporaryFile|TemporaryDir"
    r"|LockFile|FileSystemWatcher|FileSystemModel|FileDialog|ImageReader|ImageWriter|TextDocumentWriter"
    r"|FileSelector)|setOutputFileName)\b")
# A system call by its number.
SYSCALL_NUMBER = re.compile(r"\b(?:SYS|__NR)_(?:" + "|".join(sorted(C_FILE_CALLS)) + r")\b")
NAME = re.compile(r"\b[A-Za-z_]\w*\b")
# The qualification just before a name: "a::b::" or a lone "::".
QUALIFIER = re.compile(r"((?:::)?(?:\b[A-Za-z_]\w*::\s*)+|::\s*)$")
# Words after which a name is used, not declared ("return stat(p, &st)").
NOT_A_TYPE = frozenset("return co_return co_await co_yield throw case else do and or not new delete sizeof "
                       "decltype typeid noexcept".split())
# What stands before a name that is declared: a type ("bool", "Foo*", "Job&", "std::vector<Job>"),
# not "a &&" nor "return".
DECLARED = re.compile(r"(?:\b([A-Za-z_]\w*)|[^-]>)\s*(?:\*+|(?<!&)&)?$")
# A namespace alias of std::filesystem, or of another alias: namespace stdfs = std::filesystem;
NAMESPACE_ALIAS = re.compile(r"\bnamespace\s+([A-Za-z_]\w*)\s*=\s*((?:::)?\s*(?:[A-Za-z_]\w*\s*::\s*)*[A-Za-z_]\w*)")
# The file layer, where the raw calls belong.
FILE_LAYER = "filesafety"
# Files outside the file layer whose raw calls reach no game folder, or that the file layer does not
# take over yet, each with why.
RAW_CALL_EXCEPTIONS = {
    "platform/program_info.cpp": "the program's own path and the desktop's folder names",
}
DIRECTIVE = re.compile(r"^\s*#\s*(include|include_next|import)\b\s*(.*)$")
QUOTED = re.compile(r'^"([^"]+)"')
ANGLED = re.compile(r"^<([^>]+)>")


def is_source(name):
    return name not in NOT_SOURCE_NAMES and not name.endswith(NOT_SOURCE_SUFFIXES)


def logical_lines(text):
    """(first line number, line) of every logical line: backslash-newlines joined, comments blanked.

    Comments are found outside string and character literals, so a "/*" in a string hides no
    include; the lines a block comment spans are blank. A raw string is not told from code: an
    include-like line inside one is read (a false alarm, never a miss).
    """
    physical = text.split("\n")
    joined, number = [], 0
    while number < len(physical):
        start, line = number + 1, physical[number]
        while line.endswith("\\") and number + 1 < len(physical):
            number += 1
            line = line[:-1] + physical[number]
        joined.append((start, line))
        number += 1
    out, in_comment = [], False
    for start, line in joined:
        kept, i = [], 0
        while i < len(line):
            if in_comment:
                end = line.find("*/", i)
                if end < 0:
                    break
                kept.append(" ")
                i, in_comment = end + 2, False
            elif line.startswith("//", i):
                break
            elif line.startswith("/*", i):
                in_comment, i = True, i + 2
            elif line[i] in "\"'":
                # A literal runs to its unescaped closing quote or to the end of the line.
                quote, j = line[i], i + 1
                while j < len(line) and line[j] != quote:
                    j += 2 if line[j] == "\\" else 1
                kept.append(line[i : j + 1])
                i = j + 1
            else:
                kept.append(line[i])
                i += 1
        out.append((start, "".join(kept)))
    return out


def without_literals(line):
    """The line with what its string and character literals hold blanked, so that a word in a
    message ("could not open (...)") is never read as a call."""
    out, i = [], 0
    while i < len(line):
        c = line[i]
        if c == "'" and i > 0 and line[i - 1].isdigit():
            out.append(c)  # a digit separator: 1'000
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def filesystem_aliases(texts):
    """The names that stand for std::filesystem in the sources: fs, as by custom, and every
    namespace alias of it or of another such alias."""
    aliases, targets = {"fs"}, []
    for text in texts:
        targets += NAMESPACE_ALIAS.findall(without_literals(text))
    grown = True
    while grown:
        grown = False
        for alias, target in targets:
            last = re.findall(r"[A-Za-z_]\w*", target)[-1]
            if alias not in aliases and (last == "filesystem" or last in aliases):
                aliases.add(alias)
                grown = True
    return aliases


def argument_count(after):
    """(How many arguments the call whose "(" opens `after` passes, at least 1; what follows its
    ")"), as far as this line shows."""
    depth, count = 0, 1
    start = after.index("(")
    for i, c in enumerate(after[start:], start):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return count, after[i + 1 :]
        elif c == "," and depth == 1:
            count += 1
    return count, ""


def a_member_initializer(ahead, after):
    """Whether name(...) with `ahead` before it and `after` after it stands in a constructor's
    list of member initializers (: exists(other.exists), open(false) {): outside any parentheses,
    first on its line or after ":" or ",", and followed by ",", "{" or the line's end."""
    depth = sum(1 for c in ahead if c in "([") - sum(1 for c in ahead if c in ")]")
    if depth != 0 or not (ahead == "" or ahead.endswith(",") or re.search(r"(?<!:):$", ahead)):
        return False
    return re.match(r"\s*(?:[,{]|$)", argument_count(after)[1]) is not None


def declared_variables(lines):
    """The names of the C library's file calls that a file declares as variables of its own
    (ColleaguesLink link;, const Entry& open): there, &link is the variable's address."""
    names = set()
    for _, line in lines:
        line = without_literals(line)
        if re.match(r"\s*#", line):
            continue  # #define LOOK stat declares no variable
        for m in NAME.finditer(line):
            if m.group(0) in C_FILE_CALLS and re.match(r"\s*(?:[;=,){\[:]|$)", line[m.end() :]):
                ahead = line[: m.start()].rstrip()
                declared = DECLARED.search(ahead)
                if declared and declared.group(1) not in NOT_A_TYPE and declared.group(1) != "struct":
                    names.add(m.group(0))
    return names


def raw_file_uses(line, aliases, variables=frozenset()):
    """The spellings in a logical line (comments already out) that reach or look at a file or
    folder by its path. variables: names of file calls that the line's file declares as variables."""
    line = without_literals(line)
    if DIRECTIVE.match(line):
        return []  # an include names a header (<fstream>), not a call
    found = [m.group(0) for m in FILE_CLASSES.finditer(line)]
    found += [m.group(0) for m in SYSCALL_NUMBER.finditer(line)]
    directive = re.search(r"\busing\s+namespace\s+((?:::\s*)?(?:\w+\s*::\s*)*(?:filesystem|" +
                          "|".join(sorted(aliases)) + r"))\s*;", line)
    if directive:
        # Its queries would then be spelt bare, like the program's own functions.
        found.append("using namespace " + re.sub(r"\s+", "", directive.group(1)))
    is_define = re.match(r"\s*#\s*define\b", line) is not None
    for m in NAME.finditer(line):
        name = m.group(0)
        if not (name in C_FILE_CALLS or name in FS_FUNCTIONS or name in FS_CLASSES or name in ENTRY_MEMBERS):
            continue
        before, after = line[: m.start()].rstrip(), line[m.end() :]
        called = re.match(r"\s*(?:\)\s*)?\(", after) is not None
        if before.endswith(".") or before.endswith("->"):
            # A member: only a directory_entry's looks are ours to catch.
            if name in ENTRY_MEMBERS and called:
                found.append(("->" if before.endswith("->") else ".") + name + "(")
            continue
        if name not in C_FILE_CALLS and name not in FS_FUNCTIONS and name not in FS_CLASSES:
            continue
        q = QUALIFIER.search(before)
        chain = q.group(1) if q else ""
        parts = re.findall(r"[A-Za-z_]\w*", chain)
        ahead = before[: len(before) - len(chain)].rstrip()
        spelt = re.sub(r"\s+", "", chain) + name + ("(" if called else "")
        if name in FS_CLASSES:
            found.append(spelt)
            continue
        if parts and (parts[-1] == "filesystem" or parts[-1] in aliases):
            if name in FS_FUNCTIONS:
                found.append(spelt)
            continue
        if parts and parts != ["std"]:
            # Another class's or namespace's function of that name; only std::filesystem's own
            # long names are never another's.
            if name in FS_FUNCTIONS and "_" in name and called:
                found.append(spelt)
            continue
        declared = DECLARED.search(ahead)
        if declared and declared.group(1) not in NOT_A_TYPE and not is_define:
            continue  # a declaration: bool exists(...), Foo* open(...), struct stat st
        if not called:
            if name in variables and not chain:
                continue
            # The function itself as a value: &stat, ::stat, a macro that stands for it.
            address = re.search(r"(?:^|[^\w)\]>\s])\s*&$", ahead) is not None
            if name in C_FILE_CALLS and (address or is_define or chain.strip() == "::"):
                found.append(spelt)
            continue
        if name == "remove" and argument_count(after)[0] != 1:
            continue  # std::remove(first, last, value), the algorithm
        if not chain and a_member_initializer(ahead, after):
            continue
        if name in C_FILE_CALLS or parts != ["std"]:
            found.append(spelt)
    return list(dict.fromkeys(found))


def folder_parts(relpath):
    """The folders of a path relative to the source root, layer first."""
    return relpath.replace(os.sep, "/").split("/")[:-1]


def resolve(src_dir, file_rel, target, quoted=True):
    """The include's path relative to src_dir as the compiler finds it, or None outside src_dir."""
    beside = os.path.normpath(os.path.join(os.path.dirname(file_rel), target))
    if quoted and not beside.startswith("..") and os.path.isfile(os.path.join(src_dir, beside)):
        return beside.replace(os.sep, "/")
    rooted = os.path.normpath(target)
    if not rooted.startswith("..") and os.path.isfile(os.path.join(src_dir, rooted)):
        return rooted.replace(os.sep, "/")
    return None


def rule_broken(file_rel, target_rel):
    """Why the include breaks the layers, or None when it keeps to them."""
    here, there = folder_parts(file_rel), folder_parts(target_rel)
    if not here or not there:
        return "files directly in src/ belong to no layer"
    if here[0] not in LAYERS:
        return f"folder {here[0]}/ is not in the layer list"
    if there[0] not in LAYERS:
        return f"folder {there[0]}/ is not in the layer list"
    mine, theirs = LAYERS.index(here[0]), LAYERS.index(there[0])
    if theirs > mine:
        return f"{here[0]} may not include {there[0]}, a higher layer"
    if theirs < mine:
        return None
    # Same layer: its own folder, a folder above it in the layer, or one of its own subfolders.
    if here[: len(there)] == there or there[: len(here)] == here:
        return None
    return f"{'/'.join(here)} may not include {'/'.join(there)}, a sibling folder"


def include_fault(src_dir, file_rel, argument):
    """(target as written, why it breaks the layers or None) for the text after #include."""
    quoted, angled = QUOTED.match(argument), ANGLED.match(argument)
    if not quoted and not angled:
        return argument.strip(), "an include through a macro cannot be checked"
    target = (quoted or angled).group(1)
    target_rel = resolve(src_dir, file_rel, target, quoted=bool(quoted))
    if target_rel is None:
        parts = target.replace("\\", "/").split("/")
        if quoted or parts[0] in LAYERS or ".." in parts:
            return target, "names no file under src/"
        return target, None  # the standard library or Qt
    return target, rule_broken(file_rel, target_rel)


def check(src_dir):
    """(faults, includes read): faults are lines 'path:line: includes "x": why' and
    'path:line: calls "x" outside the file layer: ...'."""
    sources = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not is_source(name):
                continue
            path = os.path.join(root, name)
            file_rel = os.path.relpath(path, src_dir).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                sources.append((file_rel, logical_lines(f.read())))
    # An alias made in any file (a header of the file layer too) may be used in any other.
    aliases = filesystem_aliases(line for _, lines in sources for _, line in lines)
    faults, count = [], 0
    for file_rel, lines in sources:
        shown = os.path.join(os.path.basename(os.path.normpath(src_dir)), file_rel)
        raw_calls_checked = file_rel.split("/")[0] != FILE_LAYER and file_rel not in RAW_CALL_EXCEPTIONS
        variables = declared_variables(lines)
        for number, line in lines:
            calls = raw_file_uses(line, aliases, variables) if raw_calls_checked else []
            if calls:
                faults.append(f"{shown}:{number}: calls " + ", ".join(f'"{call}"' for call in calls) +
                              f" outside the file layer: a game folder is reached only through src/{FILE_LAYER}/")
            m = DIRECTIVE.match(line)
            if not m:
                continue
            count += 1
            target, why = include_fault(src_dir, file_rel, m.group(2).strip())
            if why:
                faults.append(f'{shown}:{number}: includes "{target}": {why}')
    return faults, count


def main(argv):
    src_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src_dir):
        print(f"no source folder {src_dir}", file=sys.stderr)
        return 2
    faults, count = check(src_dir)
    if count == 0:
        # A check that reads nothing would pass whatever the sources hold.
        print(f"no includes found under {src_dir}", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s): includes that run against the layers (" + ", ".join(LAYERS) +
              ", lowest first) or raw file calls outside the file layer")
        return 1
    print(f"{count} includes keep to the layers: " + ", ".join(LAYERS) +
          f"; no raw file call outside src/{FILE_LAYER}/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
