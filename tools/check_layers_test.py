#!/usr/bin/env python3
"""Tests of the layer check over small source trees: what it must flag and what it must let pass.

With the build's layer libraries named in the environment (as the layers_check_cases test of the
build does), it also tries the fooling files against them: an include of a higher layer, however
written, does not compile in a layer, and a call into a higher layer through a declaration of its
own does not link.
"""

import os
import shlex
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# Files every case tree has, so an include can name them.
BASE_FILES = ["state/model_state.h", "printing/print_job.h", "reports/report_pages.h", "commands/main_commands.h",
              "reports/bank/page01.h", "reports/instructor/i1.h", "ui/main_window.h", "extra/helper.h"]


def run_case(file_rel, include_line):
    """The faults the check finds when file_rel holds include_line (after a first line) in a tree
    of BASE_FILES."""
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
        # (file, lines, expected words of the fault or None when it keeps to the layers[, line of
        # the fault when not 2]).
        cases = [
            ("state/numeric.h", '#include "ui/main_window.h"', "state may not include ui, a higher layer"),
            ("printing/print_job.cpp", '#include "reports/report_pages.h"', "printing may not include reports"),
            ("decisions/form.cpp", '  #  include "reports/bank/page01.h"', "decisions may not include reports"),
            ("reports/bank/page02.cpp", '#include "reports/instructor/i1.h"',
             "reports/bank may not include reports/instructor, a sibling folder"),
            ("reports/bank/page02.cpp", '#include "../instructor/i1.h"', "a sibling folder"),
            ("state/numeric.h", '#include "state/missing.h"', "names no file under src/"),
            ("ui/dialog.cpp", '#include "extra/helper.h"', "folder extra/ is not in the layer list"),
            ("extra/other.cpp", '#include "state/model_state.h"', "folder extra/ is not in the layer list"),
            ("ui/main_window.cpp", '#include "state/model_state.h"', None),
            ("ui/main_window.cpp", '#include "main_window.h"', None),
            ("reports/bank/page01.cpp", '#include "reports/bank/page01.h"', None),
            ("reports/bank/page01.cpp", '#include "reports/report_pages.h"', None),
            ("reports/report_pages.cpp", '#include "reports/instructor/i1.h"', None),
            ("state/numeric.h", '// #include "ui/main_window.h"', None),
            ("state/numeric.h", "#include <QWidget>", None),
            ("state/numeric.h", "#include <vector>", None),
            # Ways around a check that reads only quoted includes on one line of a .h or .cpp.
            ("state/numeric.cpp", "#include <commands/main_commands.h>", "state may not include commands"),
            ("state/numeric.cpp", "#include <ui/missing.h>", "names no file under src/"),
            ("state/numeric.cpp", "#include <../../../src/ui/main_window.h>", "names no file under src/"),
            ("state/numeric.cpp", '#include \\\n    "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric.cpp", '#inc\\\nlude "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric.cpp", '#include /* the commands */ "commands/main_commands.h"',
             "state may not include commands"),
            ("state/numeric.cpp", '#include "commands/main_commands.h"  // only a constant',
             "state may not include commands"),
            ("state/numeric.cpp", '#include_next "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric.inc", '#include "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric.ipp", '#include "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric.hpp", '#include "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric_table", '#include "commands/main_commands.h"', "state may not include commands"),
            ("state/numeric.cpp", "#include TLX_HEADER", "an include through a macro cannot be checked"),
            ("state/numeric.cpp", 'const char* open = "/*";\n#include "ui/main_window.h"',
             "state may not include ui", 3),
            ("state/numeric.cpp", "char c = '\"';\n#include \"ui/main_window.h\"", "state may not include ui", 3),
            ("state/numeric.cpp", '/* the windows:\n#include "ui/main_window.h"\n*/', None),
            ("state/numeric.cpp", '/* x */ int a; /*\n#include "ui/main_window.h"\n*/', None),
            ("state/CMakeLists.txt", '#include "ui/main_window.h"', None),
        ]
        for file_rel, line, expected, *at in cases:
            with self.subTest(file=file_rel, line=line):
                faults = run_case(file_rel, line)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(expected, faults[0])
                    # The fault names the file, the line of the include and the include itself.
                    self.assertIn(f"/{file_rel}:{at[0] if at else 2}: includes ", faults[0])

    def test_raw_file_calls_outside_the_file_layer(self):
        # (file, line, whether the check flags it as a raw file call).
        cases = [
            ("commands/stale.cpp", "    if (::stat(path.c_str(), &st) != 0) return;", True),
            ("commands/stale.cpp", "    if (::lstat (path.c_str(), &st) != 0) return;", True),
            ("commands/stale.cpp", "    const int fd = ::open(path.c_str(), O_RDONLY);", True),
            ("commands/stale.cpp", "    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY);", True),
            ("commands/stale.cpp", "    if (::access(path.c_str(), R_OK) == 0) return;", True),
            ("gamefiles/new_game.cpp", "    return std::filesystem::exists(path, ec);", True),
            ("gamefiles/new_game.cpp", "    return fs::is_regular_file(path, ec);", True),
            ("gamefiles/word.cpp", "    const fs::path own = fs::canonical(folder, ec);", True),
            ("printing/print_job.cpp", "    std::ifstream in(path);", True),
            ("printing/print_job.cpp", '    FILE* f = fopen(path.c_str(), "r");', True),
            ("ui/window.cpp", "    QFile file(path);", True),
            ("filesafety/file_io.cpp", "    if (::stat(path.c_str(), &st) != 0) return;", False),
            ("commands/stale_prints.cpp", "    if (::stat(path.c_str(), &st) != 0) return;", True),
            ("commands/stale.cpp", "    // ::stat(path) would follow a colleague's link", False),
            ("commands/stale.cpp", "    const fs::path folder = fs::path(path).parent_path();", False),
            ("commands/stale.cpp", "    if (::fstat(fd, &st) != 0) return;", False),
            ("commands/stale.cpp", "    const FoundAtName found = LookAtName(path);", False),
            # The program folder at the start and the registry's root file are looked at through the
            # file layer like every other file: no file of theirs is let off.
            ("ui/app_start.cpp", "    if (std::filesystem::is_directory(path, ec)) return folder;", True),
            ("platform/registry_store.cpp", "    return std::filesystem::is_regular_file(path, ec);", True),
            # The desktop's own settings and the program's path reach no game folder.
            ("platform/program_info.cpp", '    std::ifstream dirs(config + "/user-dirs.dirs");', False),
        ]
        for file_rel, line, flagged in cases:
            with self.subTest(file=file_rel, line=line):
                faults = run_case(file_rel, line)
                if not flagged:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(f"/{file_rel}:2: calls ", faults[0])
                    self.assertIn("outside the file layer", faults[0])

    def test_an_empty_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "state"))
            self.assertEqual(check_layers.main(["check_layers.py", src]), 2)


BUILD = {key: os.environ.get("TLX_LAYER_" + key) for key in ("CXX", "STATE_INCLUDE", "STATE_LIB")}


@unittest.skipUnless(all(BUILD.values()), "run by the build's test with its layer libraries")
class LayerBuildTest(unittest.TestCase):
    """Fooling files of the lowest layer tried as the build makes that layer: compiled with only
    the state layer's include root, linked whole with no layer above it."""

    def build(self, files, link=False):
        """(exit code, compiler messages) of compiling main.cpp with files beside it, and linking it
        with the state library whole when link is set."""
        with tempfile.TemporaryDirectory() as tmp:
            for name, text in files.items():
                with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
                    f.write(text + "\n")
            main = os.path.join(tmp, "main.cpp")
            # The build's own flags (the sanitizer build's), so that its library links.
            flags = shlex.split(os.environ.get("TLX_LAYER_FLAGS", ""))
            command = [BUILD["CXX"], "-std=c++20", *flags, "-I", BUILD["STATE_INCLUDE"], main]
            if link:
                command += ["-o", os.path.join(tmp, "main"), "-Wl,--whole-archive", BUILD["STATE_LIB"],
                            "-Wl,--no-whole-archive"]
            else:
                command += ["-fsyntax-only"]
            done = subprocess.run(command, capture_output=True, text=True, timeout=120)
            return done.returncode, done.stderr

    def test_an_include_of_a_higher_layer_does_not_compile(self):
        for lines, extra in [
            ('#include "commands/main_commands.h"', {}),
            ("#include <commands/main_commands.h>", {}),
            ('#include \\\n    "commands/main_commands.h"', {}),
            ('#include "numeric.inc"', {"numeric.inc": '#include "commands/main_commands.h"'}),
        ]:
            with self.subTest(lines=lines):
                code, messages = self.build({"main.cpp": lines + "\nint main() { return 0; }", **extra})
                self.assertNotEqual(code, 0)
                self.assertIn("commands/main_commands.h", messages)

    def test_a_call_into_a_higher_layer_does_not_link(self):
        # The run of the simulation, declared by hand in the lowest layer: it compiles, and its
        # link fails as the build's link of the state layer would.
        fooling = """#include <memory>
#include "state/model_state.h"
namespace tlx {
class RunObserver;
void RunCycle(ModelState& model, RunObserver* observer);
}
int main() {
    auto model = std::make_unique<tlx::ModelState>();
    tlx::%s;
    return 0;
}"""
        self.assertEqual(self.build({"main.cpp": fooling % "RunCycle(*model, nullptr)"})[0], 0)
        code, messages = self.build({"main.cpp": fooling % "RunCycle(*model, nullptr)"}, link=True)
        self.assertNotEqual(code, 0)
        self.assertRegex(messages, r"undefined reference to .*tlx::RunCycle")
        # The same program calling the state layer's own reset links: the failure above is the call up.
        self.assertEqual(self.build({"main.cpp": fooling % "ResetModelState(*model)"}, link=True), (0, ""))


if __name__ == "__main__":
    unittest.main()
