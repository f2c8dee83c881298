#include "cli/CommandLineWords.h"

namespace zortana::cli {
namespace {

bool blank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// Where the arguments start: after the program name (a quoted one ends at its closing
// quote) and the blanks that follow it.
std::size_t after_program_name(std::wstring_view line) {
  std::size_t i = 0;
  if (!line.empty() && line[0] == L'"') {
    i = line.find(L'"', 1);
    i = i == std::wstring_view::npos ? line.size() : i + 1;
  } else {
    while (i < line.size() && !blank(line[i])) ++i;
  }
  while (i < line.size() && blank(line[i])) ++i;
  return i;
}

}  // namespace

std::vector<std::wstring> command_line_words(std::wstring_view line) {
  std::vector<std::wstring> words;
  std::wstring word;
  bool in_word = false;
  int quotes = 0;  // 1 inside quotes; counts a run of quotes as the runtime does
  std::size_t backslashes = 0;
  for (std::size_t i = after_program_name(line); i < line.size();) {
    const wchar_t c = line[i];
    if (blank(c) && quotes == 0) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      backslashes = 0;
      ++i;
      continue;
    }
    in_word = true;
    if (c == L'\\') {
      word.push_back(c);
      ++backslashes;
      ++i;
      continue;
    }
    if (c != L'"') {
      word.push_back(c);
      backslashes = 0;
      ++i;
      continue;
    }
    // A quote: the backslashes before it are halved.
    word.resize(word.size() - (backslashes + 1) / 2);
    if (backslashes % 2 == 1) {
      word.push_back(L'"');
    } else {
      ++quotes;
    }
    backslashes = 0;
    ++i;
    // Further quotes: every third of a run is a literal one.
    while (i < line.size() && line[i] == L'"') {
      if (++quotes == 3) {
        word.push_back(L'"');
        quotes = 0;
      }
      ++i;
    }
    if (quotes == 2) quotes = 0;
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace zortana::cli
