#!/usr/bin/env python3
"""Prints what zortana_prepare gives a host: bench/prepared_host run with and without the
preparation, the two interleaved round by round (one warm-up round first, not counted),
each opening the dialog twice after a pause. For each, the first and the second DoModal's
time from the call to the window mapped, and the host's peak memory before its first
DoModal (what a host that never opens a dialog holds); the ratios are taken within each
round. Median (first–third quartile). bench/figures.sh builds the host and starts the X
server; run alone, DISPLAY must name an X server without window manager.

Usage: prepared_figures.py BUILD_DIR [ROUNDS] [PAUSE_MS]
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import spread  # noqa: E402


def run(host, module, mode, pause):
    env = {k: v for k, v in os.environ.items() if k != "ZORTANA_BACKEND"}
    done = subprocess.run([host, module, mode, str(pause)], capture_output=True, text=True,
                          env=env, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(f"prepared_host {mode}: {done.stderr.strip()}")
    first, later, before, end = done.stdout.split()
    return float(first), float(later), int(before), int(end)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    pause = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    host = os.path.join(build, "bench", "prepared_host")
    module = os.path.join(build, "module", "M-ZOR.so")
    if not os.access(host, os.X_OK):
        print("missing: bench/prepared_host was not built (Qt and Xlib)")
        return
    runs = {"plain": [], "prepare": []}
    for number in range(rounds + 1):
        for mode in runs:
            result = run(host, module, mode, pause)
            if number > 0:
                runs[mode].append(result)
    plain, prepared = runs["plain"], runs["prepare"]
    print(f"Median (first–third quartile) of {rounds} interleaved rounds, one warm-up round not "
          f"counted; the host pauses {pause} ms between its start (and zortana_prepare) and "
          "its first DoModal. A ratio is the figure without preparation over the one with it, "
          "within each round.\n")
    print("| host | first DoModal to map (ms) | second DoModal to map (ms) "
          "| peak RSS before the first (MiB) |")
    print("|---|---:|---:|---:|")
    for name, rows in (("without zortana_prepare", plain), ("with zortana_prepare", prepared)):
        print(f"| {name} | {spread([r[0] for r in rows], 1)} | {spread([r[1] for r in rows], 2)} "
              f"| {spread([r[2] / 1024 for r in rows], 1)} |")
    print(f"| ratio | {spread([p[0] / q[0] for p, q in zip(plain, prepared)], 2)} "
          f"| {spread([p[1] / q[1] for p, q in zip(plain, prepared)], 2)} "
          f"| {spread([p[2] / q[2] for p, q in zip(plain, prepared)], 2)} |")


if __name__ == "__main__":
    main()
