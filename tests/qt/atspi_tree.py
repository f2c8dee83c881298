"""zortana --backend qt as a screen reader sees it: the AT-SPI tree of the window and the
events it sends, read with pyatspi over a session bus and accessibility bus of the test's
own; with a Qt host and the module, the dialog a Qt application opens.
    atspi_tree.py ZORTANA [M-ZOR QT_HOST]   (on the X server that DISPLAY names)
Exit 77 (skipped) when pyatspi or the bus programs are missing."""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_session  # noqa: E402

SKIP = 77
try:
    import pyatspi  # noqa: F401  (imported again once the bus is ours)
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(SKIP)
if shutil.which("dbus-daemon") is None or atspi_session.launcher_path() is None:
    print("SKIP: dbus-daemon or at-spi-bus-launcher is not installed")
    sys.exit(SKIP)

zortana, display = sys.argv[1], os.environ.get("DISPLAY", "")
module, qt_host = (sys.argv[2], sys.argv[3]) if len(sys.argv) == 4 else (None, None)
signal.alarm(240)  # the whole test; each wait below has its own, shorter limit
failures = []
ACCESSIBLE = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}

# The countdown's name is the time left, whatever second it is read at.
TIME_LEFT = re.compile(r"quedan \d+ segundos|queda 1 segundo")


def check(what, got, want):
    if got == want:
        print(f"ok   {what}: {got!r}")
    else:
        print(f"FAIL {what}: {got!r}, want {want!r}")
        failures.append(what)


def find_app(registry, pid):
    for app in registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def keys_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getKeyBinding(i) for i in range(action.nActions)]


def has_value(node):
    try:
        node.queryValue()
        return True
    except NotImplementedError:
        return False


def tree(dialog):
    return [(c.getRoleName(), c.name) for c in dialog]


def tree_matches(got, want):
    """The children as read against the wanted ones; a pattern stands for a changing name."""
    if len(got) != len(want):
        return False
    for (role, name), (want_role, want_name) in zip(got, want):
        same = want_name.fullmatch(name) if isinstance(want_name, re.Pattern) else name == want_name
        if role != want_role or not same:
            return False
    return True


def open_dialog(registry, argv, title):
    """Starts a program and waits for its dialog; gives (process, dialog or None)."""
    p = session.spawn(argv, extra=ACCESSIBLE, stdout=open(os.devnull, "wb"))
    try:
        app = atspi_session.wait_until(lambda: find_app(registry, p.pid), 20, "the application")
        dialog = atspi_session.wait_until(
            lambda: next((c for c in app if c.getRoleName() == "dialog" and c.name == title), None),
            20, "the dialog")
    except TimeoutError as e:
        print(f"FAIL {title}: {e}")
        failures.append(title)
        return p, None
    return p, dialog


def end(p):
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait(timeout=10)


def check_dialog(dialog, title, description, children):
    # The tree is complete once the last control is presented.
    try:
        atspi_session.wait_until(lambda: tree_matches(tree(dialog), children), 10, "the controls")
    except TimeoutError as e:
        print(f"note {e}")  # the checks below show what was there instead
    check("window role", dialog.getRoleName(), "dialog")
    check("window name", dialog.name, title)
    check("window description", dialog.description, description)
    check("window is modal", dialog.getState().contains(pyatspi.STATE_MODAL), True)
    got = tree(dialog)
    if tree_matches(got, children):
        print(f"ok   children in reading order: {got!r}")
    else:
        print(f"FAIL children in reading order: {got!r}, want {children!r}")
        failures.append("children")
    for child in dialog:
        check(f"{child.name}: no markup", "<p" in child.description or "&lt;" in child.description,
              False)


COUNTDOWN = ("label", TIME_LEFT)
# name | zortana arguments | the dialog's description | its children (role, name), in the
# order a person reads the window: band, icon, message lines, buttons, check box, countdown
CASES = [
    ("every control",
     ["--title", "Lectura", "--line1", "Copia de seguridad", "--line2", "¿Desea continuar?",
      "--line4", "Se perderán los cambios.", "--icon", "help", "--buttons", "yesnocancel",
      "--check", "&Recordar", "--tip1", "<b>Continúa</b> & sigue", "--countdown", "30"],
     "Copia de seguridad\n¿Desea continuar?\nSe perderán los cambios.",
     [("label", "Copia de seguridad"), ("image", "Pregunta"), ("label", "¿Desea continuar?"),
      ("label", "Se perderán los cambios."), ("push button", "Sí"), ("push button", "No"),
      ("push button", "Cancelar"), ("check box", "Recordar"), COUNTDOWN]),
    ("one line, no countdown",
     ["--title", "Corta", "--line3", "Hecho.", "--icon", "warning", "--buttons", "ok"],
     "Hecho.",
     [("image", "Aviso"), ("label", "Hecho."), ("push button", "Aceptar")]),
    ("icons by bitmap",
     ["--title", "Iconos", "--line2", "x", "--icon", "lock", "--buttons", "ok"],
     "x",
     [("image", "Candado de usuario"), ("label", "x"), ("push button", "Aceptar")]),
    ("no icon asked for: no image",
     ["--title", "Sin icono", "--line1", "Aviso", "--line2", "x", "--buttons", "okcancel"],
     "Aviso\nx",
     [("label", "Aviso"), ("label", "x"), ("push button", "Aceptar"),
      ("push button", "Cancelar")]),
    ("the neutral icon: no image",
     ["--title", "Neutro", "--line3", "x", "--icon", "none", "--buttons", "ok",
      "--countdown", "20"],
     "x",
     [("label", "x"), ("push button", "Aceptar"), COUNTDOWN]),
    ("check box before the countdown, no buttons",
     ["--title", "Abajo", "--line2", "x", "--icon", "info", "--buttons", "none",
      "--check", "Otra vez", "--countdown", "20"],
     "x",
     [("image", "Información"), ("label", "x"), ("check box", "Otra vez"), COUNTDOWN]),
]

# name | zortana arguments | the countdown's name at which the watch ends. Each tick after
# the window shows must send one event, the countdown's new name, and nothing else: not
# its value thrice over, nor a new description of the dialog.
TICK_CASES = [
    ("ticks in the design colour", ["--countdown", "30"], "quedan 27 segundos"),
    ("ticks into the warning colour", ["--countdown", "4", "--default", "1"], "queda 1 segundo"),
]


def watch_ticks(registry, name, args, last):
    """Events of the app from the first tick after its window shows until the countdown
    says `last`: the first new name after the window's activation is the first tick's."""
    events = []
    title = f"Cuenta: {name}"
    state = {"pid": None, "shown": False, "ticking": False}

    def on_event(e):
        try:
            ours = state["pid"] is not None and e.source.get_process_id() == state["pid"]
        except Exception:  # an earlier case's program, gone
            ours = False
        if not ours:
            return
        if e.type.startswith("window:activate"):
            state["shown"] = True
        state["ticking"] |= state["shown"] and e.type == "object:property-change:accessible-name"
        if not state["ticking"]:
            return
        try:
            events.append((time.monotonic(), e.type, e.source.getRoleName(), e.source.name))
        except Exception as error:  # an object of ours gone away mid-event is a finding
            events.append((time.monotonic(), f"unreadable: {error}", "", ""))
        if events[-1][3] == last:
            registry.stop()

    registry.registerEventListener(on_event, "object", "window")
    from gi.repository import GLib
    p = session.spawn([zortana, "--backend", "qt", "--no-sound", "--title", title, "--line2", "x",
                       "--buttons", "yesno", *args], extra=ACCESSIBLE, stdout=open(os.devnull, "wb"))
    state["pid"] = p.pid

    def give_up():
        state["limit"] = None
        registry.stop()
        return False

    state["limit"] = GLib.timeout_add_seconds(20, give_up)
    registry.start()
    if state["limit"] is not None:
        GLib.source_remove(state["limit"])  # the next watch has a limit of its own
    registry.deregisterEventListener(on_event, "object", "window")
    return p, events


def check_ticks(name, events, last):
    # A tick begins with a new name of the countdown; whatever else comes before the next
    # one is that tick's too (a late tick may follow the one before closely).
    said = []
    for _, kind, role, who in events:
        if not said or (kind == "object:property-change:accessible-name" and
                        TIME_LEFT.fullmatch(who) and who != said[-1][0][2]):
            said.append([])
        said[-1].append((kind, role, who))
    check(f"{name}: the watch reached {last!r}", bool(said) and said[-1][-1][2] == last, True)
    check(f"{name}: more than one tick seen", len(said) > 1, True)
    for i, tick in enumerate(said, 1):
        want = [("object:property-change:accessible-name", "label", tick[-1][2])]
        check(f"{name}: tick {i} sends one new name of the countdown", tick, want)
        check(f"{name}: tick {i} says the time left", bool(TIME_LEFT.fullmatch(tick[-1][2])), True)
    seconds = [int(m.group()) for m in (re.search(r"\d+", tick[-1][2]) for tick in said) if m]
    check(f"{name}: one second less a tick", seconds,
          list(range(seconds[0], seconds[0] - len(seconds), -1)) if seconds else [])


session = atspi_session.Session()
session.display = display
try:
    session.start()
    import pyatspi  # noqa: E402  (now on the test's own bus)
    registry = pyatspi.Registry
    for name, args, description, children in CASES:
        print(f"-- {name}")
        title = args[args.index("--title") + 1]
        z, dialog = open_dialog(registry, [zortana, "--backend", "qt", "--no-sound", *args], title)
        if dialog is not None:
            check_dialog(dialog, title, description, children)
        if dialog is not None and name == "every control":
            by_name = {c.name: c for c in dialog}
            check("Sí: tip as plain text", by_name["Sí"].description, "<b>Continúa</b> & sigue")
            for button, key in (("Sí", "Alt+S"), ("No", "Alt+N"), ("Cancelar", "Alt+L"),
                                ("Recordar", "Alt+R")):
                check(f"{button}: shortcut", keys_of(by_name[button])[:1], [key])
            # The one child that is none of the others, wherever it stands.
            others = {n for _, n in children if isinstance(n, str)}
            countdown = next(c for c in dialog if c.name not in others)
            check("countdown: role", countdown.getRoleName(), "label")
            check("countdown: described by what it counts", countdown.description,
                  "Tiempo restante")
            check("countdown: read-only", countdown.getState().contains(pyatspi.STATE_READ_ONLY),
                  True)
            check("countdown: no actions (no Increase, no Decrease)", action_names(countdown), [])
            check("countdown: nothing to set", has_value(countdown), False)
        end(z)

    for name, args, last in TICK_CASES:
        print(f"-- {name}")
        z, events = watch_ticks(registry, name, args, last)
        check_ticks(name, events, last)
        end(z)

    if qt_host is not None:
        print("-- a Qt application's own dialog")
        title = "Anfitrion Qt"  # the host writes it into the record as bytes
        host, dialog = open_dialog(registry, [qt_host, module, title], title)
        if dialog is not None:
            check_dialog(dialog, title, "", [("push button", "Sí"), ("push button", "No"),
                                             ("push button", "Cancelar")])
        end(host)
finally:
    session.close()

print(f"{'FAILED' if failures else 'passed'}: {len(failures)} failed checks")
sys.exit(1 if failures else 0)
