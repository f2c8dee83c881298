"""Trace lines that describe facts of one window system only, and why they may differ from
the headless run. Each row: the surfaces it applies to, a regular expression a whole
trace line must match, and the reason. A line that matches no row must be equal."""

import re

WINDOW_ONLY = (
    # No row yet: every surface reports exactly what the headless run reports. A row
    # belongs here only for a fact the headless run cannot have (such as a bitmap file
    # that one window system cannot read), never to hide a difference in behaviour.
)


def ignorable(surface, line):
    """Whether a trace line of this surface is a window-only fact."""
    for surfaces, pattern, _reason in WINDOW_ONLY:
        if surface in surfaces and re.fullmatch(pattern, line):
            return True
    return False
