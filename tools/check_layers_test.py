#!/usr/bin/env python3
"""Tests of the layer check over small source trees: what it must flag and what it must let pass."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# Files every case tree has, so an include can name them.
BASE_FILES = ["state/game_state.h", "printing/print_job.h", "reports/report_pages.h",
              "reports/bank/page01.h", "reports/instructor/i1.h", "ui/main_window.h", "extra/helper.h"]


def run_case(file_rel, include_line):
    """The faults the check finds when file_rel holds include_line in a tree of BASE_FILES."""
    with tempfile.TemporaryDirectory() as src:
        for rel in BASE_FILES + [file_rel]:
            os.makedirs(os.path.join(src, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(src, rel), "a", encoding="utf-8") as f:
                f.write("// a file\n")
        with open(os.path.join(src, file_rel), "a", encoding="utf-8") as f:
            f.write(include_line + "\n")
        faults, _ = check_layers.check(src)
    return [fault for fault in faults if not fault.split(":")[0].endswith("extra/helper.h")]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        # (file, include line, expected words of the fault or None when it keeps to the layers)
        cases = [
            ("state/numeric.h", '#include "ui/main_window.h"', "state may not include ui, a higher layer"),
            ("printing/print_job.cpp", '#include "reports/report_pages.h"', "printing may not include reports"),
            ("decisions/form.cpp", '  #  include "reports/bank/page01.h"', "decisions may not include reports"),
            ("reports/bank/page02.cpp", '#include "reports/instructor/i1.h"',
             "reports/bank may not include reports/instructor, a sibling folder"),
            ("reports/bank/page02.cpp", '#include "../instructor/i1.h"', "a sibling folder"),
            ("state/numeric.h", '#include "state/missing.h"', "names no file under src/"),
            ("ui/dialog.cpp", '#include "extra/helper.h"', "folder extra/ is not in the layer list"),
            ("extra/other.cpp", '#include "state/game_state.h"', "folder extra/ is not in the layer list"),
            ("ui/main_window.cpp", '#include "state/game_state.h"', None),
            ("ui/main_window.cpp", '#include "main_window.h"', None),
            ("reports/bank/page01.cpp", '#include "reports/bank/page01.h"', None),
            ("reports/bank/page01.cpp", '#include "reports/report_pages.h"', None),
            ("reports/report_pages.cpp", '#include "reports/instructor/i1.h"', None),
            ("state/numeric.h", '// #include "ui/main_window.h"', None),
            ("state/numeric.h", "#include <QWidget>", None),
        ]
        for file_rel, line, expected in cases:
            with self.subTest(file=file_rel, line=line):
                faults = run_case(file_rel, line)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(expected, faults[0])
                    # The fault names the file, the line of the include and the include itself.
                    self.assertIn(f"/{file_rel}:2: includes ", faults[0])

    def test_an_empty_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "state"))
            self.assertEqual(check_layers.main(["check_layers.py", src]), 2)


if __name__ == "__main__":
    unittest.main()
