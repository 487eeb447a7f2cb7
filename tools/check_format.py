#!/usr/bin/env python3
"""Checks that the hand-written C++ files follow the project's .clang-format.

Runs clang-format --dry-run -Werror over every .cpp and .h file of src/, tests/, bench/ and fuzz/
except the data files the generators write (GENERATED below, which keep the generators' own
layout), and lists the files it would change.

    python3 tools/check_format.py           # exit 0 when every file is formatted, 1 otherwise
    clang-format -i FILE ...                 # formats the files it lists

The formatting depends on the clang-format version; the check uses the one scripts/setup.sh
installs (Debian 12's, version 14).
"""
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["src", "tests", "bench", "fuzz"]
# Written by tools/gen_*.py (tools/check_generated.py checks them against their generators).
GENERATED = {
    "src/decisions/decision_numbers.h",
    "src/decisions/decision_table_data.cpp",
    "src/gamefiles/history_preset_table.cpp",
    "src/state/economy_data.cpp",
    "src/state/indicators.h",
    "src/state/items.h",
    "src/state/model_parameters_data.cpp",
    "src/state/starting_position_data.cpp",
}


def hand_written():
    files = []
    for folder in FOLDERS:
        for parent, dirs, names in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    rel = os.path.relpath(os.path.join(parent, name), ROOT).replace(os.sep, "/")
                    if rel not in GENERATED:
                        files.append(rel)
    return files


def main():
    missing = sorted(f for f in GENERATED if not os.path.exists(os.path.join(ROOT, f)))
    if missing:
        print("generated files listed in tools/check_format.py that do not exist: " + ", ".join(missing))
        return 1
    tool = shutil.which("clang-format")
    if not tool:
        print("clang-format is not installed (bash scripts/setup.sh tests installs it)")
        return 1
    files = hand_written()
    r = subprocess.run([tool, "--style=file", "--dry-run", "-Werror", "--ferror-limit=1"] + files,
                       cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    off = sorted({m.group(1) for m in re.finditer(r"^(.+?):\d+:\d+: error:", r.stderr, re.M)})
    if r.returncode != 0 and not off:
        print("clang-format failed:\n" + r.stderr)
        return 1
    if off:
        print(f"{len(off)} of {len(files)} hand-written C++ files are not formatted as .clang-format asks "
              "(clang-format -i FILE formats one):")
        for f in off:
            print("  " + f)
        return 1
    print(f"all {len(files)} hand-written C++ files are formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
