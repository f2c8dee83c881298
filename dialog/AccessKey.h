#pragma once
// Access keys of button and check box captions: "&" marks the character after it,
// "&&" is one literal ampersand. Keys compare case-insensitively over Windows-1252
// (a with acute, n with tilde, S with caron fold as in Unicode), whatever the locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zortana::dialog {

struct MarkedCaption {
  std::string text;                // the caption as shown, Windows-1252, markers removed
  std::optional<std::size_t> key;  // position in text of the access key, if any
};

// Reads the markers of a Windows-1252 caption. The first marked character is the
// access key; a lone "&" at the end marks nothing and is dropped; "& " marks nothing.
MarkedCaption parse_access_key(std::string_view caption_cp1252);

// The access key of a caption, folded (see fold_access_key), or nothing.
std::optional<char32_t> access_key(std::string_view caption_cp1252);

// A typed character or a caption's key in the form keys compare in: lower case for the
// letters of Windows-1252 (ASCII, Latin-1, S/Z with caron, OE, Y with diaeresis).
char32_t fold_access_key(char32_t c);

}  // namespace zortana::dialog
