#!/usr/bin/env python3
"""Record files under stress, with the built zortana.

- A reader of the record file while runs keep writing it back sees the whole old or
  the whole new record, never a mix and never a short file.
- zortana stopped by SIGINT or SIGTERM while its window is open (Qt under an Xvfb of its
  own, the terminal backend in tmux) leaves the file and its folder as they were and
  exits with its documented status (130, 143).

Usage: record_file_test.py ZORTANA [unittest arguments, e.g. a test's name]
Exit 0: passed; 1: failed; 77: a test that ran could not run here (no Xvfb, no tmux, a
backend not built), which CTest reports as skipped.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ZORTANA = ""
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from private_x import PrivateX  # noqa: E402

DISPLAY = None  # the display of this test's own X server, while it runs
RECORD_LENGTH = 575
STATUS_INTERRUPTED, STATUS_TERMINATED, STATUS_UNAVAILABLE = 130, 143, 69
WAIT = 30  # seconds before giving up on something that should happen
SKIP = 77  # CTest's SKIP_RETURN_CODE


def zortana(*args, **kwargs):
    return subprocess.run([ZORTANA, *args], capture_output=True, **kwargs)


def new_record(path):
    done = zortana("record", "new", path, "--force")
    assert done.returncode == 0, done.stderr


def read_text(path):
    """The file's text without surrounding space, or "" while it does not exist."""
    try:
        with open(path) as f:
            return f.read().strip()
    except FileNotFoundError:
        return ""


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError("gave up waiting for " + what)


def backend_built(name):
    """Whether this zortana has the backend (it exits 69 when it does not)."""
    env = dict(os.environ, TERM="dumb")
    if DISPLAY is not None:
        env["DISPLAY"] = DISPLAY
    done = zortana("--backend", name, "--countdown", "1", "--out", os.devnull, env=env,
                   stdin=subprocess.DEVNULL, timeout=WAIT)
    return done.returncode != STATUS_UNAVAILABLE or b"not built" not in done.stderr


class ReaderSeesWholeRecords(unittest.TestCase):
    def test_reader_during_runs(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "rec")
            new_record(path)
            # Two runs that rewrite most of the record, each with its own answer.
            texts = ["--title", "--line1", "--line2", "--line3", "--line4",
                     "--tip1", "--tip2", "--tip3", "--check-tip"]
            runs = []
            for letter, button in (("A", "1"), ("B", "2")):
                args = ["--backend", "headless", "--record", path, "--buttons", "okcancel",
                        "--events", "click:" + button]
                for flag in texts:
                    args += [flag, letter * 50]
                runs.append(args)
            whole = {}
            for args, letter in zip(runs, "AB"):
                zortana(*args)
                with open(path, "rb") as f:
                    whole[letter] = f.read()
            self.assertNotEqual(whole["A"], whole["B"])

            stop = threading.Event()
            errors = []

            def write_back_again_and_again():
                try:
                    for i in range(150):
                        zortana(*runs[i % 2], timeout=WAIT)
                finally:
                    stop.set()

            writer = threading.Thread(target=write_back_again_and_again)
            writer.start()
            reads, seen, changes, last = 0, set(), 0, None
            # The 150 runs take a few seconds; 10 times WAIT is the outer limit.
            deadline = time.monotonic() + 10 * WAIT
            while (not stop.is_set() or reads == 0) and time.monotonic() < deadline:
                with open(path, "rb") as f:
                    data = f.read()
                reads += 1
                state = next((k for k, v in whole.items() if v == data), None)
                if state is None:
                    errors.append(data)
                    break
                if last is not None and state != last:
                    changes += 1
                seen.add(state)
                last = state
            writer.join(timeout=WAIT)
            self.assertTrue(stop.is_set(), "the writer did not finish in time")
            print(f"{reads} reads, {changes} changes seen, every one a whole record")
            self.assertEqual(errors, [], "a reader saw a mixed or short record")
            self.assertGreater(changes, 0, "the reader never saw the file change")


class Xvfb:
    """An X server of this test's own, on a display it picks itself; DISPLAY names it."""

    def __enter__(self):
        global DISPLAY
        self.server = PrivateX()
        DISPLAY = self.server.start()
        return self

    def __exit__(self, *exc):
        global DISPLAY
        self.server.stop()
        DISPLAY = None


def dialog_args(path, title):
    return ["--record", path, "--title", title, "--line1", "Parar con una senal",
            "--buttons", "yesnocancel", "--countdown", "600", "--no-sound"]


class StopLeavesFileUnchanged(unittest.TestCase):
    signals = ((signal.SIGINT, STATUS_INTERRUPTED), (signal.SIGTERM, STATUS_TERMINATED))

    def check_unchanged(self, work, path, before, listing):
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before, "the record file changed")
        self.assertEqual(sorted(os.listdir(work)), listing, "files left beside the record")

    def prepared(self, work):
        path = os.path.join(work, "rec")
        new_record(path)
        with open(path, "rb") as f:
            before = f.read()
        self.assertEqual(len(before), RECORD_LENGTH)
        return path, before, sorted(os.listdir(work))

    def test_qt_window(self):
        if shutil.which("Xvfb") is None:
            self.skipTest("no Xvfb")
        with Xvfb():
            if not backend_built("qt"):
                self.skipTest("zortana has no Qt backend")
            env = dict(os.environ, DISPLAY=DISPLAY)
            for sig, status in self.signals:
                with self.subTest(signal=sig.name), tempfile.TemporaryDirectory() as work:
                    path, before, listing = self.prepared(work)
                    title = "stress-" + sig.name
                    proc = subprocess.Popen([ZORTANA, "--backend", "qt",
                                             *dialog_args(path, title)], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    self.addCleanup(proc.stderr.close)
                    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible",
                                            "--name", title], env=env, capture_output=True,
                                           timeout=WAIT)
                    self.assertEqual(found.returncode, 0, "the window never appeared")
                    proc.send_signal(sig)
                    proc.wait(timeout=WAIT)
                    self.assertEqual(proc.returncode, status, proc.stderr.read())
                    self.check_unchanged(work, path, before, listing)

    def test_terminal(self):
        if shutil.which("tmux") is None:
            self.skipTest("no tmux")
        if not backend_built("tty"):
            self.skipTest("zortana has no terminal backend")
        for sig, status in self.signals:
            with self.subTest(signal=sig.name), tempfile.TemporaryDirectory() as work:
                path, before, listing = self.prepared(work)
                title = "stress-" + sig.name
                pid_file, status_file = os.path.join(work, "pid"), os.path.join(work, "status")
                socket, script = os.path.join(work, "tmux"), os.path.join(work, "run.sh")
                with open(script, "w") as f:
                    f.write(f"echo $$ > {pid_file}\nexec {ZORTANA} --backend tty "
                            + " ".join(f"'{a}'" for a in dialog_args(path, title)) + "\n")
                # The shell reports zortana's status after it ends; tmux keeps the pane.
                outer = f"sh {script}; echo $? > {status_file}"
                tmux = ["tmux", "-S", socket]
                subprocess.run([*tmux, "new-session", "-d", "-x", "100", "-y", "30", outer],
                               check=True)
                try:
                    def screen():
                        return subprocess.run([*tmux, "capture-pane", "-p"],
                                              capture_output=True, text=True).stdout
                    wait_for(lambda: title in screen(), "the dialog on the terminal")
                    os.kill(int(read_text(pid_file)), sig)
                    wait_for(lambda: read_text(status_file) != "", "zortana to end")
                    self.assertEqual(int(read_text(status_file)), status)
                finally:
                    subprocess.run([*tmux, "kill-server"], capture_output=True)
                for extra in ("pid", "status", "tmux", "run.sh"):
                    if os.path.exists(os.path.join(work, extra)):
                        os.unlink(os.path.join(work, extra))
                self.check_unchanged(work, path, before, listing)


if __name__ == "__main__":
    ZORTANA = os.path.abspath(sys.argv.pop(1))
    result = unittest.main(verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # Each CTest test runs one test here, so a skip is that test's own.
    sys.exit(SKIP if result.skipped else 0)
