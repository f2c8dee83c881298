#!/usr/bin/env python3
"""Checks of bench/figures.py that need no X server: a program's peak memory is its own
(not that of the process that started it), and a missing program is shown as missing
with no figure of its own or ratio made up for it."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figures  # noqa: E402

MIB = 1 << 20
# Prints the markers the terminal measurement waits for, then waits to be ended.
CHILD = ("import sys, time\n"
         "ballast = b'x' * ({mib} << 20)\n"
         "print('Figures El documento ha cambiado.', flush=True)\n"
         "time.sleep(60)\n")


class PeakMemory(unittest.TestCase):
    def peak_mib(self, child_mib):
        command = [sys.executable, "-c", CHILD.format(mib=child_mib)]
        _, _, kib = figures.terminal(command)
        return kib / 1024

    def test_the_child_is_measured_not_the_parent(self):
        ballast = b"y" * (200 * MIB)  # this process is far larger than either child
        cases = [(0, 0, 100), (60, 60, 160)]  # child's MiB, least and most expected
        for child_mib, least, most in cases:
            with self.subTest(child_mib=child_mib):
                peak = self.peak_mib(child_mib)
                self.assertGreaterEqual(peak, least)
                self.assertLess(peak, most)
        self.assertEqual(len(ballast), 200 * MIB)

    def test_a_process_that_has_gone_has_no_figure(self):
        self.assertEqual(figures.peak_rss_kib(2**22 + 1), 0)


class Table(unittest.TestCase):
    def test_missing_programs_and_ratios_within_rounds(self):
        def program(name, kind, runs, missing=None):
            p = figures.Program(name, kind, None, missing)
            p.runs = runs
            return p

        rows = [
            program("ours", figures.WINDOW, [(10, 0, 1024), (20, 0, 1024)]),
            program("peer", figures.WINDOW, [(20, 0, 2048), (40, 0, 2048)]),
            program("gone", figures.WINDOW, [], "missing: package gone not installed"),
            program("ours tty", figures.TERMINAL, [(5, 0, 1024)]),
            program("ours exe", figures.WINE, [], "missing: no Wine prefix"),
            program("box", figures.WINE, [(5, 0, 1024)]),
        ]
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            figures.table(rows, 2, 5)
        lines = {line.split(" | ")[0].lstrip("| "): line for line in out.getvalue().splitlines()
                 if line.startswith("| ")}
        self.assertIn("| 0.50 (0.50–0.50) |", lines["peer"])  # each round's pair, not medians
        self.assertIn("missing: package gone not installed | | | | |", lines["gone"])
        self.assertIn("| — |", lines["box"])  # no ratio against a zortana that is missing


if __name__ == "__main__":
    unittest.main()
