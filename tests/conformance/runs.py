"""The input sequences of each record, as logical events every surface turns into real
input of its own, and the headless event script that stands for the same events.

Kinds of run:
  pointer N   a click at the centre of BT<N>
  key N       the access key of BT<N>: Alt+letter on even-numbered records, the plain
              letter on odd ones, so both forms of the rule are used
  check       Tab until the check box has the focus, Space (toggles it), Enter (presses
              the default button)
  countdown   no input: the countdown runs out
  escape      Escape: the window closes without an answer
"""

from dataclasses import dataclass

import dialog_rules


@dataclass(frozen=True)
class Run:
    kind: str
    button: int = 0       # the button the run presses (pointer, key, check)
    letter: str = ""      # key: the access key
    alt: bool = False     # key: with Alt
    tabs: int = 0         # check: Tabs from the starting focus to the check box

    @property
    def name(self):
        if self.kind == "pointer":
            return f"pointer BT{self.button}"
        if self.kind == "key":
            return f"key {'Alt+' if self.alt else ''}{self.letter} (BT{self.button})"
        if self.kind == "check":
            return f"Tab*{self.tabs} Space Enter (BT{self.button})"
        return self.kind

    def script(self, ticks_before=0):
        """The headless script: the ticks a window saw before the input, then the input."""
        events = ["tick"] * ticks_before
        if self.kind in ("pointer", "key", "check"):
            events.append(f"click:{self.button}")
        elif self.kind == "countdown":
            events.append("tick*32767")
        return ",".join(events)

    @property
    def toggles_check(self):
        return self.kind == "check"

    @property
    def closes(self):
        return self.kind == "escape"


def runs_of(record, index):
    """Every run of one record; index is its place in the table."""
    shown = dialog_rules.captions(record)
    out = []
    # A one-second countdown ends before any input could reliably arrive: it gets only
    # the run of the countdown itself.
    quick = 0 < record.countdown < 2
    if not quick:
        for number, caption in enumerate(shown, start=1):
            out.append(Run("pointer", number))
            letter = dialog_rules.access_key(caption)
            if letter is not None:
                out.append(Run("key", number, letter=letter, alt=index % 2 == 0))
        focus = dialog_rules.focused_button(record)
        if record.check != "hidden" and focus is not None:
            out.append(Run("check", focus, tabs=len(shown) - focus + 1))
    if record.countdown > 0:
        out.append(Run("countdown"))
    if not quick:
        out.append(Run("escape"))
    return out
