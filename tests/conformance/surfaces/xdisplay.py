"""Private X servers for the window surfaces: one Xvfb per display number asked for (or the
next free number above it), started and waited for, and ended by the suite itself."""

import os
import subprocess
import time


def _answers(display):
    return subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


class XServers:
    def __init__(self, numbers, log_folder):
        self.numbers = numbers
        self.log_folder = log_folder
        self.displays = []
        self._servers = []

    def start(self):
        taken = set()
        for first in self.numbers:
            for n in range(first, first + 20):
                if n in taken or os.path.exists(f"/tmp/.X{n}-lock") or \
                        os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    continue
                display = f":{n}"
                log = open(os.path.join(self.log_folder, f"xvfb-{n}.log"), "w")
                server = subprocess.Popen(
                    ["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset"], stdout=log, stderr=log, stdin=subprocess.DEVNULL)
                give_up = time.monotonic() + 10
                while time.monotonic() < give_up and server.poll() is None:
                    if _answers(display):
                        break
                    time.sleep(0.05)
                if server.poll() is None and _answers(display):
                    self._servers.append(server)
                    self.displays.append(display)
                    taken.add(n)
                    break
                server.kill()
                server.wait()
        if not self.displays:
            raise RuntimeError(f"no Xvfb could be started on {self.numbers} or above")

    def stop(self):
        for server in self._servers:
            server.terminate()
            try:
                server.wait(timeout=5)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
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
