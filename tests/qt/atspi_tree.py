"""zortana --backend qt as a screen reader sees it: the AT-SPI tree of the window, read
with pyatspi over a session bus and accessibility bus of the test's own.
    atspi_tree.py ZORTANA   (on the X server that DISPLAY names)
Exit 77 (skipped) when pyatspi or the bus programs are missing."""

import os
import shutil
import signal
import subprocess
import sys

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
signal.alarm(120)  # the whole test; each wait below has its own, shorter limit
failures = []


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


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def keys_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getKeyBinding(i) for i in range(action.nActions)]


def tree(dialog):
    return [(c.getRoleName(), c.name) for c in dialog]


# name | zortana arguments | the dialog's description | its children (role, name), in order
CASES = [
    ("every control",
     ["--title", "Lectura", "--line1", "Copia de seguridad", "--line2", "¿Desea continuar?",
      "--line4", "Se perderán los cambios.", "--icon", "help", "--buttons", "yesnocancel",
      "--check", "&Recordar", "--tip1", "<b>Continúa</b> & sigue", "--countdown", "30"],
     "Copia de seguridad\n¿Desea continuar?\nSe perderán los cambios.",
     [("image", "Pregunta"), ("label", "¿Desea continuar?"), ("push button", "Sí"),
      ("push button", "No"), ("push button", "Cancelar"), ("label", "Copia de seguridad"),
      ("unknown", "Tiempo restante"), ("label", "Se perderán los cambios."),
      ("check box", "Recordar")]),
    ("one line, no countdown",
     ["--title", "Corta", "--line3", "Hecho.", "--icon", "warning", "--buttons", "ok"],
     "Hecho.",
     [("image", "Aviso"), ("label", "Hecho."), ("push button", "Aceptar")]),
    ("icons by bitmap",
     ["--title", "Iconos", "--line2", "x", "--icon", "lock", "--buttons", "ok"],
     "x",
     [("image", "Candado de usuario"), ("label", "x"), ("push button", "Aceptar")]),
]

session = atspi_session.Session()
session.display = display
try:
    session.start()
    import pyatspi  # noqa: E402  (now on the test's own bus)
    registry = pyatspi.Registry
    for name, args, description, children in CASES:
        print(f"-- {name}")
        z = session.spawn([zortana, "--backend", "qt", "--no-sound", *args],
                          extra={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"},
                          stdout=open(os.devnull, "wb"))
        dialog = None
        try:
            app = atspi_session.wait_until(lambda: find_app(registry, z.pid), 20, "the application")
            dialog = atspi_session.wait_until(
                lambda: next((c for c in app if c.getRoleName() == "dialog"), None), 20, "the dialog")
            # The tree is complete once the last control is presented.
            atspi_session.wait_until(lambda: tree(dialog) == children or None, 10, "the controls")
        except TimeoutError as e:
            print(f"note {e}")  # the checks below show what was there instead
        if dialog is None:
            app_children = [(c.getRoleName(), c.name) for c in app] if "app" in locals() else []
            print(f"FAIL {name}: no dialog in the tree; the application has {app_children!r}")
            failures.append(name)
            z.kill()
            z.wait(timeout=10)
            continue
        check("window role", dialog.getRoleName(), "dialog")
        check("window name", dialog.name, args[args.index("--title") + 1])
        check("window description", dialog.description, description)
        check("children", tree(dialog), children)
        for child in dialog:
            check(f"{child.name}: no markup", "<p" in child.description or "&lt;" in child.description,
                  False)
        if name == "every control":
            by_name = {c.name: c for c in dialog}
            check("Sí: tip as plain text", by_name["Sí"].description, "<b>Continúa</b> & sigue")
            for button, key in (("Sí", "Alt+S"), ("No", "Alt+N"), ("Cancelar", "Alt+L"),
                                ("Recordar", "Alt+R")):
                check(f"{button}: shortcut", keys_of(by_name[button])[:1], [key])
            timer = by_name["Tiempo restante"]
            check("timer: Qt role name", timer.getLocalizedRoleName(), "clock")
            first = value_of(timer)
            check("timer: value and sentence agree", timer.description, f"quedan {int(first)} segundos")
            # A second later the value and the sentence have followed the count.
            later = atspi_session.wait_until(
                lambda: value_of(timer) if value_of(timer) < first else None, 5, "a tick")
            check("timer: a tick later", timer.description, f"quedan {int(later)} segundos")
        z.send_signal(signal.SIGTERM)
        try:
            z.wait(timeout=10)
        except subprocess.TimeoutExpired:
            z.kill()
            z.wait(timeout=10)
finally:
    session.close()

print(f"{'FAILED' if failures else 'passed'}: {len(failures)} failed checks")
sys.exit(1 if failures else 0)
