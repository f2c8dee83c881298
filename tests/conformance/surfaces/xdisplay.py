"""Private X servers for the window surfaces: one Xvfb per lane, each on a display that
Xvfb picks itself, started and waited for, and ended by the suite itself."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support"))
from private_x import PrivateX  # noqa: E402


class XServers:
    def __init__(self, count, log_folder):
        self.count = count
        self.log_folder = log_folder
        self.displays = []
        self._servers = []

    def start(self):
        for _ in range(self.count):
            server = PrivateX()
            try:
                self.displays.append(server.start())
                self._servers.append(server)
            except RuntimeError:
                break
        if not self.displays:
            raise RuntimeError("no Xvfb could be started")

    def stop(self):
        for server in self._servers:
            server.stop()
        self._servers.clear()


def find_window(env, title, wait):
    """The id of the shown window with exactly this title, or "" when none is shown within
    wait seconds. Polled rather than "search --sync": a search gives up at once when a
    window it looks at goes away meanwhile, as Wine's short-lived windows do."""
    give_up = time.monotonic() + wait
    while time.monotonic() < give_up:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               env=env, capture_output=True, text=True, timeout=wait)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.05)
    return ""


def end_process(process, wait):
    """Waits at most wait seconds for the process; then ends it (SIGTERM, which zortana
    answers by leaving the record as it was, then SIGKILL). Returns whether it ended by
    itself."""
    try:
        process.wait(timeout=wait)
        return True
    except subprocess.TimeoutExpired:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        return False
