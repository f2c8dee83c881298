#!/usr/bin/env python3
"""End-to-end tests of the built zortana: traces, answers, record bytes, exit codes.

Usage: zortana_test.py [--wrapper PROGRAM] ZORTANA GROUP
  GROUP names one of the functions in GROUPS; --wrapper runs ZORTANA through PROGRAM
  (wine build-win64/bin/zortana.exe: the Windows program under Wine).
"""

import atexit
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ZORTANA = []  # the command that runs zortana: the program, after its wrapper if any
WINDOWS = False  # whether it is zortana.exe

# Offsets and lengths of the record's fields, from <zortana/record.h>.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from record_fields import FIELDS, INTEGERS, RECORD_LENGTH  # noqa: E402
SKIP = 77  # CTest's SKIP_RETURN_CODE: the group cannot run here
# What Wine's launcher prints when it could not start the program at all.
WINE_LAUNCH_FAILED = b"Application could not be started"
STATUS = {"press1": 1, "press2": 2, "press3": 3, "timeout": 4, "closed": 5, "open": 6,
          "usage": 64, "bad_record": 65, "no_input": 66, "unavailable": 69,
          "cannot_write": 73, "changed": 75}



def statement_numbers():
    """The single statement numbers of tests/StatementNumbers.h, by name (kIconPicture...),
    so this suite and the C++ ones share one table."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "StatementNumbers.h")
    with open(path, encoding="utf-8") as f:
        found = re.findall(r"constexpr std::uint32_t (k\w+) = (\d+);", f.read())
    if not found:
        raise SystemExit(f"no statement numbers in {path}")
    return {name: int(number) for name, number in found}


STATEMENT = statement_numbers()

failures = []
folders = []


def new_folder():
    """A fresh folder for one run, removed when the group ends."""
    folder = tempfile.mkdtemp(prefix="zortana-test-")
    folders.append(folder)
    return folder


atexit.register(lambda: [shutil.rmtree(f, ignore_errors=True) for f in folders])


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def blank_record():
    rec = bytearray(b" " * RECORD_LENGTH)
    for name in INTEGERS:
        put_int(rec, name, 0)
    rec[FIELDS["CHECK_INITIAL"][0]] = ord("0")
    return rec


def put_int(rec, name, value):
    off, _ = FIELDS[name]
    rec[off:off + 2] = struct.pack("<H", value & 0xFFFF)


def get_int(rec, name, signed=True):
    off, _ = FIELDS[name]
    return struct.unpack("<h" if signed else "<H", bytes(rec[off:off + 2]))[0]


def get_text(rec, name):
    off, length = FIELDS[name]
    return bytes(rec[off:off + length])


class Run:
    """One run of zortana in a fresh folder; record bytes go in and come out through files."""

    def __init__(self, args, record=None, env=None, write_back=True):
        self.dir = new_folder()
        self.record_path = os.path.join(self.dir, "rec.bin")
        self.trace_path = os.path.join(self.dir, "trace.jsonl")
        full = list(ZORTANA)
        if record is not None:
            with open(self.record_path, "wb") as f:
                f.write(bytes(record))
            full += ["--record", self.record_path]
        elif write_back:
            full += ["--out", self.record_path]
        full += ["--trace", self.trace_path, "--json"] + list(args)
        proc = subprocess.run(full, capture_output=True, env=env, timeout=60)
        if WINDOWS and WINE_LAUNCH_FAILED in proc.stderr:
            # Wine's launcher, now and then, fails before zortana.exe starts: once more.
            print("note: Wine could not start zortana.exe; run again:", proc.stderr[:200])
            proc = subprocess.run(full, capture_output=True, env=env, timeout=60)
        self.code = proc.returncode
        self.stdout = proc.stdout.decode("utf-8")
        self.stderr = proc.stderr.decode("utf-8")
        self.trace = []
        if os.path.exists(self.trace_path):
            with open(self.trace_path, encoding="utf-8") as f:
                self.trace = [json.loads(line) for line in f]
        self.answer = None
        lines = self.stdout.splitlines()
        if lines and lines[-1].startswith("{"):
            self.answer = json.loads(lines[-1])
        self.record = None
        if os.path.exists(self.record_path):
            with open(self.record_path, "rb") as f:
                self.record = f.read()

    def ops(self, control=None, op=None):
        return [t for t in self.trace if "op" in t and (control is None or t["control"] == control)
                and (op is None or t["op"] == op)]

    def deliveries(self):
        return [t for t in self.trace if "delivery" in t]

    def reports(self):
        return [t for t in self.trace if "report" in t]

    def files(self):
        return sorted(os.listdir(self.dir))


def check_trace_shape(run, label):
    """Every trace line has exactly the keys of its kind."""
    for line in run.trace:
        keys = set(line)
        if "delivery" in line:
            ok = keys == {"delivery", "procedure"} and \
                set(line["delivery"]) == {"control", "control_id", "event_id"}
        elif "op" in line:
            ok = {"op", "control"} <= keys <= {"op", "control", "arg", "result", "refused"}
            ok = ok and ("result" not in line or line["op"] == "CheckValue.get")
            ok = ok and line.get("refused", True) is True
        elif "report" in line:
            ok = keys == {"report", "procedure"}
        else:
            ok = keys == {"guard"}
        check(ok, f"{label}: trace line shape {line}")


# --- groups ------------------------------------------------------------------------

STANDARD = {
    "ok": (0, ["&Aceptar"]),
    "okcancel": (1, ["&Aceptar", "Cance&lar"]),
    "abortignorecancel": (2, ["&Abortar", "&Ignorar", "Cance&lar"]),
    "yesnocancel": (3, ["&Sí", "&No", "Cance&lar"]),
    "yesno": (4, ["&Sí", "&No"]),
    "retrycancel": (5, ["&Reintentar", "Cance&lar"]),
    "none": (6, []),
}


def shown_buttons(run):
    """The captions of the buttons left visible, from the trace."""
    visible, caption = {}, {}
    for t in run.ops():
        if t["control"] in ("BT1", "BT2", "BT3") and not t.get("refused"):
            if t["op"] == "Visible":
                visible[t["control"]] = t["arg"] != 0
            elif t["op"] == "Caption":
                caption[t["control"]] = t["arg"]
    return [caption.get(b, "") for b in ("BT1", "BT2", "BT3") if visible.get(b)]


def group_buttons():
    """Each button set in the standard and the custom branch; every shown button pressed."""
    labels = ["Uno", "Dos", "Tres"]
    for name, (number, standard) in STANDARD.items():
        for branch in ("standard", "custom"):
            captions = standard if branch == "standard" else labels[:len(standard)]
            extra = ["--labels", ",".join(captions)] if branch == "custom" and captions else []
            for button in range(1, max(len(captions), 1) + 1):
                label = f"{name}/{branch}/click:{button}"
                run = Run(["--buttons", name, "--check", "Recordar", "--checked",
                           "--events", f"click:{button}"] + extra)
                check_trace_shape(run, label)
                check(shown_buttons(run) == captions, f"{label}: buttons {shown_buttons(run)}")
                check(get_int(run.record, "BUTTON_SET") == number, f"{label}: BUTTON_SET")
                if captions:
                    check(run.code == button, f"{label}: exit {run.code}")
                    check(run.answer == {"ANSWER_BUTTON": button, "ANSWER_CHECK": 1,
                                         "ANSWER_TIMEOUT": 0, "ended": "press"},
                          f"{label}: answer {run.answer}")
                    last = run.deliveries()[-1]
                    check(last["procedure"] == f"OnBt{button}Click", f"{label}: {last}")
                    check(run.trace[-1] == {"op": "Deactivate", "control": "F-ZOR"},
                          f"{label}: last op {run.trace[-1]}")
                else:
                    # Set 6 shows no button: the click is not delivered.
                    check(run.code == STATUS["open"], f"{label}: exit {run.code}")
                    check(len(run.deliveries()) == 1, f"{label}: deliveries")
    # The custom fields the labels land in, as the set reads them.
    for name, fields in (("ok", ["", "A", ""]), ("yesno", ["", "A", "B"]),
                         ("yesnocancel", ["A", "B", "C"])):
        run = Run(["--backend", "headless", "--buttons", name, "--labels",
                   ",".join(f for f in fields if f)])
        got = [get_text(run.record, f"CUSTOM_CAPTION_{k}").decode().rstrip() for k in (1, 2, 3)]
        check(got == fields, f"labels for {name}: {got}")
    run = Run(["--backend", "headless", "--buttons", "yesno", "--labels", "A,B,C"])
    check(run.code == STATUS["usage"] and "shows 2 buttons" in run.stderr,
          f"too many labels: {run.code} {run.stderr}")


def group_placement():
    """Placement values written back into the record, and the placement operations."""
    cases = [
        # POS_MODE, POS_X, POS_Y -> record afterwards, operations on the form
        ((7, 0, 0), (1, 0, 0), [("StartPosition", 1)]),
        ((-1, 5, 5), (-1, 5, 5), []),
        ((4, 0, -5), (4, 200, 300), [("StartPosition", 4), ("FormLeft", 200), ("FormTop", 300)]),
        ((4, -7, 450), (4, 200, 450), [("StartPosition", 4), ("FormLeft", 200), ("FormTop", 450)]),
        ((3, 0, 0), (3, 0, 0), [("StartPosition", 3)]),
        ((32767, 0, 0), (1, 0, 0), [("StartPosition", 1)]),
    ]
    for (mode, x, y), after, ops in cases:
        rec = blank_record()
        put_int(rec, "POS_MODE", mode)
        put_int(rec, "POS_X", x)
        put_int(rec, "POS_Y", y)
        label = f"placement {mode},{x},{y}"
        run = Run(["--events", "click:1"], record=rec)
        check(run.code == 1, f"{label}: exit {run.code}")
        got = tuple(get_int(run.record, f) for f in ("POS_MODE", "POS_X", "POS_Y"))
        check(got == after, f"{label}: record {got}")
        placed = [(t["op"], t["arg"]) for t in run.ops("F-ZOR")
                  if t["op"] in ("StartPosition", "FormLeft", "FormTop")]
        check(placed == ops, f"{label}: ops {placed}")
        # Nothing else of the record changes but the answer fields.
        placement_end = FIELDS["POS_MODE"][0] + FIELDS["POS_MODE"][1]
        answer_start = FIELDS["ANSWER_BUTTON"][0]
        changed = [i for i in range(placement_end, answer_start) if run.record[i] != rec[i]]
        check(not changed, f"{label}: other bytes changed at {changed}")
    # The friendly flags give the same values.
    run = Run(["--at", "0,-5", "--events", "click:1"])
    check(tuple(get_int(run.record, f) for f in ("POS_MODE", "POS_X", "POS_Y")) == (4, 200, 300),
          "--at 0,-5 write-back")
    run = Run(["--position", "design", "--events", "click:1"])
    check(get_int(run.record, "POS_MODE") == -1 and not run.ops("F-ZOR", "StartPosition"),
          "--position design")


def group_countdown():
    """A countdown running to its timeout, and a click during a countdown."""
    for default, timeout in ((2, 2), (0, 1), (-2, 2), (7, 7)):
        rec = blank_record()
        put_int(rec, "ANSWER_BUTTON", 9)
        put_int(rec, "ANSWER_CHECK", 8)
        put_int(rec, "DEFAULT_BUTTON", default)
        put_int(rec, "COUNTDOWN_SECONDS", 12)
        put_int(rec, "BUTTON_SET", 3)
        label = f"timeout default {default}"
        run = Run(["--events", "tick*20"], record=rec)
        check(run.code == STATUS["timeout"], f"{label}: exit {run.code}")
        check(run.answer == {"ANSWER_BUTTON": 9, "ANSWER_CHECK": 8, "ANSWER_TIMEOUT": timeout,
                             "ended": "timeout"}, f"{label}: answer {run.answer}")
        ticks = [d for d in run.deliveries() if d["procedure"] == "OnTimer"]
        check(len(ticks) == 12, f"{label}: {len(ticks)} ticks delivered")
        shown = [t["arg"] for t in run.ops("TEXTO5", "Caption")]
        check(shown[1:3] == ["[12]", "[11]"] and shown[-1] == "[00]", f"{label}: display {shown}")
        # Red from the tick that reaches the threshold (12 / 3 = 4) on.
        red = [t["arg"] for t in run.ops("TEXTO5", "ForeColor")]
        check(red == [255] * 5, f"{label}: red {red}")
        check(run.ops("TIMER", "TimerEnabled")[-1]["arg"] == 0, f"{label}: timer stopped")
        check(run.trace[-1]["op"] == "Deactivate", f"{label}: ends with Deactivate")
    rec = blank_record()
    put_int(rec, "ANSWER_TIMEOUT", 5)
    run = Run(["--countdown", "30", "--buttons", "yesno", "--events", "tick*3,click:2,tick"],
              record=rec)
    check(run.code == 2, f"click during countdown: exit {run.code}")
    check(run.answer == {"ANSWER_BUTTON": 2, "ANSWER_CHECK": 0, "ANSWER_TIMEOUT": 0,
                         "ended": "press"}, f"click during countdown: {run.answer}")
    check([t["arg"] for t in run.ops("TEXTO5", "Caption")][-1] == "[27]", "display at click")
    check(run.deliveries()[-1]["procedure"] == "OnBt2Click", "no tick after the press")
    # Without a countdown, ticks are not delivered at all.
    run = Run(["--events", "tick*5"])
    check(run.code == STATUS["open"] and len(run.deliveries()) == 1, "ticks without countdown")


def group_routing():
    """Deliveries that run nothing, and raw deliveries that reach a procedure anyway."""
    cases = [
        ("deliver:F-ZOR:-600", "F-ZOR", 0x7000001, -600, None),
        ("deliver:BT1:0x7000100", "BT1", 0x7000006, 0x7000100, None),
        ("deliver:TIMER:-600", "TIMER", 0x700000A, -600, None),
        ("deliver:TEXTO1:-600", "TEXTO1", 0x7000009, -600, None),
        ("deliver:0x7000099:1", None, 0x7000099, 1, None),
        ("deliver:0:0", None, 0, 0, None),
        ("deliver:0xFFFFFFFF:0x80000000", None, -1, -2147483648, None),
        ("deliver:117440522:0x6000003", "TIMER", 0x700000A, 0x6000003, "OnTimer"),
    ]
    for token, control, cid, eid, procedure in cases:
        run = Run(["--events", token])
        check_trace_shape(run, token)
        last = run.deliveries()[-1]
        want = {"delivery": {"control": control, "control_id": cid, "event_id": eid},
                "procedure": procedure}
        check(last == want, f"{token}: {last}")
        after = run.trace[run.trace.index(last) + 1:]
        if procedure is None:
            check(after == [], f"{token}: ran something {after}")
            check(run.code == STATUS["open"], f"{token}: exit {run.code}")
    # A late tick with no countdown: the timer procedure runs on a stopped timer.
    run = Run(["--events", "deliver:TIMER:0x6000003"])
    check(any(t.get("procedure") == "OnTimer" for t in run.deliveries()), "late tick routed")


def group_refusals():
    """Refused operations and their reports; all refused still writes the answer."""
    run = Run(["--buttons", "okcancel", "--refuse", "BT2.Visible", "--events", "click:1"])
    check(run.code == 1, f"BT2.Visible: exit {run.code}")
    refused = [t for t in run.trace if t.get("refused")]
    check(refused == [{"op": "Visible", "control": "BT2", "arg": 0, "refused": True},
                      {"op": "Visible", "control": "BT2", "arg": 1, "refused": True}],
          f"BT2.Visible: refused {refused}")
    check(run.reports() == [{"report": STATEMENT["kVaciarBt2Visible"], "procedure": "VACIAR"},
                            {"report": STATEMENT["kOkCancelBt2Visible"],
                             "procedure": "OnOpened"}],
          f"BT2.Visible: reports {run.reports()}")
    # Each report follows its refused operation directly.
    for i, t in enumerate(run.trace):
        if t.get("refused"):
            check("report" in run.trace[i + 1], f"report after {t}")
    check(shown_buttons(run) == ["&Aceptar"], "BT2 caption still set, BT1 shown")
    # Everything refused: the click procedure still writes the answer, the form stays open.
    rec = blank_record()
    run = Run(["--refuse", "all", "--checked", "--check", "X",
               "--events", "click:1,deliver:BT2:-600"], record=rec)
    check(run.code == STATUS["open"], f"all: exit {run.code}")
    check(run.answer == {"ANSWER_BUTTON": 2, "ANSWER_CHECK": 0, "ANSWER_TIMEOUT": 0,
                         "ended": "open"}, f"all: answer {run.answer}")
    ops = run.ops()
    check(all(t.get("refused") for t in ops), "all: every operation refused")
    check(len(run.reports()) == len(ops), "all: one report per refused operation")
    # The refused hide leaves BT1 as designed, visible, so the click reaches it.
    check([d["procedure"] for d in run.deliveries()] == ["OnOpened", "OnBt1Click", "OnBt2Click"],
          f"all: deliveries {run.deliveries()}")
    # A picture refusal with its own statement.
    run = Run(["--icon", "stop", "--refuse", "IMAGEN1.PictureFile", "--events", "click:1"])
    check({"report": STATEMENT["kIconPicture"], "procedure": "OnOpened"} in run.reports(),
          "PictureFile of an icon")
    run = Run(["--refuse", "IMAGEN1.PictureFile", "--events", "click:1"])
    check({"report": STATEMENT["kNeutralPicture"], "procedure": "OnOpened"} in run.reports(),
          "PictureFile of the neutral icon")


def group_reopen():
    """A second opening in the same process: fresh controls, countdown state reset."""
    run = Run(["--buttons", "okcancel", "--events", "click:1,click:2,tick,open,click:2"])
    check(run.code == 2, f"reopen: exit {run.code}")
    opened = [d for d in run.deliveries() if d["procedure"] == "OnOpened"]
    check(len(opened) == 2, f"reopen: {len(opened)} openings")
    check([d["procedure"] for d in run.deliveries()] ==
          ["OnOpened", "OnBt1Click", "OnOpened", "OnBt2Click"], "reopen: tokens skipped while closed")
    check(run.answer["ANSWER_BUTTON"] == 2, "reopen: answer of the second opening")
    # The second opening's countdown starts from its own state.
    run = Run(["--countdown", "30", "--events", "tick*25,click:1,open,tick"])
    shown = [t["arg"] for t in run.ops("TEXTO5", "Caption")]
    check(shown[-2:] == ["[30]", "[29]"], f"reopen countdown: {shown[-3:]}")
    openings = [i for i, t in enumerate(run.trace)
                if "delivery" in t and t["procedure"] == "OnOpened"]
    second = run.trace[openings[-1]:]
    check(not [t for t in second if t.get("op") == "ForeColor"], "reopen: not red before its threshold")
    check(run.code == STATUS["open"], f"reopen countdown: exit {run.code}")
    # "open" while the form is open does nothing.
    run = Run(["--events", "open,click:1"])
    check(run.code == 1 and len(run.deliveries()) == 2, "open while open")


def group_texts():
    """UTF-8 in, Windows-1252 in the record and UTF-8 in the trace; raw --set values."""
    run = Run(["--title", "Año 2026: 5 €", "--line1", "“Hola”", "--events", "click:1"])
    check(get_text(run.record, "TITLE").rstrip() == "Año 2026: 5 €".encode("cp1252"),
          "TITLE bytes in Windows-1252")
    check({"op": "Caption", "control": "F-ZOR", "arg": "Año 2026: 5 €"} in run.trace,
          "TITLE in the trace")
    check({"op": "Caption", "control": "TEXTO1", "arg": "“Hola”"} in run.trace, "LINE_1 trace")
    # Control characters and leading spaces travel escaped, trailing spaces removed.
    run = Run(["--set-bytes", "TITLE=00412009", "--set", "LINE_1=  x  ", "--events", "click:1"])
    check({"op": "Caption", "control": "F-ZOR", "arg": "\u0000A \t"} in run.trace,
          f"NUL in trace {run.ops('F-ZOR', 'Caption')}")
    check({"op": "Caption", "control": "TEXTO1", "arg": "  x"} in run.trace, "leading spaces")
    with open(run.trace_path, encoding="utf-8") as f:
        check("\\u0000A \\t" in f.read(), "control characters escaped in the trace")
    raw = [
        ("POS_MODE=65535", "POS_MODE", b"\xff\xff"),
        ("POS_MODE=-32768", "POS_MODE", b"\x00\x80"),
        ("ICON_INDEX=0x7fff", "ICON_INDEX", b"\xff\x7f"),
        ("ANSWER_TIMEOUT=40000", "ANSWER_TIMEOUT", struct.pack("<H", 40000)),
        ("CHECK_INITIAL=7", "CHECK_INITIAL", b"7"),
        ("CHECK_INITIAL=0x00", "CHECK_INITIAL", b"\x00"),
        ("CHECK_INITIAL= ", "CHECK_INITIAL", b" "),
        ("SPARE_TEXT=intacto", "SPARE_TEXT", b"intacto" + b" " * 43),
        ("CUSTOM_CAPTION_1=", "CUSTOM_CAPTION_1", b" " * 10),
    ]
    for assignment, field, want in raw:
        run = Run(["--set", assignment, "--events", "tick"])
        check(get_text(run.record, field) == want,
              f"--set {assignment}: {get_text(run.record, field)!r}")
    run = Run(["--set-bytes", "CHECK_CAPTION=00", "--events", "click:1"])
    check(any(t["control"] == "CHECK1" and t["op"] == "Visible" and t["arg"] == 1
              for t in run.ops()), "a NUL caption shows the check box")
    # A record of zero bytes is not blank: custom captions, shown check box.
    run = Run(["--events", "click:1"], record=bytes(RECORD_LENGTH))
    check(shown_buttons(run) == ["\u0000" * 10] and run.code == 1, f"zero record: {shown_buttons(run)}")


def group_bad_inputs():
    """Bad inputs: a clear one-line error, the documented status, and nothing lost."""
    rec = blank_record()
    rec[FIELDS["SPARE_TEXT"][0]:FIELDS["SPARE_TEXT"][0] + 4] = b"keep"
    cases = [
        # args, record bytes, status, words the message must hold
        (["--frobnicate"], rec, "usage", ["--frobnicate"]),
        (["--buttons", "maybe"], rec, "usage", ["maybe", "okcancel", "retrycancel"]),
        (["--icon", "skull"], rec, "usage", ["skull", "warning"]),
        (["--sound", "loud"], rec, "usage", ["loud", "asterisk"]),
        (["--countdown", "40000"], rec, "usage", ["--countdown", "32767"]),
        (["--default", "x"], rec, "usage", ["--default"]),
        (["--at", "1"], rec, "usage", ["--at", "X,Y"]),
        (["--set", "NOPE=1"], rec, "usage", ["NOPE", "POS_MODE"]),
        (["--set", "POS_MODE=65536"], rec, "usage", ["POS_MODE", "65535"]),
        (["--set-bytes", "POS_X=01"], rec, "usage", ["POS_X", "2 bytes"]),
        (["--title", "x" * 51], rec, "usage", ["TITLE", "50"]),
        (["--check", "日本"], rec, "usage", ["CHECK_CAPTION", "U+65E5", "20"]),
        (["--labels", "Demasiado largo"], rec, "usage", ["CUSTOM_CAPTION_1", "10"]),
        (["--events", "click:4"], rec, "usage", ["click:4"]),
        (["--refuse", "BT9.Caption"], rec, "usage", ["BT9", "BT1"]),
        (["--refuse", "BT1.Paint"], rec, "usage", ["Paint", "Caption"]),
        (["--backend", "gtk"], rec, "usage", ["gtk", "headless"]),
        (["--title"], rec, "usage", ["--title", "TEXT"]),
        (["--events", "click:1"], rec[:-1], "bad_record",
         [str(RECORD_LENGTH - 1), str(RECORD_LENGTH)]),
        (["--events", "click:1"], rec + b"x", "bad_record",
         [str(RECORD_LENGTH + 1), str(RECORD_LENGTH)]),
        (["--events", "click:1"], b"", "bad_record", ["0 bytes"]),
    ]
    for args, record, status, words in cases:
        label = " ".join(args)[:40] + f" ({len(record)} bytes)"
        run = Run(args, record=record)
        check(run.code == STATUS[status], f"{label}: exit {run.code}")
        lines = run.stderr.splitlines()
        check(len(lines) == 1 and lines[0].startswith("zortana: ") and
              all(w in lines[0] for w in words), f"{label}: message {run.stderr!r}")
        check(run.record == bytes(record), f"{label}: record changed")
        check(run.files() == ["rec.bin"], f"{label}: files left {run.files()}")
        check(run.stdout == "", f"{label}: output {run.stdout!r}")
    # A missing record file, and outputs that cannot be written.
    missing = Run(["--record", "/nonexistent/rec.bin", "--events", "click:1"], write_back=False)
    check(missing.code == STATUS["no_input"] and "/nonexistent/rec.bin" in missing.stderr,
          f"missing file: {missing.code} {missing.stderr}")
    for flag in ("--out", "--trace"):
        run = Run([flag, "/nonexistent/dir/x", "--events", "click:1"], record=rec)
        check(run.code == STATUS["cannot_write"] and "/nonexistent/dir/x" in run.stderr,
              f"{flag} unwritable: {run.code} {run.stderr}")
        check(run.record == bytes(rec) and run.files() == ["rec.bin"], f"{flag}: nothing lost")
        check(run.stdout == "", f"{flag}: no answer printed")
    run = Run(["--out", "/tmp", "--events", "click:1"], record=rec)
    check(run.code == STATUS["cannot_write"], f"--out a folder: {run.code}")
    check(run.record == bytes(rec), "--out a folder: record kept")
    check(not any(n.startswith(".tmp.") for n in os.listdir("/")), "no temporary file left")


def group_record_commands():
    """record new and record show, and --help."""
    folder = new_folder()
    path = os.path.join(folder, "r.bin")

    def zortana(*args):
        return subprocess.run(ZORTANA + list(args), capture_output=True, timeout=30)

    proc = zortana("record", "new", path)
    check(proc.returncode == 0, "record new")
    with open(path, "rb") as f:
        check(f.read() == bytes(blank_record()), "record new writes the blank record")
    os.chmod(path, 0o640)
    with open(path, "r+b") as f:
        f.seek(6)
        f.write("Título".encode("cp1252"))
    proc = zortana("record", "new", path)
    check(proc.returncode == STATUS["cannot_write"] and b"--force" in proc.stderr,
          "record new refuses to replace")
    proc = zortana("record", "show", path)
    table = proc.stdout.decode()
    check(proc.returncode == 0, "record show")
    check(f'TITLE                   6      50  "Título{" " * 44}"' in table, f"table {table}")
    check("CHECK_INITIAL         310       1  \"0\"" in table, "digit in the table")
    check(len(table.splitlines()) == 28, "a row a field and a heading")
    subprocess.run(ZORTANA + ["--record", path, "--set", "POS_MODE=-3", "--set",
                    "ANSWER_TIMEOUT=65535", "--set-bytes", "LINE_1=00", "--events", "tick"],
                   capture_output=True)
    if not WINDOWS:  # Wine keeps no POSIX mode; Windows keeps attributes and access lists
        check(os.stat(path).st_mode & 0o777 == 0o640, "write-back keeps the file mode")
    proc = zortana("record", "show", path, "--json")
    shown = json.loads(proc.stdout)
    check(list(shown)[0] == "POS_X" and len(shown) == 27, "json: every field in order")
    check(shown["POS_MODE"] == -3 and shown["ANSWER_TIMEOUT"] == 65535, f"json ints {shown}")
    check(shown["TITLE"] == "Título" + " " * 44 and shown["LINE_1"] == "\u0000" + " " * 49,
          "json texts with trailing spaces")
    table = zortana("record", "show", path).stdout.decode()
    check('"\\x00' in table, "control characters visible in the table")
    proc = zortana("record", "new", path, "--force")
    with open(path, "rb") as f:
        check(proc.returncode == 0 and f.read() == bytes(blank_record()), "record new --force")
    for args, status in ((["record"], 64), (["record", "show"], 64), (["record", "drop", path], 64),
                         (["record", "show", path + ".none"], 66),
                         (["record", "show", path, "--xml"], 64)):
        proc = zortana(*args)
        check(proc.returncode == status and proc.stderr.count(b"\n") == 1,
              f"{args}: {proc.returncode} {proc.stderr}")
    proc = zortana("--help")
    text = proc.stdout.decode()
    check(proc.returncode == 0 and all(f in text for f in (
        "--title", "--line4", "--buttons", "--labels", "--default", "--icon", "--check",
        "--checked", "--tip3", "--check-tip", "--sound", "--countdown", "--position", "--at",
        "--set", "--backend", "--events", "--refuse", "--show", "--json", "--trace",
        "--record", "--out", "--image-base", "--no-sound", "Exit status")), "--help")


def pipe_run(args, stdin=b"", stdout="capture"):
    """zortana with the bytes given on standard input (or "terminal": a pty), standard
    output captured (or "pipe-closed": a pipe whose reader is gone, "closed", "full":
    /dev/full, "terminal": a pty, "file:PATH": that file opened for appending). Returns
    the exit status, the bytes on standard output and standard error's text."""
    import pty
    opened = []
    stdin_arg, stdout_arg, data = None, subprocess.PIPE, stdin
    closing = []
    if stdin == "terminal":
        controller, terminal = pty.openpty()
        opened += [controller, terminal]
        stdin_arg, data = terminal, None
    if stdout == "terminal":
        controller, terminal = pty.openpty()
        opened += [controller, terminal]
        stdout_arg = terminal
    elif stdout == "pipe-closed":
        reader, writer = os.pipe()
        os.close(reader)
        opened.append(writer)
        stdout_arg = writer
    elif stdout == "closed":
        stdout_arg = subprocess.DEVNULL
        closing.append(1)
    elif stdout == "full":
        stdout_arg = os.open("/dev/full", os.O_WRONLY)
        opened.append(stdout_arg)
    elif stdout.startswith("file:"):
        stdout_arg = os.open(stdout[5:], os.O_WRONLY | os.O_APPEND)
        opened.append(stdout_arg)

    def prepare_child():
        for fd in closing:
            os.close(fd)

    streams = {"input": data} if data is not None else {"stdin": stdin_arg}
    try:
        proc = subprocess.run(ZORTANA + list(args), stdout=stdout_arg, stderr=subprocess.PIPE,
                              preexec_fn=prepare_child if closing else None, timeout=60,
                              **streams)
    finally:
        for fd in opened:
            os.close(fd)
    return proc.returncode, proc.stdout or b"", proc.stderr.decode("utf-8", "replace")


def group_record_pipe():
    """--record - and --out - carry the record through standard input and output: the bytes
    of a file run, byte for byte (line ends and ^Z included); a wrong size, a terminal, an
    output beside the record or a standard output that cannot take it is refused with one
    line and nothing on standard output."""
    folder = new_folder()
    rec = blank_record()
    # Bytes a text-mode stream would change: CR, LF, ^Z, a zero.
    off = FIELDS["SPARE_TEXT"][0]
    rec[off:off + 6] = b"\r\n\x1a\x00\n\r"
    path = os.path.join(folder, "r.rec")
    with open(path, "wb") as f:
        f.write(rec)
    edits = ["--title", "Tubería", "--buttons", "yesnocancel", "--countdown", "5",
             "--events", "tick*2,click:2"]
    file_out = os.path.join(folder, "file.rec")
    by_file = subprocess.run(ZORTANA + ["--record", path, "--out", file_out] + edits,
                             capture_output=True, timeout=60)
    with open(file_out, "rb") as f:
        expected = f.read()
    check(by_file.returncode == 2 and len(expected) == RECORD_LENGTH and
          get_int(expected, "ANSWER_BUTTON") == 2, f"file run: {by_file.returncode}")
    piped_out = os.path.join(folder, "piped.rec")
    round_trips = [
        # label, args, standard input, where the answered record is
        ("--record -", ["--record", "-"], rec, "stdout"),
        ("--record FILE --out -", ["--record", path, "--out", "-"], b"", "stdout"),
        ("--record - --out FILE", ["--record", "-", "--out", piped_out], rec, piped_out),
        ("--record - --out -", ["--record", "-", "--out", "-"], rec, "stdout"),
    ]
    for label, args, data, where in round_trips:
        code, out, err = pipe_run(args + edits, stdin=bytes(data))
        got = out
        if where != "stdout":
            with open(where, "rb") as f:
                got = f.read()
            check(out == b"", f"{label}: printed {out[:40]!r}")
        check(code == 2 and err == "", f"{label}: exit {code} {err!r}")
        check(got == expected, f"{label}: {len(got)} bytes, not the file run's record")
        with open(path, "rb") as f:
            check(f.read() == bytes(rec), f"{label}: the record file changed")
    # Without --record the blank record is the start, as with --out FILE.
    blank_out = os.path.join(folder, "blank.rec")
    subprocess.run(ZORTANA + ["--out", blank_out, "--events", "click:1"], capture_output=True,
                   timeout=60)
    code, out, _ = pipe_run(["--out", "-", "--events", "click:1"])
    with open(blank_out, "rb") as f:
        check(code == 1 and out == f.read(), f"--out - from the blank record: {code}")
    # record new - and record show - are record new FILE and record show FILE.
    code, out, _ = pipe_run(["record", "new", "-"])
    check(code == 0 and out == bytes(blank_record()), f"record new -: {code} {len(out)} bytes")
    for extra in ([], ["--json"]):
        shown = subprocess.run(ZORTANA + ["record", "show", path] + extra, capture_output=True,
                               timeout=60)
        code, out, _ = pipe_run(["record", "show", "-"] + extra, stdin=bytes(rec))
        check(code == 0 and out == shown.stdout and out, f"record show - {extra}: {code}")

    record_flags = (["--record", "-"], ["--out", "-"])
    refused = [
        # label, args, standard input, standard output, status, words of the message
        ("574 bytes", ["--record", "-", "--events", "click:1"], bytes(rec[:-1]), "capture",
         "bad_record", ["standard input", "574 bytes", "575"]),
        ("576 bytes", ["--record", "-", "--events", "click:1"], bytes(rec) + b"x", "capture",
         "bad_record", ["standard input", "more than 575"]),
        ("nothing", ["--record", "-", "--events", "click:1"], b"", "capture",
         "bad_record", ["standard input", "0 bytes"]),
        ("record show - short", ["record", "show", "-"], bytes(rec[:100]), "capture",
         "bad_record", ["standard input", "100 bytes"]),
    ]
    for flags in record_flags:
        for other in (["--json"], ["--show"], ["--trace", "-"], ["--help"], ["-h"],
                      ["--version"], ["-V"]):
            shown = {"-h": "--help", "-V": "--version"}.get(other[0], " ".join(other))
            refused.append((" ".join(flags + other), flags + other + ["--events", "click:1"],
                            bytes(rec), "capture", "usage", [shown, " ".join(flags)]))
    if not WINDOWS:  # POSIX descriptors: terminals, closed and full outputs
        for label, args in (("--record -", ["--record", "-", "--events", "click:1"]),
                            ("record show -", ["record", "show", "-"])):
            refused.append((f"{label}, input a terminal", args, "terminal", "capture", "usage",
                            ["standard input is a terminal; pipe a record into it"]))
        for flags, data in ((["--record", "-"], bytes(rec)), (["--out", "-"], b""),
                            (["record", "new", "-"], b"")):
            args = flags + ([] if flags[0] == "record" else ["--events", "click:1"])
            label = " ".join(flags)
            refused.append((f"{label}, output a terminal", args, data, "terminal", "usage",
                            [label, "standard output is a terminal"]))
            for sink in ("pipe-closed", "closed", "full"):
                refused.append((f"{label}, output {sink}", args, data, sink, "cannot_write",
                                [label, "standard output"]))
        refused.append(("--out - onto the --record file", ["--record", path, "--out", "-",
                        "--events", "click:1"], b"", "file:" + path, "usage",
                        ["--out", "r.rec"]))
        trace = os.path.join(folder, "trace.jsonl")
        open(trace, "wb").close()
        refused.append(("--trace onto the record's standard output",
                        ["--out", "-", "--trace", trace, "--events", "click:1"], b"",
                        "file:" + trace, "usage", ["--trace", "--out -"]))
    for label, args, data, sink, status, words in refused:
        code, out, err = pipe_run(args, stdin=data, stdout=sink)
        lines = err.splitlines()
        check(code == STATUS[status], f"{label}: exit {code}, expected {STATUS[status]}")
        check(len(lines) == 1 and all(w in lines[0] for w in words), f"{label}: message {err!r}")
        check(out == b"", f"{label}: printed {out[:40]!r}")
        with open(path, "rb") as f:
            check(f.read() == bytes(rec), f"{label}: the record file changed")
    left = ["r.rec", "file.rec", "piped.rec", "blank.rec"]
    if not WINDOWS:
        check(os.path.getsize(trace) == 0, "the refused trace stays empty")
        left.append("trace.jsonl")
    check(sorted(os.listdir(folder)) == sorted(left), f"files left {os.listdir(folder)}")


def group_show():
    """--show draws the final form."""
    run = Run(["--title", "Aviso", "--line1", "Primera", "--line4", "Cuarta", "--buttons",
               "yesnocancel", "--default", "2", "--check", "Recordar", "--checked",
               "--countdown", "12", "--show", "--events", "tick*9"])
    picture = run.stdout.splitlines()[:-1]
    check(picture[0].startswith("+- Aviso -") and picture[1] == "| Primera" + " " * 45 + " |",
          f"show: {picture[:2]}")
    check("[&Sí]  >&No<  [Cance&lar]" in picture[6], f"show buttons: {picture[6]}")
    check(picture[7].startswith("| [x] Recordar") and picture[7].endswith("[03] |"),
          f"show check box and countdown: {picture[7]}")
    check("countdown red" in picture[9] and "Warning.bmp" not in picture[9], f"status {picture[9]}")
    widths = {len(line) for line in picture[:9]}
    check(widths == {56}, f"show: every frame row 56 wide {widths}")
    # Control characters and the focus as the windows show them: the stand-in of ESC,
    # and with no default button the focus on the first one.
    run = Run(["--title", "A\x1bB", "--buttons", "okcancel", "--default", "0", "--show",
               "--events", "click:1"])
    picture = run.stdout.splitlines()
    check(picture[0].startswith("+- A\u241bB -") and len(picture[0]) == 56, f"show: {picture[0]}")
    status = next(line for line in picture if line.startswith("  picture "))
    check("| >&Aceptar<  [Cance&lar]" in picture[6] and "focus BT1" in status,
          f"show focus: {picture[6]} / {status}")


# What each backend says when it is built but cannot start here: the probe below gets this
# far only after zortana has chosen the backend, so "not built" is the backend choice's word.
CANNOT_START = {"qt": "the display cannot be opened", "tty": "needs a terminal"}


def backend_built(name):
    """Whether this zortana has the backend. The probe is a valid run that reaches the
    backend choice and stops there: no display Qt can reach, no controlling terminal.
    Any other outcome means the probe no longer tests what it should, and fails."""
    env = dict(os.environ, DISPLAY=":4711", QT_QPA_PLATFORM="xcb", TERM="xterm")
    probe = subprocess.run(ZORTANA + ["--backend", name, "--no-sound"], capture_output=True,
                           env=env, stdin=subprocess.DEVNULL, start_new_session=True,
                           timeout=60)
    message = probe.stderr.decode("utf-8", "replace")
    if probe.returncode == STATUS["unavailable"] and "not built" in message:
        return False
    if probe.returncode == STATUS["unavailable"] and CANNOT_START[name] in message:
        return True
    raise SystemExit(f"probe of --backend {name}: exit {probe.returncode}, {message!r}")


def group_signals():
    """SIGINT and SIGTERM while a window is open: the documented status, the record kept."""
    if not backend_built("qt"):
        print("SKIP: the qt backend is not built")
        return SKIP
    for signum, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
        folder = new_folder()
        path = os.path.join(folder, "rec.bin")
        trace = os.path.join(folder, "trace.jsonl")
        rec = bytes(blank_record())
        with open(path, "wb") as f:
            f.write(rec)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        proc = subprocess.Popen(ZORTANA + ["--backend", "qt", "--no-sound", "--record", path,
                                 "--title", "changed", "--trace", trace], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # The handlers are in place once the trace has its first line (the trace of a
        # window run is written line by line).
        deadline = time.monotonic() + 30
        while proc.poll() is None and not (os.path.exists(trace) and os.path.getsize(trace)):
            if time.monotonic() > deadline:
                proc.kill()
                break
            time.sleep(0.01)
        check(proc.poll() is None, f"signal {signum}: no trace line within 30 s, or ended early")
        os.kill(proc.pid, signum)
        proc.wait(timeout=30)
        check(proc.returncode == status, f"signal {signum}: exit {proc.returncode}")
        with open(path, "rb") as f:
            check(f.read() == rec, f"signal {signum}: record kept")
        check(os.listdir(folder) == ["rec.bin", "trace.jsonl"] or
              sorted(os.listdir(folder)) == ["rec.bin", "trace.jsonl"],
              f"signal {signum}: files {os.listdir(folder)}")
    # A display Qt cannot reach is found before Qt is loaded: 69 in one line, the record
    # as it was and nothing opened beside it.
    rec = blank_record()
    unreachable = dict(os.environ, DISPLAY=":4711", QT_QPA_PLATFORM="xcb")
    run = Run(["--backend", "qt", "--no-sound", "--title", "changed"], record=rec, env=unreachable)
    check(run.code == STATUS["unavailable"], f"unreachable display: exit {run.code}")
    check(len(run.stderr.splitlines()) == 1 and "DISPLAY=':4711'" in run.stderr,
          f"unreachable display: message {run.stderr!r}")
    check(run.record == bytes(rec), "unreachable display: record kept")
    check(run.files() == ["rec.bin"], f"unreachable display: files {run.files()}")


def read_dialog_screen(fd, act):
    """Reads a terminal dialog's screen from its pty until it ends, and acts once when the
    dialog is ready for keys. Returns the screen and whether it acted; 30 s of silence, or
    60 s in all, ends the wait."""
    import select
    screen = b""
    acted = False
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], min(30, max(0, deadline - time.monotonic())))
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        screen += chunk
        # The key help at the bottom is drawn once the terminal is in raw mode.
        if not acted and b"Esc" in screen:
            acted = True
            act()
    return screen, acted


def wait_child(pid, seconds=30):
    """The wait status of a forked child; a child still running after `seconds` is killed
    (and its status then says so)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        done, wait_status = os.waitpid(pid, os.WNOHANG)
        if done:
            return wait_status
        time.sleep(0.02)
    os.kill(pid, signal.SIGKILL)
    return os.waitpid(pid, 0)[1]


def group_terminal():
    """The terminal backend: closed without an answer, a key press, and SIGINT."""
    if not backend_built("tty"):
        print("SKIP: the tty backend is not built")
        return SKIP
    import pty
    cases = [
        # keys (or a signal), extra flags, status, answer
        (b"\x1b", [], STATUS["closed"], {"ANSWER_BUTTON": 0, "ANSWER_CHECK": 0,
                                          "ANSWER_TIMEOUT": 0, "ended": "closed"}),
        (b"\r", ["--default", "2"], 2, {"ANSWER_BUTTON": 2, "ANSWER_CHECK": 0,
                                        "ANSWER_TIMEOUT": 0, "ended": "press"}),
        (signal.SIGINT, [], 130, None),
    ]
    for action, extra, status, answer in cases:
        folder = new_folder()
        path = os.path.join(folder, "rec.bin")
        rec = bytes(blank_record())
        with open(path, "wb") as f:
            f.write(rec)
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(ZORTANA[0], ZORTANA + ["--backend", "tty", "--no-sound", "--buttons", "yesno",
                               "--record", path, "--json"] + extra)
        screen, sent = read_dialog_screen(fd, lambda: os.write(fd, action) if isinstance(
            action, bytes) else os.kill(pid, action))
        wait_status = wait_child(pid)
        code = os.waitstatus_to_exitcode(wait_status)
        label = f"tty {action!r}"
        check(code == status, f"{label}: exit {code}")
        text = screen.decode("utf-8", "replace")
        if answer is not None:
            check(json.dumps(answer, separators=(",", ":")) in text, f"{label}: answer")
        with open(path, "rb") as f:
            written = f.read()
        if answer is None:
            check(written == rec, f"{label}: record unchanged")
        else:
            # Written back with the flags applied; a closed window leaves the answer as it was.
            expected = bytearray(rec)
            put_int(expected, "BUTTON_SET", 4)
            if "--default" in extra:
                put_int(expected, "DEFAULT_BUTTON", 2)
            put_int(expected, "ANSWER_BUTTON", answer["ANSWER_BUTTON"])
            check(written == bytes(expected), f"{label}: record written back")
        check(os.listdir(folder) == ["rec.bin"], f"{label}: files {os.listdir(folder)}")
    # A record through a pipe: the keys still come from the terminal, the record from
    # standard input, and the answered record goes to standard output.
    rec = blank_record()
    put_int(rec, "POS_MODE", 2)
    in_read, in_write = os.pipe()
    out_read, out_write = os.pipe()
    os.write(in_write, bytes(rec))
    os.close(in_write)
    pid, fd = pty.fork()
    if pid == 0:
        os.dup2(in_read, 0)
        os.dup2(out_write, 1)
        os.execv(ZORTANA[0], ZORTANA + ["--backend", "tty", "--no-sound", "--buttons", "yesno",
                                        "--default", "2", "--record", "-"])
    os.close(in_read)
    os.close(out_write)
    screen, sent = read_dialog_screen(fd, lambda: os.write(fd, b"\r"))
    code = os.waitstatus_to_exitcode(wait_child(pid))
    with os.fdopen(out_read, "rb") as f:
        printed = f.read()
    for name, value in (("BUTTON_SET", 4), ("DEFAULT_BUTTON", 2), ("ANSWER_BUTTON", 2)):
        put_int(rec, name, value)
    check(sent and code == 2, f"tty --record -: shown {sent}, exit {code}")
    check(printed == bytes(rec), f"tty --record -: printed {len(printed)} bytes, not the record")


def group_default_terminal():
    """No --backend and no display: the dialog shows on the controlling terminal even when
    standard input and output are redirected, and the answer goes to standard output;
    without any terminal zortana says so in one line and ends with 69."""
    if not backend_built("tty"):
        print("SKIP: the tty backend is not built")
        return SKIP
    import pty
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
    env.update(TERM="xterm", LC_ALL="C.UTF-8")
    press = {"ANSWER_BUTTON": 0, "ANSWER_CHECK": 0, "ANSWER_TIMEOUT": 0}
    cases = [
        # what, standard input, key, exit status, the answer printed
        ("output a pipe", "terminal", b"\t\r", 2, dict(press, ANSWER_BUTTON=2, ended="press")),
        ("input /dev/null, output a pipe", "null", b"\r", 1,
         dict(press, ANSWER_BUTTON=1, ended="press")),
        ("input a pipe, output a pipe", "pipe", b"\x1b", STATUS["closed"],
         dict(press, ended="closed")),
    ]
    for what, stdin, key, status, answer in cases:
        out_read, out_write = os.pipe()
        in_read, in_write = os.pipe()
        pid, fd = pty.fork()
        if pid == 0:
            # The pty is the controlling terminal; standard input and output go elsewhere.
            os.dup2(out_write, 1)
            if stdin == "null":
                os.dup2(os.open(os.devnull, os.O_RDONLY), 0)
            elif stdin == "pipe":
                os.dup2(in_read, 0)
            os.execve(ZORTANA[0], ZORTANA + ["--no-sound", "--buttons", "yesno", "--json"], env)
        os.close(out_write)
        os.close(in_read)
        screen, sent = read_dialog_screen(fd, lambda: os.write(fd, key))
        wait_status = wait_child(pid)
        os.close(in_write)
        with os.fdopen(out_read, "rb") as f:
            printed = f.read().decode("utf-8")
        code = os.waitstatus_to_exitcode(wait_status)
        label = f"default backend, {what}"
        check(sent, f"{label}: no dialog on the terminal {screen[-200:]!r}")
        check(code == status, f"{label}: exit {code}")
        check(printed == json.dumps(answer, separators=(",", ":")) + "\n",
              f"{label}: printed {printed!r}")
        check(b"ANSWER_BUTTON" not in screen, f"{label}: the answer went to the terminal")
    # Without any terminal: one line, 69, nothing printed, also with output captured.
    for what, args in (("default", []), ("--backend tty", ["--backend", "tty"])):
        proc = subprocess.run(ZORTANA + ["--no-sound", "--json"] + args, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              start_new_session=True, timeout=60)
        lines = proc.stderr.decode().splitlines()
        label = f"no terminal, {what}"
        check(proc.returncode == STATUS["unavailable"], f"{label}: exit {proc.returncode}")
        check(len(lines) == 1 and ("no display and no terminal" in lines[0] or
                                   "needs a terminal" in lines[0]), f"{label}: {lines}")
        check(proc.stdout == b"", f"{label}: printed {proc.stdout!r}")


def group_other_platforms():
    """The window systems of the other platform are known names that this build lacks: 69
    in one line naming what is built; an unknown name is 64 naming every accepted one."""
    missing = ["qt", "tty"] if WINDOWS else ["win32"]
    built = "headless, win32" if WINDOWS else None
    for name in missing:
        run = Run(["--backend", name, "--no-sound"], record=blank_record())
        lines = run.stderr.splitlines()
        label = f"--backend {name}"
        check(run.code == STATUS["unavailable"], f"{label}: exit {run.code}")
        check(len(lines) == 1 and f"'{name}' is not built" in lines[0] and
              (built is None or f"(built: {built})" in lines[0]), f"{label}: {lines}")
        check(run.record == bytes(blank_record()) and run.files() == ["rec.bin"],
              f"{label}: record kept")
    run = Run(["--backend", "gdi"], record=blank_record())
    check(run.code == STATUS["usage"] and all(
        n in run.stderr for n in ("'gdi'", "headless", "qt", "tty", "win32")), f"gdi: {run.stderr}")
    proc = subprocess.run(ZORTANA + ["--version"], capture_output=True, timeout=60)
    check(proc.returncode == 0 and re.fullmatch(rb"zortana \d+\.\d+\.\d+\n", proc.stdout),
          f"--version: {proc.returncode} {proc.stdout!r}")


def group_file_names():
    """Record, output and trace files named beyond ASCII and beyond any one code page reach
    the very files named; a failed run leaves the record as it was and nothing beside it."""
    for name in ("récord €.bin", "日本語 ✓.rec", "ελληνικά.bin"):
        folder = new_folder()
        path = os.path.join(folder, name)
        trace = os.path.join(folder, name + ".trace")
        with open(path, "wb") as f:
            f.write(bytes(blank_record()))
        proc = subprocess.run(ZORTANA + ["--record", path, "--title", "Año €", "--trace", trace,
                                         "--json", "--events", "click:1"],
                              capture_output=True, timeout=60)
        label = f"file {name}"
        check(proc.returncode == 1, f"{label}: exit {proc.returncode} {proc.stderr!r}")
        with open(path, "rb") as f:
            written = f.read()
        check(get_text(written, "TITLE").rstrip() == "Año €".encode("cp1252") and
              get_int(written, "ANSWER_BUTTON") == 1, f"{label}: written back")
        check(os.path.exists(trace) and os.path.getsize(trace) > 0, f"{label}: trace")
        check(sorted(os.listdir(folder)) == sorted([name, name + ".trace"]),
              f"{label}: files {os.listdir(folder)}")
        shown = subprocess.run(ZORTANA + ["record", "show", path], capture_output=True, timeout=60)
        check(shown.returncode == 0 and '"Año €' in shown.stdout.decode(), f"{label}: show")
        # A bad value: nothing written, the name in the message as given.
        proc = subprocess.run(ZORTANA + ["--record", path, "--buttons", "maybe"],
                              capture_output=True, timeout=60)
        with open(path, "rb") as f:
            check(f.read() == written and proc.returncode == STATUS["usage"], f"{label}: kept")
        proc = subprocess.run(ZORTANA + ["--record", path + ".none", "--events", "click:1"],
                              capture_output=True, timeout=60)
        check(proc.returncode == STATUS["no_input"] and name in proc.stderr.decode(),
              f"{label}: missing file message {proc.stderr!r}")
        # A read-only record: 73 before the dialog opens, the file as it was.
        os.chmod(path, 0o444)
        proc = subprocess.run(ZORTANA + ["--record", path, "--title", "x", "--events", "click:1"],
                              capture_output=True, timeout=60)
        os.chmod(path, 0o644)
        with open(path, "rb") as f:
            check(f.read() == written and proc.returncode == STATUS["cannot_write"] and
                  "read-only" in proc.stderr.decode(), f"{label}: read-only {proc.stderr!r}")
        check(sorted(os.listdir(folder)) == sorted([name, name + ".trace"]),
              f"{label}: files after read-only {os.listdir(folder)}")


def group_device_names():
    """Windows device names, with or without an extension or a folder, are not record
    files: 66 as an input, 73 as an output, one line, before anything opens them (a read
    from CON or COM1 would wait); nothing is made beside them and the record is kept."""
    if not WINDOWS:
        print("SKIP: device names are reserved on Windows only")
        return SKIP
    # the name (a bare one is run in the folder), the flags that take it, the status
    uses = [
        (["record", "show", "{x}"], "no_input"),
        (["--record", "{x}", "--events", "click:1"], "no_input"),
        (["--record", "{rec}", "--out", "{x}", "--events", "click:1"], "cannot_write"),
        (["--record", "{rec}", "--trace", "{x}", "--events", "click:1"], "cannot_write"),
        (["record", "new", "{x}", "--force"], "cannot_write"),
    ]
    for name in ("CON", "nul", "Aux.rec", "PRN", "COM1", "com1.txt", "LPT1", "lpt9.rec",
                 "CON .bin", "sub/NUL.rec", "sub\\aux"):
        for args, status in uses:
            folder = new_folder()
            os.mkdir(os.path.join(folder, "sub"))
            rec = os.path.join(folder, "rec.bin")
            with open(rec, "wb") as f:
                f.write(bytes(blank_record()))
            full = ZORTANA + [a.format(x=name, rec=rec) for a in args]
            label = " ".join(a.format(x=name, rec="REC") for a in args)
            try:
                proc = subprocess.run(full, capture_output=True, cwd=folder, timeout=60,
                                      stdin=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                check(False, f"{label}: still running after 60 s")
                continue
            lines = proc.stderr.decode(errors="replace").splitlines()
            check(proc.returncode == STATUS[status], f"{label}: exit {proc.returncode}")
            check(len(lines) == 1 and "device name" in lines[0], f"{label}: {lines}")
            with open(rec, "rb") as f:
                check(f.read() == bytes(blank_record()), f"{label}: record changed")
            check(sorted(os.listdir(folder)) == ["rec.bin", "sub"] and
                  os.listdir(os.path.join(folder, "sub")) == [], f"{label}: files made")
            check(proc.stdout == b"", f"{label}: output {proc.stdout!r}")


def find_window(title, seconds=30):
    """The X window of a visible top-level window with this title, or None after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               capture_output=True, timeout=30).stdout.split()
        if found:
            return found[0].decode()
        time.sleep(0.2)
    return None


def group_win32_window():
    """The native window answered by real input from the X server Wine draws on: an access
    key, Escape and a pointer click on BT3, each with its exit status, JSON and record."""
    if not WINDOWS or not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("SKIP: needs zortana.exe, a DISPLAY for Wine and xdotool")
        return SKIP
    answer = {"ANSWER_BUTTON": 0, "ANSWER_CHECK": 0, "ANSWER_TIMEOUT": 0}
    cases = [
        # how the backend is chosen, input, exit status, answer
        ([], ["key", "alt+n"], 2, dict(answer, ANSWER_BUTTON=2, ended="press")),
        (["--backend", "win32"], ["key", "Escape"], STATUS["closed"], dict(answer, ended="closed")),
        (["--backend", "win32"], "click BT3", 3, dict(answer, ANSWER_BUTTON=3, ended="press")),
    ]
    for number, (backend, action, status, want) in enumerate(cases):
        folder = new_folder()
        path = os.path.join(folder, "rec.bin")
        with open(path, "wb") as f:
            f.write(bytes(blank_record()))
        title = f"Ventana {number}"
        out_path, err_path = os.path.join(folder, "out.txt"), os.path.join(folder, "err.txt")
        label = f"window {title} {action}"
        with open(out_path, "wb") as out, open(err_path, "wb") as err:
            proc = subprocess.Popen(ZORTANA + backend + ["--no-sound", "--record", path, "--title",
                                                         title, "--buttons", "yesnocancel",
                                                         "--json"],
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            window = find_window(title)
            check(window is not None, f"{label}: no window within 30 s")
            if window is not None:
                subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=30)
                if action == "click BT3":
                    # BT3 (Cancelar) at 270,90 of the 363 by 152 client area, 68 by 28;
                    # the frame is whatever Wine draws around it.
                    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                              capture_output=True, text=True, timeout=30).stdout
                    size = dict(line.split("=") for line in geometry.split())
                    width, height = int(size["WIDTH"]), int(size["HEIGHT"])
                    border = (width - 363) // 2
                    x, y = border + 270 + 34, height - border - 152 + 90 + 14
                    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                                    "click", "1"], timeout=30)
                else:
                    subprocess.run(["xdotool"] + action, timeout=30)
            try:
                proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        with open(out_path, encoding="utf-8") as f:
            printed = f.read()
        with open(path, "rb") as f:
            written = f.read()
        check(proc.returncode == status, f"{label}: exit {proc.returncode}")
        check(printed == json.dumps(want, separators=(",", ":")) + "\n", f"{label}: {printed!r}")
        check(get_int(written, "ANSWER_BUTTON") == want["ANSWER_BUTTON"] and
              get_int(written, "BUTTON_SET") == 3, f"{label}: record written back")
        check(sorted(os.listdir(folder)) == ["err.txt", "out.txt", "rec.bin"],
              f"{label}: files {os.listdir(folder)}")


def group_win32_shared_record():
    """The record's lock and the check at commit of zortana.exe, with the native window
    open on the record until Escape closes it: a second run ends at once with 73 naming
    the record as in use; one with --wait-lock waits, then answers into the record the
    first wrote; a record another program replaces meanwhile is left as it is, with 75,
    the answer on --json and in the message."""
    if not WINDOWS or not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("SKIP: needs zortana.exe, a DISPLAY for Wine and xdotool")
        return SKIP
    other = bytes(blank_record())
    other = other[:FIELDS["TITLE"][0]] + b"other".ljust(50) + other[FIELDS["TITLE"][0] + 50:]
    # name, what happens while the window is open, the first run's exit status
    cases = [("second run", "second", STATUS["closed"]),
             ("second run waits", "wait", STATUS["closed"]),
             ("replaced meanwhile", "replace", STATUS["changed"])]
    for number, (label, what, status) in enumerate(cases):
        folder = new_folder()
        path = os.path.join(folder, "rec.bin")
        with open(path, "wb") as f:
            f.write(bytes(blank_record()))
        title = f"Compartido {number}"
        out_path, err_path = os.path.join(folder, "out.txt"), os.path.join(folder, "err.txt")
        second = None
        with open(out_path, "wb") as out, open(err_path, "wb") as err:
            proc = subprocess.Popen(ZORTANA + ["--backend", "win32", "--no-sound", "--record",
                                               path, "--title", title, "--json"],
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            window = find_window(title)
            check(window is not None, f"{label}: no window within 30 s")
            again = ZORTANA + ["--record", path, "--buttons", "yesno", "--events", "click:2"]
            if window is not None and what == "second":
                done = subprocess.run(again, capture_output=True, timeout=60)
                check(done.returncode == STATUS["cannot_write"] and
                      done.stderr.count(b"\n") == 1 and b"in use" in done.stderr,
                      f"{label}: {done.returncode} {done.stderr!r}")
            elif window is not None and what == "wait":
                second = subprocess.Popen(again + ["--wait-lock"], stdin=subprocess.DEVNULL,
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                time.sleep(1)  # long enough for a run that does not wait to end
                check(second.poll() is None, f"{label}: it did not wait")
            elif window is not None:
                with open(path + ".new", "wb") as f:
                    f.write(other)
                os.replace(path + ".new", path)
            if window is not None:
                subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=30)
                subprocess.run(["xdotool", "key", "Escape"], timeout=30)
            try:
                proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if second is not None:
            try:
                _, second_err = second.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                second.kill()
                _, second_err = second.communicate()
            check(second.returncode == 2, f"{label}: the waiting run {second.returncode} "
                  f"{second_err!r}")
        with open(out_path, encoding="utf-8") as f:
            printed = f.read()
        with open(err_path, encoding="utf-8") as f:
            message = f.read()
        with open(path, "rb") as f:
            written = f.read()
        check(proc.returncode == status, f"{label}: exit {proc.returncode} {message!r}")
        check(printed.endswith('"ended":"closed"}\n'), f"{label}: {printed!r}")
        if what == "replace":
            check(written == other, f"{label}: the other program's record was replaced")
            check(message.count("\n") == 1 and "changed by another program" in message and
                  "closed without an answer" in message, f"{label}: {message!r}")
        else:
            expected = 2 if what == "wait" else 0
            check(get_int(written, "ANSWER_BUTTON") == expected, f"{label}: record written back")
        check(sorted(os.listdir(folder)) == ["err.txt", "out.txt", "rec.bin"],
              f"{label}: files {os.listdir(folder)}")


def group_console_interrupt():
    """Ctrl+C typed at the console zortana.exe runs in (Wine makes a terminal its console)
    while the native window is open: 130, the record as it was, no temporary file left."""
    if not WINDOWS or not os.environ.get("DISPLAY"):
        print("SKIP: needs zortana.exe and a DISPLAY for Wine")
        return SKIP
    import pty
    folder = new_folder()
    path = os.path.join(folder, "rec.bin")
    trace = os.path.join(folder, "trace.jsonl")
    rec = bytes(blank_record())
    with open(path, "wb") as f:
        f.write(rec)
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(ZORTANA[0], ZORTANA + ["--backend", "win32", "--no-sound", "--record", path,
                                         "--title", "changed", "--trace", trace])
    # The window is open once the trace has its first line (written line by line).
    deadline = time.monotonic() + 30
    while not (os.path.exists(trace) and os.path.getsize(trace)) and time.monotonic() < deadline:
        time.sleep(0.05)
    prepared = [n for n in os.listdir(folder) if n.startswith(".rec.bin.")]
    check(len(prepared) == 1, f"Ctrl+C: the temporary file beside the record {os.listdir(folder)}")
    os.write(fd, b"\x03")
    import select
    # On a loaded machine Wine's console has been seen to lose the first Ctrl+C while the
    # window opens; a person would press it again, and so does the test, once, saying so.
    again = time.monotonic() + 15
    deadline = time.monotonic() + 30
    ended = None
    while time.monotonic() < deadline:
        done, wait_status = os.waitpid(pid, os.WNOHANG)
        if done:
            ended = wait_status
            break
        if again is not None and time.monotonic() > again:
            print("note: Ctrl+C typed a second time")
            os.write(fd, b"\x03")
            again = None
        if not select.select([fd], [], [], 0.2)[0]:
            continue
        try:
            if not os.read(fd, 4096):
                break
        except OSError:
            break
    code = os.waitstatus_to_exitcode(ended if ended is not None else wait_child(pid))
    check(code == 130, f"Ctrl+C: exit {code}")
    with open(path, "rb") as f:
        check(f.read() == rec, "Ctrl+C: record kept")
    check(sorted(os.listdir(folder)) == ["rec.bin", "trace.jsonl"],
          f"Ctrl+C: files {os.listdir(folder)}")


def group_window_refusals():
    """A window run that cannot start ends with 69 in one line, the record as it was and
    nothing beside it: the display probe's words when the display cannot be opened (even
    where the Qt plugin could not load either), the plugin's when only it is missing. A
    default run whose named display cannot be opened shows on the terminal instead."""
    if not backend_built("qt"):
        print("SKIP: the qt backend is not built")
        return SKIP
    # A copy of the program with no Qt plugin beside it (nor in ../lib*/zortana).
    lone = os.path.join(new_folder(), "bin")
    os.mkdir(lone)
    shutil.copy2(ZORTANA[-1], os.path.join(lone, "zortana"))
    alone = ZORTANA[:-1] + [os.path.join(lone, "zortana")]
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
    unreachable = dict(base, DISPLAY=":4711", QT_QPA_PLATFORM="xcb")
    cases = [
        # what, program, arguments, environment, words of the one line
        ("--backend qt, no X server", ZORTANA, ["--backend", "qt"], unreachable,
         "--backend qt: the display cannot be opened (QT_QPA_PLATFORM='xcb', DISPLAY=':4711')"),
        ("default, no X server, no terminal", ZORTANA, [], dict(base, DISPLAY=":4711"),
         "no display and no terminal to show the dialog on (--backend headless with "
         "--events scripts a run)"),
        ("--backend qt, no X server, no plugin", alone, ["--backend", "qt"], unreachable,
         "--backend qt: the display cannot be opened (QT_QPA_PLATFORM='xcb', DISPLAY=':4711')"),
        ("--backend qt, no plugin", alone, ["--backend", "qt"],
         dict(base, QT_QPA_PLATFORM="offscreen"),
         "--backend qt: cannot load the Qt window system: libzortana-qt.so not found beside the "
         "program"),
    ]
    for what, program, args, env, words in cases:
        folder = new_folder()
        path = os.path.join(folder, "rec.bin")
        rec = bytes(blank_record())
        with open(path, "wb") as f:
            f.write(rec)
        proc = subprocess.run(program + ["--no-sound", "--title", "changed", "--json",
                                         "--record", path] + args,
                              env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              start_new_session=True, timeout=60)
        lines = proc.stderr.decode("utf-8", "replace").splitlines()
        check(proc.returncode == STATUS["unavailable"], f"{what}: exit {proc.returncode}")
        check(lines == ["zortana: " + words], f"{what}: {lines}")
        check(proc.stdout == b"", f"{what}: printed {proc.stdout!r}")
        with open(path, "rb") as f:
            check(f.read() == rec, f"{what}: record kept")
        check(os.listdir(folder) == ["rec.bin"], f"{what}: files {os.listdir(folder)}")
    if not backend_built("tty"):
        return None
    # The default with a display named that cannot be opened: the terminal dialog.
    import pty
    env = dict(base, DISPLAY=":4711", TERM="xterm", LC_ALL="C.UTF-8")
    out_read, out_write = os.pipe()
    pid, fd = pty.fork()
    if pid == 0:
        os.dup2(out_write, 1)
        os.execve(ZORTANA[0], ZORTANA + ["--no-sound", "--buttons", "yesno", "--json"], env)
    os.close(out_write)
    screen, sent = read_dialog_screen(fd, lambda: os.write(fd, b"\t\r"))
    code = os.waitstatus_to_exitcode(wait_child(pid))
    with os.fdopen(out_read, "rb") as f:
        printed = f.read().decode("utf-8")
    check(sent, f"default, no X server, a terminal: no dialog {screen[-200:]!r}")
    check(code == 2, f"default, no X server, a terminal: exit {code}")
    check('"ANSWER_BUTTON":2' in printed, f"default, no X server, a terminal: {printed!r}")
    return None


GROUPS = {name[len("group_"):]: f for name, f in globals().items() if name.startswith("group_")}

if __name__ == "__main__":
    args = sys.argv[1:]
    wrapper = []
    if args[:1] == ["--wrapper"]:
        wrapper, args = args[1:2], args[2:]
    program, group = args
    ZORTANA = wrapper + [program]
    WINDOWS = program.endswith(".exe")
    # 77 only when the group that ran said it cannot run here; a failure wins over it.
    skipped = GROUPS[group]() == SKIP
    sys.exit(1 if failures else SKIP if skipped else 0)
