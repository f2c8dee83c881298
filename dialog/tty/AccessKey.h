#pragma once
// Captions with access keys: "&" marks the key that follows it, "&&" is one ampersand.

#include <cstddef>
#include <optional>
#include <string>

namespace zortana::dialog::tty {

struct MarkedCaption {
  std::u32string text;             // the caption as shown, without the markers
  std::optional<std::size_t> key;  // position in text of the access key, if any
};

// Reads the markers of a decoded caption. The first marked character is the access
// key; a lone "&" at the end marks nothing and is dropped.
MarkedCaption parse_access_key(const std::u32string& caption);

// Whether a typed character selects the access key (letters compare case-insensitively).
bool matches_access_key(const MarkedCaption& caption, char32_t typed);

}  // namespace zortana::dialog::tty
