"""A private accessibility session for one test: its own session bus, the AT-SPI bus
launcher and the programs under test, all in one process group that close() ends.
Every wait has a time limit."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

LAUNCHER_PLACES = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


def launcher_path():
    for place in LAUNCHER_PLACES:
        if os.access(place, os.X_OK):
            return place
    return None


def wait_until(check, seconds, what):
    """Calls check() until it gives something true; raises after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        got = check()
        if got:
            return got
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what}: not within {seconds} s")
        time.sleep(0.1)


class Session:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="zortana-atspi-")
        self.address = f"unix:path={self.dir}/bus"
        self.group = None
        self.processes = []

    def start(self):
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={self.address}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.log(), process_group=0)
        self.group = bus.pid
        self.processes.append(bus)
        wait_until(lambda: os.path.exists(f"{self.dir}/bus"), 10, "the session bus")
        # Without DISPLAY the launcher leaves the X server's root window alone.
        self.spawn([launcher_path(), "--launch-immediately"], display=False)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        os.environ["XDG_RUNTIME_DIR"] = self.dir
        os.environ.pop("DISPLAY", None)  # the reader finds the bus through the session bus
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def log(self):
        return open(f"{self.dir}/session.log", "ab")

    def environment(self, display=True):
        env = dict(os.environ)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        # The accessibility bus's socket goes under the runtime folder: the session's own,
        # so another test run's launcher never takes its place.
        env["XDG_RUNTIME_DIR"] = self.dir
        env.pop("AT_SPI_BUS_ADDRESS", None)
        if display:
            env["DISPLAY"] = self.display
        else:
            env.pop("DISPLAY", None)
        return env

    def spawn(self, argv, display=True, extra=None, **kwargs):
        env = self.environment(display)
        env.update(extra or {})
        kwargs.setdefault("stderr", self.log())
        p = subprocess.Popen(argv, env=env, process_group=self.group, **kwargs)
        self.processes.append(p)
        return p

    def close(self):
        """Ends every process of the group (those the bus and the launcher started too)."""
        if self.group is None:
            return
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.group, sig)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                try:
                    os.killpg(self.group, 0)
                except ProcessLookupError:
                    break
                time.sleep(0.05)
        for p in self.processes:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        self.group = None
        shutil.rmtree(self.dir, ignore_errors=True)
