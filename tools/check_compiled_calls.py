#!/usr/bin/env python3
"""Checks what the layers compiled into: no library but the file layer's calls a function that
reaches or looks at a file or folder by its path.

tools/check_layers.py reads the sources; a call it cannot read (a name made by a macro's ##, a
function reached through a template, an inline function of a header) still shows here, as an
undefined symbol of the object that makes it. For every library or object named, its undefined
symbols (nm -u, demangled) are matched against the C library's file calls (stat, open, open64,
openat, access, opendir, fopen, __xstat and the others of check_layers.C_FILE_CALLS, their
_FORTIFY_SOURCE forms, and syscall and dlsym, by which a call hides its name), std::filesystem's
functions and classes that look at a path, the C++ file streams, and Qt's classes that reach a file
by its path.

    python3 tools/check_compiled_calls.py [--nm NM] [LAYER=]FILE...

FILE is a layer's static library (libtlx_<layer>.a names its layer) or an object file, LAYER=FILE
naming the layer it belongs to (app=main.cpp.o); a FILE may be several, joined by ";". The file
layer's own library is never named: the calls belong there. Prints one line per call found,
naming the layer, the object and the symbol, and exits 1; prints a one-line summary and exits 0
when there is none; exits 2 when nm fails or finds no symbol at all (a check that reads nothing
would pass whatever was built). A few objects are let off a few symbols by name, each with why
(COMPILED_EXCEPTIONS).
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import C_FILE_CALLS, FS_CLASSES, FS_FUNCTIONS, FILE_LAYER  # noqa: E402

# The C library's file calls as the object names them: the calls themselves, the forms
# _FORTIFY_SOURCE turns them into, and the ways a call hides its name.
C_SYMBOLS = C_FILE_CALLS | {
    "__open_2", "__open64_2", "__openat_2", "__openat64_2", "__readlink_chk", "__readlinkat_chk",
    "__realpath_chk", "__fxstatat64", "__xmknod", "__xmknodat", "syscall", "dlsym", "dlvsym",
}
# std::filesystem's names that look at a path (current_path only when it is given one: without,
# it asks the process for its folder).
FS_SYMBOL = re.compile(r"\bfilesystem::(?:(?:v1|__cxx11)::)*(\w+)")
FS_SYMBOL_NAMES = (FS_FUNCTIONS | set(FS_CLASSES) | {"_Dir", "_Dir_base"}) - {"current_path"}
# The C++ file streams, and Qt's classes and members that reach a file by its path.
CLASS_SYMBOL = re.compile(
    r"\b(?:basic_filebuf|basic_[io]?fstream)\b"
    r"|\bQ(?:File|FileInfo|Dir|SaveFile|StorageInfo|Settings|DirIterator|DirListing|TemporaryFile|TemporaryDir"
    r"|LockFile|FileSystemWatcher|FileSystemModel|FileDevice|FileDialog|ImageReader|ImageWriter"
    r"|TextDocumentWriter|FileSelector)\b"
    r"|\bQPrinter::setOutputFileName\b"
    r"|\bQ(?:PdfWriter|Image|Pixmap|Icon)::Q(?:PdfWriter|Image|Pixmap|Icon)\(QString const&"
    r"|\bQ(?:Image|Pixmap)::(?:load|save)\(QString const&"
    r"|\bQFontDatabase::addApplicationFont\(")

# (layer, object) -> {symbol pattern: why}: what an object outside the file layer may call, because
# it reaches no game folder. The text check lets the same files off (check_layers.py).
COMPILED_EXCEPTIONS = {
    ("platform", "program_info.cpp.o"): {
        r"std::filesystem::read_symlink\(": "the program's own path, from /proc/self/exe",
        r"basic_filebuf|basic_ifstream": "the desktop's folder names, in the user's own settings",
    },
}


def forbidden(symbol):
    """Whether an undefined symbol (demangled) is a call that reaches a file by its path."""
    if symbol in C_SYMBOLS:
        return True
    normal = symbol.replace("[abi:cxx11]", "")
    for m in FS_SYMBOL.finditer(normal):
        name = m.group(1)
        if name in FS_SYMBOL_NAMES:
            return True
        if name == "current_path" and normal[m.end() :].startswith("(std::filesystem::") and "path const&" in normal:
            return True
    return CLASS_SYMBOL.search(symbol) is not None


def undefined_symbols(nm, path):
    """[(object, symbol)] of a library or object file: its undefined symbols, demangled."""
    done = subprocess.run([nm, "-u", "-C", path], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{nm} -u -C {path} failed: {done.stderr.strip()}")
    found, member = [], os.path.basename(path)
    for line in done.stdout.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace() and line.endswith(":"):
            member = line[:-1]  # the next object of a library
            continue
        kind_symbol = line.strip().split(None, 1)
        if len(kind_symbol) == 2 and kind_symbol[0] in ("U", "w", "v"):
            found.append((member, kind_symbol[1].split("@")[0]))
    return found


def layer_files(argument):
    """(layer, [files]) of an argument [LAYER=]FILE[;FILE...]."""
    layer, _, files = argument.rpartition("=")
    paths = [f for f in files.split(";") if f]
    if not layer:
        m = re.fullmatch(r"libtlx_(\w+)\.a", os.path.basename(paths[0]) if paths else "")
        if not m:
            raise ValueError(f"{argument}: name its layer (LAYER=FILE) or give a libtlx_<layer>.a")
        layer = m.group(1)
    return layer, paths


def check(nm, arguments):
    """(faults, symbols read): faults are lines 'layer: object: calls symbol'."""
    faults, count = [], 0
    for argument in arguments:
        layer, paths = layer_files(argument)
        if layer == FILE_LAYER:
            continue
        for path in paths:
            for member, symbol in undefined_symbols(nm, path):
                count += 1
                if not forbidden(symbol):
                    continue
                let_off = COMPILED_EXCEPTIONS.get((layer, member), {})
                if any(re.search(pattern, symbol) for pattern in let_off):
                    continue
                faults.append(f"{layer}: {member}: calls {symbol}: a game folder is reached only through "
                              f"src/{FILE_LAYER}/")
    return faults, count


def main(argv):
    args = argv[1:]
    nm = "nm"
    if len(args) >= 2 and args[0] == "--nm":
        nm, args = args[1], args[2:]
    if not args:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    try:
        faults, count = check(nm, args)
    except (OSError, RuntimeError, ValueError) as e:
        print(e, file=sys.stderr)
        return 2
    if count == 0:
        print("no undefined symbols found: nothing was read", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} call(s) outside the file layer that reach a file or folder by its path")
        return 1
    print(f"{count} undefined symbols read: no call that reaches a file by its path outside src/{FILE_LAYER}/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
