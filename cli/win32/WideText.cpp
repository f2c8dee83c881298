/*
 * Converts text between UTF-8 and UTF-16, asking Windows for the length first and then filling a
 * string of exactly that size. Error messages are fetched wide, trimmed, and sent through the same
 * conversion to UTF-8.
 */
#include "cli/win32/WideText.h"

#include <windows.h>

namespace zortana::cli {

std::wstring wide_text(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

std::optional<std::string> utf8_text(std::wstring_view utf16) {
  // Windows fails on a length of zero, which the check on n would report as invalid text, so empty
  // input is answered before the call.
  if (utf16.empty()) return std::string();
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, out.data(), n, nullptr,
                      nullptr);
  return out;
}

std::string system_message(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = n != 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  // FormatMessageW allocated this buffer; it is freed only after message has its own copy.
  if (text != nullptr) LocalFree(text);
  // "Access is denied.\r\n" loses LF, CR and stop in turn.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  const auto shown = utf8_text(message);
  if (!shown || shown->empty()) return "error " + std::to_string(error);
  return *shown;
}

}  // namespace zortana::cli
