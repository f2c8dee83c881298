// The opening procedure: reset, placement, sound, buttons, tips, icon, countdown, focus.
#include "events/StaticArea.h"
#include "tests/StatementNumbers.h"
#include "tests/engine/EngineFixture.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using dialog::Operation;
using record::Field;
using Ops = std::vector<std::string>;

// The operations an opening logs first, captions before visibility. There are fifteen, so index 15
// is the first operation after the reset, and the fixed indexes 7, 8, 14, 15, 22 and 23 used below
// shift when an entry is added or removed. No entry touches the check value.
const Ops kReset = {
    "F-ZOR.Caption=",   "TEXTO1.Caption=", "TEXTO2.Caption=", "TEXTO3.Caption=", "TEXTO4.Caption=",
    "TEXTO5.Caption=",  "BT1.Caption=",    "BT2.Caption=",    "BT3.Caption=",    "CHECK1.Caption=",
    "TEXTO5.Visible=0", "BT1.Visible=0",   "BT2.Visible=0",   "BT3.Visible=0",   "CHECK1.Visible=0",
};

// Keeps the order of the parts, which matters because the result is compared with the log entry by
// entry.
Ops concat(std::initializer_list<Ops> parts) {
  Ops out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Operations of the stretch between two markers of the log, for focused checks.
Ops between(const Ops& all, std::string_view first_prefix, std::string_view last_prefix) {
  // Both end operations are included. If no operation has the first prefix the result is empty; if
  // the last prefix never follows, the stretch runs to the end of the log.
  Ops out;
  bool in = false;
  for (const auto& op : all) {
    if (!in && op.starts_with(first_prefix)) in = true;
    if (in) out.push_back(op);
    // The end test also applies to the operation that opened the stretch, so one matching both
    // prefixes gives a stretch of length one.
    if (in && op.starts_with(last_prefix)) break;
  }
  return out;
}

// The whole log of an opening in order, as the reference for the narrower tests below. Mode 0
// still sets StartPosition, button set 0 shows BT1 alone, and a blank check caption leaves the box
// hidden though its tip is set. DEFAULT_BUTTON 0 gives no focus, so the log ends with a second
// SettleForm.
TEST_F(EngineTest, BlankRecordOpensTheEmptyOkDialog) {
  open();
  EXPECT_EQ(ops(), concat({kReset,
                           {"F-ZOR.StartPosition=0", "F-ZOR.SettleForm", "F-ZOR.Caption=",
                            "TEXTO1.Caption=", "TEXTO2.Caption=", "TEXTO3.Caption=",
                            "TEXTO4.Caption=", "BT1.Visible=1", "BT1.Caption=&Aceptar",
                            "BT1.TipText=", "BT2.TipText=", "BT3.TipText=", "CHECK1.TipText=",
                            "IMAGEN1.ImageOption=0", "IMAGEN1.PictureFile=..\\Img\\Zor\\Nada.bmp",
                            "IMAGEN1.Refresh", "F-ZOR.SettleForm"}}));
  EXPECT_FALSE(form.model().focus());
  EXPECT_FALSE(form.model().state(Control::CHECK1).visible);
  EXPECT_TRUE(reported().empty());
}

// Blank text means spaces, so NUL captions count as given text. The integers are 0 in both kinds
// of record, so the button set is still 0; only the text fields send this opening down other
// branches.
TEST_F(EngineTest, ZeroFilledRecordIsNotBlank) {
  bytes.fill(std::byte{0});
  open();
  const Ops all = ops();
  // Custom branch: BT1 shows CUSTOM_CAPTION_2, ten NULs; the check box shows its NUL caption.
  EXPECT_EQ(between(all, "BT1.Visible=1", "BT1.Caption"),
            (Ops{"BT1.Visible=1", "BT1.Caption=" + std::string(10, '\0')}));
  // The NUL caption is enough to show the box, and the NUL initial state reads as digit 0, hence
  // the check value 0.
  EXPECT_EQ(between(all, "CHECK1.Visible=1", "CHECK1.TipText"),
            (Ops{"CHECK1.Visible=1", "CHECK1.Caption=" + std::string(20, '\0'),
                 "CHECK1.CheckValue.set=0", "CHECK1.TipText=" + std::string(50, '\0')}));
}

// The record asks for three buttons and a check box, yet the first fifteen operations stay the
// same. Byte 310 is CHECK_INITIAL, and its '1' must be the state that the box holds once the
// opening is over.
TEST_F(EngineTest, ResetIsTheSameWhateverTheRecordAndKeepsTheCheckState) {
  set(Field::BUTTON_SET, 2);
  set_text(Field::CHECK_CAPTION, "Recordar");
  bytes[310] = std::byte{'1'};
  open();
  const Ops all = ops();
  EXPECT_EQ(Ops(all.begin(), all.begin() + 15), kReset);
  EXPECT_EQ(form.model().state(Control::CHECK1).check, 1);
}

// The refusal stays in force for the whole opening, but button set 0 never gives BT2 a caption
// after the reset, so 202 is the only report. The log keeps the refused operation in its place, so
// the later indexes do not move.
TEST_F(EngineTest, RefusedResetStepIsReportedAndTheRestFollows) {
  form.refusals().refuse(Control::BT2, Operation::Caption);
  open();
  EXPECT_EQ(reported(), (std::vector<std::uint32_t>{202}));
  EXPECT_EQ(runtime::ProcedureRuntime::instance().reports()[0].procedure, "VACIAR");
  EXPECT_EQ(ops()[7], "BT2.Caption= refused");
  EXPECT_EQ(ops()[8], "BT3.Caption=");
  EXPECT_EQ(ops()[14], "CHECK1.Visible=0");
}

// A negative mode places nothing, and 0, 2 and 3 are passed on as they are. Mode 4 also sets left
// and top, replacing a coordinate that is not positive by 200 or 300 and writing it back: x -7, y
// 450 becomes 200, 450. Modes above 4 become 1, in the record too. Outside mode 4 the coordinates
// are left alone, as -5 under mode 3 shows.
TEST_F(EngineTest, PlacementByMode) {
  struct Case {
    std::int16_t mode, x, y;
    Ops placement;
    std::int16_t mode_after, x_after, y_after;
  };
  const Case cases[] = {
      {-1, 0, 0, {}, -1, 0, 0},
      {-32768, 5, 5, {}, -32768, 5, 5},
      {0, 0, 0, {"F-ZOR.StartPosition=0"}, 0, 0, 0},
      {2, 0, 0, {"F-ZOR.StartPosition=2"}, 2, 0, 0},
      {3, 0, -5, {"F-ZOR.StartPosition=3"}, 3, 0, -5},
      {4, 0, -5, {"F-ZOR.StartPosition=4", "F-ZOR.FormLeft=200", "F-ZOR.FormTop=300"}, 4, 200, 300},
      {4,
       -7,
       450,
       {"F-ZOR.StartPosition=4", "F-ZOR.FormLeft=200", "F-ZOR.FormTop=450"},
       4,
       200,
       450},
      {4, 1, 1, {"F-ZOR.StartPosition=4", "F-ZOR.FormLeft=1", "F-ZOR.FormTop=1"}, 4, 1, 1},
      {5, 0, 0, {"F-ZOR.StartPosition=1"}, 1, 0, 0},
      {7, 9, 9, {"F-ZOR.StartPosition=1"}, 1, 9, 9},
      {32767, 0, 0, {"F-ZOR.StartPosition=1"}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // An opening writes mode and coordinates back into the record, so each case needs a fresh one.
    bytes = record::blank_record();
    set(Field::POS_MODE, c.mode);
    set(Field::POS_X, c.x);
    set(Field::POS_Y, c.y);
    // The indexes below count from the start of this opening's log.
    form.clear_log();
    open();
    const Ops all = ops();
    // The slice is as long as the expected list, so on its own it would miss a surplus operation.
    // The check that SettleForm comes right after it closes that gap.
    const Ops placement(all.begin() + 15, all.begin() + 15 + std::ptrdiff_t(c.placement.size()));
    EXPECT_EQ(placement, c.placement) << c.mode;
    EXPECT_EQ(all[15 + c.placement.size()], "F-ZOR.SettleForm") << c.mode;
    EXPECT_EQ(get(Field::POS_MODE), c.mode_after) << c.mode;
    EXPECT_EQ(get(Field::POS_X), c.x_after) << c.mode;
    EXPECT_EQ(get(Field::POS_Y), c.y_after) << c.mode;
  }
}

// The refusal of statement 257 neither skips the coordinates nor the write back: the blank x and y
// of 0 still become 200 and 300.
TEST_F(EngineTest, RefusedStartPositionStillPlacesAtTheDefaults) {
  set(Field::POS_MODE, 4);
  form.refusals().refuse(Control::Form, Operation::StartPosition);
  open();
  EXPECT_EQ(reported(), (std::vector<std::uint32_t>{257}));
  EXPECT_EQ(get(Field::POS_X), 200);
  EXPECT_EQ(form.model().placement().left, 200);
  EXPECT_EQ(form.model().placement().top, 300);
}

TEST_F(EngineTest, TitleAndLinesArePassedWhole) {
  set_text(Field::TITLE, "Aviso");
  set_text(Field::LINE_1, "uno");
  set_text(Field::LINE_3, "tres");
  open();
  // The A in the first prefix skips the reset's own empty form caption, so the stretch starts at
  // the real title. The blank second line still gets its empty caption.
  EXPECT_EQ(between(ops(), "F-ZOR.Caption=A", "TEXTO4"),
            (Ops{"F-ZOR.Caption=Aviso", "TEXTO1.Caption=uno",
                 "TEXTO2.Caption=", "TEXTO3.Caption=tres", "TEXTO4.Caption="}));
}

// Only SOUND_ON equal to 1 makes a sound; 2 and -1 are silent. Kinds 0, 5 and -1 all give beep 0,
// but kind 0 has its own statement, 285, while the kinds outside 0 to 4 share 310. The statement
// number is what tells these branches apart.
TEST_F(EngineTest, AlertSoundByKind) {
  struct Case {
    std::int16_t on, kind;
    // Empty means that no sound operation is expected at all; it differs from a beep of 0, which
    // is logged.
    std::optional<std::int32_t> beep;
    std::uint32_t statement;
  };
  const Case cases[] = {
      {0, 1, std::nullopt, 0}, {2, 1, std::nullopt, 0}, {-1, 1, std::nullopt, 0}, {1, 0, 0, 285},
      {1, 1, 64, 290},         {1, 2, 32, 295},         {1, 3, 48, 300},          {1, 4, 16, 305},
      {1, 5, 0, 310},          {1, -1, 0, 310},
  };
  for (const auto& c : cases) {
    bytes = record::blank_record();
    set(Field::SOUND_ON, c.on);
    set(Field::SOUND_KIND, c.kind);
    form.clear_log();
    // A statement number is seen only through a report, so the sound is refused to bring it out.
    form.refusals().refuse(Control::Form, Operation::SoundAlert);
    // The runtime is one shared instance, so reports of the previous case would still be in its
    // list.
    runtime::ProcedureRuntime::instance().clear_reports();
    open();
    const Ops all = ops();
    const auto sounds = std::count_if(
        all.begin(), all.end(), [](const std::string& s) { return s.starts_with("F-ZOR.Sound"); });
    EXPECT_EQ(sounds, c.beep ? 1 : 0) << c.on << "/" << c.kind;
    if (c.beep) {
      // Index 22 follows from the blank record: fifteen reset operations, then StartPosition,
      // SettleForm, the title and four line captions take 0 to 21.
      EXPECT_EQ(all[22], "F-ZOR.SoundAlert=" + std::to_string(*c.beep) + " refused");
      EXPECT_EQ(reported(), (std::vector<std::uint32_t>{c.statement}));
      EXPECT_EQ(all[23], "BT1.Visible=1");  // the buttons still follow
    }
  }
}

// One button set in one branch, with the exact operations it must log; an empty list means that
// the set touches no button.
struct ButtonCase {
  bool custom;
  std::int16_t set;
  Ops ops;
};

// The standard branch has fixed labels, the custom one takes them from the record. Custom sets
// with three buttons use captions 1, 2 and 3, those with two use 2 and 3, and set 0 uses 2 alone,
// so BT1 shows Dos there. Set 6 hides the three buttons in both branches. Sets outside 0 to 6 log
// nothing. The byte \xED is the accented i of code page 1252.
TEST_F(EngineTest, ButtonSetsInBothBranches) {
  const ButtonCase cases[] = {
      {false, 0, {"BT1.Visible=1", "BT1.Caption=&Aceptar"}},
      {false,
       1,
       {"BT1.Visible=1", "BT2.Visible=1", "BT1.Caption=&Aceptar", "BT2.Caption=Cance&lar"}},
      {false,
       2,
       {"BT1.Visible=1", "BT2.Visible=1", "BT3.Visible=1", "BT1.Caption=&Abortar",
        "BT2.Caption=&Ignorar", "BT3.Caption=Cance&lar"}},
      {false,
       3,
       {"BT1.Visible=1", "BT2.Visible=1", "BT3.Visible=1", "BT1.Caption=&S\xED", "BT2.Caption=&No",
        "BT3.Caption=Cance&lar"}},
      {false, 4, {"BT1.Visible=1", "BT2.Visible=1", "BT1.Caption=&S\xED", "BT2.Caption=&No"}},
      {false,
       5,
       {"BT1.Visible=1", "BT2.Visible=1", "BT1.Caption=&Reintentar", "BT2.Caption=Cance&lar"}},
      {false, 6, {"BT1.Visible=0", "BT2.Visible=0", "BT3.Visible=0"}},
      {false, 7, {}},
      {false, -1, {}},
      {true, 0, {"BT1.Visible=1", "BT1.Caption=Dos"}},
      {true, 1, {"BT1.Visible=1", "BT2.Visible=1", "BT1.Caption=Dos", "BT2.Caption=Tres"}},
      {true,
       2,
       {"BT1.Visible=1", "BT2.Visible=1", "BT3.Visible=1", "BT1.Caption=Uno", "BT2.Caption=Dos",
        "BT3.Caption=Tres"}},
      {true,
       3,
       {"BT1.Visible=1", "BT2.Visible=1", "BT3.Visible=1", "BT1.Caption=Uno", "BT2.Caption=Dos",
        "BT3.Caption=Tres"}},
      {true, 4, {"BT1.Visible=1", "BT2.Visible=1", "BT1.Caption=Dos", "BT2.Caption=Tres"}},
      {true, 5, {"BT1.Visible=1", "BT2.Visible=1", "BT1.Caption=Dos", "BT2.Caption=Tres"}},
      {true, 6, {"BT1.Visible=0", "BT2.Visible=0", "BT3.Visible=0"}},
      {true, 7, {}},
  };
  for (const auto& c : cases) {
    bytes = record::blank_record();
    // With these fields left blank the opening takes the standard branch.
    if (c.custom) {
      set_text(Field::CUSTOM_CAPTION_1, "Uno");
      set_text(Field::CUSTOM_CAPTION_2, "Dos");
      set_text(Field::CUSTOM_CAPTION_3, "Tres");
    }
    set(Field::BUTTON_SET, c.set);
    form.clear_log();
    open();
    const Ops all = ops();
    // The button stretch lies between the last line caption and the first tip.
    const auto first = std::find(all.begin() + 15, all.end(), "TEXTO4.Caption=") + 1;
    // When a set logs nothing, this search stops where it started and the slice is empty, as sets
    // 7 and -1 expect. Starting the first search after the reset passes over the reset's own
    // TEXTO4 caption.
    const auto last = std::find(first, all.end(), "BT1.TipText=");
    EXPECT_EQ(Ops(first, last), c.ops) << (c.custom ? "custom " : "standard ") << c.set;
  }
}

// Refusing the visibility and caption of the three buttons turns each such operation into a
// report, so the list of reports spells out which statements ran and in what order. Mode -1 leaves
// out the placement operations.
TEST_F(EngineTest, StatementNumbersOfButtonSets) {
  // Every button set in both branches, against the shared table of their statements.
  for (const bool custom : {false, true}) {
    // The set number indexes the statement table directly, so the loop stays within 0 to 6.
    for (std::int16_t set_number = 0; set_number <= 6; ++set_number) {
      bytes = record::blank_record();
      if (custom) set_text(Field::CUSTOM_CAPTION_1, "x");
      set(Field::BUTTON_SET, set_number);
      set(Field::POS_MODE, -1);
      form.refusals().clear();
      for (Control b : {Control::BT1, Control::BT2, Control::BT3}) {
        form.refusals().refuse(b, Operation::Visible);
        form.refusals().refuse(b, Operation::Caption);
      }
      // Without this the reports of earlier sets would come before the ones expected here.
      runtime::ProcedureRuntime::instance().clear_reports();
      open();
      // The reset's own button operations (201-203, 211-213) come first.
      std::vector<std::uint32_t> expected{201, 202, 203, 211, 212, 213};
      const auto& own =
          (custom ? statements::kCustomButtons
                  : statements::kStandardButtons)[static_cast<std::size_t>(set_number)];
      expected.insert(expected.end(), own.begin(), own.end());
      EXPECT_EQ(reported(), expected) << (custom ? "custom " : "standard ") << set_number;
    }
  }
}

// A caption counts as blank only when it is all spaces: a NUL, a tab or a single x after spaces
// selects the custom branch, and one such caption among the three is enough.
TEST_F(EngineTest, CustomBranchTestIsByteForByte) {
  struct Case {
    Field field;
    std::string text;
    bool custom;
  };
  // The NUL needs its explicit length, since a plain literal would convert to an empty string and
  // test the blank case again.
  const Case cases[] = {
      {Field::CUSTOM_CAPTION_1, "", false},
      {Field::CUSTOM_CAPTION_1, std::string("\0", 1), true},
      {Field::CUSTOM_CAPTION_3, "\t", true},
      {Field::CUSTOM_CAPTION_2, "         x", true},
  };
  for (const auto& c : cases) {
    bytes = record::blank_record();
    set_text(c.field, c.text);
    form.clear_log();
    open();
    // The button set is 0 here, whose BT1 reads &Aceptar in the standard branch and shows custom
    // caption 2 in the other, so this caption tells which branch ran.
    EXPECT_EQ(form.model().state(Control::BT1).caption == "&Aceptar", !c.custom) << c.text;
  }
}

// A blank caption leaves out the show, caption and check value steps but not the tip. The initial
// state counts as set when its digit is not 0: '7' gives 7 and 'A' gives 1, so both check the box,
// while a space and 'P' give 0. The caption of nineteen spaces and a z shows that the full twenty
// bytes are looked at.
TEST_F(EngineTest, TipsAndCheckBox) {
  struct Case {
    std::string caption;
    char initial;
    Ops ops;
  };
  const std::string tip_check = "CHECK1.TipText=marca";
  const Case cases[] = {
      {"", '1', {tip_check}},
      {"Ver",
       '0',
       {"CHECK1.Visible=1", "CHECK1.Caption=Ver", "CHECK1.CheckValue.set=0", tip_check}},
      {"Ver",
       '7',
       {"CHECK1.Visible=1", "CHECK1.Caption=Ver", "CHECK1.CheckValue.set=1", tip_check}},
      {"Ver",
       ' ',
       {"CHECK1.Visible=1", "CHECK1.Caption=Ver", "CHECK1.CheckValue.set=0", tip_check}},
      {"Ver",
       'A',
       {"CHECK1.Visible=1", "CHECK1.Caption=Ver", "CHECK1.CheckValue.set=1", tip_check}},
      {std::string(19, ' ') + "z",
       'P',
       {"CHECK1.Visible=1", "CHECK1.Caption=" + std::string(19, ' ') + "z",
        "CHECK1.CheckValue.set=0", tip_check}},
  };
  for (const auto& c : cases) {
    bytes = record::blank_record();
    set_text(Field::TIP_BT2, "dos");
    set_text(Field::TIP_CHECK, "marca");
    set_text(Field::CHECK_CAPTION, c.caption);
    bytes[310] = std::byte(static_cast<unsigned char>(c.initial));
    form.clear_log();
    open();
    const Ops all = ops();
    const auto tips = std::find(all.begin(), all.end(), "BT1.TipText=");
    // Stops the test here, because the slices below step three places past this iterator.
    ASSERT_NE(tips, all.end());
    EXPECT_EQ(Ops(tips, tips + 3), (Ops{"BT1.TipText=", "BT2.TipText=dos", "BT3.TipText="}));
    // What lies between the button tips and the first image operation belongs to the check box, so
    // a surplus or missing step shows up.
    EXPECT_EQ(Ops(tips + 3, std::find(tips, all.end(), "IMAGEN1.ImageOption=0")), c.ops)
        << c.caption << "/" << c.initial;
  }
}

// Indexes 1 to 8 each have a picture; 0, negative numbers and anything from 9 up fall back to
// Nada. The image option is set before the picture and the refresh comes last.
TEST_F(EngineTest, IconByIndex) {
  const std::pair<std::int16_t, std::string> cases[] = {
      {1, "Stop"}, {2, "Error"},        {3, "Ayuda"}, {4, "Info"},  {5, "Warning"}, {6, "Inform"},
      {7, "Key"},  {8, "Candado_User"}, {0, "Nada"},  {-1, "Nada"}, {9, "Nada"},    {32767, "Nada"},
  };
  for (const auto& [index, name] : cases) {
    bytes = record::blank_record();
    set(Field::ICON_INDEX, index);
    form.clear_log();
    open();
    EXPECT_EQ(between(ops(), "IMAGEN1", "IMAGEN1.Refresh"),
              (Ops{"IMAGEN1.ImageOption=0", "IMAGEN1.PictureFile=..\\Img\\Zor\\" + name + ".bmp",
                   "IMAGEN1.Refresh"}))
        << index;
  }
}

// Index 3 and index 0 reach the picture through different statements, so both are tried. The
// countdown and the default button are set to give the opening work after the icon: the running
// timer and the final focus on BT1 prove that it got there.
TEST_F(EngineTest, RefusedPictureIsReportedAndTheOpeningGoesOn) {
  for (const auto& [index, statement] :
       {std::pair<std::int16_t, std::uint32_t>{3, statements::kIconPicture},
        {0, statements::kNeutralPicture}}) {
    bytes = record::blank_record();
    set(Field::ICON_INDEX, index);
    set(Field::COUNTDOWN_SECONDS, 5);
    set(Field::DEFAULT_BUTTON, 1);
    form.refusals().refuse(Control::IMAGEN1, Operation::PictureFile);
    runtime::ProcedureRuntime::instance().clear_reports();
    form.clear_log();
    open();
    EXPECT_EQ(reported(), (std::vector<std::uint32_t>{statement}));
    EXPECT_EQ(ops().back(), "BT1.SetFocus");
    EXPECT_TRUE(form.model().state(Control::TIMER).timer_enabled);
  }
}

// The threshold is a third of the seconds, rounded down: 2 gives 0, 10 gives 3, 100 gives 33. The
// display holds the last two digits only, so 150 shows as [50], while the remaining count keeps
// the full value.
TEST_F(EngineTest, CountdownStart) {
  struct Case {
    std::int16_t seconds;
    std::int16_t threshold;
    std::string display;
  };
  const Case cases[] = {{1, 0, "[01]"},   {2, 0, "[02]"},    {3, 1, "[03]"},
                        {5, 1, "[05]"},   {6, 2, "[06]"},    {10, 3, "[10]"},
                        {30, 10, "[30]"}, {100, 33, "[00]"}, {150, 50, "[50]"}};
  for (const auto& c : cases) {
    bytes = record::blank_record();
    set(Field::COUNTDOWN_SECONDS, c.seconds);
    form.clear_log();
    open();
    const auto& countdown = events::static_area().countdown;
    EXPECT_EQ(countdown.remaining, c.seconds);
    EXPECT_EQ(countdown.threshold, c.threshold) << c.seconds;
    EXPECT_EQ(between(ops(), "TEXTO5.Visible=1", "TIMER"),
              (Ops{"TEXTO5.Visible=1", "TEXTO5.Caption=" + c.display, "TEXTO5.Refresh",
                   "TIMER.TimerEnabled=-1"}))
        << c.seconds;
  }
  // The last case above left a threshold of 50, so the 0 expected here also shows that no old
  // value stays behind when there is no countdown.
  for (int none : {0, -5}) {
    bytes = record::blank_record();
    set(Field::COUNTDOWN_SECONDS, std::int16_t(none));
    open();
    EXPECT_FALSE(form.model().state(Control::TEXTO5).visible);
    EXPECT_FALSE(form.model().state(Control::TIMER).timer_enabled);
    EXPECT_EQ(events::static_area().countdown.threshold, 0);
  }
}

// The first opening sets a threshold of 10. The second, with 2 seconds, must end with 0, so the
// stored countdown is replaced and not carried on.
TEST_F(EngineTest, SecondOpeningStartsTheCountdownAfresh) {
  set(Field::COUNTDOWN_SECONDS, 30);
  open();
  set(Field::COUNTDOWN_SECONDS, 2);
  form.clear_log();
  open();
  EXPECT_EQ(events::static_area().countdown.threshold, 0);
  EXPECT_EQ(events::static_area().countdown.remaining, 2);
  const Ops all = ops();
  EXPECT_EQ(Ops(all.begin(), all.begin() + 15), kReset);  // the guard does not trip
  EXPECT_TRUE(reported().empty());
}

TEST_F(EngineTest, DefaultFocusTable) {
  // Rows DEFAULT_BUTTON 1..3, columns BUTTON_SET -1, 0..6, 7: focused control and statement.
  struct Cell {
    std::string_view control;
    std::uint32_t statement;
  };
  // Default 2 falls back to BT1 when the set has one button. Default 3 falls back to BT1 when the
  // set has one or two, under statement 497 or 503 depending on the set. Set 6 sends the focus to
  // CHECK1, and sets outside 0 to 6 give none.
  const std::array<std::array<Cell, 9>, 3> table{{
      {{{"", 514},
        {"BT1", 474},
        {"BT1", 474},
        {"BT1", 474},
        {"BT1", 474},
        {"BT1", 474},
        {"BT1", 474},
        {"CHECK1", 477},
        {"", 514}}},
      {{{"", 514},
        {"BT1", 484},
        {"BT2", 487},
        {"BT2", 487},
        {"BT2", 487},
        {"BT2", 487},
        {"BT2", 487},
        {"CHECK1", 490},
        {"", 514}}},
      {{{"", 514},
        {"BT1", 497},
        {"BT1", 497},
        {"BT3", 500},
        {"BT3", 500},
        {"BT1", 503},
        {"BT1", 503},
        {"CHECK1", 506},
        {"", 514}}},
  }};
  for (std::int16_t db = 1; db <= 3; ++db) {
    for (std::int16_t set_no = -1; set_no <= 7; ++set_no) {
      // Defaults start at 1 and sets at -1, hence the shifts: default 2 with set 6 is row 1,
      // column 7, which is CHECK1 and statement 490.
      const Cell& cell = table[std::size_t(db - 1)][std::size_t(set_no + 1)];
      bytes = record::blank_record();
      set(Field::DEFAULT_BUTTON, db);
      set(Field::BUTTON_SET, set_no);
      form.refusals().clear();
      // With SettleForm refused as well, an opening that sets no focus still ends in a report, the
      // 514 of the table. The earlier SettleForm reports too, so only the last report is compared.
      form.refusals().refuse(Control::Form, Operation::SettleForm);
      for (Control c : {Control::BT1, Control::BT2, Control::BT3, Control::CHECK1}) {
        form.refusals().refuse(c, Operation::SetFocus);
      }
      runtime::ProcedureRuntime::instance().clear_reports();
      form.clear_log();
      open();
      const std::string last = ops().back();
      if (cell.control.empty()) {
        EXPECT_EQ(last, "F-ZOR.SettleForm refused") << db << "/" << set_no;
      } else {
        // A refused focus still ends the opening without SettleForm.
        EXPECT_EQ(last, std::string(cell.control) + ".SetFocus refused") << db << "/" << set_no;
      }
      EXPECT_EQ(reported().back(), cell.statement) << db << "/" << set_no;
    }
  }
  // Defaults outside 1 to 3 set no focus even though button set 0 shows BT1, so the opening ends
  // with SettleForm.
  for (int db : {0, 4, -1}) {
    bytes = record::blank_record();
    set(Field::DEFAULT_BUTTON, std::int16_t(db));
    form.refusals().clear();
    form.clear_log();
    open();
    EXPECT_EQ(ops().back(), "F-ZOR.SettleForm") << db;
  }
}

// The check caption is blank, so the box is never shown. The focus operation is logged and not
// refused, yet the model ends up with no focused control.
TEST_F(EngineTest, FocusGoesToTheCheckBoxEvenWhenHidden) {
  set(Field::BUTTON_SET, 6);
  set(Field::DEFAULT_BUTTON, 2);
  open();
  EXPECT_EQ(ops().back(), "CHECK1.SetFocus");  // accepted as a no-op on a hidden control
  EXPECT_FALSE(form.model().focus());
  EXPECT_TRUE(reported().empty());
}

}  // namespace
}  // namespace zortana::testing
