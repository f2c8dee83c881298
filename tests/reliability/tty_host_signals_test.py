#!/usr/bin/env python3
"""The terminal dialog inside a host that has signals of its own, and under stale LINES
and COLUMNS, in tmux panes on a tmux server of this test's own (its socket name carries
this process's id, so runs side by side never meet).

  - A signal the host handles (a SIGALRM interval timer, its own SIGINT, SIGTERM,
    SIGTSTP) runs the host's handler, and the dialog waits on until a key answers it; an
    ignored one stays ignored. After the dialog every signal's action is as the host set.
  - A signal the host leaves at its default, and whose default ends the process, ends the
    dialog: the terminal is put back, then the process ends by that signal.
  - SIGTSTP at its default hands the terminal back while the process is stopped, and fg
    in a shell with job control draws the dialog again; SIGCONT redraws what something
    else wrote over the dialog.
  - COLUMNS=20 LINES=5 in the environment of a bigger pane: the whole dialog shows and a
    key answers it, through the module and through zortana, also after a resize.

Usage: tty_host_signals_test.py TTY_SIGNAL_HOST M-ZOR.so ZORTANA
Exit 77 (SKIP) when tmux or bash is missing.
"""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

HOST, MODULE, ZORTANA = sys.argv[1:4]
SOCKET = f"zortana-tty-host-signals-{os.getpid()}"
SKIP = 77
WAIT = 10  # seconds any one wait may take before the case fails
# How long the dialog must stay while a host's signals arrive.
STAY = 1.0
STOPPED_EXIT = 128 + signal.SIGTSTP  # what a shell with job control sees for a stop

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
    """A program in a fresh tmux server's only pane, run by bash. The script saves the
    terminal settings before and after and the exit status, then lingers. With job
    control, a stop of the program makes the shell save the settings as it got them back
    and wait for the file "go" before it runs fg."""

    def __init__(self, work, argv, env=(), job_control=False, columns=80, rows=24):
        self.dir = tempfile.mkdtemp(prefix="pane-", dir=work)
        self.out = os.path.join(self.dir, "out")
        d = shlex.quote(self.dir)
        program = " ".join(shlex.quote(self.out if a == "@out" else a) for a in argv)
        # Given to the program alone: bash sets LINES and COLUMNS of its own anew.
        settings = "".join(f"{name}={shlex.quote(value)} " for name, value in env)
        resume = (f"if [ $code -eq {STOPPED_EXIT} ]; then\n"
                  f"  stty -g > {d}/stopped\n"
                  f"  while [ ! -e {d}/go ]; do sleep 0.02; done\n"
                  f"  fg; code=$?\n"
                  f"fi\n") if job_control else ""
        with open(os.path.join(self.dir, "run.sh"), "w") as f:
            f.write("export LC_ALL=C.UTF-8 ZORTANA_BACKEND=tty\nulimit -c 0\n" +
                    f"stty -g > {d}/before\n" +
                    ("set -m\n" if job_control else "") +
                    # The shell that writes the pid becomes the program.
                    f"env {settings}sh -c 'echo $$ > \"$0\"; exec \"$@\"' {d}/pid {program}\n"
                    f"code=$?\n" + resume +
                    f"stty -g > {d}/after 2>/dev/null\n"
                    f"echo $code > {d}/status.part; mv {d}/status.part {d}/status\n"
                    "exec sleep 300\n")
        tmux("kill-server")
        started = tmux("new-session", "-d", "-x", str(columns), "-y", str(rows),
                       "bash " + shlex.quote(os.path.join(self.dir, "run.sh")))
        if started.returncode != 0:
            raise SystemExit("tmux: " + started.stderr.strip())

    def path(self, name):
        return os.path.join(self.dir, name)

    def pid(self):
        text = slurp(self.path("pid"))
        return int(text) if text and text.strip() else None

    def screen(self):
        return tmux("capture-pane", "-p").stdout

    def whole(self, title):
        """Whether the whole dialog is on the screen: its frame, title and buttons."""
        text = self.screen()
        return all(part in text for part in ("┌", "┘", title, "Cancelar")) and \
            "too small" not in text

    def shown(self, title="Host"):
        return wait_until(lambda: self.whole(title))

    def ended(self, limit=WAIT):
        return wait_until(lambda: os.path.exists(self.path("status")), limit)

    def status(self):
        return int(slurp(self.path("status")))

    def result(self):
        """What the host wrote after DoModal, as a dictionary (empty when it wrote none)."""
        text = slurp(self.out) or ""
        return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)

    def pane(self, flag):
        return tmux("display-message", "-p", flag).stdout.strip()

    def signal(self, number):
        """Sends the signal; False when the program is already gone."""
        try:
            os.kill(self.pid(), number)
            return True
        except ProcessLookupError:
            return False

    def state(self):
        """The program's process state letter (R, S, T, ...), or None once it is gone."""
        text = slurp(f"/proc/{self.pid()}/stat")
        return text.rsplit(")", 1)[1].split()[0] if text else None

    def finish(self):
        """Ends a run that is still going (the fault under test) and the server."""
        pid = self.pid()
        if pid is not None and not self.ended(0):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        tmux("kill-server")


def terminal_back(run):
    """Why the pane's terminal is not as a shell wants it (cooked, normal screen, cursor
    shown), or None."""
    with open(run.pane("#{pane_tty}"), "rb", buffering=0) as tty:
        lflag = termios.tcgetattr(tty)[3]
    if lflag & termios.ICANON == 0 or lflag & termios.ECHO == 0:
        return "still in raw mode"
    for flag in ("#{alternate_on}", "#{keypad_cursor_flag}", "#{mouse_any_flag}"):
        if run.pane(flag) != "0":
            return f"{flag} left on"
    if run.pane("#{cursor_flag}") != "1":
        return "cursor left hidden"
    return None


def restored(run):
    """Why the terminal is not as it was before the dialog once the run ended, or None."""
    before, after = slurp(run.path("before")), slurp(run.path("after"))
    if not before or before != after:
        return f"stty before {before!r} after {after!r}"
    return terminal_back(run)


def answered(name, run, counts=()):
    """Enter answers with the default button (1); the host saw its handlers run."""
    tmux("send-keys", "Enter")
    if not run.ended():
        check(False, f"{name}: Enter did not end the dialog")
        return
    result = run.result()
    check(run.status() == 0 and result.get("answered") == "yes" and
          result.get("button") == "1",
          f"{name}: exit {run.status()}, result {result}, not answered with button 1")
    check(result.get("changed") == "", f"{name}: signal actions changed: {result.get('changed')}")
    for signal_name, least in counts:
        got = int(result.get(signal_name, "0"))
        check(got >= least, f"{name}: the host's SIG{signal_name} handler ran {got} times, "
                            f"not at least {least}")
    why = restored(run)
    check(why is None, f"{name}: terminal not put back: {why}")


# --- signals the host handles or ignores: the dialog waits for a key -------------------

# name | host's signal settings | signals sent (one by one) | handler counts at least
STAYING_CASES = [
    ("SIGALRM handler, 10 ms interval timer", ["--itimer", "10", "ALRM=count"], [],
     [("ALRM", 20)]),
    ("SIGINT handled", ["INT=count"], ["INT", "INT", "INT"], [("INT", 3)]),
    ("SIGINT ignored", ["INT=ignore"], ["INT"], []),
    ("SIGTERM and SIGHUP handled", ["TERM=count", "HUP=count"], ["TERM", "HUP"],
     [("TERM", 1), ("HUP", 1)]),
    ("SIGTSTP handled", ["TSTP=count"], ["TSTP"], [("TSTP", 1)]),
    ("SIGUSR1 handled, timer running", ["--itimer", "25", "ALRM=count", "USR1=count"],
     ["USR1"], [("ALRM", 10), ("USR1", 1)]),
]


def staying(work):
    for name, settings, sent, counts in STAYING_CASES:
        run = PaneRun(work, [HOST, MODULE, "@out"] + settings)
        try:
            if not run.shown():
                check(False, f"{name}: the dialog did not show: {run.screen()!r}")
                continue
            gone = [n for n in sent if not run.signal(getattr(signal, "SIG" + n)) or
                    time.sleep(0.1)]
            check(not gone, f"{name}: ended before SIG{gone[0] if gone else ''}: {run.result()}")
            check(not run.ended(STAY), f"{name}: the dialog ended: {run.result()}")
            check(run.whole("Host"), f"{name}: the dialog is no longer shown")
            answered(name, run, counts)
        finally:
            run.finish()


# --- signals the host leaves at their default: the dialog ends, then the process -------

# name | host's signal settings | signal sent
ENDING_CASES = [
    ("SIGINT at its default", [], "INT"),
    ("SIGHUP at its default, SIGINT handled", ["INT=count"], "HUP"),
    ("SIGTERM at its default, timer running", ["--itimer", "10", "ALRM=count"], "TERM"),
]


def ending(work):
    for name, settings, sent in ENDING_CASES:
        run = PaneRun(work, [HOST, MODULE, "@out"] + settings)
        try:
            if not run.shown():
                check(False, f"{name}: the dialog did not show")
                continue
            number = getattr(signal, "SIG" + sent)
            run.signal(number)
            if not run.ended():
                check(False, f"{name}: still running")
                continue
            check(run.status() == 128 + number,
                  f"{name}: exit {run.status()}, not {128 + number} (ended by SIG{sent})")
            why = restored(run)
            check(why is None, f"{name}: terminal not put back: {why}")
        finally:
            run.finish()


# --- job control and redrawing -----------------------------------------------------------

def stop_and_fg(work):
    name = "SIGTSTP, then fg"
    run = PaneRun(work, [HOST, MODULE, "@out"], job_control=True)
    try:
        if not run.shown():
            check(False, f"{name}: the dialog did not show")
            return
        run.signal(signal.SIGTSTP)
        if not wait_until(lambda: run.state() == "T" and
                          os.path.exists(run.path("stopped"))):
            check(False, f"{name}: the process did not stop (state {run.state()})")
            return
        before, stopped = slurp(run.path("before")), slurp(run.path("stopped"))
        check(before == stopped, f"{name}: stty before {before!r}, while stopped {stopped!r}")
        why = terminal_back(run)
        check(why is None, f"{name}: terminal not handed back while stopped: {why}")
        open(run.path("go"), "w").close()
        check(run.shown(), f"{name}: not drawn again after fg: {run.screen()!r}")
        answered(name, run)
    finally:
        run.finish()


def redraw_on_cont(work):
    name = "SIGCONT after the screen was written over"
    run = PaneRun(work, [HOST, MODULE, "@out"])
    try:
        if not run.shown():
            check(False, f"{name}: the dialog did not show")
            return
        with open(run.pane("#{pane_tty}"), "w") as tty:
            tty.write("\033[H\033[2JSCRIBBLE")
        if not wait_until(lambda: "SCRIBBLE" in run.screen()):
            check(False, f"{name}: could not write over the dialog")
            return
        run.signal(signal.SIGCONT)
        check(wait_until(lambda: run.whole("Host") and "SCRIBBLE" not in run.screen()),
              f"{name}: not drawn again: {run.screen()!r}")
        answered(name, run)
    finally:
        run.finish()


# --- the size comes from the terminal ----------------------------------------------------

STALE = [("COLUMNS", "20"), ("LINES", "5")]

# name | program (the module's host, or zortana, which answers Enter with exit status 1) |
# title | pane size after a resize (from 80x24), or None
SIZE_CASES = [
    ("module, stale 20x5 in a 80x24 pane", "host", "Host", None),
    ("module, stale 20x5, pane resized to 100x30", "host", "Host", (100, 30)),
    ("zortana, stale 20x5 in a 80x24 pane", "cli", "Terminal", None),
    ("zortana, stale 20x5, pane resized to 90x26", "cli", "Terminal", (90, 26)),
]


def sizes(work):
    for name, program, title, resized in SIZE_CASES:
        if program == "host":
            argv = [HOST, MODULE, "@out"]
        else:
            argv = [ZORTANA, "--backend", "tty", "--no-sound", "--title", title,
                    "--buttons", "yesnocancel", "--default", "1", "--out", "@out"]
        run = PaneRun(work, argv, env=STALE)
        try:
            if not run.shown(title):
                check(False, f"{name}: the whole dialog did not show: {run.screen()!r}")
                continue
            if resized:
                tmux("resize-window", "-t", "0", "-x", str(resized[0]), "-y", str(resized[1]))
                time.sleep(0.3)
                if not run.shown(title):
                    check(False, f"{name}: not whole after the resize: {run.screen()!r}")
                    continue
            if program == "host":
                answered(name, run)
                continue
            tmux("send-keys", "Enter")
            check(run.ended() and run.status() == 1,
                  f"{name}: exit {slurp(run.path('status'))}, not 1 (the first button)")
            why = restored(run)
            check(why is None, f"{name}: terminal not put back: {why}")
        finally:
            run.finish()


def main():
    if shutil.which("tmux") is None or shutil.which("bash") is None:
        print("SKIP: tmux or bash is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix="zortana-tty-host-signals-")
    try:
        staying(work)
        ending(work)
        stop_and_fg(work)
        redraw_on_cont(work)
        sizes(work)
    finally:
        tmux("kill-server")
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failure(s)" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
