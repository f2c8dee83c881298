"""The Win32 window under Wine and Xvfb, answered with real X input (xdotool through XTEST,
which Wine turns into the same input SendInput makes), through the cross-built
zortana.exe (ZORTANA_WIN32_EXE, default build-win64/bin/zortana.exe beside the source).

zortana.exe is the same command-line program as zortana (--record, --trace, --json), so
its runs are compared in full, trace included.
"""

import concurrent.futures
import os
import shutil
import subprocess

from surfaces import geometry
from surfaces.xdisplay import XServers, end_process, find_window

WINDOW_WAIT = 60  # Wine starts more slowly than a native program
END_WAIT = 6      # after the input; see surfaces/qt.py
CLIENT = (363, 152)  # the form's client area; Wine draws the frame around it
# zortana.exe RECORD-FILE: 0 answered (a button or the countdown), 1 closed.


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Win32:
    name = "win32"

    def __init__(self, zortana, work, lanes=2):
        here = os.path.dirname(os.path.abspath(__file__))
        source = os.path.normpath(os.path.join(here, "..", "..", ".."))
        self.exe = os.environ.get("ZORTANA_WIN32_EXE",
                                  os.path.join(source, "build-win64", "bin", "zortana.exe"))
        # "..\Img\Zor\" from the Linux program's folder reaches the built bitmaps.
        self.cwd = os.path.dirname(zortana)
        self.work = work
        self.servers = XServers(lanes, work)
        self.envs = []

    @property
    def lanes(self):
        return len(self.servers.displays) or self.servers.count

    def unavailable(self):
        for tool in ("wine", "wineserver", "Xvfb", "xdotool"):
            if shutil.which(tool) is None:
                return f"{tool} is not installed"
        if not os.path.exists(self.exe):
            return f"no cross-built zortana.exe at {self.exe} (scripts/tests.d/50-windows.sh builds it)"
        return None

    def start(self):
        self.servers.start()
        # A Wine prefix, and so a wineserver, per lane: one wineserver keeps one foreground
        # window and one keyboard focus for all its displays, which would mix the lanes.
        base = dict(os.environ, WINEDEBUG="-all",
                    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.envs = [dict(base, WINEPREFIX=os.path.join(self.work, f"wineprefix-{lane}"),
                          DISPLAY=display) for lane, display in enumerate(self.servers.displays)]
        with concurrent.futures.ThreadPoolExecutor(len(self.envs)) as pool:
            list(pool.map(self._new_prefix, self.envs))
            # The program once in every prefix before the runs. On a loaded machine the
            # first start in a new prefix has been seen to fail ("ShellExecuteEx failed"):
            # that start is tried once more, and a prefix that still fails stops the suite
            # with its reason rather than showing as a dialog that differs.
            probes = list(pool.map(self._probe, self.envs))
        for probe in probes:
            if probe.returncode != 0 or "--trace" not in probe.stdout:
                raise RuntimeError(f"{self.exe} --help did not list --trace (exit "
                                   f"{probe.returncode}): not the command-line program; "
                                   f"{probe.stderr.strip()}")

    def _probe(self, env):
        for _ in range(2):
            probe = subprocess.run(["wine", self.exe, "--help"], env=env, capture_output=True,
                                   text=True, timeout=120, stdin=subprocess.DEVNULL)
            if probe.returncode == 0:
                break
        return probe

    def _new_prefix(self, env):
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
                 "stderr": subprocess.DEVNULL}
        # The wineserver stays between runs (30 s after its last program, so it ends on its
        # own even when the suite is killed), so each run starts only its program.
        subprocess.run(["wineserver", "-p30"], env=env, timeout=60, **quiet)
        subprocess.run(["wineboot", "-i"], env=env, timeout=300, **quiet)
        # Without a window manager Wine draws the title bars itself.
        subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                        "/t", "REG_SZ", "/d", "N", "/f"], env=env, timeout=120, **quiet)
        fonts = "/usr/share/wine/fonts"
        target = os.path.join(env["WINEPREFIX"], "drive_c", "windows", "Fonts")
        if os.path.isdir(fonts) and os.path.isdir(target):
            for name in os.listdir(fonts):
                if name.endswith(".ttf"):
                    shutil.copy(os.path.join(fonts, name), target)

    def stop(self):
        for env in self.envs:
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
        self.servers.stop()

    def run(self, lane, record, run, record_path, trace_path):
        env = self.envs[lane]
        folder = os.path.dirname(record_path)
        out = open(os.path.join(folder, "out"), "w+")
        err = open(os.path.join(folder, "err"), "w+")
        command = ["wine", self.exe, "--no-sound", "--record", windows_path(record_path),
                   "--trace", windows_path(trace_path), "--json"]
        dialog = subprocess.Popen(command, env=env, cwd=self.cwd, stdout=out, stderr=err,
                                  stdin=subprocess.DEVNULL)
        problem = ""
        try:
            if run.kind != "countdown":
                wid = find_window(env, record.title, WINDOW_WAIT)
                if not wid:
                    problem = "no window appeared"
                else:
                    self._input(env, wid, run)
        finally:
            limit = END_WAIT + (record.countdown + WINDOW_WAIT if run.kind == "countdown" else 0)
            if not end_process(dialog, limit):
                problem += f" did not end within {limit} s"
        out.seek(0)
        err.seek(0)
        printed, complaint = out.read(), err.read()
        out.close()
        err.close()
        return dialog.returncode, printed, (problem + " " + complaint).strip()

    def _xdotool(self, env, *args):
        subprocess.run(["xdotool", *args], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=WINDOW_WAIT)

    def _input(self, env, wid, run):
        self._xdotool(env, "windowfocus", "--sync", wid)
        if run.kind == "pointer":
            shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env,
                                   capture_output=True, text=True, timeout=WINDOW_WAIT).stdout
            size = dict(line.split("=", 1) for line in shape.split() if "=" in line)
            border = (int(size.get("WIDTH", CLIENT[0])) - CLIENT[0]) // 2
            top = int(size.get("HEIGHT", CLIENT[1])) - border - CLIENT[1]
            x, y = geometry.centre(run.button)
            self._xdotool(env, "mousemove", "--window", wid, str(border + x), str(top + y),
                          "click", "1")
        elif run.kind == "key":
            self._xdotool(env, "key", ("alt+" if run.alt else "") + run.letter)
        elif run.kind == "check":
            self._xdotool(env, "key", *(["Tab"] * run.tabs), "space", "Return")
        elif run.kind == "escape":
            self._xdotool(env, "key", "Escape")
