/*
 * Fills lines greedily, word by word, so a run of spaces counts as one break and leading or
 * trailing spaces vanish.
 */
#include "dialog/tty/WrappedText.h"

namespace zortana::dialog::tty {

std::vector<std::u32string> wrapped(std::u32string_view text, int width, char32_t ellipsis) {
  std::vector<std::u32string> lines;
  if (width < 1) return lines;
  const auto cells = static_cast<std::size_t>(width);
  std::u32string line;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == U' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(U' ', at), text.size());
    std::u32string word(text.substr(at, end - at));
    at = end;
    if (word.size() > cells) {
      // At width 5, "abcdefg" becomes "abcd" plus the ellipsis; at width 1 only the ellipsis is
      // left, so the subtraction never goes below zero.
      word.resize(cells - 1);
      word += ellipsis;
    }
    if (!line.empty() && line.size() + 1 + word.size() > cells) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += U' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace zortana::dialog::tty
