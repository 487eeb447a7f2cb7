#!/usr/bin/env python3
"""The program started without a display says so in one line and ends with 1, before Qt can abort;
a platform chosen by name (offscreen, as the tests use) still starts it without a display.

    no_display_test.py PATH_TO_TELLERIX
"""
import os
import subprocess
import sys
import tempfile
import time

MESSAGE = "no display: start Tellerix from a desktop session; DISPLAY and WAYLAND_DISPLAY are unset\n"
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")


def environment(folder, **extra):
    env = {k: v for k, v in os.environ.items() if k not in DISPLAY_VARIABLES}
    env["TELLERIX_HOME"] = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env["XDG_RUNTIME_DIR"] = runtime
    env.update(extra)
    return env


def refuses(program, folder, **extra):
    """Without a display the program prints the one line on stderr, nothing else, and exits 1."""
    run = subprocess.run([program], env=environment(folder, **extra), capture_output=True, text=True,
                         timeout=60)
    problems = []
    if run.returncode != 1:
        problems.append(f"exit {run.returncode}, not 1")
    if run.stderr != MESSAGE:
        problems.append(f"stderr {run.stderr!r}")
    if run.stdout:
        problems.append(f"stdout {run.stdout!r}")
    if os.path.exists(os.path.join(folder, "home")):
        problems.append("the program folder was made")
    return problems


def starts(program, folder, args=(), **extra):
    """The program gets past the check: its first start makes the settings file, and it keeps running."""
    settings = os.path.join(folder, "home", "GAMEINI.TLX")
    log = os.path.join(folder, "stderr.txt")
    with open(log, "w") as err:
        proc = subprocess.Popen([program, *args], env=environment(folder, **extra), stdout=subprocess.DEVNULL,
                                stderr=err)
        try:
            deadline = time.monotonic() + 120
            while not os.path.exists(settings) and proc.poll() is None and time.monotonic() < deadline:
                time.sleep(0.1)
            ended = proc.poll()
        finally:
            if proc.poll() is None:
                proc.terminate()
            proc.wait()
    with open(log) as f:
        text = f.read()
    problems = []
    if ended is not None:
        problems.append(f"ended with {ended} before it made its settings file")
    elif not os.path.exists(settings):
        problems.append("made no settings file in 120 seconds")
    if "no display" in text:
        problems.append(f"stderr {text!r}")
    return problems


def main():
    program = sys.argv[1]
    cases = [
        ("no display variable", lambda d: refuses(program, d)),
        ("display variables empty", lambda d: refuses(program, d, DISPLAY="", WAYLAND_DISPLAY="", QT_QPA_PLATFORM="")),
        ("QT_QPA_PLATFORM=offscreen", lambda d: starts(program, d, QT_QPA_PLATFORM="offscreen")),
        ("-platform offscreen", lambda d: starts(program, d, args=("-platform", "offscreen"))),
    ]
    failed = 0
    for name, case in cases:
        with tempfile.TemporaryDirectory(prefix="tlx_no_display_") as folder:
            problems = case(folder)
        print(f"{'FAIL' if problems else 'ok  '} {name}" + "".join(f"\n     {p}" for p in problems))
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
