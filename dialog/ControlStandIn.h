#pragma once
// The visible stand-in every window system draws for a control character of a record
// text, so that no record can steer a terminal or break a title into lines.

namespace zortana::dialog {

inline constexpr char32_t kControlPictures = 0x2400;
inline constexpr char32_t kDeletePicture = 0x2421;
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// A decoded Windows-1252 character as it is drawn: below 0x20 (NUL included) the
// control pictures U+2400 to U+241F, 0x7F U+2421, the C1 controls that the five
// unassigned bytes decode to U+FFFD, and any other character itself.
constexpr char32_t control_stand_in(char32_t c) {
  if (c < 0x20) return kControlPictures + c;
  if (c == 0x7F) return kDeletePicture;
  if (c >= 0x80 && c < 0xA0) return kReplacementCharacter;
  return c;
}

static_assert(control_stand_in(0x00) == 0x2400);
static_assert(control_stand_in(0x1B) == 0x241B);
static_assert(control_stand_in(0x9D) == kReplacementCharacter);
static_assert(control_stand_in(U'é') == U'é');

}  // namespace zortana::dialog
