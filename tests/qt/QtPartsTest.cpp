// The parts of the Qt window system that need no display: picture paths, window
// placement, the tick schedule, the alert sound names and the accessible words.

#include <gtest/gtest.h>

#include <string>

#include "dialog/PicturePath.h"
#include "dialog/TickSchedule.h"
#include "dialog/qt/AccessibleNames.h"
#include "dialog/qt/AlertSound.h"
#include "dialog/qt/WindowPlacement.h"
#include "procedures/IconTable.h"

namespace zortana::dialog {
namespace {

TEST(PicturePath, ResolvesBackslashPathsAgainstTheBase) {
  struct Case {
    std::string relative;
    std::string expected;  // empty: not a relative path
  };
  const Case cases[] = {
      {"..\\Img\\Zor\\Stop.bmp", "/opt/z/Img/Zor/Stop.bmp"},
      {"..\\Img\\Zor\\Candado_User.bmp", "/opt/z/Img/Zor/Candado_User.bmp"},
      {".\\Img\\Zor\\Warning.bmp", "/opt/z/bin/Img/Zor/Warning.bmp"},
      {"Img/Zor\\\\Key.bmp", "/opt/z/bin/Img/Zor/Key.bmp"},
      {"..\\caf\xE9.bmp", "/opt/z/caf\xC3\xA9.bmp"},  // Windows-1252 to UTF-8
      {"", ""},
      {"\\Img\\Stop.bmp", ""},
      {"/etc/passwd", ""},
      {"C:\\Img\\Stop.bmp", ""},
      {"c:Stop.bmp", ""},
      {std::string("..\\Img\\a\0b.bmp", 14), ""},
  };
  for (const Case& c : cases) {
    const auto got = resolve_picture_path(c.relative, "/opt/z/bin");
    if (c.expected.empty()) {
      EXPECT_FALSE(got) << c.relative;
    } else {
      ASSERT_TRUE(got) << c.relative;
      EXPECT_EQ(got->string(), c.expected) << c.relative;
    }
  }
}

TEST(PicturePath, ProgramFolderHoldsThisTest) {
  EXPECT_TRUE(std::filesystem::exists(program_folder() / "qt_parts_tests"));
}

TEST(WindowPlacement, StartPositions) {
  const Screens screens{{0, 0, 1280, 1000}, {1280, 0, 1000, 800}, {0, 0, 2280, 1000}};
  struct Case {
    std::optional<std::int32_t> mode;
    int left, top;
    std::optional<ScreenPoint> expected;
  };
  const Case cases[] = {
      {std::nullopt, 540, 268, ScreenPoint{540, 268}},  // design placement
      {0, 540, 268, ScreenPoint{540, 268}},
      {1, 540, 268, ScreenPoint{1280 + (1000 - 363) / 2, (800 - 152) / 2}},  // pointer's screen
      {2, 540, 268, ScreenPoint{(1280 - 363) / 2, (1000 - 152) / 2}},
      {3, 540, 268, std::nullopt},
      {4, 200, 300, ScreenPoint{200, 300}},
      {4, 1, 1, ScreenPoint{1, 1}},
      {4, 1500, 600, ScreenPoint{1500, 600}},                  // on the second screen
      {4, 30000, 30000, ScreenPoint{2280 - 363, 1000 - 152}},  // kept on the desktop
      {4, -50, -9, ScreenPoint{0, 0}},
      {77, 10, 20, ScreenPoint{10, 20}},
  };
  for (const Case& c : cases) {
    const FormPlacement placement{c.mode, c.left, c.top};
    EXPECT_EQ(place_window(placement, 363, 152, screens), c.expected)
        << "mode " << c.mode.value_or(-1) << " at " << c.left << "," << c.top;
  }
}

TEST(TickSchedule, TickKIsDueKIntervalsAfterTheStartHoweverLateTheOthersRan) {
  using namespace std::chrono_literals;
  TickSchedule s(1000ms);
  const auto t0 = TickSchedule::Clock::time_point{} + 5s;
  s.start(t0);
  struct Step {
    std::chrono::milliseconds delivered_after;  // when the previous tick's delivery ended
    std::chrono::milliseconds wait;             // until the next one
  };
  const Step steps[] = {
      {0ms, 1000ms}, {1003ms, 997ms}, {2450ms, 550ms}, {4200ms, 0ms}, {4201ms, 799ms}};
  for (const Step& step : steps) {
    EXPECT_EQ(s.wait_from(t0 + step.delivered_after), step.wait) << step.delivered_after.count();
    s.advance();
  }
  EXPECT_EQ(s.due(), t0 + 6s);
}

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

// Every bitmap of the icon table has its own Spanish name, padded entry or not.
TEST(AccessibleNames, EachIconOfTheTableIsNamedForItsPicture) {
  const char* const expected[] = {"Alto",    "Error", "Pregunta",           "Información", "Aviso",
                                  "Informe", "Llave", "Candado de usuario", "Sin icono"};
  static_assert(std::size(expected) == procedures::kIconPaths.size());
  for (std::size_t i = 0; i < procedures::kIconPaths.size(); ++i) {
    EXPECT_EQ(icon_accessible_name(procedures::kIconPaths[i]).toStdString(), expected[i])
        << procedures::kIconPaths[i];
  }
  EXPECT_EQ(icon_accessible_name(".\\Img\\Zor\\Warning.bmp").toStdString(),
            "Aviso");  // the design's
  EXPECT_EQ(icon_accessible_name("img/zor/AYUDA.BMP").toStdString(), "Pregunta");
  EXPECT_EQ(icon_accessible_name("..\\Otras\\Logo.bmp").toStdString(), "Logo");  // not in the table
}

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
