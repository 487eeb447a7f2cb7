#!/usr/bin/env python3
"""Generates src/decisions/decision_table_data.cpp, the 112 rows of the decision form's table.

Usage: gen_decision_table.py [OUTPUT.cpp]     (run from the repository's top folder)

Why a script: the rows carry labels whose leading blanks indent them on the form, remarks with
their own leading blanks, and limits in display units. Copying 112 rows of ten columns by hand
invites a dropped blank or a swapped decision number (rows 68 and 69 deliberately run against
the row order). The rows are kept in tools/data/decisions.tsv (tab-separated, one row a line after
the line of column names: row, label, kind, decision, scale, format, minimum, maximum, remark), and
the script writes them out unchanged, so the committed source can be checked against that file at
any time by running it again.

Reading rules:
- A quoted cell is taken literally between its outer double quotes, blanks included.
- An empty Kind, Decision, Scale or Format cell marks a heading: kind and format empty, decision 0,
  scale 1.
- A Minimum or Maximum cell naming a rate limit (gprimeratemin) is read from that member of the
  game state when the table is built; a number is a fixed limit; empty is 0.
- The Remark cells "range remark", "percent range remark" and "minimum remark" are composed from
  the row's limits by the builder; a quoted remark is literal; empty is no remark.
- The six maximum-limit decisions (38, 39, 40, 42, 43, 45) start with the value 999, as a new
  decision file holds; every other row starts empty.
- The five loan-rate rows and the two futures rows record their row number in the game state.

The script checks the row count, the numbering and the number of rows of every kind before it
writes anything.
"""
import os
import re
import sys
from collections import Counter

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "decisions.tsv")
COLUMNS = ["row", "label", "kind", "decision", "scale", "format", "minimum", "maximum", "remark"]
START_999 = {38, 39, 40, 42, 43, 45}
ROW_VARS = {
    6: "gprimeraterow",
    7: "ghighraterow",
    8: "gmediumraterow",
    9: "grealestateraterow",
    10: "gconsumerraterow",
    96: "gfuturesboughtrow",
    97: "gfuturessoldrow",
}
REMARK_RULES = {
    "range remark": "RemarkRule::Range",
    "percent range remark": "RemarkRule::PercentRange",
    "minimum remark": "RemarkRule::Minimum",
}
EXPECTED_KINDS = {"r": 8, "q": 27, "i": 7, "p": 18, "b": 2, "s": 9, "f": 2, "d": 8, "": 31}


def unquote(cell):
    if len(cell) >= 2 and cell[0] == '"' and cell[-1] == '"':
        return cell[1:-1]
    if cell:
        raise ValueError("expected a quoted text, found " + cell)
    return ""


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def limit(cell):
    """Returns (fixed value text, member name or None)."""
    if not cell:
        return "0", None
    m = re.fullmatch(r"(g\w+)", cell)
    if m:
        return "0", m.group(1)
    float(cell)  # a fixed limit must be a number
    return cell, None


def read_rows(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    if lines[0].split("\t") != COLUMNS:
        sys.exit("%s: the first line must name the columns %s" % (path, ", ".join(COLUMNS)))
    rows = []
    for line in lines[1:]:
        if not line:
            continue
        cells = line.split("\t")
        if len(cells) != len(COLUMNS):
            sys.exit("%s: row with %d cells: %s" % (path, len(cells), line))
        rows.append(cells)
    return rows


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    out_path = sys.argv[1] if len(sys.argv) == 2 else "src/decisions/decision_table_data.cpp"
    rows = read_rows(DATA)
    if len(rows) != 112:
        sys.exit("expected 112 rows, found %d" % len(rows))
    kinds = Counter()
    body = []
    for n, (num, label, kind, decision, scale, fmt, minimum, maximum, remark) in enumerate(rows, 1):
        if int(num) != n:
            sys.exit("row %s out of order" % num)
        label, kind, fmt = unquote(label), unquote(kind), unquote(fmt)
        kinds[kind] += 1
        heading = kind == ""
        if heading != (decision == "") or heading != (fmt == "") or heading != (scale == ""):
            sys.exit("row %d: a heading has no decision, scale or format, an input row has all" % n)
        k = int(decision) if decision else 0
        min_value, min_member = limit(minimum)
        max_value, max_member = limit(maximum)
        if remark in REMARK_RULES:
            rule, remark_text = REMARK_RULES[remark], ""
        else:
            rule, remark_text = "RemarkRule::Literal", unquote(remark)
        member = lambda part, name: "&" + part + "::" + name if name else "nullptr"
        row_var = ROW_VARS.get(k)
        body.append(
            "    {%s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s},  // %d"
            % (
                cpp_string(label), cpp_string(kind), k, scale or "1", cpp_string(fmt),
                min_value, member("DecisionEditState", min_member), max_value,
                member("DecisionEditState", max_member),
                rule, cpp_string(remark_text), "999" if k in START_999 else "0",
                member("DecisionTable", row_var), n,
            )
        )
    if dict(kinds) != {k: v for k, v in EXPECTED_KINDS.items()}:
        sys.exit("row kinds differ from the expected counts: %s" % dict(kinds))
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(
            "// The 112 rows of the decision form's table, in display order.\n"
            "// Generated by tools/gen_decision_table.py; do not edit by hand.\n"
            '#include "decisions/decision_table_data.h"\n\n'
            "namespace tlx {\n\n"
            "// label, kind, decision, scale, format, minimum, minimum from, maximum, maximum from,\n"
            "// remark rule, remark, starting value, row-number member\n"
            "// clang-format off\n"
            "const std::array<DecisionRowDef, kDecisionTableRows> kDecisionRowDefs = {{\n"
        )
        out.write("\n".join(body) + "\n")
        out.write("}};\n// clang-format on\n\n}  // namespace tlx\n")


if __name__ == "__main__":
    main()
