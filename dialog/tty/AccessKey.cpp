/*
 * Splits a caption into its shown text and the position of its access key, then compares typed
 * characters with that key.
 */
#include "dialog/tty/AccessKey.h"

#include <cwctype>

namespace zortana::dialog::tty {

MarkedCaption parse_access_key(const std::u32string& caption) {
  MarkedCaption out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != U'&') {
      out.text.push_back(caption[i]);
      continue;
    }
    if (++i == caption.size()) break;
    // The index counts shown characters: "A&&&B" gives the text "A&B" and key 2.
    if (caption[i] != U'&' && !out.key) out.key = out.text.size();
    out.text.push_back(caption[i]);
  }
  return out;
}

bool matches_access_key(const MarkedCaption& caption, char32_t typed) {
  if (!caption.key) return false;
  const auto fold = [](char32_t c) { return std::towlower(static_cast<std::wint_t>(c)); };
  return fold(caption.text[*caption.key]) == fold(typed);
}

}  // namespace zortana::dialog::tty
