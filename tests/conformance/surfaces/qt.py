"""The Qt window under Xvfb, answered with real X input (xdotool through XTEST). Input
on one display is serial (one pointer, one keyboard focus); each display is a lane."""

import os
import shutil
import subprocess
import time

from surfaces import geometry
from surfaces.xdisplay import XServers, end_process, find_window

# Bounds of the waits. A window appears within a second and ends within a fraction of one
# after the input that answers it; a window still open 4 s after its input was not
# answered by it (and is ended), which keeps a differing surface from slowing the suite.
WINDOW_WAIT = 20
END_WAIT = 4


class Qt:
    name = "qt"

    def __init__(self, zortana, work, lanes=2):
        self.zortana = zortana
        self.work = work
        self.servers = XServers(lanes, work)

    @property
    def lanes(self):
        return len(self.servers.displays) or self.servers.count

    def unavailable(self):
        for tool in ("Xvfb", "xdotool"):
            if shutil.which(tool) is None:
                return f"{tool} is not installed"
        # The Qt window system is a plugin beside the built program.
        if not os.path.exists(os.path.join(os.path.dirname(self.zortana), "libzortana-qt.so")):
            return "zortana was built without its Qt plugin"
        return None

    def start(self):
        self.servers.start()

    def stop(self):
        self.servers.stop()

    def _xdotool(self, env, *args):
        subprocess.run(["xdotool", *args], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=WINDOW_WAIT)

    def run(self, lane, record, run, record_path, trace_path):
        display = self.servers.displays[lane]
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        folder = os.path.dirname(record_path)
        out = open(os.path.join(folder, "out"), "w+")
        err = open(os.path.join(folder, "err"), "w+")
        dialog = subprocess.Popen(
            [self.zortana, "--backend", "qt", "--no-sound", "--record", record_path,
             "--trace", trace_path, "--json"],
            env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        problem = ""
        try:
            if run.kind != "countdown":
                wid = find_window(env, record.title, WINDOW_WAIT)
                if not wid:
                    problem = "no window appeared"
                else:
                    self._xdotool(env, "windowfocus", "--sync", wid)
                    self._input(env, wid, run)
        finally:
            limit = END_WAIT + (record.countdown if run.kind == "countdown" else 0)
            if not end_process(dialog, limit):
                problem += f" did not end within {limit} s"
        out.seek(0)
        err.seek(0)
        printed, complaint = out.read(), err.read()
        out.close()
        err.close()
        return dialog.returncode, printed, (problem + " " + complaint).strip()

    def _input(self, env, wid, run):
        if run.kind == "pointer":
            x, y = geometry.centre(run.button)
            self._xdotool(env, "mousemove", "--window", wid, str(x), str(y), "click", "1")
        elif run.kind == "key":
            self._xdotool(env, "key", ("alt+" if run.alt else "") + run.letter)
        elif run.kind == "check":
            self._xdotool(env, "key", *(["Tab"] * run.tabs), "space", "Return")
        elif run.kind == "escape":
            self._xdotool(env, "key", "Escape")
