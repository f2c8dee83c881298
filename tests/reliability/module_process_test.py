#!/usr/bin/env python3
"""The module inside other people's processes, through a host that does to its process
what real hosts do (see ProcessHost.cpp).

Usage: module_process_test.py GROUP HOST M-ZOR.so LIBZORRT SONAME PLANTED QT_PLUGIN ZORTANA LIBDIR
                               TTY_PLUGIN
  plugin_path         a host that changes its working directory before its first window
                      (Qt, or the terminal dialog on a terminal of the test's own), with
                      libzorrt found through a relative LD_LIBRARY_PATH, never loads a
                      plugin planted there; the CLI without /proc/self/exe refuses the Qt
                      window (69) and loads none
  closed_descriptors  the module's lines never go into a file that took descriptor 2's
                      number, reach the host's message handler, and a Qt window never
                      starts while 0, 1 or 2 is closed
  fork                a child forked after a Qt dialog ends by exit, _exit or exec, and its
                      own DoModal answers false with one line
QT_PLUGIN (TTY_PLUGIN) is empty when the Qt (terminal) backend is not built. The X server is the test's own
(Xvfb -displayfd). Exit 77 (SKIP) when a tool a group needs is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

from edge_checks import check, failures

GROUP, HOST, MODULE, ZORRT, SONAME, PLANTED, QT_PLUGIN, ZORTANA, LIBDIR, TTY_PLUGIN = sys.argv[1:11]
SKIP = 77
UNAVAILABLE = 69
LIMIT = 60  # seconds a host run may take; one that hangs fails its case
WORK = tempfile.mkdtemp(prefix="zortana-process-")
servers = []


def skip(why):
    """Ends the group as skipped, unless a case that could run has failed already."""
    print("SKIP:", why)
    sys.exit(1 if failures else SKIP)


def need_display():
    if not QT_PLUGIN:
        skip("the Qt backend is not built")
    if shutil.which("Xvfb") is None:
        skip("Xvfb is not installed")
    if not servers:
        read, write = os.pipe()
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            raise SystemExit("Xvfb did not say its display")
        servers.append((proc, ":" + number))
    return servers[0][1]


def host_env(backend, display=None, **changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                        "XDG_SESSION_TYPE", "LD_LIBRARY_PATH", "ZORTANA_BACKEND")}
    runtime = os.path.join(WORK, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=runtime, ZORTANA_BACKEND=backend,
               DBUS_SESSION_BUS_ADDRESS="disabled:")
    if display:
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.update(changes)
    return env


def drain(fd):
    """Reads a terminal's screen side until the host has gone, so its drawing never blocks."""
    try:
        while os.read(fd, 4096):
            pass
    except OSError:
        pass  # EIO once the last holder of the terminal's other side has closed it
    os.close(fd)


def run_host(steps, env, cwd=WORK, closed_at_start=(), terminal=False):
    """The host's result lines, its standard error and its exit status (None: it hung).
    terminal: the host runs in a session of its own with a new terminal as its standard
    input and output (the terminal the dialog is then shown on)."""
    results = os.path.join(WORK, "results")
    err_path = os.path.join(WORK, "host.err")
    streams = subprocess.DEVNULL
    if terminal:
        screen, streams = os.openpty()
    with open(err_path, "wb") as err:
        def close_fds():
            for fd in closed_at_start:
                os.close(fd)
        proc = subprocess.Popen([HOST, MODULE, results, *steps], cwd=cwd, env=env,
                                stdin=streams, stdout=streams, stderr=err,
                                start_new_session=terminal,
                                preexec_fn=close_fds if closed_at_start else None)
        if terminal:
            os.close(streams)
            reader = threading.Thread(target=drain, args=(screen,), daemon=True)
            reader.start()
        try:
            status = proc.wait(LIMIT)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            status = None
        if terminal:
            reader.join(5)
    with open(results, errors="replace") as f:
        lines = f.read().splitlines()
    with open(err_path, errors="replace") as f:
        said = f.read()
    return lines, said, status


def text_of(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def zorrt_lines(text):
    return [line for line in text.splitlines() if line.startswith("zorrt:")]


def lines_begin(lines, beginnings):
    """Whether the lines are as many as the beginnings and each starts with its own."""
    return len(lines) == len(beginnings) and all(
        line.startswith(begin) for line, begin in zip(lines, beginnings))


# --- plugin_path -------------------------------------------------------------------


def plant(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copy(PLANTED, path)


def plugin_path():
    marker = os.path.join(WORK, "planted-plugin-ran")
    if TTY_PLUGIN:
        planted_plugin_cases("tty", TTY_PLUGIN, marker, terminal=True)
    else:
        print("-- the terminal dialog is not built: its plugin's cases are left out")
    display = need_display()
    planted_plugin_cases("qt", QT_PLUGIN, marker, display=display)
    cli_without_proc_self_exe(display, marker)


def planted_plugin_cases(backend, real_plugin, marker, display=None, terminal=False):
    """Where the plugin of one backend is loaded from: only beside the library."""
    plugin = os.path.basename(real_plugin)
    # An installed zorrt in app/lib, found by the host through LD_LIBRARY_PATH.
    cases = [
        # what, LD_LIBRARY_PATH, layout (path -> what lies there), steps, marker wanted,
        # the answer, what the refusal line says (None: no line)
        ("relative LD_LIBRARY_PATH, then the host moves to a folder with a planted "
         "zortana/PLUGIN",
         "lib", {"elsewhere/zortana/PLUGIN": "planted",
                 "elsewhere/lib/zortana/PLUGIN": "planted"},
         ["share:1", "chdir:elsewhere", "modal"], False, "modal=no", "not found"),
        ("relative LD_LIBRARY_PATH, then the host moves to a folder that also has a "
         "libzorrt of that name",
         "lib", {"elsewhere/lib/" + SONAME: "zorrt",
                 "elsewhere/lib/zortana/PLUGIN": "planted",
                 "elsewhere/zortana/PLUGIN": "planted"},
         ["share:1", "chdir:elsewhere", "modal"], False, "modal=no", "not found"),
        ("relative LD_LIBRARY_PATH, the real plugin beside the library, then the host "
         "moves to a folder with a planted one",
         "lib", {"lib/zortana/PLUGIN": "real",
                 "elsewhere/zortana/PLUGIN": "planted",
                 "elsewhere/lib/zortana/PLUGIN": "planted"},
         ["share:1", "chdir:elsewhere", "modal"], False, "modal=yes", None),
        # The plant itself works: beside the library it is what loads.
        ("the planted plugin beside the library (the plant's own check)",
         "APP/lib", {"lib/zortana/PLUGIN": "planted"},
         ["share:1", "modal"], True, "modal=no", "has no"),
    ]
    for what, library_path, layout, steps, marker_wanted, answer, said in cases:
        what = f"{backend}: " + what.replace("PLUGIN", plugin)
        app = os.path.join(WORK, "app")
        shutil.rmtree(app, ignore_errors=True)
        os.makedirs(os.path.join(app, "lib"))
        shutil.copy(ZORRT, os.path.join(app, "lib", SONAME))
        for path, kind in layout.items():
            target = os.path.join(app, path.replace("PLUGIN", plugin))
            if kind == "planted":
                plant(target)
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copy(ZORRT if kind == "zorrt" else real_plugin, target)
        if os.path.exists(marker):
            os.unlink(marker)
        env = host_env(backend, display, LD_LIBRARY_PATH=library_path.replace("APP", app),
                       ZORTANA_TEST_MARKER=marker)
        if terminal:
            env["TERM"] = "xterm"
        lines, err, status = run_host(steps, env, cwd=app, terminal=terminal)
        print(f"-- {what}: {lines} status={status}")
        check(status == 0, f"{what}: the host ended with {status} ({err!r})")
        check(os.path.exists(marker) == marker_wanted,
              f"{what}: the planted plugin {'did not run' if marker_wanted else 'ran'}")
        check(lines[-1:] == [answer] or (lines and lines[-1].startswith(answer + " ")),
              f"{what}: {lines}, want {answer}")
        refusals = zorrt_lines(err)
        if said is None:
            check(refusals == [], f"{what}: said {refusals}")
        else:
            check(len(refusals) == 1 and said in refusals[0],
                  f"{what}: said {refusals!r}, want one line with {said!r}")


def cli_without_proc_self_exe(display, marker):
    """The CLI in a mount namespace whose /proc is an empty tmpfs."""
    if shutil.which("unshare") is None:
        skip("unshare is not installed")
    probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
    if probe.returncode != 0:
        skip("no mount namespace here (unshare -m needs root)")
    # Where a lookup relative to the working directory would look.
    cwd = os.path.join(WORK, "cli", "bin")
    os.makedirs(cwd, exist_ok=True)
    for path in ("libzortana-qt.so", "zortana/libzortana-qt.so",
                 os.path.join("..", LIBDIR, "zortana", "libzortana-qt.so")):
        plant(os.path.normpath(os.path.join(cwd, path)))
    if os.path.exists(marker):
        os.unlink(marker)
    env = host_env("qt", display, ZORTANA_TEST_MARKER=marker, LD_LIBRARY_PATH=".")
    del env["ZORTANA_BACKEND"]
    hide = os.path.join(os.path.dirname(os.path.abspath(__file__)), "without_proc_self_exe.sh")
    run = subprocess.run(
        ["unshare", "-m", "--propagation", "private", "sh", hide, ZORTANA, "--backend", "qt",
         "--title", "no proc"], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
        capture_output=True, text=True, timeout=LIMIT)
    what = "the CLI without /proc/self/exe"
    print(f"-- {what}: status={run.returncode} err={run.stderr!r}")
    # A sanitizer runtime warns (lines of "==PID==") that it cannot name the program.
    said = [line for line in run.stderr.splitlines() if not line.startswith("==")]
    check(run.returncode == UNAVAILABLE, f"{what}: exit {run.returncode}, want 69")
    check(len(said) == 1 and said[0].startswith("zortana: ") and "/proc/self/exe" in said[0],
          f"{what}: said {said!r}, want one line naming /proc/self/exe")
    check(not os.path.exists(marker), f"{what}: a plugin relative to the working directory ran")


# --- closed_descriptors ------------------------------------------------------------


NO_RECORD = "zorrt: DoModal refused: no record WK_ZORTANA is shared"


def closed_descriptors():
    victim = os.path.join(WORK, "victim")
    hook = os.path.join(WORK, "hook")
    log = os.path.join(WORK, "log")
    bad_script = "zorrt: event script refused: bad event 'click:9'"
    # what, steps, descriptors closed before the host starts, the lines wanted in the
    # victim, the hook and the log files and on the standard error the host started with.
    # No record is shared: each DoModal says so.
    cases = [
        ("descriptor 2 closed, a file opened in its place",
         ["close:2", f"open:{victim}", "modal"], (), [], [], [], []),
        ("descriptor 2 closed, a file in its place, the host's message handler set",
         [f"hook:{hook}", "close:2", f"open:{victim}", "modal"], (), [], [NO_RECORD], [], []),
        ("started with descriptor 2 closed, a file opened in its place",
         [f"open:{victim}", "modal"], (2,), [], [], [], []),
        ("an event script refused while a file has descriptor 2's number",
         ["close:2", f"open:{victim}", "script:click:9"], (), [], [], [], []),
        ("standard error redirected and handed back to zorrt",
         [f"redirect:{log}", "hook:-", "modal"], (), [], [], [NO_RECORD], []),
        ("standard error redirected without a word to zorrt",
         [f"redirect:{log}", "modal"], (), [], [], [], []),
        ("the handler removed again: the lines go to standard error",
         [f"hook:{hook}", "modal", "hook:-", "script:click:9"], (), [], [NO_RECORD], [],
         [bad_script]),
    ]
    for what, steps, closed, in_victim, in_hook, in_log, on_stderr in cases:
        for path in (victim, hook, log):
            if os.path.exists(path):
                os.unlink(path)
        env = host_env("headless")
        lines, err, status = run_host(steps, env, closed_at_start=closed)
        print(f"-- {what}: {lines} status={status}")
        check(status == 0, f"{what}: the host ended with {status}")
        check(all(not line.startswith("modal=") or line == "modal=no button=-1"
                  for line in lines), f"{what}: {lines}")
        for name, path, wanted in (("victim", victim, in_victim), ("hook", hook, in_hook),
                                   ("log", log, in_log)):
            got = text_of(path).splitlines()
            check(lines_begin(got, wanted),
                  f"{what}: the {name} file has {got}, want {wanted}")
        check(lines_begin(zorrt_lines(err), on_stderr),
              f"{what}: standard error had {err!r}, want {on_stderr}")
    closed_descriptors_qt()


def closed_descriptors_qt():
    """With a display: the Qt window never starts while 0, 1 or 2 is closed (the X
    connection would take the number), and nothing after that hangs."""
    display = need_display()
    hook = os.path.join(WORK, "hook")
    for fds in ((2,), (0,), (1,), (0, 1, 2)):
        what = "descriptors " + ",".join(map(str, fds)) + " closed"
        if os.path.exists(hook):
            os.unlink(hook)
        steps = [f"hook:{hook}"] + [f"close:{fd}" for fd in fds] + [
            "share:1", "modal", "withdraw", "modal", "share:1", "modal"]
        # The descriptors opened again on /dev/null: the window opens.
        steps += ["open:/dev/null"] * len(fds) + ["modal"]
        lines, err, status = run_host(steps, host_env("qt", display))
        print(f"-- {what}: {lines} status={status}")
        check(status == 0, f"{what}: the host ended with {status} (it hung: None)")
        modals = [line for line in lines if line.startswith("modal=")]
        check([m.split()[0] for m in modals] == ["modal=no"] * 3 + ["modal=yes"],
              f"{what}: answers {modals}")
        said = text_of(hook).splitlines()
        check(len(said) == 3 and all(line.startswith("zorrt: DoModal refused:") for line in said)
              and "descriptor" in said[0] and said[1].startswith(NO_RECORD),
              f"{what}: the handler got {said}")

    # Qt's own messages take the module's path too. With ZORTANA_DEBUG=1 and no
    # XDG_RUNTIME_DIR, Qt warns about it during the run.
    victim = os.path.join(WORK, "victim")
    cases = [
        # what, steps, wanted in the handler's file, wanted in the victim
        ("Qt's messages reach the host's handler", [f"hook:{hook}", "share:1", "modal"],
         ["Qt: "], []),
        ("Qt's messages never reach a file in descriptor 2's place",
         ["close:2", f"open:{victim}", "share:1", "modal"], [], []),
    ]
    for what, steps, in_hook, in_victim in cases:
        for path in (hook, victim):
            if os.path.exists(path):
                os.unlink(path)
        env = host_env("qt", display, ZORTANA_DEBUG="1")
        del env["XDG_RUNTIME_DIR"]
        lines, err, status = run_host(steps, env)
        print(f"-- {what}: {lines} status={status}")
        check(status == 0 and lines[-1:] and lines[-1].startswith("modal=yes"),
              f"{what}: {lines}, status {status}")
        got = text_of(hook).splitlines()
        check(lines_begin(got[:len(in_hook)], in_hook) and (in_hook or not got),
              f"{what}: the handler got {got}")
        check(lines_begin(text_of(victim).splitlines(), in_victim),
              f"{what}: the victim file has {text_of(victim)!r}")
        if in_hook:
            check("Qt: " not in err and "XDG_RUNTIME_DIR" not in err,
                  f"{what}: standard error had {err!r}")


# --- fork --------------------------------------------------------------------------


def fork():
    display = need_display()
    # how, the child's status, the lines the child writes
    cases = [
        ("exit", 3, ["child stream flushed", "child exit handler ran"]),
        ("_exit", 0, []),
        ("exec", 0, []),
        ("modal", 4, ["child modal=no button=-1"]),
    ]
    for how, child_status, child_lines in cases:
        what = f"a child that does {how} after a Qt dialog"
        steps = ["share:1", "modal", f"fork:{how}", "modal"]
        lines, err, status = run_host(steps, host_env("qt", display))
        print(f"-- {what}: {lines} status={status}")
        check(status == 0, f"{what}: the host ended with {status}")
        check(f"fork={how} child=exit:{child_status}" in lines, f"{what}: {lines}")
        check(sorted(line for line in lines if line.startswith("child ")) == sorted(child_lines),
              f"{what}: the child wrote {lines}, want {child_lines}")
        modals = [line for line in lines if line.startswith("modal=")]
        check([m.split()[0] for m in modals] == ["modal=yes"] * 2,
              f"{what}: the parent's answers {modals}")
        said = zorrt_lines(err)
        if how == "modal":
            check(len(said) == 1 and "fork" in said[0],
                  f"{what}: said {said!r}, want one line about the fork")
        else:
            check(said == [], f"{what}: said {said!r}")


try:
    {"plugin_path": plugin_path, "closed_descriptors": closed_descriptors, "fork": fork}[GROUP]()
finally:
    for proc, _ in servers:
        proc.terminate()
        proc.wait()
    shutil.rmtree(WORK, ignore_errors=True)
print("FAILED" if failures else "ok", f"({len(failures)} failures)" if failures else "")
sys.exit(1 if failures else 0)
