// Texts in the designed boxes, measured with the fonts of this machine: full-length
// Spanish lines and captions fit at the design size; what cannot fit shrinks, then is
// cut with "…"; tooltips stay plain text on one line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <vector>

#include "dialog/FormDesign.h"
#include "dialog/qt/DesignFont.h"
#include "dialog/qt/TextFit.h"
#include "dialog/qt/TipText.h"
#include "tests/qt/QtApplicationEnvironment.h"
#include "tests/support/FullLengthLines.h"

namespace zortana::dialog {
namespace {

// The tests put message lines, captions and tooltips through the fitting and tooltip functions,
// then check the outcome, often by measuring the returned text again in the returned font. Box
// widths come from the form design where a real control is meant, and from fixed pixel counts
// where a line has to be forced to shrink or be cut. Font metrics and widgets need a running
// QApplication, so the environment is registered during static initialisation, before any test
// runs. GoogleTest takes ownership of the pointer and deletes it.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

TEST(DesignFont, FullLengthMessageLinesFitTheirBoxesAtTheDesignSize) {
  const QFont font = design_font(kUiFont);
  std::printf("message font: %s %dpx, stretch %d\n", qPrintable(QFontInfo(font).family()),
              QFontInfo(font).pixelSize(), design_stretch());
  // QFontInfo describes the font the system matched, not the one requested, so this catches a
  // substitute of another size before any width is trusted.
  EXPECT_EQ(QFontInfo(font).pixelSize(), 12);
  for (const Control box : {Control::TEXTO1, Control::TEXTO2, Control::TEXTO3, Control::TEXTO4}) {
    const int width = design(box).width;
    int widest = 0;
    for (const char* line : testing::kFullLengthLines) {
      const QString text = QString::fromUtf8(line);
      // The count is in UTF-16 units: an accented letter is two bytes in the UTF-8 literal but one
      // here. A shorter line would prove less about the box, so the test stops.
      ASSERT_EQ(text.size(), 50) << line;
      const int advance = QFontMetrics(font).horizontalAdvance(text);
      widest = std::max(widest, advance);
      EXPECT_LE(advance, width) << design(box).name << ": " << line;
      // The raw advance above and fit_line must agree: a line no wider than the box comes back
      // whole, unchanged and at 12 px.
      const FittedLine fit = fit_line(text, font, width, 0);
      EXPECT_TRUE(fit.whole) << line;
      EXPECT_EQ(fit.text, text) << line;
      EXPECT_EQ(fit.font.pixelSize(), 12) << line;
    }
    std::printf("%s: widest line %d px of %d\n", std::string(design(box).name).c_str(), widest,
                width);
  }
}

// The room the check box style leaves its caption beside the box.
int check_caption_room() {
  QCheckBox check;
  check.setFont(design_font(kCheckFont));
  const ControlDesign& d = design(Control::CHECK1);
  check.resize(d.width, d.height);
  QStyleOptionButton option;
  // initFrom copies the widget's rectangle and font metrics into the option, so font and size must
  // be set before this call. The check box need not be shown.
  option.initFrom(&check);
  return check.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &check).width();
}

TEST(DesignFont, CheckCaptionsAndButtonCaptionsFitTheirControls) {
  struct Case {
    const char* caption;
    Font font;
    // Zero is a marker because the check box's room is known only at run time, from the style in
    // use.
    int room;  // 0: the check box's room
  };
  const int button = design(Control::BT1).width - 8;  // clear of the focus rectangle
  const Case cases[] = {
      {"&No volver a mostrar", kCheckFont, 0}, {"Recordar mi decisión", kCheckFont, 0},
      {"Aplicar a todos (12)", kCheckFont, 0}, {"NO PREGUNTAR MÁS HOY", kCheckFont, 0},
      {"&Reintentar", kUiFont, button},        {"&Sustituir", kUiFont, button},
      {"Actualizar", kUiFont, button},         {"Configurar", kUiFont, button},
      {"Desinstala", kUiFont, button},         {"&Conservar", kUiFont, button},
      {"R&&D España", kUiFont, button},        {"Guardar tod", kUiFont, button},
      {"ACEPTAR YA", kUiFont, button},
  };
  const int check_room = check_caption_room();
  std::printf("check caption room: %d px; button caption room: %d px\n", check_room, button);
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.caption);
    const int room = c.room == 0 ? check_room : c.room;
    // With Qt::TextShowMnemonic the marks take no room of their own: "&Sustituir" is measured as
    // "Sustituir" and "R&&D" as "R&D".
    const FittedLine fit = fit_line(text, design_font(c.font), room, Qt::TextShowMnemonic);
    std::printf("  %-22s %3d px of %d\n", c.caption,
                line_width(text, design_font(c.font), Qt::TextShowMnemonic), room);
    EXPECT_TRUE(fit.whole) << c.caption;
    EXPECT_EQ(fit.text, text) << c.caption;
    EXPECT_EQ(fit.font.pixelSize(), design_font(c.font).pixelSize()) << c.caption;  // not shrunk
    EXPECT_LE(line_width(fit.text, fit.font, Qt::TextShowMnemonic), room) << c.caption;
  }
}

TEST(TextFit, ALineThatDoesNotFitShrinksAloneThenIsCutWithAnEllipsis) {
  struct Case {
    const char* text;
    int width;
    int flags;
    // This tells whether all the text survives, not whether it kept its size: the first row is
    // whole and still has to shrink below 12 px.
    bool whole;
  };
  const Case cases[] = {
      {"ATENCIÓN: EL SISTEMA SE REINICIARÁ EN UNOS MINUTOS", 280, 0, true},
      {"MMMMMMMMMM", 61, Qt::TextShowMnemonic, false},
      {"&MMMMMMMMM", 61, Qt::TextShowMnemonic, false},
      {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 280, 0, false},
  };
  const QFont font = design_font(kUiFont);
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const FittedLine fit = fit_line(text, font, c.width, c.flags);
    EXPECT_EQ(fit.whole, c.whole) << c.text;
    EXPECT_LT(fit.font.pixelSize(), 12) << c.text;  // shrunk first
    EXPECT_GE(fit.font.pixelSize(), kFloorPixels) << c.text;
    EXPECT_LE(line_width(fit.text, fit.font, c.flags), c.width) << c.text;
    if (c.whole) {
      EXPECT_EQ(fit.text, text) << c.text;
    } else {
      // Cutting is the last resort, so a cut line must already be at the floor size; cut any
      // earlier, it would lose letters that a smaller font could still show.
      EXPECT_EQ(fit.font.pixelSize(), kFloorPixels) << c.text;
      EXPECT_TRUE(fit.text.endsWith(QChar(0x2026))) << fit.text.toStdString();
    }
    // Only that line: the font it started from is as it was.
    EXPECT_EQ(font.pixelSize(), 12);
  }
}

// A caption is measured once and its fit kept: asked again for the same text, font,
// width and flags, after others in between (more than the kept places), or for the same
// text in another font, width or flags, each fit is the one that box and font give.
TEST(TextFit, AFitAskedAgainIsTheFitOfThatTextFontWidthAndFlags) {
  struct Case {
    const char* text;
    const Font* font;
    int width;
    int flags;
  };
  // Rows 1, 2 and 3 each differ from row 0 in one thing only: width, flags, then font. A kept fit
  // looked up without one of these would come back for the wrong row.
  const Case cases[] = {
      {"Cance&lar", &kUiFont, 90, Qt::TextShowMnemonic},
      {"Cance&lar", &kUiFont, 30, Qt::TextShowMnemonic},  // cut in a narrow box
      {"Cance&lar", &kUiFont, 90, 0},                     // "&" drawn as written
      {"Cance&lar", &kUiBold, 90, Qt::TextShowMnemonic},
      {"No preguntar más", &kCheckFont, 120, Qt::TextShowMnemonic},
      {"No preguntar más", &kCheckFont, 60, Qt::TextShowMnemonic},
      {"", &kUiFont, 0, 0},  // nothing to draw fits even a box of no width
  };
  const auto same = [](const FittedLine& a, const FittedLine& b) {
    return a.whole == b.whole && a.text == b.text && a.font == b.font;
  };
  std::vector<FittedLine> first;
  for (const Case& c : cases) {
    first.push_back(fit_line(QString::fromUtf8(c.text), design_font(*c.font), c.width, c.flags));
  }
  // The indexes here and below are row positions in cases: 0 is the wide box, 1 the narrow one, 6
  // the empty text. A row inserted before them shifts the meaning.
  EXPECT_TRUE(first[0].whole);
  EXPECT_FALSE(first[1].whole);
  EXPECT_NE(first[0].text, first[1].text);
  EXPECT_TRUE(first[6].whole);
  // Even at width 0 the empty text keeps the design font, so nothing is shrunk when there is
  // nothing to draw.
  EXPECT_EQ(first[6].font, design_font(kUiFont));
  // Other lines in between push the first fits out of the kept places.
  for (int i = 0; i < 100; ++i) {
    (void)fit_line(QString::number(i), design_font(kUiFont), 280, 0);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const QString text = QString::fromUtf8(c.text);
    const QFont font = design_font(*c.font);
    // Each row is asked twice: here after the hundred other lines, and again straight away below.
    // Both answers must equal the first one, however each was obtained.
    const FittedLine again = fit_line(text, font, c.width, c.flags);
    EXPECT_TRUE(same(again, first[i])) << c.text << " in " << c.width;
    EXPECT_TRUE(same(fit_line(text, font, c.width, c.flags), again)) << c.text;
  }
}

TEST(TextFit, CaptionsReadWithoutAccessKeyMarks) {
  // Marks are read from left to right. In "&&&a" the first two make one literal "&" and the third
  // marks the "a", giving "&a". A lone "&" at the end marks nothing and stays.
  const std::pair<const char*, const char*> cases[] = {
      {"&Sustituir", "Sustituir"},
      {"R&&D", "R&D"},
      {"Cance&lar", "Cancelar"},
      {"fin&", "fin&"},
      {"&&&a", "&a"},
      {"", ""},
  };
  for (const auto& [caption, read] : cases) {
    EXPECT_EQ(without_mnemonics(QString::fromUtf8(caption)).toStdString(), read) << caption;
  }
}

TEST(TipText, TheWholeCaptionComesFirstWhenTheControlCutsIt) {
  struct Case {
    const char* caption;
    bool cut;
    const char* tip;
    const char* plain;
  };
  // The caption appears only when cut, without its access key mark, and the newline only when a
  // tip follows it. Uncut and without a tip, the result is empty.
  const Case cases[] = {
      {"&Sustituir", false, "Reemplaza el archivo", "Reemplaza el archivo"},
      {"&MMMMMMMMM", true, "Reemplaza el archivo", "MMMMMMMMM\nReemplaza el archivo"},
      {"MMMMMMMMMM", true, "", "MMMMMMMMMM"},
      {"Aceptar", false, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        plain_tip(QString::fromUtf8(c.caption), c.cut, QString::fromUtf8(c.tip)).toStdString(),
        c.plain)
        << c.caption;
  }
}

TEST(TipText, TooltipsAreNeverTakenForMarkupAndReadAsWritten) {
  const char* const tips[] = {
      "<i>tip</i>",
      "<b>Negrita</b> y más",
      "&lt;b&gt; no es negrita",
      "<!DOCTYPE html>",
      "<?xml version='1.0'?><b>x</b>",
      "  <p>con espacios delante",
      "a < b > c & d",
      "<img src=x.png>",
      "Pulse para guardar el documento y salir del editor",
  };
  const QFont font = QApplication::font();
  for (const char* tip : tips) {
    const QString plain = QString::fromUtf8(tip);
    // A width of 4000 px leaves ample room for these short texts, so a line break here could not
    // come from wrapping.
    const QString shown = tooltip_text(plain, font, 4000);
    // Qt's tooltips use this same guess to choose between rich and plain text, so a false answer
    // means the tags are shown as typed.
    EXPECT_FALSE(Qt::mightBeRichText(shown)) << tip;
    EXPECT_FALSE(shown.contains(u'\n')) << tip;  // one line where it fits
    // U+2060 is the word joiner, which is invisible and has no width. It is the only character
    // that may be added; remove works in place, hence the copy.
    EXPECT_EQ(QString(shown).remove(QChar(0x2060)), plain) << tip;
  }
}

TEST(TipText, ALineWiderThanTheScreenBreaksAtSpaces) {
  const QFont font = QApplication::font();
  const QString plain = QString::fromUtf8("Pulse para guardar el documento y salir del editor");
  // Half the measured width, rounded down, guarantees that the text cannot fit on one line,
  // whatever the font.
  const int screen = QFontMetrics(font).horizontalAdvance(plain) / 2;
  const QString shown = tooltip_text(plain, font, screen);
  // Each break takes the place of one space, so turning breaks back into spaces must restore the
  // text exactly, with no letter lost or added.
  EXPECT_EQ(QString(shown).replace(u'\n', u' '), plain);
  EXPECT_GE(shown.count(u'\n'), 1);
  for (const QString& line : shown.split(u'\n')) {
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), screen) << line.toStdString();
  }
}

}  // namespace
}  // namespace zortana::dialog
