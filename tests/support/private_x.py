#!/usr/bin/env python3
"""A private X server for one test: an Xvfb that picks a free display itself
(-displayfd), so tests never take a display number that another run holds and never
talk to an X server that was already there.

As a module: `with PrivateX() as display: ...` gives the display name (":N").
As a wrapper: `private_x.py [--screen WxHxD] -- COMMAND...` runs COMMAND with DISPLAY set
to a server of its own and ends the server after it; the status is COMMAND's, 77 (skip)
when Xvfb is not installed, 1 when it cannot start.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import time

START_TIMEOUT = 20  # seconds for Xvfb to say which display it took


class PrivateX:
    def __init__(self, screen="1280x1024x24", extra=()):
        self.screen = screen
        self.extra = list(extra)
        self.proc = None
        self.display = None

    def start(self):
        if shutil.which("Xvfb") is None:
            raise FileNotFoundError("Xvfb is not installed (package xvfb)")
        read_end, write_end = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                 "-nolisten", "tcp", "-noreset", *self.extra],
                pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True)
        finally:
            os.close(write_end)
        try:
            number = self._read_number(read_end)
        finally:
            os.close(read_end)
        if number is None:
            self.stop()
            raise RuntimeError("Xvfb did not report a display within %d s" % START_TIMEOUT)
        self.display = ":" + number
        return self.display

    @staticmethod
    def _read_number(fd):
        text = b""
        deadline = time.monotonic() + START_TIMEOUT
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return None
            chunk = os.read(fd, 64)
            if not chunk:  # Xvfb ended before it said
                return None
            text += chunk
        number = text.strip().decode()
        return number if number.isdigit() else None

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


def free_display_number(start=59):
    """A display number that no server holds now (no lock file, no socket): for cases that
    need a display with nothing on it."""
    number = start
    while (os.path.exists(f"/tmp/.X{number}-lock") or
           os.path.exists(f"/tmp/.X11-unix/X{number}")):
        number += 1
    return f":{number}"


def main(argv):
    screen = "1280x1024x24"
    if argv[:1] == ["--screen"] and len(argv) > 1:
        screen, argv = argv[1], argv[2:]
    if argv[:1] == ["--"]:
        argv = argv[1:]
    if not argv:
        print("usage: private_x.py [--screen WxHxD] -- COMMAND...", file=sys.stderr)
        return 64
    server = PrivateX(screen)
    try:
        display = server.start()
    except FileNotFoundError as e:
        print(f"SKIP: {e}")
        return 77
    except RuntimeError as e:
        print(f"private_x: {e}", file=sys.stderr)
        return 1
    # CTest's timeout ends this wrapper with SIGTERM: end the command and the server too.
    child = None

    def stop(signum, _frame):
        if child is not None and child.poll() is None:
            child.send_signal(signum)
        server.stop()
        sys.exit(128 + signum)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        child = subprocess.Popen(argv, env=dict(os.environ, DISPLAY=display))
        return child.wait()
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
