"""The terminal dialog under tmux: each run in a session of its own on the suite's tmux
server, keys sent with send-keys, clicks as the terminal's mouse reports, the screen read
back with capture-pane. Sessions are independent, so runs go in parallel."""

import itertools
import os
import shlex
import shutil
import subprocess
import threading
import time

from surfaces import geometry

SOCKET = f"zortana-conform-{os.getpid()}"  # this run's own tmux server
COLUMNS, ROWS = 80, 24
PIXELS_PER_COLUMN, PIXELS_PER_ROW = 5, 9
WINDOW_WAIT = 20
END_WAIT = 4  # after the input; see surfaces/qt.py
POLL = 0.02


def _rounded(value, divisor):
    return (2 * value + divisor) // (2 * divisor)


def button_cell(button):
    """The cell at a button's centre, counted from the dialog's client area (row, column),
    by the terminal's mapping of design pixels to cells."""
    left, top, width, height = geometry.BUTTONS[button]
    column = _rounded(left, PIXELS_PER_COLUMN) + _rounded(width, PIXELS_PER_COLUMN) // 2
    return _rounded(2 * top + height, 2 * PIXELS_PER_ROW), column


class Tty:
    name = "tty"
    lanes = 8

    def __init__(self, zortana, work):
        self.zortana = zortana
        self.work = work
        self.conf = os.path.join(work, "tmux.conf")
        self._names = itertools.count()
        self._lock = threading.Lock()

    def unavailable(self):
        if shutil.which("tmux") is None:
            return "tmux is not installed"
        return None

    def tmux(self, *args, capture=False):
        done = subprocess.run(["tmux", "-u", "-L", SOCKET, "-f", self.conf, *args],
                              capture_output=True, text=True, timeout=WINDOW_WAIT,
                              stdin=subprocess.DEVNULL)
        return done.stdout if capture else done.returncode

    def start(self):
        with open(self.conf, "w") as f:
            f.write("set -g status off\nset -g default-terminal tmux-256color\n"
                    "set -g escape-time 0\nset -g exit-empty off\n")
        self.tmux("kill-server")  # a server left by an earlier run of this suite
        self.tmux("start-server")

    def stop(self):
        self.tmux("kill-server")

    def run(self, lane, record, run, record_path, trace_path):
        folder = os.path.dirname(record_path)
        with self._lock:
            session = f"run{next(self._names)}"
        rc = os.path.join(folder, "rc")
        command = " ".join(shlex.quote(a) for a in [
            self.zortana, "--backend", "tty", "--no-sound", "--record", record_path,
            "--trace", trace_path, "--json"])
        command += f" >{shlex.quote(folder)}/out 2>{shlex.quote(folder)}/err; " \
                   f"echo $? >{shlex.quote(rc)}.part; mv {shlex.quote(rc)}.part {shlex.quote(rc)}"
        self.tmux("new-session", "-d", "-s", session, "-x", str(COLUMNS), "-y", str(ROWS),
                  command)
        problem = ""
        if run.kind != "countdown":
            origin = self._wait_for_dialog(session, record.title)
            if origin is None:
                problem = "the dialog did not appear"
            else:
                self._input(session, origin, run)
        limit = END_WAIT + (record.countdown if run.kind == "countdown" else 0)
        give_up = time.monotonic() + limit
        while not os.path.exists(rc) and time.monotonic() < give_up:
            time.sleep(POLL)
        if not os.path.exists(rc):
            self.tmux("kill-session", "-t", session)
            return -1, "", f"{problem} did not end within {limit} s".strip()
        with open(rc) as f:
            status = int(f.read().strip() or -1)
        with open(os.path.join(folder, "out")) as f:
            out = f.read()
        with open(os.path.join(folder, "err")) as f:
            err = f.read()
        return status, out, (problem + " " + err).strip()

    def _wait_for_dialog(self, session, title):
        """The screen cell of the client area's top left corner once the dialog's frame
        with its title is drawn, or None."""
        give_up = time.monotonic() + WINDOW_WAIT
        while time.monotonic() < give_up:
            screen = self.tmux("capture-pane", "-p", "-t", session, capture=True)
            for row, line in enumerate(screen.splitlines()):
                at = line.find(f"┌─ {title} ")
                if at >= 0:
                    return row + 1, at + 1
            time.sleep(POLL)
        return None

    def _keys(self, session, *names):
        for name in names:
            self.tmux("send-keys", "-t", session, name)

    def _input(self, session, origin, run):
        if run.kind == "pointer":
            row, column = button_cell(run.button)
            row += origin[0]
            column += origin[1]
            for button in (0, 3):  # press, release (X10 reports)
                report = "\x1b[M" + chr(32 + button) + chr(33 + column) + chr(33 + row)
                self.tmux("send-keys", "-t", session, "-l", report)
        elif run.kind == "key":
            self._keys(session, ("M-" if run.alt else "") + run.letter)
        elif run.kind == "check":
            self._keys(session, *(["Tab"] * run.tabs), "Space", "Enter")
        elif run.kind == "escape":
            self._keys(session, "Escape")
