#!/usr/bin/env python3
"""Prints the window figures of bench/README.md as Markdown: open latency from process
start to the window mapped (to the first full screen for the terminal backend), peak
memory, and the error of a 3-second countdown; medians over several runs, ratios to
zortana's Qt window. bench/figures.sh builds what it needs and starts the X server.

Usage: figures.py BUILD_DIR [RUNS]   (DISPLAY names an X server without window manager)
"""

import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

BUILD = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 15
ZORTANA = os.path.join(BUILD, "cli", "zortana")
MAPWAIT = os.path.join(BUILD, "mapwait")
QMESSAGEBOX = os.path.join(BUILD, "qmessagebox")
TITLE, TEXT = "Figures", "El documento ha cambiado."
OUT = os.path.join(tempfile.mkdtemp(), "rec")
DIALOG = ["--title", TITLE, "--line1", TEXT, "--buttons", "yesnocancel", "--default", "2",
          "--icon", "warning", "--no-sound", "--out", OUT]

WINDOWS = {
    "zortana --backend qt": [ZORTANA, "--backend", "qt", *DIALOG],
    "zenity --question": ["zenity", "--question", "--title=" + TITLE, "--text=" + TEXT],
    "yad (three buttons)": ["yad", "--title=" + TITLE, "--text=" + TEXT, "--button=Sí:0",
                            "--button=No:1", "--button=Cancelar:2"],
    "Qt QMessageBox (minimal program)": [QMESSAGEBOX],
}
TERMINALS = {
    "zortana --backend tty": [ZORTANA, "--backend", "tty", *DIALOG],
    "dialog --yesno": ["dialog", "--title", TITLE, "--yesno", TEXT, "10", "50"],
    "whiptail --yesno": ["whiptail", "--title", TITLE, "--yesno", TEXT, "10", "50"],
}
COUNTDOWNS = {
    "zortana --backend qt --countdown 3": [ZORTANA, "--backend", "qt", *DIALOG,
                                           "--countdown", "3"],
    "zenity --question --timeout=3": [*WINDOWS["zenity --question"], "--timeout=3"],
    "yad --timeout=3": [*WINDOWS["yad (three buttons)"], "--timeout=3"],
}


def mapwait(command, *options):
    """(mapped ms, ended ms, peak RSS KiB) of one run."""
    done = subprocess.run([MAPWAIT, *options, "--", *command], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"no window from {command}: {done.stderr.strip()}")
    mapped, ended, rss, _ = done.stdout.split()
    return float(mapped), float(ended), int(rss)


def terminal(command, wait_end=False):
    """(first full screen ms, ended ms, peak RSS KiB) of one run on a 100x30 terminal:
    the screen is full at the last byte of the first burst that drew both texts."""
    markers = (TITLE.encode(), TEXT.encode())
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
    if not wait_end:
        os.kill(pid, signal.SIGTERM)
    _, _, usage = os.wait4(pid, 0)
    ended = time.monotonic()
    os.close(fd)
    if shown is None:
        raise SystemExit(f"no screen from {command}")
    return (last - start) * 1e3, (ended - start) * 1e3, usage.ru_maxrss


def median_runs(run, runs=RUNS):
    run()  # a first run fills the caches; it is not counted
    results = [run() for _ in range(runs)]
    return [statistics.median(r[i] for r in results) for i in range(3)]


def latency_table(kind, runs_by_name, ours):
    print(f"| {kind} | open latency (ms) | ratio to {ours} | peak RSS (MiB) | ratio |")
    print("|---|---:|---:|---:|---:|")
    rows = {name: median_runs(run) for name, run in runs_by_name.items()}
    ours_ms, _, ours_rss = rows[ours]
    for name, (shown, _, rss) in rows.items():
        print(f"| {name} | {shown:.1f} | {shown / ours_ms:.2f} | {rss / 1024:.1f} |"
              f" {rss / ours_rss:.2f} |")
    print()


def main():
    print(f"Open latency (process start to window mapped) and peak memory, median of {RUNS} "
          "runs each, one warm-up run not counted:\n")
    latency_table("window", {name: (lambda c=command: mapwait(c))
                             for name, command in WINDOWS.items()}, "zortana --backend qt")
    print(f"On a 100x30 terminal (process start to first full screen), median of {RUNS} runs:\n")
    latency_table("terminal", {name: (lambda c=command: terminal(c))
                               for name, command in TERMINALS.items()}, "zortana --backend tty")

    runs = max(5, RUNS // 3)
    print(f"Countdown of 3 s, median of {runs} runs: time the dialog was shown (window "
          "mapped or first full screen to process end) minus 3.000 s:\n")
    print("| program | shown (ms) | error (ms) | start to end (ms) |")
    print("|---|---:|---:|---:|")
    cases = {name: (lambda c=command: mapwait(c, "-e")) for name, command in COUNTDOWNS.items()}
    cases["zortana --backend tty --countdown 3"] = lambda: terminal(
        [*TERMINALS["zortana --backend tty"], "--countdown", "3"], wait_end=True)
    cases["dialog --timeout 3 --yesno"] = lambda: terminal(
        ["dialog", "--timeout", "3", *TERMINALS["dialog --yesno"][1:]], wait_end=True)
    for name, run in cases.items():
        results = [run() for _ in range(runs)]
        shown = statistics.median(r[1] - r[0] for r in results)
        total = statistics.median(r[1] for r in results)
        print(f"| {name} | {shown:.0f} | {shown - 3000:+.0f} | {total:.0f} |")


if __name__ == "__main__":
    main()
