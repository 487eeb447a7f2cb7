#!/usr/bin/env python3
"""Tests of the layer check over small source trees: what it must flag and what it must let pass.

With the build's layer libraries named in the environment (as the layers_check_cases test of the
build does), it also tries the fooling files against them: an include of a higher layer, however
written, does not compile in a layer, and a call into a higher layer through a declaration of its
own does not link.
"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_compiled_calls  # noqa: E402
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
        # (file, lines after a first line, line of the one fault or None when nothing is flagged).
        cases = [
            ("commands/stale.cpp", "    if (::stat(path.c_str(), &st) != 0) return;", 2),
            ("commands/stale.cpp", "    if (::lstat (path.c_str(), &st) != 0) return;", 2),
            ("commands/stale.cpp", "    const int fd = ::open(path.c_str(), O_RDONLY);", 2),
            ("commands/stale.cpp", "    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY);", 2),
            ("commands/stale.cpp", "    if (::access(path.c_str(), R_OK) == 0) return;", 2),
            ("gamefiles/new_game.cpp", "    return std::filesystem::exists(path, ec);", 2),
            ("gamefiles/new_game.cpp", "    return fs::is_regular_file(path, ec);", 2),
            ("gamefiles/word.cpp", "    const fs::path own = fs::canonical(folder, ec);", 2),
            ("printing/print_job.cpp", "    std::ifstream in(path);", 2),
            ("printing/print_job.cpp", '    FILE* f = fopen(path.c_str(), "r");', 2),
            ("ui/window.cpp", "    QFile file(path);", 2),
            ("filesafety/file_io.cpp", "    if (::stat(path.c_str(), &st) != 0) return;", None),
            ("commands/stale_prints.cpp", "    if (::stat(path.c_str(), &st) != 0) return;", 2),
            # Without "::", and the C library's other spellings of a call.
            ("commands/print.cpp", "    if (stat(path.c_str(), &st) != 0) return;", 2),
            ("commands/print.cpp", "    const int fd = open(path.c_str(), O_RDONLY);", 2),
            ("commands/print.cpp", "    const int fd = open64(path.c_str(), O_RDONLY);", 2),
            ("commands/print.cpp", "    if (access(path.c_str(), W_OK) == 0) return;", 2),
            ("commands/print.cpp", "    DIR* d = opendir(path.c_str());", 2),
            ("commands/print.cpp", "    return !lstat(path.c_str(), &st);", 2),
            ("commands/print.cpp", "    if ((stat)(path.c_str(), &st) != 0) return;", 2),
            ("commands/print.cpp", "    if (ok && stat(path.c_str(), &st) == 0) return;", 2),
            ("commands/print.cpp", "    return known || access(path.c_str(), R_OK) == 0;", 2),
            ("commands/print.cpp", "    if (std::rename(from.c_str(), to.c_str()) != 0) return;", 2),
            ("commands/print.cpp", "    std::remove(path.c_str());", 2),
            ("commands/print.cpp", "    FILE* f = std::fopen(path.c_str(), \"r\");", 2),
            ("commands/print.cpp", "    auto look = &::stat;", 2),
            ("commands/print.cpp", "    int (*look)(const char*, struct stat*) = ::stat;", 2),
            ("commands/print.cpp", "#define LOOK stat", 2),
            ("commands/print.cpp", "#define LOOK(p) lstat(p, &st)", 2),
            ("commands/print.cpp", "    ::syscall(SYS_openat, AT_FDCWD, path.c_str(), O_RDONLY);", 2),
            # Through an alias of std::filesystem, made here or in a file this one includes.
            ("commands/print.cpp", "namespace stdfs = std::filesystem;\n    return stdfs::exists(p);", 3),
            ("commands/print.cpp", "namespace a = std::filesystem;\nnamespace b = a;\n    return b::status(p);", 4),
            ("commands/print.cpp", "using namespace std::filesystem;", 2),
            ("commands/print.cpp", "    using std::filesystem::exists;", 2),
            ("commands/print.cpp", "    if (exists(p)) return;", 2),
            ("commands/print.cpp", "    if (is_regular_file(p)) return;", 2),
            ("commands/print.cpp", "    return filesystem::file_size(p);", 2),
            ("commands/print.cpp", "    return ::std::filesystem::symlink_status(p).type();", 2),
            ("commands/print.cpp", "    const auto mine = std::filesystem::weakly_canonical(p, ec);", 2),
            ("commands/print.cpp", "    const auto up = std::filesystem::relative(p, base, ec);", 2),
            # Through directory_entry and its members.
            ("commands/print.cpp", "    return std::filesystem::directory_entry(p).exists();", 2),
            ("commands/print.cpp", "    std::filesystem::directory_entry entry{p};", 2),
            ("commands/print.cpp", "    for (const auto& e : fs::directory_iterator(folder)) n++;", 2),
            ("commands/print.cpp", "    for (const auto& e : ListOf(folder)) if (e.is_regular_file()) n++;", 2),
            ("commands/print.cpp", "    if (entry->exists()) return;", 2),
            ("commands/print.cpp", "    entry.refresh();", 2),
            # Qt's classes and the streams.
            ("ui/window.cpp", "    QFileInfo info(path);", 2),
            ("ui/window.cpp", "    if (QDir(path).exists()) return;", 2),
            ("ui/window.cpp", "    QSaveFile out(path);", 2),
            ("ui/window.cpp", "    const auto room = QStorageInfo(path).bytesAvailable();", 2),
            ("ui/window.cpp", "    QSettings settings(path, QSettings::IniFormat);", 2),
            ("ui/window.cpp", "    printer->setOutputFileName(path);", 2),
            ("printing/print_job.cpp", "    std::ofstream out(path);", 2),
            ("printing/print_job.cpp", "    std::fstream both(path);", 2),
            ("printing/print_job.cpp", "    ifstream in(path);", 2),
            ("printing/print_job.cpp", "    std::filebuf buffer;", 2),
            # Other names that must keep passing: members, other classes' functions, names that
            # end in stat, declarations, the path class, what a message says.
            ("commands/stale.cpp", "    // ::stat(path) would follow a colleague's link", None),
            ("commands/stale.cpp", "    const fs::path folder = fs::path(path).parent_path();", None),
            ("commands/stale.cpp", "    if (::fstat(fd, &st) != 0) return;", None),
            ("commands/stale.cpp", "    if (fstat(fd, &st) != 0) return;", None),
            ("commands/stale.cpp", "    const FoundAtName found = LookAtName(path);", None),
            ("commands/stale.cpp", "    const int n = mystat(path) + GameStat(path);", None),
            ("commands/stale.cpp", "    struct stat st;\n    std::memset(&st, 0, sizeof(struct stat));", None),
            ("ui/pdf.cpp", "    buffer.open(QIODevice::WriteOnly);", None),
            ("ui/options.cpp", "    chooser->open();", None),
            ("ui/options.cpp", "    Reports::open(path);\n    reports.stat(x);", None),
            ("ui/options.cpp", "    bool open(const std::string& name);\n    virtual void open() override;", None),
            ("ui/options.cpp", "    std::unique_ptr<Job> open(const Plan& s);\n    Reports* open(int n);", None),
            ("gamefiles/data.cpp", "    ColleaguesLink link;\n    OpenFolderWalked(folder, false, &link);", None),
            ("gamefiles/data.cpp", "    bool exists = spot.exists;\n    if (spot.exists) return;", None),
            ("gamefiles/data.cpp", "    Spot(const Spot& other)\n      : exists(other.exists),\n      open(false) {}", None),
            ("gamefiles/data.cpp", "    v.erase(std::remove(v.begin(), v.end(), 0), v.end());", None),
            ("gamefiles/data.cpp", "    std::copy(a.begin(), a.end(), out);\n    text.remove(QChar(0x200B));", None),
            ("gamefiles/data.cpp", '    return Say("could not open (the file), or stat(it)");', None),
            ("gamefiles/data.cpp", "    const auto home = std::filesystem::absolute(path, ec).lexically_normal();", None),
            ("gamefiles/data.cpp", "#include <fstream>\n#include <filesystem>", None),
            # The program folder at the start and the registry's root file are looked at through the
            # file layer like every other file: no file of theirs is let off.
            ("ui/app_start.cpp", "    if (std::filesystem::is_directory(path, ec)) return folder;", 2),
            ("platform/registry_store.cpp", "    return std::filesystem::is_regular_file(path, ec);", 2),
            # The desktop's own settings and the program's path reach no game folder.
            ("platform/program_info.cpp", '    std::ifstream dirs(config + "/user-dirs.dirs");', None),
        ]
        for file_rel, lines, at in cases:
            with self.subTest(file=file_rel, lines=lines):
                faults = run_case(file_rel, lines)
                if at is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(f"/{file_rel}:{at}: calls ", faults[0])
                    self.assertIn("outside the file layer", faults[0])

    def test_an_alias_made_in_a_header_is_followed(self):
        # An alias a header of the file layer makes reaches the files that include it.
        with tempfile.TemporaryDirectory() as src:
            for rel, text in [("filesafety/paths.h", "namespace gamefs = std::filesystem;\n"),
                              ("commands/print.cpp",
                               '#include "filesafety/paths.h"\nbool Here(const gamefs::path& p) {\n'
                               "    return gamefs::exists(p);\n}\n")]:
                os.makedirs(os.path.join(src, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            faults, _ = check_layers.check(src)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn('/commands/print.cpp:3: calls "gamefs::exists("', faults[0])

    def test_the_project_source_passes_and_each_planted_call_fails_it(self):
        # The program's own sources, as they are and with one call planted where a print looks at
        # its report files.
        repo_src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
        planted = [
            "    if (stat(path.c_str(), &st) != 0) return;",
            "    const int fd = open(path.c_str(), O_RDONLY);",
            "namespace stdfs = std::filesystem;\nbool Here(const std::string& p) { return stdfs::exists(p); }",
            "bool Here(const std::string& p) { return std::filesystem::directory_entry(p).exists(); }",
            "bool Here(const std::string& p) { return QFileInfo(p).isFile(); }",
            "bool Here(const std::string& p) { std::ifstream in(p); return in.good(); }",
        ]
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            shutil.copytree(repo_src, src)
            self.assertEqual(check_layers.check(src)[0], [])
            target = os.path.join(src, "commands", "main_commands_print.cpp")
            with open(target, encoding="utf-8") as f:
                original = f.read()
            for lines in planted:
                with self.subTest(lines=lines):
                    with open(target, "w", encoding="utf-8") as f:
                        f.write(original + lines + "\n")
                    faults, _ = check_layers.check(src)
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn("commands/main_commands_print.cpp:", faults[0])
                    self.assertIn("outside the file layer", faults[0])

    def test_an_empty_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "state"))
            self.assertEqual(check_layers.main(["check_layers.py", src]), 2)


BUILD = {key: os.environ.get("TLX_LAYER_" + key) for key in ("CXX", "STATE_INCLUDE", "STATE_LIB")}
NM = os.environ.get("TLX_LAYER_NM")


@unittest.skipUnless(BUILD["CXX"] and NM, "run by the build's test with its compiler and nm")
class CompiledCallsTest(unittest.TestCase):
    """What the compiled check finds in objects made with the build's compiler and flags, the calls
    the text check cannot read (a name a macro pastes, a class reached through auto) among them."""

    def compiled(self, tmp, name, text):
        """The object file of text, compiled as name in tmp."""
        source, obj = os.path.join(tmp, name), os.path.join(tmp, name + ".o")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        flags = shlex.split(os.environ.get("TLX_LAYER_FLAGS", ""))
        done = subprocess.run([BUILD["CXX"], "-std=c++20", "-O1", *flags, "-c", source, "-o", obj],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return obj

    def test_calls_the_text_check_cannot_read_are_found(self):
        # (what the object does, its source, the symbol the check names).
        hidden = [
            ("a name pasted by a macro", "#include <sys/stat.h>\n#define JOIN(a, b) a##b\n"
             "int Look(const char* p) { struct stat st; return JOIN(st, at)(p, &st); }", "stat"),
            ("an open through a pointer a template is handed",
             "#include <fcntl.h>\ntemplate <class F> int Call(F f, const char* p) { return f(p, O_RDONLY); }\n"
             "int Look(const char* p) { return Call(&::open, p); }", "open"),
            ("an access through a macro's name", "#include <unistd.h>\n#define MAY(p) acc##ess(p, W_OK)\n"
             "bool May(const char* p) { return MAY(p) == 0; }", "access"),
            ("a folder listed", "#include <dirent.h>\n#define LIST(p) open##dir(p)\n"
             "bool Has(const char* p) { return LIST(p) != nullptr; }", "opendir"),
            ("a stream opened", "#include <fstream>\n#define STREAM std::if##stream\n"
             "bool Has(const char* p) { STREAM in(p); return in.good(); }", "basic_ifstream"),
            ("a directory_entry reached through auto",
             "#include <filesystem>\nnamespace x = std::filesystem;\n"
             "template <class P> auto Entry(const P& p) { return x::directory_entry(p); }\n"
             "bool Has(const char* p) { return Entry(std::string(p)).exists(); }", "filesystem"),
            ("a call by its number", "#include <sys/syscall.h>\n#include <unistd.h>\n#include <fcntl.h>\n"
             "long Look(const char* p) { return syscall(SYS_openat, AT_FDCWD, p, O_RDONLY); }", "syscall"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for what, text, symbol in hidden:
                with self.subTest(what=what):
                    obj = self.compiled(tmp, "main_commands_print.cpp", text)
                    faults, count = check_compiled_calls.check(NM, ["commands=" + obj])
                    self.assertGreater(count, 0)
                    self.assertTrue(faults, what)
                    self.assertTrue(all(f.startswith("commands: main_commands_print.cpp.o: calls ") for f in faults),
                                    faults)
                    self.assertTrue(any(symbol in f for f in faults), faults)
                    # The file layer's own calls are not looked at.
                    self.assertEqual(check_compiled_calls.check(NM, ["filesafety=" + obj])[0], [])

    def test_what_reaches_no_file_passes(self):
        text = ("#include <filesystem>\n#include <string>\n#include <sys/stat.h>\n#include <unistd.h>\n"
                "std::string Up(const std::string& p) { return std::filesystem::path(p).parent_path().string(); }\n"
                "std::string Whole(const std::string& p) { std::error_code ec;\n"
                "  return std::filesystem::absolute(p, ec).lexically_normal().string(); }\n"
                "bool Plain(int fd) { struct stat st; return ::fstat(fd, &st) == 0 && ::close(fd) == 0; }")
        with tempfile.TemporaryDirectory() as tmp:
            obj = self.compiled(tmp, "main_commands_print.cpp", text)
            self.assertEqual(check_compiled_calls.check(NM, ["commands=" + obj])[0], [])

    def test_an_exception_holds_for_its_own_object_and_layer_only(self):
        text = ("#include <filesystem>\n#include <fstream>\n#include <string>\n"
                "std::string Exe() { std::error_code ec;\n"
                "  return std::filesystem::read_symlink(\"/proc/self/exe\", ec).string(); }\n"
                "bool Dirs(const std::string& p) { std::ifstream in(p); return in.good(); }")
        with tempfile.TemporaryDirectory() as tmp:
            obj = self.compiled(tmp, "program_info.cpp", text)
            self.assertEqual(check_compiled_calls.check(NM, ["platform=" + obj])[0], [])
            self.assertTrue(check_compiled_calls.check(NM, ["commands=" + obj])[0])
            other = self.compiled(tmp, "registry_store.cpp", text)
            self.assertTrue(check_compiled_calls.check(NM, ["platform=" + other])[0])

    def test_a_library_names_its_layer_and_nothing_read_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            # A file nm cannot read, and a library of no objects.
            self.assertEqual(check_compiled_calls.main(["check", "--nm", NM, "commands=" + os.path.join(tmp, "x.o")]),
                             2)
            empty = os.path.join(tmp, "libtlx_commands.a")
            with open(empty, "wb") as f:
                f.write(b"!<arch>\n")
            self.assertEqual(check_compiled_calls.main(["check", "--nm", NM, empty]), 2)
            self.assertEqual(check_compiled_calls.layer_files(empty), ("commands", [empty]))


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
