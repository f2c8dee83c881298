#!/usr/bin/env python3
"""Prints the window figures of bench/README.md as one Markdown table: for each of
zortana's three dialogs (the Qt window, the terminal, zortana.exe under Wine) and for
the programs it is compared with, the open latency from process start to the window
mapped (to the first full screen on a terminal), the program's own peak memory and the
error of a 3-second countdown, with zortana's ratio to each of them. Every program runs
once per round, the rounds interleaved, so a load on the shared machine falls on all of
them alike; the ratios are taken within each round. bench/figures.sh builds what it
needs and starts the X server.

Usage: figures.py BUILD_DIR [RUNS] [KIND...]
  DISPLAY names an X server without window manager. ZORTANA_EXE and MESSAGEBOXW_EXE
  name the Windows programs and WINEPREFIX their prefix; without them the Wine rows
  are reported as missing. KIND (window, terminal, Wine) measures only those rows, for
  a look at one dialog; bench/figures.sh always measures all.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

TITLE, TEXT, CHECK = "Figures", "El documento ha cambiado.", "No preguntar más"
WINDOW, TERMINAL, WINE = "window", "terminal", "Wine"


def peak_rss_kib(pid):
    """The process's own peak resident set size (VmHWM) in KiB, 0 when it has gone.
    wait4's ru_maxrss is no measure of a program started from here: it also counts the
    pages the process had when it was forked, that is this Python's."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def mapwait(mapwait_path, command, *options):
    """(mapped ms, ended ms, peak RSS KiB) of one run."""
    try:
        done = subprocess.run([mapwait_path, *options, "--", *command], capture_output=True,
                              text=True, timeout=90)
    except subprocess.TimeoutExpired as error:
        raise RuntimeError(f"{command} did not end within 90 s") from error
    if done.returncode != 0:
        raise RuntimeError(f"no window from {command}: {done.stderr.strip()}")
    mapped, ended, rss, _ = done.stdout.split()
    return float(mapped), float(ended), int(rss)


def terminal(command, markers=(TITLE, TEXT), wait_end=False):
    """(first full screen ms, ended ms, peak RSS KiB) of one run on a 100x30 terminal:
    the screen is full at the last byte of the first burst that drew every marker. The
    peak is read when the screen is full, just before SIGTERM; 0 with wait_end."""
    markers = tuple(m.encode() for m in markers)
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
        os.execvpe(command[0], command, dict(os.environ, TERM="xterm-256color"))
    out, shown, last, burst_over = b"", None, None, False
    while True:
        ready, _, _ = select.select([fd], [], [], 0.2 if shown is not None else 30)
        if not ready:
            if shown is not None:
                burst_over = True
                if not wait_end:
                    break
                continue
            break  # nothing at all for 30 s
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the terminal closes when the program has ended
            break
        if not chunk:
            break
        now = time.monotonic()
        out += chunk
        if shown is None and all(m in out for m in markers):
            shown = now
        if shown is not None and not burst_over:
            last = now
    rss = 0
    if not wait_end or shown is None:
        rss = peak_rss_kib(pid)
        os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    ended = time.monotonic()
    os.close(fd)
    if shown is None:
        raise RuntimeError(f"no screen from {command}")
    return (last - start) * 1e3, (ended - start) * 1e3, rss


class Program:
    """One row: how to start it, how to measure it, and why it may be missing."""

    def __init__(self, name, kind, command, missing=None, countdown=None):
        self.name, self.kind, self.command = name, kind, command
        self.missing, self.countdown = missing, countdown
        self.runs, self.countdowns = [], []


def programs(build):
    zortana = os.path.join(build, "cli", "zortana")
    mapwait_path = os.path.join(build, "mapwait")
    out = os.path.join(tempfile.mkdtemp(), "rec")
    dialog = ["--title", TITLE, "--line1", TEXT, "--buttons", "yesnocancel", "--default", "2",
              "--icon", "warning", "--check", CHECK, "--no-sound", "--out", out]

    def window(command, *options):
        return lambda: mapwait(mapwait_path, command, *options)

    def built(path, what):
        return None if os.access(path, os.X_OK) else f"missing: {what} was not built"

    def installed(name, package):
        return None if shutil.which(name) else f"missing: package {package} not installed"

    zenity = ["zenity", "--question", "--title=" + TITLE, "--text=" + TEXT]
    yad = ["yad", "--title=" + TITLE, "--text=" + TEXT, "--button=Sí:0", "--button=No:1",
           "--button=Cancelar:2"]
    whiptail = ["whiptail", "--title", TITLE, "--yesno", TEXT, "10", "50"]
    dialog_yesno = ["dialog", "--title", TITLE, "--yesno", TEXT, "10", "50"]
    ours_qt = [zortana, "--backend", "qt", *dialog]
    ours_tty = [zortana, "--backend", "tty", *dialog]
    rows = [
        Program("zortana --backend qt", WINDOW, window(ours_qt), built(zortana, "zortana"),
                window([*ours_qt, "--countdown", "3"], "-e")),
        Program("Qt QMessageBox (bare program)", WINDOW,
                window([os.path.join(build, "qmessagebox")]),
                built(os.path.join(build, "qmessagebox"), "bench/qmessagebox.cpp")),
        Program("FLTK fl_choice", WINDOW, window([os.path.join(build, "flchoice")]),
                built(os.path.join(build, "flchoice"), "bench/flchoice.cpp (libfltk1.3-dev)")),
        Program("bare Xlib window", WINDOW, window([os.path.join(build, "xlibwindow")]),
                built(os.path.join(build, "xlibwindow"), "bench/xlibwindow.c")),
        Program("zenity --question", WINDOW, window(zenity), installed("zenity", "zenity"),
                window([*zenity, "--timeout=3"], "-e")),
        Program("yad (three buttons)", WINDOW, window(yad), installed("yad", "yad"),
                window([*yad, "--timeout=3"], "-e")),
        Program("zortana --backend tty", TERMINAL, lambda: terminal(ours_tty),
                built(zortana, "zortana"),
                lambda: terminal([*ours_tty, "--countdown", "3"], wait_end=True)),
        Program("whiptail --yesno", TERMINAL, lambda: terminal(whiptail),
                installed("whiptail", "whiptail")),
        Program("dialog --yesno", TERMINAL, lambda: terminal(dialog_yesno),
                installed("dialog", "dialog"),
                lambda: terminal(["dialog", "--timeout", "3", *dialog_yesno[1:]],
                                 wait_end=True)),
    ]
    exe, box = os.environ.get("ZORTANA_EXE", ""), os.environ.get("MESSAGEBOXW_EXE", "")
    no_wine = (installed("wine", "wine") or
               (None if os.environ.get("WINEPREFIX") else "missing: no Wine prefix"))
    rows += [
        Program("zortana.exe --backend win32", WINE,
                window(["wine", exe, "--backend", "win32", *dialog[:-1],
                        "Z:" + out.replace("/", "\\")], "-w"),
                no_wine or built(exe, "zortana.exe")),
        Program("MessageBoxW (bare program)", WINE, window(["wine", box], "-w"),
                no_wine or built(box, "bench/messageboxw.c")),
    ]
    return rows


def quartiles(values):
    """(median, first quartile, third quartile)."""
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q2, q1, q3


def spread(values, digits):
    median, low, high = quartiles(values)
    return f"{median:.{digits}f} ({low:.{digits}f}–{high:.{digits}f})"


def measure(rows, runs, countdown_runs):
    """Runs every present program once per round (one warm-up round not counted), then
    the countdowns the same way. A program that fails is reported, not retried."""
    present = [p for p in rows if p.missing is None]
    for round_number in range(runs + 1):
        for program in present:
            if program.missing is not None:
                continue
            try:
                result = program.command()
            except RuntimeError as error:
                program.missing = f"failed: {error}"
                continue
            if round_number > 0:
                program.runs.append(result)
    for _ in range(countdown_runs):
        for program in present:
            if program.countdown is not None and program.missing is None:
                try:
                    program.countdowns.append(program.countdown())
                except RuntimeError as error:
                    program.countdowns = []
                    program.countdown = None
                    print(f"countdown of {program.name} failed: {error}", file=sys.stderr)


def table(rows, runs, countdown_runs):
    ours = {p.kind: p for p in reversed(rows)}  # zortana's own row comes first in each kind
    print(f"Median (first–third quartile) of {runs} interleaved rounds, one warm-up round "
          f"not counted; the countdown error of {countdown_runs} rounds. A ratio is "
          "zortana's figure over the program's, within each round: below 1 zortana is "
          "faster or smaller.\n")
    print("| program | shown by | open latency (ms) | zortana's latency ratio "
          "| peak RSS (MiB) | zortana's RSS ratio | 3-s countdown error (ms) |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for p in rows:
        shown_by = {WINDOW: "X window", TERMINAL: "100x30 terminal", WINE: "Wine window"}[p.kind]
        if p.missing is not None:
            print(f"| {p.name} | {shown_by} | {p.missing} | | | | |")
            continue
        mine = ours[p.kind]
        latency = spread([r[0] for r in p.runs], 1)
        rss = spread([r[2] / 1024 for r in p.runs], 1)
        if mine is p or mine.missing is not None:
            ratio = rss_ratio = "—"
        else:
            ratio = spread([m[0] / r[0] for m, r in zip(mine.runs, p.runs)], 2)
            rss_ratio = spread([m[2] / r[2] for m, r in zip(mine.runs, p.runs) if r[2]], 2)
        error = "—"
        if p.countdowns:
            error = spread([r[1] - r[0] - 3000 for r in p.countdowns], 0)
        print(f"| {p.name} | {shown_by} | {latency} | {ratio} | {rss} | {rss_ratio} "
              f"| {error} |")


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    countdown_runs = max(5, runs // 3)
    kinds = sys.argv[3:]
    rows = [p for p in programs(build) if not kinds or p.kind in kinds]
    measure(rows, runs, countdown_runs)
    table(rows, runs, countdown_runs)


if __name__ == "__main__":
    main()
