#!/usr/bin/env python3
"""Checks that every tools/gen_*.py still writes the committed file, byte for byte.

Each generator runs on a copy of itself in a scratch tree (tools/ with its data files beside an
empty src/), so it writes there and never over the working tree, and so it can read nothing but
the repository's own tools/ folder; every file it writes is compared with the file of the same
path in the repository. A generator that fails, writes nothing or is missing fails the check.

    python3 tools/check_generated.py        # exit 0 when all agree, 1 otherwise

Prints, for a file that differs, the first lines where it does, and for a generator that fails,
what it printed.
"""
import difflib
import glob
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Every generator the sources depend on; one that disappears must not pass unnoticed.
EXPECTED = {"gen_decision_table.py", "gen_history_presets.py", "gen_model_data.py",
            "gen_model_parameters.py", "gen_names.py"}


def scratch_tree(tmp):
    tree = tempfile.mkdtemp(dir=tmp)
    shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(tree, "tools"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    for sub, _, _ in os.walk(os.path.join(ROOT, "src")):
        os.makedirs(os.path.join(tree, os.path.relpath(sub, ROOT)), exist_ok=True)
    return tree


def written_files(tree):
    out = []
    for folder, _, files in os.walk(os.path.join(tree, "src")):
        out += [os.path.relpath(os.path.join(folder, f), tree) for f in files]
    return sorted(out)


def compare(tree, rel):
    with open(os.path.join(tree, rel), "rb") as f:
        new = f.read()
    committed = os.path.join(ROOT, rel)
    if not os.path.exists(committed):
        return [f"{rel}: written by the generator but not in the repository"]
    with open(committed, "rb") as f:
        old = f.read()
    if new == old:
        return []
    diff = difflib.unified_diff(old.decode("utf-8", "replace").splitlines(),
                                new.decode("utf-8", "replace").splitlines(),
                                f"{rel} (committed)", f"{rel} (generated)", n=0, lineterm="")
    return [f"{rel}: differs from what the generator writes"] + list(diff)[:20]


def main():
    generators = sorted(os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "tools", "gen_*.py")))
    failures = [f"{name}: missing from tools/" for name in sorted(EXPECTED - set(generators))]
    reproduced = 0
    with tempfile.TemporaryDirectory(prefix="tlx_gen_check_") as tmp:
        for name in generators:
            tree = scratch_tree(tmp)
            r = subprocess.run([sys.executable, os.path.join("tools", name)], cwd=tree,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            files = written_files(tree)
            if r.returncode != 0 or not files:
                what = f"failed (exit status {r.returncode})" if r.returncode != 0 else "wrote nothing"
                failures.append(f"{name}: {what}")
                failures += ["    " + line for line in r.stdout.splitlines()[-20:]]
                continue
            problems = [p for rel in files for p in compare(tree, rel)]
            failures += problems
            reproduced += not problems
            print(f"{name}: {'differs' if problems else 'reproduces'} {', '.join(files)}")
    for line in failures:
        print(line)
    if failures:
        print(f"FAILED: {reproduced} of {len(set(generators) | EXPECTED)} "
              "generators reproduce their committed files")
        return 1
    print(f"ran all {len(generators)} generators; each reproduces its committed files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
