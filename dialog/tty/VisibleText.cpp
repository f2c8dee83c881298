#include "dialog/tty/VisibleText.h"

#include "record/Cp1252.h"

namespace zortana::dialog::tty {
namespace {

constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;
constexpr char32_t kReplacement = 0xFFFD;

// The stand-in for one decoded character, or the character itself when it is harmless.
constexpr char32_t stand_in(char32_t c) {
  if (c < 0x20) return kControlPictures + c;
  if (c == 0x7F) return kDeletePicture;
  if (c >= 0x80 && c < 0xA0) return kReplacement;
  return c;
}

static_assert(stand_in(0x00) == 0x2400);
static_assert(stand_in(0x1B) == 0x241B);
static_assert(stand_in(0x9D) == kReplacement);
static_assert(stand_in(U'é') == U'é');

}  // namespace

std::u32string visible_text(std::span<const char> cp1252, const Showable& showable) {
  std::u32string out;
  out.reserve(cp1252.size());
  for (const char byte : cp1252) {
    const char32_t c = stand_in(record::cp1252_to_unicode(static_cast<unsigned char>(byte)));
    out.push_back(c < 0x80 || showable(c) ? c : U'?');
  }
  return out;
}

}  // namespace zortana::dialog::tty
