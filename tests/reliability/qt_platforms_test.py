#!/usr/bin/env python3
"""The Qt window on every platform Qt may be told to use, and in hosts whose application
object is not a QApplication: each run ends with the countdown's answer or with 69 (the
module: DoModal false) and one line, never on a signal.

Usage: qt_platforms_test.py ZORTANA M-ZOR.so PLATFORM_HOST
PLATFORM_HOST is reliability_platform_host (PlatformHost.cpp). The xcb cases run under
an Xvfb of this test's own (-displayfd), ended by it. Exit 77 (SKIP) when Xvfb is missing
or zortana has no Qt backend.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from edge_checks import check, failures

ZORTANA, MODULE, HOST = sys.argv[1:4]
SKIP = 77
TIMEOUT, UNAVAILABLE = 4, 69
WAIT = 60  # seconds any one run may take
ANSWER, REFUSED, EITHER = "answer", "refused", "either"
# No framebuffer here means linuxfb must be refused; with one it may show the dialog.
FRAMEBUFFER = EITHER if os.path.exists("/dev/fb0") else REFUSED

# name | QT_QPA_PLATFORM | whether DISPLAY names the test's X server | the outcome
PLATFORMS = [
    ("xcb under its own X server", "xcb", True, ANSWER),
    ("xcb without an X server, then offscreen", "xcb;offscreen", False, ANSWER),
    ("offscreen", "offscreen", False, ANSWER),
    ("minimal", "minimal", False, ANSWER),
    ("linuxfb", "linuxfb", False, FRAMEBUFFER),
    ("linuxfb on a device that is no framebuffer", "linuxfb:fb=/dev/null", False, REFUSED),
    ("linuxfb on a missing device", "linuxfb:fb=/nonexistent/fb7", False, REFUSED),
    ("eglfs", "eglfs", False, REFUSED),
    ("vnc", "vnc", False, REFUSED),
    ("wayland without a compositor", "wayland", False, REFUSED),
    ("wayland without a compositor, then offscreen", "wayland;offscreen", False, ANSWER),
    ("linuxfb, then offscreen", "linuxfb;offscreen", False, FRAMEBUFFER),
    ("minimalegl", "minimalegl", False, REFUSED),
    ("an unknown name", "bogus", False, REFUSED),
    ("an unknown name before offscreen", "bogus;offscreen", False, REFUSED),
]

# name | the host's application object | QT_QPA_PLATFORM | the host's own -platform |
# whether DISPLAY names the test's X server | the outcome | words of the refusal
APPLICATIONS = [
    ("QGuiApplication host", "gui", "offscreen", None, False, REFUSED, ["QGuiApplication"]),
    ("QGuiApplication host on X", "gui", "xcb", None, True, REFUSED, ["QGuiApplication"]),
    ("QCoreApplication host", "core", "offscreen", None, False, REFUSED, ["QCoreApplication"]),
    ("QCoreApplication host on X", "core", "xcb", None, True, REFUSED, ["QCoreApplication"]),
    ("QApplication host", "widgets", "offscreen", None, False, ANSWER, []),
    ("QApplication host on X", "widgets", "xcb", None, True, ANSWER, []),
    ("QApplication host whose platform has no screen", "widgets", "offscreen",
     "linuxfb:fb=/dev/null", False, REFUSED, ["no screen"]),
]


def start_xvfb():
    """An X server on a display number it picks itself; (process, ":N")."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        raise SystemExit("Xvfb did not say its display")
    return proc, ":" + number.decode().strip()


def environment(platform, on_x):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                        "QT_QPA_PLATFORM", "QT_QPA_FB_DRM", "ZORTANA_BACKEND", "ZORTANA_DEBUG")}
    # linuxfb would read the machine's own keyboard and mouse devices: not in a test.
    env.update(XDG_RUNTIME_DIR=RUNTIME, DBUS_SESSION_BUS_ADDRESS="disabled:",
               QT_QPA_PLATFORM=platform, QT_QPA_FB_DISABLE_INPUT="1", ZORTANA_BACKEND="qt")
    if on_x:
        env["DISPLAY"] = DISPLAY
    return env


def run(args, env):
    try:
        return subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, errors="replace", timeout=WAIT)
    except subprocess.TimeoutExpired:
        return None


def signal_name(code):
    return signal.Signals(-code).name if code < 0 else ""


def check_cli(name, platform, on_x, outcome):
    out = os.path.join(WORK, "answer.rec")
    if os.path.exists(out):
        os.remove(out)
    done = run([ZORTANA, "--backend", "qt", "--no-sound", "--countdown", "1", "--out", out],
               environment(platform, on_x))
    what = f"zortana, {name} ({platform!r})"
    if done is None:
        check(False, f"{what}: no end within {WAIT} s")
        return
    check(done.returncode >= 0, f"{what}: ended by {signal_name(done.returncode)}; "
                                f"{done.stderr!r}")
    answered = (done.returncode == TIMEOUT and os.path.exists(out) and
                os.path.getsize(out) == 575)
    lines = done.stderr.splitlines()
    refused = (done.returncode == UNAVAILABLE and len(lines) == 1 and
               lines[0].startswith("zortana: --backend qt: ") and done.stdout == "" and
               not os.path.exists(out))
    wanted = {ANSWER: answered, REFUSED: refused, EITHER: answered or refused}[outcome]
    check(wanted, f"{what}: not {outcome if outcome != EITHER else 'an answer or a refusal'}: "
                  f"exit {done.returncode}, {done.stderr!r}")


def check_host(name, kind, platform, own_platform, on_x, outcome, words):
    args = [HOST, MODULE, kind] + ([own_platform] if own_platform else [])
    done = run(args, environment(platform, on_x))
    what = f"host, {name} ({platform!r})"
    if done is None:
        check(False, f"{what}: no end within {WAIT} s")
        return
    check(done.returncode == 0, f"{what}: exit {done.returncode} "
                                f"{signal_name(done.returncode)}; {done.stderr!r}")
    # A host with an application object of its own keeps Qt's messages: only the
    # module's lines are counted there.
    lines = [line for line in done.stderr.splitlines() if kind == "none" or
             line.startswith("zorrt")]
    # Qt may say why a platform before the one it used failed (a wayland plugin with no
    # compositor); the module itself says nothing when the dialog answered.
    answered = (done.stdout == "answered=yes button=-1 timeout=1\n" and
                all(line.startswith("Qt: ") for line in lines))
    refused = (done.stdout.startswith("answered=no ") and len(lines) == 1 and
               lines[0].startswith("zorrt: DoModal ") and all(w in lines[0] for w in words))
    wanted = {ANSWER: answered, REFUSED: refused, EITHER: answered or refused}[outcome]
    check(wanted, f"{what}: not {outcome if outcome != EITHER else 'an answer or a refusal'}: "
                  f"{done.stdout!r}, {done.stderr!r}")


def main():
    global WORK, RUNTIME, DISPLAY
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed")
        return SKIP
    probe = subprocess.run([ZORTANA, "--backend", "qt", "--events", "x"], capture_output=True,
                           stdin=subprocess.DEVNULL)
    if b"not built" in probe.stderr:
        print("SKIP: zortana has no Qt backend")
        return SKIP
    WORK = tempfile.mkdtemp(prefix="zortana-qt-platforms-")
    RUNTIME = os.path.join(WORK, "runtime")
    os.mkdir(RUNTIME, 0o700)
    server, DISPLAY = start_xvfb()
    try:
        for name, platform, on_x, outcome in PLATFORMS:
            check_cli(name, platform, on_x, outcome)
            check_host(name, "none", platform, None, on_x, outcome, [])
        for case in APPLICATIONS:
            check_host(*case)
    finally:
        server.terminate()
        server.wait(timeout=WAIT)
        shutil.rmtree(WORK, ignore_errors=True)
    print(f"{len(failures)} failure(s)" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
