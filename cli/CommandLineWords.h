#pragma once
// A Windows command line split into its words by CommandLineToArgvW's rules, without
// loading SHELL32 (and SHLWAPI and SHCORE with it) for that one call: the program name
// ends at the first space or tab, or is the quoted text at the start; then spaces and
// tabs outside quotes separate words; 2n backslashes before a quote give n and the quote
// opens or closes quoting; 2n + 1 give n and a literal quote; other backslashes are
// literal; and in a run of quotes every third is a literal one, which ends the quoting.
//
// The C runtime's own wide vector (__wgetmainargs, wmain) loads no SHELL32 either, but
// reads other words: msvcrt takes "" inside quotes as a quote and stays quoted, so
// `"say ""hi there"""` is one word to it and two here, and Wine's copy does not end a
// quoted program name at its closing quote when a backslash comes before it. CRT versions
// differ among themselves in these points, so the words are split here, the same way
// whatever runtime zortana.exe runs with.

#include <string>
#include <string_view>
#include <vector>

namespace zortana::cli {

// The words after the program name.
std::vector<std::wstring> command_line_words(std::wstring_view line);

}  // namespace zortana::cli
