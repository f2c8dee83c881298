#!/usr/bin/env python3
"""The terminal dialog when its terminal goes away or a signal ends it, in tmux panes on
a tmux server of this test's own (a socket named after the test's process).

  - The terminal hangs up and no SIGHUP comes (the shell ignores it): the dialog ends as
    closed (status 5) and does not spin; its CPU time over its whole life stays small.
  - Every asynchronous signal whose default ends the process: the terminal is put back
    (stty settings, normal screen, cursor) before the process ends with 128 + n; a
    signal the shell ignores stays ignored and the dialog goes on.

Usage: tty_hangup_test.py ZORTANA
Exit 77 (SKIP) when tmux is missing or zortana has no terminal backend.
"""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ZORTANA = sys.argv[1]
SOCKET = f"zortana-hangup-{os.getpid()}"
SKIP = 77
WAIT = 10  # seconds any one wait may take before the case fails
# CPU time a run may use over its whole life: starting and drawing take a few tens of
# milliseconds; a loop that spins after the hang-up burns a whole core.
CPU_LIMIT = 0.5
ANSWER_FIELDS = slice(569, 575)  # ANSWER_BUTTON, ANSWER_CHECK, ANSWER_TIMEOUT

from edge_checks import check, failures  # noqa: E402
import edge_checks  # noqa: E402


def wait_until(condition, limit=WAIT):
    return edge_checks.wait_until(condition, limit)


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCKET, "-f", os.devnull] + list(args),
                          capture_output=True, text=True)


def slurp(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return None


class PaneRun:
    """zortana --backend tty in a fresh tmux server's only pane. The pane's shell saves
    the terminal settings before and after, the exit status, and the CPU time of its
    children (times), then waits unless it was told to end."""

    def __init__(self, work, ignore=(), flags=(), linger=True):
        self.dir = tempfile.mkdtemp(prefix="pane-", dir=work)
        self.record = os.path.join(self.dir, "rec.bin")
        subprocess.run([ZORTANA, "record", "new", self.record], check=True)
        with open(self.record, "rb") as f:
            self.blank = f.read()
        d = shlex.quote(self.dir)
        traps = "".join(f"trap '' {name}\n" for name in ignore)
        program = " ".join(shlex.quote(a) for a in
                           [ZORTANA, "--backend", "tty", "--no-sound", "--record", self.record,
                            "--title", "Terminal", "--buttons", "yesno"] + list(flags))
        with open(os.path.join(self.dir, "run.sh"), "w") as f:
            f.write("export LC_ALL=C.UTF-8\nulimit -c 0\n" + traps +
                    f"stty -g > {d}/before\n"
                    # The shell that writes the pid becomes the program.
                    f"sh -c 'echo $$ > \"$0\"; exec \"$@\"' {d}/pid {program}\n"
                    f"code=$?\n"
                    f"stty -g > {d}/after 2>/dev/null\n"
                    f"times > {d}/times\n"
                    f"echo $code > {d}/status.part; mv {d}/status.part {d}/status\n" +
                    ("exec sleep 300\n" if linger else ""))
        tmux("kill-server")
        started = tmux("new-session", "-d", "-x", "80", "-y", "24",
                       "sh " + shlex.quote(os.path.join(self.dir, "run.sh")))
        if started.returncode != 0:
            raise SystemExit("tmux: " + started.stderr.strip())

    def path(self, name):
        return os.path.join(self.dir, name)

    def pid(self):
        text = slurp(self.path("pid"))
        return int(text) if text and text.strip() else None

    def shown(self):
        return wait_until(lambda: "┘" in tmux("capture-pane", "-p").stdout)

    def ended(self, limit=WAIT):
        return wait_until(lambda: os.path.exists(self.path("status")), limit)

    def status(self):
        return int(slurp(self.path("status")))

    def children_cpu(self):
        """User and system seconds of the shell's children, from its times line."""
        lines = (slurp(self.path("times")) or "").splitlines()
        if len(lines) < 2:
            return None
        total = 0.0
        for part in lines[1].split():
            minutes, seconds = part.rstrip("s").split("m")
            total += int(minutes) * 60 + float(seconds)
        return total

    def pane(self, flag):
        return tmux("display-message", "-p", flag).stdout.strip()

    def finish(self):
        """Ends a run that is still going (the fault under test) and the server."""
        pid = self.pid()
        if pid is not None and not self.ended(0):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        tmux("kill-server")


def proc_cpu(pid):
    """CPU seconds of a live process from /proc/PID/stat, or None once it is gone."""
    text = slurp(f"/proc/{pid}/stat")
    if text is None:
        return None
    fields = text.rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# --- the terminal hangs up --------------------------------------------------------------

# name | what the shell ignores | flags of the dialog
HANGUP_CASES = [
    ("no countdown, HUP ignored", ["HUP"], []),
    ("countdown running, HUP ignored", ["HUP"], ["--countdown", "30"]),
    ("check box focused, HUP and INT ignored", ["HUP", "INT"], ["--check", "Recordar"]),
]


def hangups(work):
    for name, ignore, flags in HANGUP_CASES:
        run = PaneRun(work, ignore=ignore, flags=flags, linger=False)
        try:
            if not run.shown():
                check(False, f"hang-up, {name}: the dialog did not show")
                continue
            pid = run.pid()
            tmux("kill-server")  # the terminal goes away; nobody sends SIGHUP that counts
            ended = run.ended()
            cpu = None if ended else proc_cpu(pid)
            check(ended, f"hang-up, {name}: still running {WAIT} s after the hang-up "
                         f"({cpu} s of CPU so far)")
            if not ended:
                continue
            check(run.status() == 5, f"hang-up, {name}: exit {run.status()}, not 5 (closed)")
            used = run.children_cpu()
            check(used is not None and used < CPU_LIMIT,
                  f"hang-up, {name}: {used} s of CPU over its life (spinning)")
            with open(run.record, "rb") as f:
                answer = f.read()[ANSWER_FIELDS]
            check(answer == run.blank[ANSWER_FIELDS], f"hang-up, {name}: answer fields changed")
        finally:
            run.finish()


# --- signals that end the process -----------------------------------------------------

def ending_signals():
    named = ["HUP", "QUIT", "USR1", "USR2", "ALRM", "VTALRM", "PROF", "XCPU", "XFSZ", "POLL",
             "PWR", "STKFLT", "PIPE"]
    cases = [(name, getattr(signal, "SIG" + name)) for name in named
             if hasattr(signal, "SIG" + name)]
    rt = [signal.SIGRTMIN, signal.SIGRTMIN + 1, (signal.SIGRTMIN + signal.SIGRTMAX) // 2,
          signal.SIGRTMAX]
    return cases + [(f"RT{number}", number) for number in rt]


def restored(run):
    """Why the terminal is not as it was before the dialog, or None."""
    before, after = slurp(run.path("before")), slurp(run.path("after"))
    if not before or before != after:
        return f"stty before {before!r} after {after!r}"
    for flag in ("#{alternate_on}", "#{keypad_cursor_flag}", "#{mouse_any_flag}"):
        if run.pane(flag) != "0":
            return f"{flag} left on"
    if run.pane("#{cursor_flag}") != "1":
        return "cursor left hidden"
    return None


def signals(work):
    for name, number in ending_signals():
        run = PaneRun(work, flags=["--countdown", "30"])
        try:
            if not run.shown():
                check(False, f"SIG{name}: the dialog did not show")
                continue
            os.kill(run.pid(), number)
            if not run.ended():
                check(False, f"SIG{name}: still running")
                continue
            check(run.status() == 128 + number,
                  f"SIG{name}: exit {run.status()}, not {128 + number}")
            why = restored(run)
            check(why is None, f"SIG{name}: terminal not put back: {why}")
            with open(run.record, "rb") as f:
                check(f.read() == run.blank, f"SIG{name}: record changed")
        finally:
            run.finish()
    # A signal the shell ignores stays ignored: the dialog goes on and Escape closes it.
    for name in ("USR1", "PIPE", "HUP"):
        run = PaneRun(work, ignore=[name])
        try:
            if not run.shown():
                check(False, f"ignored SIG{name}: the dialog did not show")
                continue
            os.kill(run.pid(), getattr(signal, "SIG" + name))
            check(not run.ended(0.5), f"ignored SIG{name}: the dialog ended")
            tmux("send-keys", "Escape")
            check(run.ended() and run.status() == 5,
                  f"ignored SIG{name}: exit {slurp(run.path('status'))}, not 5")
        finally:
            run.finish()


def main():
    if shutil.which("tmux") is None:
        print("SKIP: tmux is not installed")
        return SKIP
    probe = subprocess.run([ZORTANA, "--backend", "tty"], capture_output=True,
                           stdin=subprocess.DEVNULL)
    if b"not built" in probe.stderr:
        print("SKIP: zortana has no terminal backend")
        return SKIP
    work = tempfile.mkdtemp(prefix="zortana-tty-hangup-")
    try:
        hangups(work)
        signals(work)
    finally:
        tmux("kill-server")
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failure(s)" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
