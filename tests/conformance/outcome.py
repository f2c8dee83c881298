"""One run's outcome, the check-box toggle the headless script cannot express, and the
comparison of a surface's outcome with the headless one."""

import difflib
import json
import struct
from dataclasses import dataclass

import window_only

ANSWER_BUTTON, ANSWER_CHECK, ANSWER_TIMEOUT = 569, 571, 573
TIMER_TICK = '"control":"TIMER"'
# Exit statuses: a window closed without an answer (5) stands where the headless script
# simply ends with the form still open (6).
CLOSED, SCRIPT_ENDED = 5, 6
# The record's fields by offset and length, to name the bytes that differ.
FIELDS = (
    (0, 2, "POS_X"), (2, 2, "POS_Y"), (4, 2, "POS_MODE"), (6, 50, "TITLE"), (56, 50, "LINE_1"),
    (106, 50, "LINE_2"), (156, 50, "LINE_3"), (206, 50, "LINE_4"), (256, 10, "CUSTOM_CAPTION_1"),
    (266, 10, "CUSTOM_CAPTION_2"), (276, 10, "CUSTOM_CAPTION_3"), (286, 2, "DEFAULT_BUTTON"),
    (288, 2, "BUTTON_SET"), (290, 20, "CHECK_CAPTION"), (310, 1, "CHECK_INITIAL"),
    (311, 2, "COUNTDOWN_SECONDS"), (313, 2, "ICON_INDEX"), (315, 50, "TIP_BT1"),
    (365, 50, "TIP_BT2"), (415, 50, "TIP_BT3"), (465, 50, "TIP_CHECK"), (515, 50, "SPARE_TEXT"),
    (565, 2, "SOUND_ON"), (567, 2, "SOUND_KIND"), (569, 2, "ANSWER_BUTTON"),
    (571, 2, "ANSWER_CHECK"), (573, 2, "ANSWER_TIMEOUT"),
)


def changed_fields(got, want):
    """The names of the fields whose bytes differ, with both values of integer fields."""
    if len(got) != len(want):
        return [f"{len(got)} bytes"]
    out = []
    for offset, length, name in FIELDS:
        a, b = got[offset:offset + length], want[offset:offset + length]
        if a != b:
            if length == 2:
                out.append(f"{name} {int.from_bytes(a, 'little', signed=True)} "
                           f"(headless {int.from_bytes(b, 'little', signed=True)})")
            else:
                out.append(name)
    return out


@dataclass
class Outcome:
    status: int
    trace: list          # the --trace lines
    record: bytes        # the record file afterwards
    answer: dict         # the --json object, {} when none was printed
    error: str = ""      # what the surface wrote on standard error, or why it failed


def read_outcome(status, trace_path, record_path, out_text, error=""):
    try:
        with open(trace_path, encoding="utf-8") as f:
            trace = f.read().splitlines()
    except OSError:
        trace = []
    with open(record_path, "rb") as f:
        record = f.read()
    try:
        answer = json.loads(out_text.strip().splitlines()[-1]) if out_text.strip() else {}
    except json.JSONDecodeError:
        answer = {"unreadable": out_text}
    return Outcome(status, trace, record, answer, error)


def ticks_before_input(trace):
    """How many timer ticks a window delivered before the first other delivery."""
    count = 0
    deliveries = [line for line in trace if line.startswith('{"delivery"')]
    for line in deliveries[1:]:  # the first one is the opening
        if TIMER_TICK not in line:
            break
        count += 1
    return count


def with_check_toggled(reference):
    """The headless outcome as it is after the user toggled the check box before the press:
    the press reads the other state and writes it into ANSWER_CHECK."""
    trace = []
    for line in reference.trace:
        if line.startswith('{"op":"CheckValue.get"'):
            entry = json.loads(line)
            entry["result"] = 0 if entry["result"] else 1
            line = json.dumps(entry, separators=(",", ":"), ensure_ascii=False)
        trace.append(line)
    record = bytearray(reference.record)
    (state,) = struct.unpack_from("<h", record, ANSWER_CHECK)
    struct.pack_into("<h", record, ANSWER_CHECK, 0 if state else 1)
    answer = dict(reference.answer)
    if "ANSWER_CHECK" in answer:
        answer["ANSWER_CHECK"] = struct.unpack_from("<h", record, ANSWER_CHECK)[0]
    return Outcome(reference.status, trace, bytes(record), answer)


def differences(surface, got, want, closes):
    """The ways a surface's outcome differs from the headless one, as text lines."""
    out = []
    want_status = CLOSED if closes and want.status == SCRIPT_ENDED else want.status
    if got.status != want_status:
        out.append(f"exit status {got.status}, headless {want_status}")
    got_answer = {k: v for k, v in got.answer.items() if k != "ended"}
    want_answer = {k: v for k, v in want.answer.items() if k != "ended"}
    if got_answer != want_answer:
        out.append(f"answer {got.answer}, headless {want.answer}")
    if got.record != want.record:
        out.append("record: " + ", ".join(changed_fields(got.record, want.record)))
    got_lines = [line for line in got.trace if not window_only.ignorable(surface, line)]
    want_lines = [line for line in want.trace if not window_only.ignorable(surface, line)]
    if got_lines != want_lines:
        diff = difflib.unified_diff(want_lines, got_lines, "headless", surface, n=1, lineterm="")
        out.extend(list(diff)[:16])
    if got.error:
        out.append("stderr: " + got.error.strip().replace("\n", " | ")[:300])
    return out


def intended(record, run, got, headless):
    """Whether the run reached the answer its input asks for, so that two surfaces that
    both missed the input do not count as agreeing."""
    if run.kind == "countdown":
        return got.status == 4
    if run.kind == "escape":
        return got.status == (SCRIPT_ENDED if headless else CLOSED)
    return got.status == run.button
