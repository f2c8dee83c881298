"""What a record shows, as the suite needs it to choose real input: the buttons and their
captions, the control that gets the focus at the start, and each caption's access key.
These mirror the dialog's published behaviour; a window that disagrees shows up as a
difference against the headless run, never as a quiet pass."""

STANDARD = {
    0: ("&Aceptar",),
    1: ("&Aceptar", "Cance&lar"),
    2: ("&Abortar", "&Ignorar", "Cance&lar"),
    3: ("&Sí", "&No", "Cance&lar"),
    4: ("&Sí", "&No"),
    5: ("&Reintentar", "Cance&lar"),
}
# Which custom caption each shown button takes (0-based into CUSTOM_CAPTION_1..3).
CUSTOM_SOURCE = {0: (1,), 1: (1, 2), 2: (0, 1, 2), 3: (0, 1, 2), 4: (1, 2), 5: (1, 2)}


def captions(record):
    """The captions of the shown buttons, BT1 first (none for sets 6 and out of range)."""
    if record.button_set not in STANDARD:
        return ()
    if any(label.strip(" ") for label in record.labels):
        padded = [label.ljust(10) for label in record.labels] + [" " * 10] * 3
        return tuple(padded[i] for i in CUSTOM_SOURCE[record.button_set])
    return STANDARD[record.button_set]


def access_key(caption):
    """The letter after the first single "&" ("&&" shows an ampersand), lower case, or
    None when the caption marks no key."""
    i = 0
    while i < len(caption) - 1:
        if caption[i] == "&":
            if caption[i + 1] == "&":
                i += 2
                continue
            return caption[i + 1].lower()
        i += 1
    return None


def focused_button(record):
    """The button that gets the focus at the opening (the default button), or None when
    the focus goes to the check box or nowhere."""
    shown = len(captions(record))
    if shown == 0 or record.default not in (1, 2, 3):
        return None
    return record.default if record.default <= shown else 1
