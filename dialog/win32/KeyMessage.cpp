#include "dialog/win32/KeyMessage.h"

#include <windows.h>

#include <array>

namespace zortana::dialog {
namespace {

struct VirtualKey {
  std::uintptr_t code;
  DialogKey key;
};

// The key-down messages the dialog takes; everything else goes to the controls.
constexpr std::array<VirtualKey, 8> kKeys{{
    {VK_TAB, DialogKey::Tab},
    {VK_RETURN, DialogKey::Enter},
    {VK_SPACE, DialogKey::Space},
    {VK_ESCAPE, DialogKey::Escape},
    {VK_LEFT, DialogKey::Left},
    {VK_RIGHT, DialogKey::Right},
    {VK_UP, DialogKey::Up},
    {VK_DOWN, DialogKey::Down},
}};

}  // namespace

std::optional<KeyInput> key_of_message(unsigned message, std::uintptr_t wparam, bool shift) {
  if (message == WM_KEYDOWN) {
    for (const VirtualKey& k : kKeys) {
      if (k.code != wparam) continue;
      if (k.key == DialogKey::Tab && shift) return KeyInput{DialogKey::BackTab, 0, false};
      return KeyInput{k.key, 0, false};
    }
    return std::nullopt;
  }
  if (message != WM_CHAR && message != WM_SYSCHAR) return std::nullopt;
  // Control characters come from keys taken above or from Ctrl; a surrogate half
  // (characters beyond the BMP) is no access key of a Windows-1252 caption.
  if (wparam < 0x20 || wparam == 0x7F || (wparam >= 0xD800 && wparam <= 0xDFFF) ||
      wparam > 0xFFFF) {
    return std::nullopt;
  }
  return KeyInput{DialogKey::Character, static_cast<char32_t>(wparam), message == WM_SYSCHAR};
}

}  // namespace zortana::dialog
