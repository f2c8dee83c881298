#pragma once
// A text broken into lines of a width at its spaces, for notices that must fit whatever
// the terminal's width is.

#include <string>
#include <string_view>
#include <vector>

namespace zortana::dialog::tty {

// The words of `text` (one cell per character), as many to a line as fit in `width`; a
// word longer than a line is cut and ends with `ellipsis`. Nothing for a width below 1.
std::vector<std::u32string> wrapped(std::u32string_view text, int width, char32_t ellipsis);

}  // namespace zortana::dialog::tty
