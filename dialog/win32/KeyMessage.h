#pragma once
// The dialog key (dialog/DialogKeys.h) a keyboard message of the native window carries:
// the keys with a meaning of their own come as key-down messages, letters as the
// UTF-16 characters the keyboard layout gives (WM_CHAR, with Alt WM_SYSCHAR).

#include <cstdint>
#include <optional>

#include "dialog/DialogKeys.h"

namespace zortana::dialog {

// Nothing for a message that carries no dialog key (so the window handles it as usual).
std::optional<KeyInput> key_of_message(unsigned message, std::uintptr_t wparam, bool shift);

}  // namespace zortana::dialog
