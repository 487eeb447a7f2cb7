#!/usr/bin/env python3
"""Checks that every quoted include under src/ keeps to the layers of the source folders.

The folders are layers, lowest first:

    state, platform, printing, decisions, gamefiles, simulation, reports, commands, ui, app

A file may include a file of its own folder or of a lower layer. An include of a higher layer runs
up; inside a layer, a file may include its own folder and the folders above it in that layer (a bank
page may include reports/report_pages.h), but not a sibling folder (a bank page may not include an
instructor page): that runs sideways. Where a lower layer needs a higher one, the higher one hands
it a function or an interface instead.

    python3 tools/check_layers.py [SRC_DIR]

Prints one line per include that breaks the rule, naming the file, the line and the include, and
exits 1; prints a one-line summary and exits 0 when every include keeps to the layers. Angle-bracket
includes (the standard library, Qt) are not read. An include is found next to the including file
first, then from SRC_DIR, as the compiler finds it.
"""

import os
import re
import sys

LAYERS = ["state", "platform", "printing", "decisions", "gamefiles", "simulation", "reports", "commands", "ui", "app"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_parts(relpath):
    """The folders of a path relative to the source root, layer first."""
    return relpath.replace(os.sep, "/").split("/")[:-1]


def resolve(src_dir, file_rel, target):
    """The include's path relative to src_dir as the compiler finds it, or None outside src_dir."""
    beside = os.path.normpath(os.path.join(os.path.dirname(file_rel), target))
    if not beside.startswith("..") and os.path.isfile(os.path.join(src_dir, beside)):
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


def check(src_dir):
    """(faults, includes read): faults are lines 'path:line: includes "x": why'."""
    faults, count = [], 0
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            file_rel = os.path.relpath(path, src_dir).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    count += 1
                    target = m.group(1)
                    target_rel = resolve(src_dir, file_rel, target)
                    if target_rel is None:
                        why = "names no file under src/"
                    else:
                        why = rule_broken(file_rel, target_rel)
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
        print(f"no quoted includes found under {src_dir}", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) run against the layers: " + ", ".join(LAYERS) + " (lowest first)")
        return 1
    print(f"{count} includes keep to the layers: " + ", ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
