#include "dialog/win32/WideText.h"

#include "dialog/VisibleText.h"

namespace zortana::dialog {

std::wstring wide_text(std::string_view cp1252) {
  std::wstring out;
  out.reserve(cp1252.size());
  for (const char32_t c : visible_text(cp1252)) {
    if (c < 0x10000) {
      out.push_back(static_cast<wchar_t>(c));
    } else {  // a surrogate pair (Windows-1252 and the stand-ins need none today)
      const char32_t v = c - 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

}  // namespace zortana::dialog
