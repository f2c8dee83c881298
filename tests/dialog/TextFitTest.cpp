// The text-fit rule every window system draws by: whole at the control's size, else the
// largest smaller size that fits down to the floor, else cut with "…" at the floor; a cut
// never parts an access key mark from its letter. Measured with a fixed-pitch stand-in.

#include "dialog/TextFit.h"

#include <gtest/gtest.h>

#include "dialog/ControlTip.h"
#include "dialog/DesignFaces.h"

namespace zortana::dialog {
namespace {

// n characters take n * pixels / 2 pixels, "…" counting as one; with access key marks,
// "&" takes no room and "&&" one character.
class FixedPitch final : public LineMeasure {
 public:
  explicit FixedPitch(Marks marks) : marks_(marks) {}
  int width(std::u32string_view line, int pixels) const override {
    const std::u32string shown =
        marks_ == Marks::AccessKeys ? without_access_marks(line) : std::u32string(line);
    return int(shown.size()) * pixels / 2;
  }

 private:
  Marks marks_;
};

TEST(TextFit, WholeThenShrunkThenCutAtTheFloor) {
  struct Case {
    std::u32string_view text;
    Marks marks;
    int pixels, floor, room;
    std::u32string_view shown;
    int shown_pixels;
    bool whole;
  };
  const Case cases[] = {
      // 10 characters at 12 px take 60 px.
      {U"abcdefghij", Marks::Literal, 12, 9, 60, U"abcdefghij", 12, true},
      {U"abcdefghij", Marks::Literal, 12, 9, 59, U"abcdefghij", 11, true},
      {U"abcdefghij", Marks::Literal, 12, 9, 45, U"abcdefghij", 9, true},
      // At the floor 44 px keep 8 characters with the ellipsis (9 * 9 / 2 = 40).
      {U"abcdefghijklmn", Marks::Literal, 12, 9, 44, U"abcdefgh\u2026", 9, false},
      // A control already below the floor is not made larger.
      {U"abcdefghij", Marks::Literal, 8, 9, 20, U"abcd\u2026", 8, false},
      // The marks take no room; a cut keeps "&x" whole or drops it whole.
      {U"&Reintentar", Marks::AccessKeys, 12, 9, 60, U"&Reintentar", 12, true},
      {U"&Reintentar", Marks::AccessKeys, 12, 9, 55, U"&Reintentar", 11, true},
      {U"ab&cdefghijklm", Marks::AccessKeys, 12, 9, 16, U"ab\u2026", 9, false},
      {U"ab&cdefghijklm", Marks::AccessKeys, 12, 9, 20, U"ab&c\u2026", 9, false},
      {U"R&&D Espa\u00F1a y m\u00E1s", Marks::AccessKeys, 12, 9, 24, U"R&&D \u2026", 9, false},
      // As written on a label: "&" is a character.
      {U"ab&cdefghijklm", Marks::Literal, 12, 9, 18, U"ab&\u2026", 9, false},
      // Nothing fits but the ellipsis.
      {U"abc", Marks::Literal, 12, 9, 1, U"\u2026", 9, false},
  };
  for (const Case& c : cases) {
    const LineFit fit = fit_line(c.text, c.marks, c.pixels, c.floor, c.room, FixedPitch(c.marks));
    const std::string what(c.text.begin(), c.text.end());
    EXPECT_EQ(fit.text, c.shown) << what << " in " << c.room;
    EXPECT_EQ(fit.pixels, c.shown_pixels) << what << " in " << c.room;
    EXPECT_EQ(fit.whole, c.whole) << what << " in " << c.room;
  }
}

TEST(TextFit, CaptionsReadWithoutAccessKeyMarks) {
  const std::pair<std::u32string_view, std::u32string_view> cases[] = {
      {U"&Sustituir", U"Sustituir"},
      {U"R&&D", U"R&D"},
      {U"Cance&lar", U"Cancelar"},
      {U"fin&", U"fin&"},
      {U"&&&a", U"&a"},
      {U"", U""},
  };
  for (const auto& [caption, read] : cases) EXPECT_EQ(without_access_marks(caption), read);
}

TEST(ControlTip, TheWholeCaptionComesFirstWhenTheControlCutIt) {
  struct Case {
    std::u32string_view caption;
    Marks marks;
    bool cut;
    std::u32string_view tip, shown;
  };
  const Case cases[] = {
      {U"&Sustituir", Marks::AccessKeys, false, U"Reemplaza el archivo", U"Reemplaza el archivo"},
      {U"&MMMMMMMMM", Marks::AccessKeys, true, U"Reemplaza", U"MMMMMMMMM\nReemplaza"},
      {U"MMMMMMMMMM", Marks::AccessKeys, true, U"", U"MMMMMMMMMM"},
      // A label shows "&" as written, and its tip says so.
      {U"I+D & R&&D: WWWWWWWWWWWW", Marks::Literal, true, U"", U"I+D & R&&D: WWWWWWWWWWWW"},
      {U"Aceptar", Marks::AccessKeys, false, U"", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(control_tip(c.caption, c.marks, c.cut, c.tip), c.shown)
        << std::string(c.caption.begin(), c.caption.end());
  }
}

// The reference line at 100 % takes `natural` pixels and narrows in proportion, three
// pixels wider than that from rounding.
class Proportional final : public StretchMeasure {
 public:
  explicit Proportional(int natural) : natural_(natural) {}
  int width(int stretch) const override {
    return stretch == 100 ? natural_ : natural_ * stretch / 100 + 3;
  }

 private:
  int natural_;
};

TEST(DesignFaces, NarrowedJustEnoughAndNeverBelowTheNarrowest) {
  const std::pair<int, int> cases[] = {
      {280, 100},  // fits as it is
      {300, 92},   // 300 * 93 / 100 + 3 = 282 does not fit; 92 does
      {320, 86},
      {400, kNarrowestStretch},
  };
  for (const auto& [natural, stretch] : cases) {
    EXPECT_EQ(design_stretch(280, Proportional(natural)), stretch) << natural;
  }
}

}  // namespace
}  // namespace zortana::dialog
