#pragma once
// A Qt key event as the dialog's key (DialogKeys.h), so the one keyboard rule decides
// what it does.

#include <optional>

#include "dialog/DialogKeys.h"

class QKeyEvent;

namespace zortana::dialog {

// The dialog's key for the event, or nothing for a key the dialog leaves to Qt and the
// window manager (function keys, anything with Ctrl or Meta, Alt with a non-character).
std::optional<KeyInput> key_input(const QKeyEvent& e);

}  // namespace zortana::dialog
