"""Where the buttons stand on the form, in the form's design pixels (left, top, width,
height); the window surfaces click at their centres."""

BUTTONS = {1: (102, 90, 69, 28), 2: (186, 90, 69, 28), 3: (270, 90, 69, 28)}


def centre(button):
    left, top, width, height = BUTTONS[button]
    return left + width // 2, top + height // 2
