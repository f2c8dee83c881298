#!/usr/bin/env python3
"""The window at the edges of its display: no display, a display that goes away during
the dialog, and control bytes in the window title.

Usage: display_edges_test.py ZORTANA
Each lost-display case starts an Xvfb of its own and kills it; one more lives through the
run. Xvfb picks their displays itself, and "nothing on" a display means one that no server
holds. All are this test's own and are ended by it. Exit 77 (SKIP) when Xvfb, xdotool or
xprop is missing or zortana has no Qt backend.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ZORTANA = sys.argv[1]
SKIP = 77
WAIT = 20  # seconds any one wait may take before the case fails
UNAVAILABLE = 69
NOBODY = "zortana: --backend qt: the display connection was lost; nobody answered"

from edge_checks import check, failures  # noqa: E402
import edge_checks  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from private_x import PrivateX, free_display_number  # noqa: E402
EMPTY = free_display_number()  # a display with no server on it
servers = []  # the Xvfb processes this test started, ended at exit


def wait_until(condition, limit=WAIT):
    return edge_checks.wait_until(condition, limit)


def base_env(**changes):
    """The environment of a run: no display settings but those given."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                        "XDG_SESSION_TYPE")}
    env["XDG_RUNTIME_DIR"] = RUNTIME
    env.update({k: v for k, v in changes.items() if v is not None})
    return env


def start_xvfb():
    """A server of this test's own; its display is the server's .display."""
    server = PrivateX(screen="1024x768x24")
    servers.append(server)
    try:
        server.start()
    except RuntimeError as e:
        raise SystemExit(str(e))
    return server


def stop_xvfb(server):
    server.stop()


def window_of(display, title):
    """The id of the visible window named title, waiting for it."""
    done = subprocess.run(["timeout", str(WAIT), "xdotool", "search", "--sync", "--onlyvisible",
                           "--name", "^" + title], capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=display))
    ids = done.stdout.split()
    return ids[0] if ids else None


def folder_with_record():
    folder = tempfile.mkdtemp(prefix="zortana-display-", dir=WORK)
    path = os.path.join(folder, "rec.bin")
    with open(path, "wb") as f:
        f.write(BLANK)
    return folder, path


def record_of(path):
    with open(path, "rb") as f:
        return f.read()


def zortana_lines(stderr):
    """zortana's own lines on standard error (Qt may add its warnings)."""
    return [line for line in stderr.splitlines() if line.startswith("zortana")]


# --- the display goes away while the window is open ----------------------------------

# name | extra arguments | where the answer goes ("record" or "out")
LOST_CASES = [
    ("record written back", [], "record"),
    ("answer into --out", [], "out"),
    ("countdown running", ["--countdown", "30"], "record"),
    ("check box and trace", ["--check", "Recordar", "--trace", "@trace"], "record"),
]


def lost_display_cases():
    for name, extra, target in LOST_CASES:
        folder, path = folder_with_record()
        title = "zortana lost " + name.replace(" ", "-")
        args = [a.replace("@trace", os.path.join(folder, "trace.jsonl")) for a in extra]
        where = ["--record", path] if target == "record" else ["--out",
                                                                os.path.join(folder, "out.rec")]
        server = start_xvfb()
        lost = server.display
        proc = subprocess.Popen([ZORTANA, "--backend", "qt", "--no-sound", "--title", title] +
                                where + args, env=base_env(DISPLAY=lost), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        shown = window_of(lost, title) is not None
        check(shown, f"lost display, {name}: no window")
        stop_xvfb(server)
        try:
            out, err = proc.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
        check(proc.returncode == UNAVAILABLE,
              f"lost display, {name}: exit {proc.returncode}, not {UNAVAILABLE}; {err!r}")
        check(zortana_lines(err) == [NOBODY], f"lost display, {name}: message {err!r}")
        check(out == "", f"lost display, {name}: answer printed {out!r}")
        check(record_of(path) == BLANK, f"lost display, {name}: record changed")
        left = sorted(f for f in os.listdir(folder) if f != "trace.jsonl")
        check(left == ["rec.bin"], f"lost display, {name}: files left {left}")


# --- no display to open ----------------------------------------------------------------

# name | environment | arguments | exit status | words of the one line (failures only)
def no_display_cases(live, accepting_nothing):
    return [
        ("--backend qt, nothing on the display", {"DISPLAY": EMPTY}, ["--backend", "qt"],
         UNAVAILABLE, ["--backend qt", f"DISPLAY='{EMPTY}'"]),
        ("--backend qt, DISPLAY unset", {}, ["--backend", "qt"], UNAVAILABLE,
         ["--backend qt", "DISPLAY unset"]),
        ("--backend qt, xcb named, nothing on the display",
         {"DISPLAY": EMPTY, "QT_QPA_PLATFORM": "xcb"}, ["--backend", "qt"], UNAVAILABLE,
         ["QT_QPA_PLATFORM='xcb'", f"DISPLAY='{EMPTY}'"]),
        ("--backend qt, no Wayland socket", {"WAYLAND_DISPLAY": "wayland-none"},
         ["--backend", "qt"], UNAVAILABLE, ["WAYLAND_DISPLAY='wayland-none'"]),
        ("--backend qt, Wayland name not a socket", {"WAYLAND_DISPLAY": accepting_nothing},
         ["--backend", "qt"], UNAVAILABLE, ["WAYLAND_DISPLAY="]),
        ("--backend qt, escaped display name", {"DISPLAY": EMPTY + "\x1b[2J\n"},
         ["--backend", "qt"], UNAVAILABLE, [f"DISPLAY='{EMPTY}\\e[2J\\n'"]),
        ("default, nothing on the display, no terminal", {"DISPLAY": EMPTY}, [], UNAVAILABLE,
         ["no display and no terminal"]),
        ("default, DISPLAY unset, no terminal", {}, [], UNAVAILABLE,
         ["no display and no terminal"]),
        ("default, xcb named, nothing on the display, no terminal",
         {"DISPLAY": EMPTY, "QT_QPA_PLATFORM": "xcb"}, [], UNAVAILABLE,
         ["no display and no terminal"]),
        # What still runs: scripts, the headless backend asked for, a platform that needs
        # no display, and a display that opens.
        ("default with --events plays headless", {"DISPLAY": EMPTY}, ["--events", "click:1"], 1,
         []),
        ("--backend headless without events", {}, ["--backend", "headless"], 6, []),
        ("--backend qt offscreen", {"QT_QPA_PLATFORM": "offscreen"},
         ["--backend", "qt", "--countdown", "1"], 4, []),
        ("--backend qt, xcb after a platform that fails", {"DISPLAY": live,
         "QT_QPA_PLATFORM": "wayland;xcb", "WAYLAND_DISPLAY": "wayland-none"},
         ["--backend", "qt", "--countdown", "1"], 4, []),
        ("default opens the live display", {"DISPLAY": live}, ["--countdown", "1"], 4, []),
    ]


def no_display(live):
    accepting_nothing = os.path.join(WORK, "not-a-socket")
    open(accepting_nothing, "w").close()
    for name, env, args, status, words in no_display_cases(live, accepting_nothing):
        folder, path = folder_with_record()
        proc = subprocess.run([ZORTANA, "--no-sound", "--record", path] + args,
                              env=base_env(**env), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
        check(proc.returncode == status, f"{name}: exit {proc.returncode}, not {status}; "
                                         f"{proc.stderr!r}")
        check(proc.returncode != -signal.SIGABRT, f"{name}: aborted")
        if status == UNAVAILABLE:
            lines = proc.stderr.splitlines()
            check(len(lines) == 1 and lines[0].startswith("zortana: ") and
                  all(w in lines[0] for w in words), f"{name}: message {proc.stderr!r}")
            check(record_of(path) == BLANK, f"{name}: record changed")
            check(proc.stdout == "", f"{name}: output {proc.stdout!r}")
        check(os.listdir(folder) == ["rec.bin"], f"{name}: files {os.listdir(folder)}")


def terminal_when_no_display():
    """No display but a terminal: the default is the terminal dialog (Escape closes it)."""
    folder, path = folder_with_record()
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    env = base_env(DISPLAY=EMPTY, TERM="xterm", LC_ALL="C.UTF-8")
    proc = subprocess.Popen([ZORTANA, "--no-sound", "--record", path, "--title", "Sin pantalla"],
                            stdin=slave, stdout=slave, stderr=subprocess.PIPE, env=env,
                            start_new_session=True)
    os.close(slave)
    screen = b""

    def drawn():
        nonlocal screen
        if select.select([master], [], [], 0.05)[0]:
            try:
                screen += os.read(master, 65536)
            except OSError:
                return True  # the terminal side closed: the run ended
        return "Sin pantalla".encode() in screen or proc.poll() is not None

    check(wait_until(drawn) and proc.poll() is None,
          f"no display on a terminal: no terminal dialog ({proc.poll()}, {screen[-200:]!r})")
    os.write(master, b"\x1b")
    try:
        proc.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    os.close(master)
    err = proc.stderr.read().decode()
    proc.stderr.close()
    check(proc.returncode == 5, f"no display on a terminal: exit {proc.returncode}; {err!r}")


# --- control bytes in the title -------------------------------------------------------

# title bytes after the search prefix (hex) | the title the window manager sees
TITLE_CASES = [
    ("1b5b324a0a42", "\u241b[2J\u240aB"),   # ESC [2J, newline
    ("09740d7f", "\u2409t\u240d\u2421"),      # tab, carriage return, delete
    ("009d07", "\u2400\ufffd\u2407"),         # NUL, an unassigned byte, bell
    ("e9c3b1", "\u00e9\u00c3\u00b1"),         # plain Windows-1252 letters stay as they are
]


def window_title(display, wid):
    done = subprocess.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"], capture_output=True,
                          env=dict(os.environ, DISPLAY=display))
    text = done.stdout.decode("utf-8", "replace").strip()
    prefix = '_NET_WM_NAME = "'
    return text[len(prefix):-1] if text.startswith(prefix) and text.endswith('"') else text


def control_bytes_in_title(live):
    for number, (hex_bytes, shown) in enumerate(TITLE_CASES):
        prefix = f"zt{number}-"
        proc = subprocess.Popen([ZORTANA, "--backend", "qt", "--no-sound",
                                 "--out", os.path.join(WORK, "title.rec"), "--set-bytes", "TITLE=" + prefix.encode().hex() + hex_bytes],
                                env=base_env(DISPLAY=live), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wid = window_of(live, prefix)
        got = window_title(live, wid) if wid else None
        proc.terminate()
        proc.wait(timeout=WAIT)
        check(got == prefix + shown, f"title {hex_bytes}: shows {got!r}, not {prefix + shown!r}")


def main():
    global WORK, RUNTIME
    for tool in ("Xvfb", "xdotool", "xprop"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return SKIP
    probe = subprocess.run([ZORTANA, "--backend", "qt", "--countdown", "1"],
                           capture_output=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                           stdin=subprocess.DEVNULL)
    if b"not built" in probe.stderr:
        print("SKIP: zortana has no Qt backend")
        return SKIP
    global BLANK
    WORK = tempfile.mkdtemp(prefix="zortana-display-edges-")
    subprocess.run([ZORTANA, "record", "new", os.path.join(WORK, "blank.rec")], check=True)
    BLANK = record_of(os.path.join(WORK, "blank.rec"))
    RUNTIME = os.path.join(WORK, "runtime")
    os.mkdir(RUNTIME, 0o700)
    try:
        lost_display_cases()
        live = start_xvfb()
        no_display(live.display)
        terminal_when_no_display()
        control_bytes_in_title(live.display)
        stop_xvfb(live)
    finally:
        for proc in servers:
            stop_xvfb(proc)
        shutil.rmtree(WORK, ignore_errors=True)
    print(f"{len(failures)} failure(s)" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
