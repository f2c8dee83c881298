#!/usr/bin/env python3
"""The edges of zortana's command line, run against the built program: standard descriptors
closed at start, outputs that cannot be written, strict numbers and flag values, and error
messages that stay one line whatever bytes they echo.

Usage: cli_edges_test.py ZORTANA GROUP   (GROUP names one of the functions in GROUPS)
Exit 0: passed; 1: failed; 77: cannot run here (reported as SKIP by CTest).
"""

import atexit
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

from edge_checks import check, failures

ZORTANA = ""
RECORD_LENGTH = 575
ANSWER_BUTTON = 569
SKIP = 77
USAGE, OUTPUT = 64, 74

folders = []
atexit.register(lambda: [shutil.rmtree(f, ignore_errors=True) for f in folders])


def blank_record():
    """The blank record with a mark in SPARE_TEXT, so a record that was replaced shows."""
    rec = bytearray(b" " * RECORD_LENGTH)
    for off in (0, 2, 4, 286, 288, 311, 313, 565, 567, 569, 571, 573):
        rec[off:off + 2] = b"\0\0"
    rec[310] = ord("0")
    rec[515:519] = b"keep"
    return bytes(rec)


def answer_button(rec):
    return struct.unpack("<h", rec[ANSWER_BUTTON:ANSWER_BUTTON + 2])[0]


class Run:
    """One run of zortana in a fresh folder holding rec.rec.

    stdout and stderr: "capture", "closed" (closed at start), "full" (/dev/full) or
    "pipe-closed" (a pipe whose reader is gone); stdin: "inherit" or "closed".
    sigpipe: the disposition the child starts with, "ignored" or "default".
    Arguments may name {rec} and {dir}.
    """

    def __init__(self, args, stdout="capture", stderr="capture", stdin="inherit",
                 sigpipe="ignored", env=None, record=True):
        self.dir = tempfile.mkdtemp(prefix="zortana-edges-")
        folders.append(self.dir)
        self.rec_path = os.path.join(self.dir, "rec.rec")
        self.record_before = blank_record() if record else None
        if record:
            with open(self.rec_path, "wb") as f:
                f.write(self.record_before)
        argv = [ZORTANA] + [a.format(rec=self.rec_path, dir=self.dir) for a in args]
        closing = []
        streams = {}
        opened = []
        for name, how in (("stdout", stdout), ("stderr", stderr)):
            if how == "capture":
                streams[name] = subprocess.PIPE
            elif how == "closed":
                streams[name] = subprocess.DEVNULL
                closing.append(1 if name == "stdout" else 2)
            elif how == "full":
                f = open("/dev/full", "wb")
                opened.append(f)
                streams[name] = f
            elif how == "pipe-closed":
                reader, writer = os.pipe()
                os.close(reader)
                opened.append(os.fdopen(writer, "wb"))
                streams[name] = opened[-1]
        if stdin == "closed":
            closing.append(0)
        disposition = signal.SIG_IGN if sigpipe == "ignored" else signal.SIG_DFL

        def prepare_child():
            signal.signal(signal.SIGPIPE, disposition)
            for fd in closing:
                os.close(fd)

        proc = subprocess.run(argv, stdout=streams["stdout"], stderr=streams["stderr"],
                              stdin=subprocess.DEVNULL if stdin == "closed" else None,
                              preexec_fn=prepare_child, env=env, cwd=self.dir, timeout=60)
        for f in opened:
            f.close()
        self.code = proc.returncode
        self.out = proc.stdout or b""
        self.err = proc.stderr or b""
        self.record = None
        if os.path.exists(self.rec_path):
            with open(self.rec_path, "rb") as f:
                self.record = f.read()

    def files(self):
        return sorted(os.listdir(self.dir))

    def record_untouched(self):
        return self.record == self.record_before

    def record_answered(self, button):
        return (self.record is not None and len(self.record) == RECORD_LENGTH and
                answer_button(self.record) == button and self.record[515:519] == b"keep")


def one_line(err):
    """Standard error is exactly one line "zortana: ...", with no control byte in it."""
    if not err.endswith(b"\n") or err.count(b"\n") != 1 or not err.startswith(b"zortana: "):
        return False
    text = err[:-1]
    try:
        decoded = text.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return not any(ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F for c in decoded)


# --- standard descriptors closed at start -------------------------------------------------

def group_std_descriptors():
    """A closed 0, 1 or 2 is never given to a file zortana opens; an output asked for on
    a closed standard output is 74 before the dialog, with the record untouched."""
    click = ["--record", "{rec}", "--events", "click:1"]
    cases = [
        # label, args, stdin, stdout, stderr, status, record: "answered" / "untouched"
        ("stdout closed, --trace -", click + ["--trace", "-"], "inherit", "closed", "capture",
         OUTPUT, "untouched"),
        ("stdout closed, --json", click + ["--json"], "inherit", "closed", "capture",
         OUTPUT, "untouched"),
        ("stdout closed, --show", click + ["--show"], "inherit", "closed", "capture",
         OUTPUT, "untouched"),
        ("stdout closed, trace to a file and --json", click + ["--trace", "{dir}/t", "--json"],
         "inherit", "closed", "capture", OUTPUT, "untouched"),
        ("stdout closed, no output asked", click, "inherit", "closed", "capture", 1,
         "answered"),
        ("stdin closed", click + ["--json"], "closed", "capture", "capture", 1, "answered"),
        ("stderr closed", click + ["--json"], "inherit", "capture", "closed", 1, "answered"),
        ("all three closed", click, "closed", "closed", "closed", 1, "answered"),
        ("stderr closed, an error after the temporary file",
         click + ["--trace", "{dir}/none/t"], "inherit", "capture", "closed", 73, "untouched"),
    ]
    for label, args, stdin, stdout, stderr, status, record in cases:
        run = Run(args, stdin=stdin, stdout=stdout, stderr=stderr)
        check(run.code == status, f"{label}: exit {run.code}, expected {status}")
        if record == "answered":
            check(run.record_answered(1), f"{label}: record {len(run.record or b'')} bytes, "
                                          f"not the answered record")
        else:
            check(run.record_untouched(), f"{label}: record changed "
                                          f"({len(run.record or b'')} bytes)")
        check(run.files() == ["rec.rec"] or run.files() == ["rec.rec", "t"],
              f"{label}: files left {run.files()}")
        if stderr == "capture" and status >= 64:
            check(one_line(run.err) and (b"standard output" in run.err or status == 73),
                  f"{label}: message {run.err!r}")
        if stdout == "capture" and "--json" in args:
            check(run.out.startswith(b'{"ANSWER_BUTTON":1'), f"{label}: answer {run.out!r}")
    # The same for the record commands and --help.
    for label, args in (("record show", ["record", "show", "{rec}"]),
                        ("record show --json", ["record", "show", "{rec}", "--json"]),
                        ("--help", ["--help"]), ("--version", ["--version"])):
        run = Run(args, stdout="closed")
        check(run.code == OUTPUT and one_line(run.err) and b"standard output" in run.err,
              f"{label} with stdout closed: exit {run.code} {run.err!r}")
        check(run.record_untouched(), f"{label} with stdout closed: record changed")


def qt_built():
    probe = subprocess.run([ZORTANA, "--backend", "qt", "--countdown", "x"],
                           capture_output=True, timeout=60)
    return b"not built" not in probe.stderr


def group_std_descriptors_qt():
    """Qt's own warnings go to a closed standard error's /dev/null, not into the record."""
    if not qt_built():
        print("SKIP: the qt backend is not built")
        sys.exit(SKIP)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("XDG_RUNTIME_DIR", None)  # Qt warns about it: one more line that must go nowhere
    run = Run(["--record", "{rec}", "--backend", "qt", "--countdown", "1", "--no-sound"],
              stderr="closed", env=env)
    check(run.code == 4, f"qt, stderr closed: exit {run.code}")
    check(run.record is not None and len(run.record) == RECORD_LENGTH and
          run.record[515:519] == b"keep",
          f"qt, stderr closed: record {len(run.record or b'')} bytes")
    check(run.files() == ["rec.rec"], f"qt, stderr closed: files left {run.files()}")


# --- outputs that cannot be written --------------------------------------------------------

def output_cases(sigpipe):
    """Every output on standard output against every sink that refuses it."""
    click = ["--events", "click:1"]
    outputs = [
        # label, args, names (what the message must name), dialog run with a record
        ("--json", ["--record", "{rec}"] + click + ["--json"], b"--json", True),
        ("--show", ["--record", "{rec}"] + click + ["--show"], b"--show", True),
        ("--trace -", ["--record", "{rec}"] + click + ["--trace", "-"], b"--trace -", True),
        ("--json without record", click + ["--json"], b"--json", False),
        ("record show", ["record", "show", "{rec}"], b"record show", False),
        ("record show --json", ["record", "show", "{rec}", "--json"], b"record show", False),
        ("--help", ["--help"], b"--help", False),
    ]
    for sink in ("full", "closed", "pipe-closed"):
        for label, args, names, dialog in outputs:
            run = Run(args, stdout=sink, sigpipe=sigpipe)
            what = f"{label} to {sink} (SIGPIPE {sigpipe})"
            check(run.code == OUTPUT, f"{what}: exit {run.code}, expected {OUTPUT}")
            check(one_line(run.err) and names in run.err, f"{what}: message {run.err!r}")
            if dialog:
                # A full device shows only after the answer, which the record then holds;
                # a closed output is found before the dialog, which leaves the record as it was.
                if sink == "full":
                    check(run.record_answered(1), f"{what}: record not the answered one")
                else:
                    check(run.record_untouched(), f"{what}: record changed")
            else:
                check(run.record_untouched(), f"{what}: record changed")
            check(run.files() == ["rec.rec"], f"{what}: files left {run.files()}")


def group_output_errors():
    """--json, --show, --trace - and record show on a full device, a closed descriptor or
    a closed pipe exit 74 with one line naming the output (SIGPIPE ignored)."""
    output_cases("ignored")
    # A named trace file on a full device stays "cannot write" (73), after the record.
    run = Run(["--record", "{rec}", "--events", "click:1", "--trace", "/dev/full", "--json"])
    check(run.code == 73 and one_line(run.err) and b"/dev/full" in run.err,
          f"--trace /dev/full: exit {run.code} {run.err!r}")
    check(run.record_answered(1), "--trace /dev/full: the record keeps the answer")


def group_output_errors_sigpipe_default():
    """The same with SIGPIPE at its default action: a closed pipe is a write error too."""
    output_cases("default")


# --- strict numbers and flag values --------------------------------------------------------

def group_strict_numbers():
    """Integers are one optional sign then decimal digits or 0x hex digits; a flag value that
    starts with -- is missing; -- ends the options."""
    refused = [
        # args, words the one-line message must hold
        (["--default=--2"], [b"--default", b"--2"]),
        (["--default", "+-1"], [b"--default", b"+-1"]),
        (["--default", "-+1"], [b"--default"]),
        (["--default", "0x-1"], [b"--default", b"0x-1"]),
        (["--default", "0x+1"], [b"--default"]),
        (["--default", "1 "], [b"--default"]),
        (["--default", " 1"], [b"--default"]),
        (["--default", "0x"], [b"--default"]),
        (["--default", "+"], [b"--default"]),
        (["--default=--9223372036854775808"], [b"--default"]),
        (["--default", "-9223372036854775809"], [b"--default"]),
        (["--default", "9" * 5000], [b"--default"]),
        (["--countdown=--5"], [b"--countdown"]),
        (["--at", "1,--2"], [b"--at Y", b"--2"]),
        (["--at", "+-1,2"], [b"--at X"]),
        (["--set", "POS_X=--5"], [b"POS_X", b"--5"]),
        (["--set", "POS_X=0x-5"], [b"POS_X"]),
        (["--set", "CHECK_INITIAL=--1"], [b"CHECK_INITIAL"]),
        (["--events", "click:--1"], [b"click:--1"]),
        (["--events", "click:+-1"], [b"click:+-1"]),
        (["--events", "tick*--5"], [b"tick*--5"]),
        (["--events", "tick*0x-5"], [b"tick*0x-5"]),
        (["--events", "deliver:BT1:--600"], [b"deliver:BT1:--600"]),
        (["--events", "deliver:--1:-600"], [b"deliver:--1:-600"]),
        # A value that starts with -- is the next option: the value is missing.
        (["--title", "--json"], [b"--title", b"missing", b"--title=--json"]),
        (["--trace", "--json"], [b"--trace", b"missing"]),
        (["--default", "--2"], [b"--default", b"missing"]),
        (["--title", "--"], [b"--title", b"missing"]),
        # -- ends the options, and a dialog run takes no argument after it.
        (["--", "--json"], [b"--json", b"after --"]),
        (["--events", "click:1", "--", "x"], [b"'x'"]),
    ]
    for args, words in refused:
        label = " ".join(args)[:60]
        run = Run(["--record", "{rec}", "--json"] + args + (
            [] if any(a.startswith("--events") for a in args) else ["--events", "click:1"]))
        check(run.code == USAGE, f"{label}: exit {run.code}, expected {USAGE}")
        check(one_line(run.err) and all(w in run.err for w in words) and
              b"runtime error" not in run.err, f"{label}: message {run.err!r}")
        check(run.record_untouched() and run.files() == ["rec.rec"],
              f"{label}: record changed or files left {run.files()}")
        check(run.out == b"", f"{label}: output {run.out!r}")

    accepted = [
        # args, offset and bytes the record must hold afterwards
        (["--title=--x"], 6, b"--x" + b" " * 47),
        (["--title=-"], 6, b"-" + b" " * 49),
        (["--title", "-x"], 6, b"-x" + b" " * 48),
        (["--default=+2"], 286, struct.pack("<h", 2)),
        (["--default", "0x3"], 286, struct.pack("<h", 3)),
        (["--set", "POS_X=-0x10"], 0, struct.pack("<h", -16)),
        (["--set", "POS_X=+0X1f"], 0, struct.pack("<h", 31)),
        (["--set", "POS_X=" + "0" * 4000 + "7"], 0, struct.pack("<h", 7)),
        (["--at", "+5,6"], 0, struct.pack("<hh", 5, 6)),
        (["--countdown=0x0"], 311, struct.pack("<h", 0)),
    ]
    for args, offset, expected in accepted:
        label = " ".join(args)[:60]
        run = Run(["--record", "{rec}"] + args + ["--events", "click:+1", "--"])
        check(run.code == 1, f"{label}: exit {run.code} {run.err!r}")
        check(run.record is not None and
              run.record[offset:offset + len(expected)] == expected,
              f"{label}: record bytes {run.record[offset:offset + len(expected)]!r}"
              if run.record else f"{label}: no record")

    # Every flag that takes a value takes it after '=' too.
    values = {"FILE": "{dir}/x.rec", "TEXT": "Hola", "SET": "yesno", "A,B,C": "Si",
              "N": "1", "ICON": "info", "KIND": "off", "SECONDS": "5", "MODE": "1", "X,Y": "1,2",
              "FIELD=VALUE": "POS_X=1", "FIELD=HEX": "POS_X=0100", "NAME": "headless",
              "LIST": "click:1", "CONTROL.OP": "BT3.Caption", "DIR": "/tmp"}
    help_text = subprocess.run([ZORTANA, "--help"], capture_output=True, timeout=60).stdout
    flags = []
    for line in help_text.decode().splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0].startswith("--") and parts[1] in values:
            flags.append((parts[0], parts[1]))
    named = {flag for flag, _ in flags}
    check({"--record", "--title", "--default", "--set", "--events", "--trace"} <= named,
          f"value flags read from --help: {sorted(named)}")
    for flag, meta in flags:
        if flag in ("--record", "--out"):
            continue  # given below for every run
        value = values[meta]
        run = Run(["--out", "{dir}/out.rec", f"{flag}={value}"] +
                  ([] if flag == "--events" else ["--events", "click:1"]), record=False)
        check(run.code in (1, 2, 3), f"{flag}={value}: exit {run.code} {run.err!r}")
    run = Run(["--record={rec}", "--out={dir}/o.rec", "--events", "click:1"])
    with open(os.path.join(run.dir, "o.rec"), "rb") as f:
        written = f.read()
    check(run.code == 1 and run.record_untouched() and len(written) == RECORD_LENGTH and
          answer_button(written) == 1 and written[515:519] == b"keep",
          f"--record=FILE --out=FILE: exit {run.code} {run.err!r}")

    # record show: -- ends its options, so a file whose name starts with - can be named.
    folder = tempfile.mkdtemp(prefix="zortana-edges-")
    folders.append(folder)
    with open(os.path.join(folder, "--json"), "wb") as f:
        f.write(blank_record())
    show = subprocess.run([ZORTANA, "record", "show", "--", "--json"], cwd=folder,
                          capture_output=True, timeout=60)
    check(show.returncode == 0 and show.stdout.startswith(b"FIELD"),
          f"record show -- --json: exit {show.returncode} {show.stderr!r}")


# --- messages that stay one line -----------------------------------------------------------

def group_one_line_messages():
    """Control characters and invalid UTF-8 in an echoed value or path are shown escaped;
    valid printable UTF-8 is shown as it is."""
    cases = [
        # args, the escaped text the message must hold
        (["--buttons", "\x1b]0;owned\x07"], b"\\e]0;owned\\x07"),
        (["--buttons", "a\nb"], b"a\\nb"),
        (["--buttons", "a\rb\tc"], b"a\\rb\\tc"),
        (["--buttons", "a\x7fb"], b"a\\x7fb"),
        (["--buttons", "a\u009b2Jb"], b"a\\xc2\\x9b2Jb"),
        (["--buttons", "a\u0085b"], b"a\\xc2\\x85b"),
        (["--buttons", os.fsdecode(b"a\x9b2Jb")], b"a\\x9b2Jb"),
        (["--buttons", os.fsdecode(b"a\xc0\x80b")], b"a\\xc0\\x80b"),
        (["--buttons", os.fsdecode(b"a\xe2\x9cb")], b"a\\xe2\\x9cb"),
        (["--buttons", "s\u00ed\u2713"], "s\u00ed\u2713".encode()),
        (["--record", "/nonexistent/a\nb\x1b[2J"], b"/nonexistent/a\\nb\\e[2J"),
        (["--out", "/nonexistent/\u009b31m"], b"/nonexistent/\\xc2\\x9b31m"),
        (["--trace", "/nonexistent/x\ny"], b"/nonexistent/x\\ny"),
        (["--events", "click:\r1"], b"click:\\r1"),
        (["--refuse", "BT1.\x1bc"], b"\\ec"),
        (["--frobnicate\n"], b"--frobnicate\\n"),
        (["--icon", "caf\u00e9\n"], "caf\u00e9\\n".encode()),
        (["--title", "\u65e5\x1b"], "\u65e5".encode()),
        (["--check", "\u009b" * 3], b"\\xc2\\x9b"),
    ]
    for args, escaped in cases:
        label = repr(args)[:60]
        run = Run(["--record", "{rec}"] + args + ["--events", "click:1"])
        check(run.code in (64, 66, 73), f"{label}: exit {run.code}")
        check(one_line(run.err), f"{label}: not one clean line: {run.err!r}")
        check(escaped in run.err, f"{label}: {escaped!r} not in {run.err!r}")
        check(run.record_untouched(), f"{label}: record changed")
    # record show of a path with control characters.
    run = Run(["record", "show", "/nonexistent/\x1b]2;t\x07"])
    check(run.code == 66 and one_line(run.err) and b"\\e]2;t\\x07" in run.err,
          f"record show: {run.code} {run.err!r}")


def no_controls(data):
    """The output holds no control character but its line ends: C0, DEL or C1."""
    text = data.decode("utf-8")
    return not any((ord(c) < 0x20 and c != "\n") or 0x7F <= ord(c) <= 0x9F for c in text)


def group_printable_outputs():
    """What zortana prints from a record (record show, its JSON, the trace, --show) shows
    the record's control bytes escaped, so a record cannot drive the terminal either."""
    import json
    # TITLE: ESC [ 2 J, the Windows-1252 bytes with no character (81 8D 8F 90 9D), DEL, BEL.
    title = "1b5b324a818d8f909d7f07"
    folder = tempfile.mkdtemp(prefix="zortana-edges-")
    folders.append(folder)
    rec = os.path.join(folder, "rec.rec")
    trace = os.path.join(folder, "trace.jsonl")
    subprocess.run([ZORTANA, "record", "new", rec], check=True, timeout=60)
    made = subprocess.run([ZORTANA, "--record", rec, "--set-bytes", f"TITLE={title}",
                           "--events", "click:1", "--trace", trace, "--show"],
                          capture_output=True, timeout=60)
    check(made.returncode == 1,
          f"setting the title: {made.returncode} {made.stderr!r}")
    check(no_controls(made.stdout), f"--show: {made.stdout!r}")
    with open(trace, "rb") as f:
        traced = f.read()
    check(no_controls(traced), f"--trace: control characters in {traced[:200]!r}")
    captions = [json.loads(line) for line in traced.splitlines()]
    check(any(c.get("op") == "Caption" and c.get("arg", "").startswith("\x1b[2J\u0081")
              for c in captions), "--trace: the caption keeps its characters as escapes")
    for args in (["record", "show", rec], ["record", "show", rec, "--json"]):
        shown = subprocess.run([ZORTANA] + args, capture_output=True, timeout=60)
        check(shown.returncode == 0 and no_controls(shown.stdout),
              f"{' '.join(args[:2] + args[3:])}: {shown.stdout[:160]!r}")
        if "--json" in args:
            value = json.loads(shown.stdout)["TITLE"]
            check(value.startswith("\x1b[2J\u0081\u008d\u008f\u0090\u009d\x7f\x07"),
                  f"record show --json: TITLE {value!r}")


GROUPS = {name[len("group_"):]: fn for name, fn in globals().items()
          if name.startswith("group_")}


def main():
    global ZORTANA
    if len(sys.argv) != 3 or sys.argv[2] not in GROUPS:
        print(__doc__)
        print("groups:", ", ".join(GROUPS))
        return 2
    ZORTANA = os.path.abspath(sys.argv[1])
    GROUPS[sys.argv[2]]()
    if failures:
        print(f"{len(failures)} check(s) failed in {sys.argv[2]}")
        return 1
    print(f"{sys.argv[2]}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
