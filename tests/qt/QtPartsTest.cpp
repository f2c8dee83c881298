// The parts of the Qt window system that need no display: the alert sound names and
// the accessible words.

#include <gtest/gtest.h>

#include <string>

#include "dialog/IconTable.h"
#include "dialog/qt/AccessibleNames.h"
#include "dialog/qt/AlertSound.h"

namespace zortana::dialog {
namespace {

// Only the first name of each list is compared. The values 5 and -1 are not among the four dialog
// types, and they must fall back to the same "bell" as 0.
TEST(AlertSound, SoundTypesNameFreedesktopSounds) {
  const std::pair<std::int32_t, std::string_view> cases[] = {
      {0, "bell"},
      {16, "dialog-error"},
      {32, "dialog-question"},
      {48, "dialog-warning"},
      {64, "dialog-information"},
      {5, "bell"},
      {-1, "bell"},
  };
  for (const auto& [kind, name] : cases) EXPECT_EQ(alert_sound_names(kind).front(), name) << kind;
}

// Every bitmap of the icon table has its own Spanish name, padded entry or not; the
// neutral one, the form's grey, has none.
TEST(AccessibleNames, EachIconOfTheTableIsNamedForItsPicture) {
  const char* const expected[] = {"Alto",  "Error",   "Pregunta", "Información",
                                  "Aviso", "Informe", "Llave",    "Candado de usuario",
                                  ""};
  static_assert(std::size(expected) == kIconPaths.size());
  for (std::size_t i = 0; i < kIconPaths.size(); ++i) {
    EXPECT_EQ(icon_accessible_name(kIconPaths[i]).toStdString(), expected[i]) << kIconPaths[i];
  }
  EXPECT_EQ(icon_accessible_name(".\\Img\\Zor\\Warning.bmp").toStdString(),
            "Aviso");  // the design's
  EXPECT_EQ(icon_accessible_name("img/zor/AYUDA.BMP").toStdString(), "Pregunta");
  EXPECT_EQ(icon_accessible_name("..\\Otras\\Logo.bmp").toStdString(), "Logo");  // not in the table
}

// The value needs digits inside both brackets: "[09]" loses its leading zero, "[01]" takes the
// singular, and "30", "[]" or "[-1]" give an empty string.
TEST(AccessibleNames, CountdownReadsAsASentence) {
  struct Case {
    const char* caption;
    const char* value;  // empty: no count shown
  };
  const Case cases[] = {
      {"[30]", "quedan 30 segundos"},
      {"[09]", "quedan 9 segundos"},
      {"[01]", "queda 1 segundo"},
      {"[00]", "quedan 0 segundos"},
      {"", ""},
      {"[]", ""},
      {"[ab]", ""},
      {"30", ""},
      {"[-1]", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countdown_accessible_value(QString::fromLatin1(c.caption)).toStdString(), c.value)
        << c.caption;
  }
}

// Trailing spaces go but leading ones stay, and lines left blank are skipped: "Uno   ", "", "   ",
// "Cuatro" becomes two lines, not four.
TEST(AccessibleNames, DescriptionHoldsTheLinesWithText) {
  struct Case {
    QStringList lines;
    const char* description;
  };
  const Case cases[] = {
      {{"Uno   ", "", "   ", "Cuatro"}, "Uno\nCuatro"},
      {{"", "", "", ""}, ""},
      {{"  sangrada", "dos", "", ""}, "  sangrada\ndos"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_description(c.lines).toStdString(), c.description)
        << c.lines.join('|').toStdString();
  }
}

}  // namespace
}  // namespace zortana::dialog
