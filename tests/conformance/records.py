"""The records every surface is run with: one row per record, each row the record's
fields (as zortana flags) and its placement fields (written as raw bytes afterwards, so an
out-of-range value reaches the opening as it is).

Together the rows cover every button set in both caption branches, the check box hidden,
shown clear and shown ticked, countdowns of 1, 3 and 10 seconds, every icon (1 to 8, the
neutral one and values outside 1..8), placement modes 0 to 4 and values out of range.
"""

from dataclasses import dataclass, field

# Custom captions: three-button sets show CUSTOM_CAPTION_1..3, the others start at _2.
CUSTOM = ("&Guardar", "&Descartar", "&Volver")
# A pair where "&&" shows one ampersand and the access key is the letter after "&".
CUSTOM_AMPERSAND = ("Nunca", "I&&D &Ver", "&Zona")
# A caption without an access key: only the pointer can press its button.
CUSTOM_NO_KEY = ("Nunca", "Sin tecla", "&Otra")


@dataclass(frozen=True)
class Record:
    name: str
    button_set: int
    default: int = 1
    labels: tuple = ()          # CUSTOM_CAPTION_1..3; empty for the standard branch
    icon: int = 0               # ICON_INDEX as stored
    check: str = "hidden"       # hidden, clear or ticked
    countdown: int = 0          # COUNTDOWN_SECONDS
    placement: tuple = (0, 0, 0)  # POS_MODE, POS_X, POS_Y
    extra: tuple = field(default=())  # further zortana flags

    @property
    def title(self):
        return f"conformance {self.name}"


RECORDS = (
    # Standard captions: every set, each with another icon, placement and default.
    Record("std-0", 0, icon=1),
    Record("std-1", 1, default=2, icon=2, placement=(1, 0, 0)),
    Record("std-2", 2, default=3, icon=3, placement=(2, 0, 0)),
    Record("std-3", 3, default=2, icon=4, placement=(3, 0, 0)),
    Record("std-4", 4, default=1, icon=5, placement=(4, 300, 200)),
    Record("std-5", 5, default=2, icon=6),
    Record("std-6", 6, icon=7, check="clear"),
    # Custom captions: every set.
    Record("own-0", 0, labels=CUSTOM, icon=8),
    Record("own-1", 1, labels=CUSTOM, default=2, icon=0),
    Record("own-2", 2, labels=CUSTOM, default=3, icon=9),
    Record("own-3", 3, labels=CUSTOM, default=1, icon=-1),
    Record("own-4", 4, labels=CUSTOM, default=2, icon=32767),
    Record("own-5", 5, labels=CUSTOM_AMPERSAND, default=1, icon=1),
    Record("own-6", 6, labels=CUSTOM, icon=2, check="ticked"),
    Record("own-nokey", 1, labels=CUSTOM_NO_KEY, icon=3),
    # Sets out of range: no button at all, in both branches.
    Record("std-set7", 7, icon=4),
    Record("own-set-1", -1, labels=CUSTOM, icon=5),
    # The check box shown clear and ticked, with each button set that has buttons.
    Record("check-clear-ok", 0, check="clear", icon=6),
    Record("check-ticked-yesno", 4, default=2, check="ticked", icon=7),
    Record("check-clear-abort", 2, default=1, check="clear", icon=8),
    Record("check-ticked-own", 3, labels=CUSTOM, default=3, check="ticked", icon=0),
    Record("check-clear-retry", 5, default=1, check="clear", icon=1, placement=(2, 0, 0)),
    # Countdowns of 1, 3 and 10 seconds.
    Record("count-1", 6, default=1, countdown=1, icon=2),
    Record("count-3", 3, default=3, countdown=3, icon=3),
    Record("count-3-check", 1, default=2, countdown=3, check="ticked", icon=4),
    Record("count-10", 4, default=2, countdown=10, check="clear", icon=5),
    Record("count-10-own", 2, labels=CUSTOM, default=0, countdown=10, icon=6),
    # Placement out of range: a mode above 4 acts as 1 and is written back; a negative
    # mode places nothing; mode 4 below 1 takes 200 and 300; a far position is passed on.
    Record("place-5", 1, placement=(5, 0, 0), icon=7),
    Record("place-max", 0, placement=(32767, 0, 0), icon=8),
    Record("place-neg", 4, default=2, placement=(-1, 0, 0), icon=0),
    Record("place-4-zero", 3, default=1, placement=(4, 0, 0), icon=1),
    Record("place-4-neg-x", 1, default=1, placement=(4, -7, 450), icon=2),
    Record("place-4-far", 0, placement=(4, 30000, 30000), icon=3),
    # Default buttons outside 1..3 give no focus; the window decides where it starts.
    Record("default-0", 3, default=0, icon=4),
    Record("default-4", 2, default=4, icon=5),
)


def flags(record):
    """The zortana flags that write the record's fields (placement aside)."""
    out = ["--title", record.title, "--line1", f"Registro {record.name}",
           "--line2", "Una línea de mensaje", "--set", f"BUTTON_SET={record.button_set}",
           "--set", f"DEFAULT_BUTTON={record.default}", "--set", f"ICON_INDEX={record.icon}",
           "--countdown", str(record.countdown)]
    for number, label in enumerate(record.labels, start=1):
        out += ["--set", f"CUSTOM_CAPTION_{number}={label}"]
    if record.check != "hidden":
        out += ["--check", "Recordar"]
        if record.check == "ticked":
            out.append("--checked")
    return out + list(record.extra)
