#!/usr/bin/env python3
"""Writes src/gamefiles/history_preset_table.cpp, the decisions of the five history quarters
1.1, 1.2, 1.3, 1.4 and 2.1 that every game shares and every run applies.

Why a script: the values are given as the table below (one row per decision number, one column
per history quarter, a blank cell where the quarter sets nothing), kept here exactly as it was
handed over. Retyping 213 numbers into C++ by hand is how a rate gets a digit wrong; instead the
script checks the table and writes the C++ source from it:
- 45 decisions; 44 values in 1.1, 43 in each of 1.2, 1.3 and 1.4, 40 in 2.1: 213 values;
- every value is the shortest decimal of a single-precision value, so the C++ float literal is
  exactly that single (0.09850001 is not the single nearest to 0.0985, and must stay as written);
- the fifteen officer-effort shares (decisions 99..113) of every quarter add up to 1;
- the five loan rates (decisions 6..10) are non-zero in every quarter, so a new game's first
  quarter without decisions is 2.2.

Usage:
    python3 tools/gen_history_presets.py            # rewrites the C++ file
    python3 tools/gen_history_presets.py --check    # fails when the committed file differs
"""

import pathlib
import struct
import sys
from decimal import Decimal

TABLE = """\
| k | decision | 1.1 | 1.2 | 1.3 | 1.4 | 2.1 |
|---|---|---|---|---|---|---|
| 1 | decision 1 | 1 | 1 | 1 | 1 | 1 |
| 2 | `EffortResult` loans | 1 | 1 | 1 | 2 | 2 |
| 3 | `EffortResult` business development | 1 | 2 | 3 |  | 1 |
| 4 | `MoneyMarketRate` | 0.0695 | 0.0695 | 0.07 | 0.073 | 0.078 |
| 6 | `PrimeLoanRate` | 0.095 | 0.0945 | 0.0945 | 0.09649999 | 0.1005 |
| 7 | `HighLoanRate` | 0.1035 | 0.1025 | 0.1025 | 0.105 | 0.107 |
| 8 | `MediumLoanRate` | 0.114 | 0.1125 | 0.1133 | 0.1171 | 0.12 |
| 9 | `RealEstateLoanRate` | 0.0975 | 0.09850001 | 0.09850001 | 0.101 | 0.101 |
| 10 | `ConsumerLoanRate` | 0.115 | 0.1145 | 0.1145 | 0.1197 | 0.1197 |
| 12 | `CreditCardFee` | 0.032 | 0.032 | 0.032 | 0.032 | 0.032 |
| 13 | `CommercialChargePerItem` | 4.5 | 4.5 | 4.5 | 4.5 | 4.5 |
| 14 | `CommercialCreditPer100` | 37 | 37 | 37 | 35 | 35 |
| 15 | `RegularChargePerItem` | 6 | 6 | 6 | 6 | 6 |
| 16 | `RegularCreditPer100` | 18 | 18 | 18 | 18 | 18 |
| 17 | `BusinessDevelopmentBudget` | 3 | 3 | 3 | 3.1 | 3.2 |
| 18 | `NewBusinessEffort` | 0.5 | 0.5 | 0.5 | 0.5 | 0.5 |
| 49 | `NewCDs` 90-day | 100 | 100 | 100 | 50 | 100 |
| 50 | `NewCDs` 180-day | 180 | 180 | 180 | 200 | 50 |
| 51 | `NewCDs` 1-year | 120 | 120 | 120 | 105 | 75 |
| 81 | `BuyTreasuryBills` |  |  |  | 260 |  |
| 82 | `BuyOneYearNotes` | 15 | 28 | 45 | 40 | 5 |
| 83 | `BuyFiveYearNotes` | 20 | 30 | 40 | 30 | 5 |
| 84 | `BuyMuniB` | 25 | 20 | 30 | 27 |  |
| 85 | `BuyMuniA` | 20 | 18 | 27 | 24 |  |
| 90 | `DividendPerShare` | 1.05 | 1.05 | 1.1 | 1.1 | 1.1 |
| 94 | `SellCurrentLoans` | 20 |  |  |  |  |
| 95 | `SyndicatedBought` | 100 | 110 | 105 | 110 | 100 |
| 97 | `FuturesSold` | 10 | 360 | 450 | 317 | 367 |
| 99 | `OfficerEffort` CommercialDeposits | 0.15 | 0.15 | 0.15 | 0.15 | 0.15 |
| 100 | `OfficerEffort` RegularDeposits | 0.11 | 0.11 | 0.11 | 0.08 | 0.08 |
| 101 | `OfficerEffort` PublicDDAs | 0.05 | 0.05 | 0.05 | 0.03 | 0.03 |
| 102 | `OfficerEffort` DueToBanks | 0.05 | 0.05 | 0.05 | 0.03 | 0.03 |
| 103 | `OfficerEffort` PublicTimeDeposits | 0.05 | 0.05 | 0.05 | 0.06 | 0.06 |
| 104 | `OfficerEffort` CDs | 0.04 | 0.04 | 0.04 | 0.04 | 0.04 |
| 105 | `OfficerEffort` Savings | 0.06 | 0.06 | 0.06 | 0.09 | 0.09 |
| 106 | `OfficerEffort` Prime | 0.11 | 0.11 | 0.11 | 0.14 | 0.14 |
| 107 | `OfficerEffort` High | 0.11 | 0.11 | 0.11 | 0.12 | 0.12 |
| 108 | `OfficerEffort` Medium | 0.08 | 0.08 | 0.08 | 0.08 | 0.08 |
| 109 | `OfficerEffort` RealEstate | 0.05 | 0.05 | 0.05 | 0.1 | 0.1 |
| 110 | `OfficerEffort` ConsumerLoans | 0.04 | 0.04 | 0.04 | 0.02 | 0.02 |
| 111 | `OfficerEffort` CreditCards | 0.03 | 0.03 | 0.03 | 0.02 | 0.02 |
| 112 | `OfficerEffort` FinancialServices | 0.03 | 0.03 | 0.03 | 0.02 | 0.02 |
| 113 | `OfficerEffort` Trust | 0.04 | 0.04 | 0.04 | 0.02 | 0.02 |
| 119 | `LetterOfCreditPolicy` | 2 | 1 | 1 | 2 | 2 |
| 120 | `GeneralCreditPolicy` | 2 | 4 | 4 | 2 |  |
"""

QUARTERS = [(1, 1), (1, 2), (1, 3), (1, 4), (2, 1)]
EXPECTED_COUNTS = [44, 43, 43, 43, 40]
OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "gamefiles" / "history_preset_table.cpp"


def single(x):
    """The IEEE single nearest to x."""
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def shortest(value):
    """The shortest decimal text that reads back as the same single."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, value)
        if single(text) == value:
            return text
    raise ValueError(value)


def parse():
    rows = [line for line in TABLE.splitlines() if line.startswith("|")]
    header = [c.strip() for c in rows[0].strip("|").split("|")]
    if header[2:] != ["%d.%d" % q for q in QUARTERS]:
        sys.exit("unexpected columns: %r" % header)
    presets = []  # (quarter index, decision, text)
    decisions = []
    for line in rows[2:]:
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        k = int(cells[0])
        decisions.append(k)
        for qi, cell in enumerate(cells[2:7]):
            if cell:
                presets.append((qi, k, cell))
    if decisions != sorted(decisions) or len(set(decisions)) != 45:
        sys.exit("expected 45 decisions in increasing order, got %d" % len(set(decisions)))
    presets.sort(key=lambda p: (p[0], p[1]))  # by quarter, then by decision
    return presets


def check(presets):
    counts = [sum(1 for p in presets if p[0] == qi) for qi in range(5)]
    if counts != EXPECTED_COUNTS:
        sys.exit("values per quarter %r, expected %r" % (counts, EXPECTED_COUNTS))
    for qi, k, text in presets:
        value = single(text)
        if Decimal(shortest(value)) != Decimal(text):
            sys.exit("decision %d of quarter %d: %s is not the shortest text of its single" % (k, qi, text))
    for qi in range(5):
        by_k = {k: single(t) for q, k, t in presets if q == qi}
        effort = sum(Decimal(repr(by_k[k])) for k in range(99, 114))
        if abs(effort - 1) > Decimal("1e-6"):
            sys.exit("officer effort of quarter %d adds up to %s" % (qi, effort))
        if any(by_k.get(k, 0) == 0 for k in range(6, 11)):
            sys.exit("a loan rate of quarter %d is zero" % qi)


def literal(text):
    if "." not in text and "e" not in text.lower():
        text += ".0"
    return text + "f"


def render(presets):
    out = [
        "// The preset decisions of the history quarters 1.1 .. 2.1, the same for every bank.",
        "// Generated by tools/gen_history_presets.py from its table; do not edit by hand.",
        '#include "gamefiles/history_presets.h"',
        "",
        "namespace tlx {",
        "",
        "// One preset per line, as generated; clang-format would pack them and break --check.",
        "// clang-format off",
        "const HistoryPreset kHistoryPresets[kHistoryPresetCount] = {",
    ]
    for qi, k, text in presets:
        year, quarter = QUARTERS[qi]
        out.append("    {%d, %d, %d, %s}," % (year, quarter, k, literal(text)))
    out += ["};", "// clang-format on", "", "}  // namespace tlx", ""]
    return "\n".join(out)


def main():
    presets = parse()
    check(presets)
    text = render(presets)
    if "--check" in sys.argv[1:]:
        if OUTPUT.read_text() != text:
            sys.exit("%s differs from the table; run the script" % OUTPUT)
        return
    OUTPUT.write_text(text)


if __name__ == "__main__":
    main()
