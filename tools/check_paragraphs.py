#!/usr/bin/env python3
# Checks that no paragraph of the given Markdown files runs over a screen's reading (12 lines, as
# the file has them): a teacher reads the README in a terminal or an editor, not as rendered text.
"""Usage: check_paragraphs.py [--max N] FILE...

A paragraph is a run of non-blank lines, as the file holds them; a list item (a line that starts
with "- ", "* " or "N. ") starts a new one, so a list of short items is no long paragraph, and the
lines of a fenced code block are not counted. Prints each paragraph over the limit with its first
line number and exits 1 when there is one.
"""
import re
import sys

ITEM = re.compile(r"^\s*(?:[-*]|\d+\.)\s")


def paragraphs(lines):
    """Yields (first line number, number of lines) of each paragraph."""
    start, count, fenced = 0, 0, False
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            if count:
                yield start, count
            start, count = 0, 0
            continue
        if fenced:
            continue
        if not line.strip():
            if count:
                yield start, count
            start, count = 0, 0
            continue
        if count and ITEM.match(line):
            yield start, count
            start, count = 0, 0
        if not count:
            start = number
        count += 1
    if count:
        yield start, count


def main(argv):
    limit = 12
    if len(argv) > 2 and argv[1] == "--max":
        limit = int(argv[2])
        argv = argv[2:]
    failed = False
    for path in argv[1:]:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for start, count in paragraphs(lines):
            if count > limit:
                failed = True
                print(f"{path}:{start}: a paragraph of {count} lines, over {limit}: split it where its "
                      "subject turns")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
