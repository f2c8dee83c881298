"""The record's fields as <zortana/record.h> lists them, read from the header's table, so
the Python suites and tools keep no copy of the offsets.

    from record_fields import FIELDS, RECORD_LENGTH   # FIELDS[name] = (offset, length)
"""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "include",
                      "zortana", "record.h")


def read_header(path=HEADER):
    """(record length, {name: (offset, length)}, {name: encoding}) from the header."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    length = re.search(r"#define ZORTANA_RECORD_LENGTH (\d+)", text)
    rows = re.findall(r"X\((\w+), (\d+), (\d+), (\w+)\)", text)
    if not length or not rows:
        raise SystemExit(f"no record table in {path}")
    fields = {name: (int(offset), int(size)) for name, offset, size, _ in rows}
    encodings = {name: encoding for name, _, _, encoding in rows}
    return int(length.group(1)), fields, encodings


RECORD_LENGTH, FIELDS, ENCODINGS = read_header()
# The integer fields (two bytes, signed or unsigned).
INTEGERS = {name for name, kind in ENCODINGS.items() if kind in ("INTEGER", "UNSIGNED")}
