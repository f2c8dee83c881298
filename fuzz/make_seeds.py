#!/usr/bin/env python3
"""Writes the seed corpus: typical records, each followed by the refusal mask of the
opening and a few commands (three bytes each: kind, argument, refusal mask; see
EngineFuzzer.cpp)."""
import pathlib
import struct
import sys

# The record's fields, read from <zortana/record.h>'s table.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "cli"))
from record_fields import FIELDS, INTEGERS, RECORD_LENGTH  # noqa: E402


def record(zeros=False, **values):
    data = bytearray(RECORD_LENGTH if zeros else b" " * RECORD_LENGTH)
    if not zeros:
        for name in INTEGERS:
            values.setdefault(name, 0)
        values.setdefault("CHECK_INITIAL", "0")
    values.setdefault("SPARE_TEXT", "host data the dialog never touches")
    for name, value in values.items():
        offset, length = FIELDS[name]
        if name in INTEGERS:
            data[offset:offset + 2] = struct.pack("<h", value)
        else:
            data[offset:offset + length] = value.encode("cp1252").ljust(length, b" ")
    return bytes(data)


CLICK, TICK, RAW_TICK, REOPEN, RAW, USER_CHECK = 0, 1, 2, 3, 4, 5


def commands(*cmds, opening_mask=0):
    return bytes([opening_mask]) + b"".join(bytes([kind, arg & 0xFF, mask]) for kind, arg, mask in cmds)


SEEDS = {
    "typical-road": record(BUTTON_SET=3, DEFAULT_BUTTON=2, ICON_INDEX=5, COUNTDOWN_SECONDS=30,
                           TITLE="Guardar cambios", LINE_1="El documento ha cambiado.")
    + commands((TICK, 0, 0), (TICK, 0, 0), (CLICK, 1, 0)),
    "all-blank": record() + commands((CLICK, 0, 0)),
    "all-zero": record(zeros=True) + commands((CLICK, 2, 0)),
    "placed-defaults": record(POS_MODE=4, POS_X=0, POS_Y=-5, BUTTON_SET=1, DEFAULT_BUTTON=3)
    + commands((CLICK, 1, 0)),
    "mode-nine-sound": record(POS_MODE=9, SOUND_ON=1, SOUND_KIND=3, BUTTON_SET=4)
    + commands((REOPEN, 0, 0), (CLICK, 0, 0)),
    "custom-captions": record(CUSTOM_CAPTION_1="Guardar", CUSTOM_CAPTION_2="Descartar",
                              CUSTOM_CAPTION_3="Volver", BUTTON_SET=2, DEFAULT_BUTTON=1)
    + commands((CLICK, 2, 0)),
    "check-box-ticked": record(CHECK_CAPTION="No preguntar mas", CHECK_INITIAL="1", BUTTON_SET=1,
                               DEFAULT_BUTTON=2, TIP_CHECK="Recuerda la respuesta")
    + commands((USER_CHECK, 0, 0), (USER_CHECK, 1, 0), (CLICK, 1, 0)),
    "countdown-timeout": record(BUTTON_SET=6, DEFAULT_BUTTON=-2, COUNTDOWN_SECONDS=3)
    + commands((TICK, 0, 0), (TICK, 0, 0), (TICK, 0, 0), (RAW_TICK, 0, 0)),
    "countdown-150": record(BUTTON_SET=0, DEFAULT_BUTTON=0, COUNTDOWN_SECONDS=150, ICON_INDEX=8)
    + commands((TICK, 0, 0), (CLICK, 0, 0)),
    "refused-everything": record(BUTTON_SET=3, DEFAULT_BUTTON=1, COUNTDOWN_SECONDS=1,
                                 CHECK_CAPTION="x", CHECK_INITIAL="1")
    + commands((TICK, 0, 0xFF), (CLICK, 0, 0xFF), (CLICK, 0, 0), opening_mask=0xFF),
    "routing-nothing": record(BUTTON_SET=2)
    + commands((RAW | (1 << 3), 1, 0), (RAW | (0 << 3), 6, 0), (RAW | (1 << 3), 10, 0),
               (RAW | (3 << 3), 9, 0), (RAW | (2 << 3), 0, 0)),
    "second-opening": record(BUTTON_SET=5, COUNTDOWN_SECONDS=2, DEFAULT_BUTTON=32767)
    + commands((TICK, 0, 0), (REOPEN, 0, 0x55), (TICK, 0, 0xAA), (TICK, 0, 0)),
}


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (corpus / name).write_bytes(data)
    print(f"{len(SEEDS)} seeds in {corpus}")


if __name__ == "__main__":
    main()
