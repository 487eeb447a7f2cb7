#!/usr/bin/env python3
"""The program started without a display says so in one line and ends with 1, before Qt can abort;
so does one whose display does not answer (a DISPLAY left behind by a closed SSH session), naming
that display, and one whose display answers but has no such screen; a platform chosen by name (offscreen, as the tests use) still starts it without a
display.

    no_display_test.py PATH_TO_TELLERIX
"""
import os
import shutil
import socket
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


# No command in it: "ssh -X" alone names no host, and would not work as pasted.
STALE_ADVICE = (". Start Tellerix from a terminal of the desktop session it is to show on, as a DISPLAY that a "
                "closed session left behind names no display; over SSH, log in again with X11 forwarding turned on\n")


def refuses(program, folder, message=MESSAGE, args=(), **extra):
    """Without a display the program prints the one line on stderr, nothing else, and exits 1."""
    run = subprocess.run([program, *args], env=environment(folder, **extra), capture_output=True, text=True,
                         timeout=60)
    problems = []
    if run.returncode != 1:
        problems.append(f"exit {run.returncode}, not 1")
    if run.stderr != message:
        problems.append(f"stderr {run.stderr!r}, not {message!r}")
    if run.stdout:
        problems.append(f"stdout {run.stdout!r}")
    if os.path.exists(os.path.join(folder, "home")):
        problems.append("the program folder was made")
    return problems


def refuses_naming(program, folder, start, **extra):
    """A DISPLAY that is no display's name is told as such (never as one that answers), exit 1."""
    run = subprocess.run([program], env=environment(folder, **extra), capture_output=True, text=True, timeout=60)
    problems = []
    if run.returncode != 1:
        problems.append(f"exit {run.returncode}, not 1")
    if not run.stderr.startswith(start) or not run.stderr.endswith(STALE_ADVICE) or run.stderr.count("\n") != 1:
        problems.append(f"stderr {run.stderr!r}, not one line {start!r} ...")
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


def answers_locally(number):
    """Whether an X server listens for display :number on this machine."""
    for address in ("\0/tmp/.X11-unix/X%d" % number, "/tmp/.X11-unix/X%d" % number):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            try:
                s.connect(address)
                return True
            except OSError:
                pass
    return os.path.exists("/tmp/.X11-unix/X%d" % number)


def free_display():
    """A display number no X server answers for, locally or on TCP port 6000 + number."""
    for number in range(187, 400):
        if answers_locally(number):
            continue
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
            try:
                s.bind(("127.0.0.1", 6000 + number))
            except OSError:
                continue
        return number
    raise RuntimeError("no free display number")


def refuses_missing_screen(program, folder, n):
    """A display that answers but has no screen 3 (DISPLAY=:n.3 on a server with one screen) is told as
    one that does not answer is, and the program ends with 1, not with the toolkit's abort."""
    if not shutil.which("Xvfb"):
        return []  # no test X server on this machine: nothing to try
    server = subprocess.Popen(["Xvfb", f":{n}", "-nolisten", "tcp", "-screen", "0", "640x480x24"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while not answers_locally(n) and time.monotonic() < deadline and server.poll() is None:
            time.sleep(0.05)
        if not answers_locally(n):
            return ["the test X server did not start"]
        display = f":{n}.3"
        run = subprocess.run([program], env=environment(folder, DISPLAY=display), capture_output=True,
                             text=True, timeout=60)
        start = f"no display: the X display {display} (DISPLAY) answers, but its windows cannot be opened there"
        problems = []
        if run.returncode != 1:
            problems.append(f"exit {run.returncode}, not 1; stderr {run.stderr!r}")
        if not run.stderr.startswith(start) or not run.stderr.endswith(STALE_ADVICE) or run.stderr.count("\n") != 1:
            problems.append(f"stderr {run.stderr!r}, not one line {start!r} ...")
        if f"names screen 3, which that X server may not have: its first screen is :{n}.0" not in run.stderr:
            problems.append(f"stderr {run.stderr!r} names not the screen")
        if os.path.exists(os.path.join(folder, "home")):
            problems.append("the program folder was made")
        return problems
    finally:
        server.terminate()
        server.wait()


def main():
    program = sys.argv[1]
    n = free_display()
    local = f":{n}"
    tcp = f"127.0.0.1:{n}.0"
    local_said = (f"no display: the X display {local} (DISPLAY) does not answer: no X server answers at "
                  f"/tmp/.X11-unix/X{n} (No such file or directory)" + STALE_ADVICE)
    tcp_said = (f"no display: the X display {tcp} (DISPLAY) does not answer: no X server answers at 127.0.0.1 "
                f"port {6000 + n} (Connection refused)" + STALE_ADVICE)
    cases = [
        ("no display variable", lambda d: refuses(program, d)),
        ("display variables empty", lambda d: refuses(program, d, DISPLAY="", WAYLAND_DISPLAY="", QT_QPA_PLATFORM="")),
        ("a stale local DISPLAY", lambda d: refuses(program, d, local_said, DISPLAY=local)),
        ("a stale forwarded DISPLAY", lambda d: refuses(program, d, tcp_said, DISPLAY=tcp)),
        ("a stale DISPLAY with the X platform named",
         lambda d: refuses(program, d, local_said, args=("-platform", "xcb"), DISPLAY=local)),
        ("a stale WAYLAND_DISPLAY and a stale DISPLAY",
         lambda d: refuses(program, d, "no display: the Wayland display wayland-stale (WAYLAND_DISPLAY) does not "
                           f"answer: no Wayland compositor answers at {d}/runtime/wayland-stale (No such file or "
                           f"directory); " + local_said[len("no display: "):],
                           DISPLAY=local, WAYLAND_DISPLAY="wayland-stale")),
        ("a DISPLAY that is no display's name",
         lambda d: refuses_naming(program, d, "no display: the X display garbage (DISPLAY) names no X display, "
                                  "which is written :0, :0.0 or host:0", DISPLAY="garbage")),
        ("a DISPLAY naming a screen its server does not have", lambda d: refuses_missing_screen(program, d, n)),
        ("QT_QPA_PLATFORM=offscreen", lambda d: starts(program, d, QT_QPA_PLATFORM="offscreen")),
        ("offscreen with a stale DISPLAY", lambda d: starts(program, d, QT_QPA_PLATFORM="offscreen", DISPLAY=local)),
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
