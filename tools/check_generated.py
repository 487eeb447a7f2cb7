#!/usr/bin/env python3
"""Checks that every tools/gen_*.py still writes the committed file, byte for byte.

Each generator runs on a copy of itself in a scratch tree (tools/ beside an empty src/), so it
writes there and never over the working tree; every file it writes is compared with the file of
the same path in the repository. Generators whose input is a document of the design folder (the
markdown file named on their command line) are run on each markdown file of that folder until one
is accepted; the folder is ../shared beside the repository, or the one given in TLX_DOCS.

    python3 tools/check_generated.py        # exit 0 when all agree, 1 otherwise

Prints, for a file that differs, the first lines where it does.
"""
import difflib
import glob
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Generators that read a document, with the extra arguments after it.
NEEDS_DOCUMENT = {
    "gen_decision_table.py": ["src/decisions/decision_table_data.cpp"],
    "gen_model_parameters.py": [],
    "gen_names.py": [],
}


def documents():
    folder = os.environ.get("TLX_DOCS") or os.path.join(os.path.dirname(ROOT), "shared")
    return sorted(glob.glob(os.path.join(folder, "**", "*.md"), recursive=True))


def scratch_tree(tmp):
    tree = tempfile.mkdtemp(dir=tmp)
    shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(tree, "tools"))
    for sub, _, _ in os.walk(os.path.join(ROOT, "src")):
        os.makedirs(os.path.join(tree, os.path.relpath(sub, ROOT)), exist_ok=True)
    return tree


def written_files(tree):
    out = []
    for folder, _, files in os.walk(os.path.join(tree, "src")):
        out += [os.path.relpath(os.path.join(folder, f), tree) for f in files]
    return sorted(out)


def run(tree, name, args):
    r = subprocess.run([sys.executable, os.path.join("tools", name)] + args, cwd=tree,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return r.returncode == 0 and written_files(tree)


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
    docs = documents()
    failures = []
    with tempfile.TemporaryDirectory(prefix="tlx_gen_check_") as tmp:
        for name in generators:
            if name in NEEDS_DOCUMENT:
                if not docs:
                    print(f"warning: {name} not checked: no design documents (set TLX_DOCS)")
                    continue
                files = None
                for doc in docs:
                    tree = scratch_tree(tmp)
                    files = run(tree, name, [doc] + NEEDS_DOCUMENT[name])
                    if files:
                        break
            else:
                tree = scratch_tree(tmp)
                files = run(tree, name, [])
            if not files:
                failures.append(f"{name}: failed or wrote nothing")
                continue
            problems = [p for rel in files for p in compare(tree, rel)]
            failures += problems
            print(f"{name}: {'differs' if problems else 'reproduces'} {', '.join(files)}")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
