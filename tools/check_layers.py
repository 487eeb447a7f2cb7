#!/usr/bin/env python3
"""Checks that every include of a source file under src/ keeps to the layers of the source folders.

The folders are layers, lowest first:

    state, filesafety, platform, printing, decisions, gamefiles, simulation, reports, commands, ui, app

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
raw call that reaches or looks at a file or folder by its path (stat, lstat, open, access and their
*at forms, the std::filesystem queries and changes, C and C++ streams, Qt's file classes) anywhere
else is a fault, since it would read around the file layer's rules (no other account's link
followed, a file believed only from an account that may write it, the folder held, not looked up
again). A few files are let off by name, each with why (RAW_CALL_EXCEPTIONS).

The build holds the rule between layers too (one library per layer, each seeing only its own and
the lower layers' headers, each linked without the higher ones); this check also holds the rule
inside a layer and the includes the build cannot see (a relative path such as "../ui/x.h").
"""

import os
import re
import sys

LAYERS = ["state", "filesafety", "messages", "platform", "printing", "decisions", "gamefiles", "simulation", "reports", "commands", "ui", "app"]
# Files under src/ that are not C++ sources: the build files and notes.
NOT_SOURCE_NAMES = ("CMakeLists.txt",)
NOT_SOURCE_SUFFIXES = (".cmake", ".md", ".py")
# A call that reaches or looks at a file or folder by a path, or by a name in a folder.
RAW_FILE_CALL = re.compile(
    r"::\s*(?:stat|lstat|fstatat|statx|open|openat|creat|access|faccessat|opendir|readlink|readlinkat|truncate"
    r"|unlink|unlinkat|rename|renameat|mkdir|mkdirat|rmdir|chmod|fchmodat|chown|fchownat|symlink|symlinkat"
    r"|link|linkat)\s*\("
    r"|\bfopen\s*\("
    r"|\bstd::(?:i|o)?fstream\b"
    r"|\b(?:std::filesystem|fs)::(?:exists|is_regular_file|is_directory|is_symlink|is_fifo|is_other|is_empty"
    r"|status|symlink_status|file_size|last_write_time|canonical|weakly_canonical|equivalent"
    r"|(?:recursive_)?directory_iterator|read_symlink|create_director(?:y|ies)|create_(?:directory_)?symlink"
    r"|remove|remove_all|rename|copy|copy_file|resize_file|space|permissions)\b"
    r"|\bQ(?:File|FileInfo|Dir|SaveFile|DirIterator)\b")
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
    """(faults, includes read): faults are lines 'path:line: includes "x": why'."""
    faults, count = [], 0
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not is_source(name):
                continue
            path = os.path.join(root, name)
            file_rel = os.path.relpath(path, src_dir).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            raw_calls_checked = file_rel.split("/")[0] != FILE_LAYER and file_rel not in RAW_CALL_EXCEPTIONS
            for number, line in logical_lines(text):
                call = RAW_FILE_CALL.search(line) if raw_calls_checked else None
                if call:
                    shown = os.path.join(os.path.basename(os.path.normpath(src_dir)), file_rel)
                    faults.append(f'{shown}:{number}: calls "{call.group(0).strip()}" outside the file layer: '
                                  f"a game folder is reached only through src/{FILE_LAYER}/")
                m = DIRECTIVE.match(line)
                if not m:
                    continue
                count += 1
                target, why = include_fault(src_dir, file_rel, m.group(2).strip())
                if why:
                    shown = os.path.join(os.path.basename(os.path.normpath(src_dir)), file_rel)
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
