// The Qt window under a real X server: dialogs opened through the engine, answered
// with input events, checked in the record, in the widgets and in grabbed pixels.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "dialog/FormRuntime.h"
#include "dialog/qt/QtWindowSystem.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"
#include "tests/StatementNumbers.h"
#include "tests/qt/QtApplicationEnvironment.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using dialog::ModalEnd;
using record::Field;

// The call runs while the program's globals are initialised, so the environment is registered
// before any test starts. googletest takes ownership of the object and calls its SetUp before the
// first test, which the fixture needs because it moves the cursor and builds the window system.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// Both statics are made on the first call, the buffer before its registration, and last until the
// program ends, so the object given to the registry outlives the tests. The expectation stands
// outside the static, so a failed registration shows up in each test that builds the fixture.
record::RecordBuffer& shared_record() {
  static record::RecordBuffer buffer = record::blank_record();
  static const bool shared = runtime::RecordRegistry::instance().share(
                                 record::kRecordName, buffer) == runtime::RecordStatus::Ok;
  EXPECT_TRUE(shared);
  return buffer;
}

// Grabs are in device pixels; positions here are in design pixels.
QColor pixel(const QPixmap& grab, int x, int y) {
  // With a ratio of 2 the design position (5, 140) reads device pixel (10, 280). The product is
  // truncated, so at a fractional ratio the pixel to the left and above is taken.
  const qreal ratio = grab.devicePixelRatio();
  return grab.toImage().pixelColor(int(x * ratio), int(y * ratio));
}

// Whether some pixel of the widget's grab is the colour (within a small tolerance).
bool shows_colour(QWidget* w, QColor wanted) {
  // The tolerance is a sum over the three channels: (8, 8, 136) is 24 away from navy and still
  // matches. Red and navy are 383 apart, so one pixel can't count as both. Text drawn with
  // smoothed edges matches through its solid strokes.
  const QImage image = w->grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
              std::abs(c.blue() - wanted.blue()) <=
          24) {
        return true;
      }
    }
  }
  return false;
}

QRect design_rect_of(Control c) {
  const dialog::ControlDesign& d = dialog::design(c);
  return {d.left, d.top, d.width, d.height};
}

const QColor kNavy(0, 0, 128), kRed(255, 0, 0), kGrey(192, 192, 192), kBand(80, 80, 80);

// Members are initialised in the order they are declared: the record view needs the bytes and the
// form needs the window system. Destruction runs backwards, so the form goes before the window
// system whose raw pointer it was given. Keep that order when adding members.
class QtWindowTest : public ::testing::Test {
 public:
  QtWindowTest()
      : bytes(shared_record()),
        rec(bytes.data()),
        window(dialog::make_qt_window_system({ZORTANA_TEST_IMAGE_BASE, false})),
        form(&events::entry, window.get()) {
    // The buffer outlives the test, so values left by the previous one must be wiped here. The
    // assignment goes through the reference and changes the registered object itself, which is the
    // one the dialog reads.
    bytes = record::blank_record();
    runtime::ProcedureRuntime::instance().clear_reports();
    QCursor::setPos(0, 0);  // away from the window: no button is drawn hovered
  }

  void set(Field f, std::int16_t v) { rec.set_integer(f, v); }
  std::int16_t get(Field f) const { return rec.integer(f); }
  // Fills the whole field: longer text is cut at the field's length and shorter text is padded
  // with spaces, so nothing of an earlier value remains. Bytes are copied without conversion,
  // which lets the tests pass Windows-1252 characters as escapes such as \xD1.
  void set_text(Field f, std::string_view text) {
    const auto& l = record::layout(f);
    for (std::size_t i = 0; i < l.length; ++i) {
      bytes[l.offset + i] = std::byte(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
    }
  }
  // Gives the statement numbers in the order they were reported since the last clear_reports, so a
  // test can compare the whole list and also notice a report it did not expect.
  std::vector<std::uint32_t> reported() const {
    std::vector<std::uint32_t> out;
    for (const auto& r : runtime::ProcedureRuntime::instance().reports())
      out.push_back(r.statement);
    return out;
  }

  // Opens the dialog and runs `during` once its window is on screen. A dialog still
  // open long after is closed, so that a broken test fails instead of hanging.
  ModalEnd run(const std::function<void(QWidget&)>& during) {
    // The timer must be set before do_modal, which doesn't return until the dialog has ended; the
    // callback then runs from the event loop while the dialog is up. A failed ASSERT inside it
    // leaves the lambda and not the test, so the dialog stays open until the guard closes it.
    QTimer::singleShot(0, [&] {
      QWidget* w = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "F-ZOR" && top->isVisible()) w = top;
      }
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
      during(*w);
    });
    // The guard lives on this stack frame and is destroyed when run returns, so it can't close a
    // dialog opened later. Closing from here ends the dialog as ModalEnd::Closed, which fails a
    // test that expects Deactivated.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "F-ZOR" && top->isVisible()) top->close();
      }
    });
    guard.start(20000);
    return form.do_modal();
  }

  template <class W = QWidget>
  static W* child(QWidget& w, const char* name) {
    // A missing name is recorded as a failure and the null pointer is still returned, so a caller
    // that goes on to use it must check first. With a specific type, a widget of the right name
    // but the wrong class also counts as missing.
    W* found = w.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  record::RecordBuffer& bytes;
  record::ExchangeRecord rec;
  std::unique_ptr<dialog::WindowSystem> window;
  dialog::FormRuntime form;
};

TEST_F(QtWindowTest, MouseClicksAnswerWithTheButtonAndTheCheckBox) {
  struct Case {
    const char* button;
    bool tick_check;
    std::int16_t answer;
  };
  const Case cases[] = {{"BT1", false, 1}, {"BT2", true, 2}, {"BT3", false, 3}, {"BT3", true, 3}};
  for (const Case& c : cases) {
    // One fixture serves the whole loop, so each case starts from a blank record. ANSWER_TIMEOUT
    // is set to 9 beforehand so that the 0 expected below can only come from the answer being
    // written.
    bytes = record::blank_record();
    set(Field::BUTTON_SET, 3);
    set(Field::COUNTDOWN_SECONDS, 30);
    set(Field::ANSWER_TIMEOUT, 9);
    set_text(Field::CHECK_CAPTION, "&Recordar");
    const ModalEnd end = run([&](QWidget& w) {
      if (c.tick_check) QTest::mouseClick(child(w, "CHECK1"), Qt::LeftButton);
      QTest::mouseClick(child(w, c.button), Qt::LeftButton);
    });
    EXPECT_EQ(end, ModalEnd::Deactivated) << c.button;
    EXPECT_EQ(get(Field::ANSWER_BUTTON), c.answer) << c.button;
    EXPECT_EQ(get(Field::ANSWER_CHECK), c.tick_check ? 1 : 0) << c.button;
    EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 0) << c.button;
  }
}

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Opens the dialog and types the keys into the focused widget, one after the other.
ModalEnd type_keys(QtWindowTest& t, const std::vector<Key>& keys);

// Two rows traced. With default 3, Tab goes from BT3 to the check box, Space ticks it, Shift+Tab
// returns to BT3 and Space presses it: answer 3, check 1. With default 1, Alt+R ticks the box and
// takes the focus there, Shift+Tab moves to BT3 and Return presses it.
TEST_F(QtWindowTest, KeyboardMovesFocusAndPressesButtons) {
  struct Case {
    std::int16_t default_button;
    std::vector<Key> keys;
    std::int16_t answer, check;
  };
  // Button set 3: "&Sí", "&No", "Cance&lar", with a check box.
  const Case cases[] = {
      {2, {{Qt::Key_Return}}, 2, 0},
      {1, {{Qt::Key_Tab}, {Qt::Key_Space}}, 2, 0},
      {1, {{Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Enter}}, 3, 0},
      {1, {{Qt::Key_N, Qt::AltModifier}}, 2, 0},
      {1, {{Qt::Key_L, Qt::AltModifier}}, 3, 0},
      {3,
       {{Qt::Key_Tab}, {Qt::Key_Space}, {Qt::Key_Tab, Qt::ShiftModifier}, {Qt::Key_Space}},
       3,
       1},
      {1, {{Qt::Key_R, Qt::AltModifier}, {Qt::Key_Tab, Qt::ShiftModifier}, {Qt::Key_Return}}, 3, 1},
      // Enter on the check box presses the default button.
      {2, {{Qt::Key_R, Qt::AltModifier}, {Qt::Key_Return}}, 2, 1},
      {3, {{Qt::Key_Tab}, {Qt::Key_Space}, {Qt::Key_Enter}}, 3, 1},
      // A plain letter presses the button whose access key it is.
      {1, {{Qt::Key_N}}, 2, 0},
      {2, {{Qt::Key_L}}, 3, 0},
      {1, {{Qt::Key_R}, {Qt::Key_S}}, 1, 1},
  };
  for (const Case& c : cases) {
    bytes = record::blank_record();
    set(Field::BUTTON_SET, 3);
    set(Field::DEFAULT_BUTTON, c.default_button);
    // The check box takes R as its access key, which none of the three button captions uses, so R
    // and S, N or L can be typed in one case without meeting a shared key.
    set_text(Field::CHECK_CAPTION, "&Recordar");
    const ModalEnd end = type_keys(*this, c.keys);
    EXPECT_EQ(end, ModalEnd::Deactivated) << "default " << c.default_button;
    EXPECT_EQ(get(Field::ANSWER_BUTTON), c.answer) << "default " << c.default_button;
    EXPECT_EQ(get(Field::ANSWER_CHECK), c.check) << "default " << c.default_button;
  }
}

// A key shared by two buttons moves the focus and presses nothing. From BT1, one A goes to BT2 and
// Return answers 2; a second A wraps back to BT1 and Return answers 1. A key owned by one button,
// such as Ñ, presses it at once.
TEST_F(QtWindowTest, SharedAndWindows1252AccessKeys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::int16_t answer;
  };
  // Own captions "&Abrir", "&Archivar", "&Ñu" (Windows-1252): A is shared by BT1 and BT2.
  const Case cases[] = {
      {"shared key moves on", {{Qt::Key_A}, {Qt::Key_Return}}, 2},
      {"shared key wraps round", {{Qt::Key_A}, {Qt::Key_A}, {Qt::Key_Return}}, 1},
      {"shared key with Alt", {{Qt::Key_A, Qt::AltModifier}, {Qt::Key_Space}}, 2},
      {"n with tilde", {{Qt::Key_Ntilde}}, 3},
      {"Alt+n with tilde", {{Qt::Key_Ntilde, Qt::AltModifier}}, 3},
  };
  for (const Case& c : cases) {
    bytes = record::blank_record();
    set(Field::BUTTON_SET, 3);
    set(Field::DEFAULT_BUTTON, 1);  // the focus starts on BT1
    set_text(Field::CUSTOM_CAPTION_1, "&Abrir");
    set_text(Field::CUSTOM_CAPTION_2, "&Archivar");
    // Byte D1 is Ñ in Windows-1252. The hex escape ends at the "u" because that is not a
    // hexadecimal digit; a following letter from a to f would be swallowed into it.
    set_text(Field::CUSTOM_CAPTION_3, "&\xD1u");
    const ModalEnd end = type_keys(*this, c.keys);
    EXPECT_EQ(end, ModalEnd::Deactivated) << c.what;
    EXPECT_EQ(get(Field::ANSWER_BUTTON), c.answer) << c.what;
  }
}

// Button set 6 shows no buttons, so the check box is what holds the focus. The 7 placed in
// ANSWER_BUTTON is a marker: finding it unchanged at the end proves that neither Return nor Escape
// wrote an answer.
TEST_F(QtWindowTest, WithoutButtonsEnterPressesNothingAndEscapeCloses) {
  set(Field::BUTTON_SET, 6);
  set(Field::ANSWER_BUTTON, 7);
  set_text(Field::CHECK_CAPTION, "&Recordar");
  bool ticked = false;
  const ModalEnd end = run([&](QWidget& w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The state is copied out while the dialog is open, because its widgets are not to be relied
    // on after run returns. The other tests carry their findings out through captured locals in
    // the same way.
    ticked = child<QCheckBox>(w, "CHECK1")->isChecked();
    EXPECT_TRUE(form.is_open());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_TRUE(ticked);
  EXPECT_EQ(end, ModalEnd::Closed);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 7);
}

// Keys the rule gives no meaning press nothing, whatever Qt would do with them.
TEST_F(QtWindowTest, KeysWithoutAMeaningPressNothing) {
  set(Field::BUTTON_SET, 3);
  set(Field::DEFAULT_BUTTON, 1);
  set(Field::ANSWER_BUTTON, 7);
  set_text(Field::CUSTOM_CAPTION_1, "& Uno");  // "& " marks no key: Alt+Space is none
  set_text(Field::CUSTOM_CAPTION_2, "Dos");
  set_text(Field::CUSTOM_CAPTION_3, "Tres");
  bool still_open = false;
  const ModalEnd end = run([&](QWidget& w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const Key& k : std::vector<Key>{{Qt::Key_Space, Qt::AltModifier},
                                         {Qt::Key_Return, Qt::AltModifier},
                                         {Qt::Key_D, Qt::ControlModifier},
                                         {Qt::Key_F1},
                                         {Qt::Key_X}}) {
      QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    }
    // A button press may take effect through the event loop a little after the key. The wait gives
    // such a press time to close the dialog before is_open is read; without it a wrongly accepted
    // key could go unnoticed.
    QTest::qWait(50);
    still_open = form.is_open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_TRUE(still_open);
  EXPECT_EQ(end, ModalEnd::Closed);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 7);
}

// The focus is looked up again for each key, since the key before may have moved it, and the
// window itself receives the key when nothing has the focus. Typing stops once the form is no
// longer open, so a key that answers early leaves the rest unsent.
ModalEnd type_keys(QtWindowTest& t, const std::vector<Key>& keys) {
  return t.run([&](QWidget& w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const Key& k : keys) {
      if (!t.form.is_open()) break;
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : &w, k.key, k.modifiers);
      // A button pressed by key may be drawn down for a moment: let it come up.
      EXPECT_TRUE(QTest::qWaitFor([] {
        // The focus widget is fetched on every poll and may be null after the dialog has closed,
        // or may be something other than a button; both count as ready.
        const auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return b == nullptr || !b->isDown();
      }));
    }
  });
}

// The repeated BT1 at the end of each row proves that the focus wraps round. Button set 1 has no
// BT3 to stop at, and an empty check caption takes CHECK1 out of the order.
TEST_F(QtWindowTest, TabVisitsTheVisibleTabStopsInOrder) {
  struct Case {
    std::int16_t button_set;
    const char* check_caption;
    std::vector<std::string> order;  // from the focus the opening gave, Tab after Tab
  };
  const Case cases[] = {
      {3, "Recordar", {"BT1", "BT2", "BT3", "CHECK1", "BT1"}},
      {1, "Recordar", {"BT1", "BT2", "CHECK1", "BT1"}},
      {2, "", {"BT1", "BT2", "BT3", "BT1"}},
  };
  for (const Case& c : cases) {
    bytes = record::blank_record();
    set(Field::BUTTON_SET, c.button_set);
    set(Field::DEFAULT_BUTTON, 1);
    set_text(Field::CHECK_CAPTION, c.check_caption);
    std::vector<std::string> seen;
    run([&](QWidget& w) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      for (std::size_t i = 0; i < c.order.size(); ++i) {
        // The first entry is the focus the opening gave, recorded before any Tab. An order of five
        // names therefore needs four key presses.
        if (i > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget()->objectName().toStdString());
      }
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(seen, c.order) << "button set " << c.button_set;
  }
}

// The three answer fields start at 7, a value the dialog would not leave there had it answered.
// The countdown is running, so the test also shows that closing early doesn't store a timeout.
TEST_F(QtWindowTest, ClosingWithoutAnAnswerLeavesTheAnswerFields) {
  const std::function<void(QWidget&)> ways[] = {
      [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); },
      [](QWidget& w) { w.close(); },  // what the title bar's close box asks for
  };
  for (const auto& close_it : ways) {
    bytes = record::blank_record();
    set(Field::BUTTON_SET, 1);
    set(Field::COUNTDOWN_SECONDS, 20);
    set(Field::ANSWER_BUTTON, 7);
    set(Field::ANSWER_CHECK, 7);
    set(Field::ANSWER_TIMEOUT, 7);
    EXPECT_EQ(run(close_it), ModalEnd::Closed);
    EXPECT_EQ(get(Field::ANSWER_BUTTON), 7);
    EXPECT_EQ(get(Field::ANSWER_CHECK), 7);
    EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 7);
    EXPECT_FALSE(form.is_open());
  }
}

// Grabs TEXTO5 whenever the countdown turns it red.
class RedGrab final : public dialog::FormObserver {
 public:
  void on_operation(const dialog::OperationRecord& op) override {
    // Refused operations are skipped because the colour was not applied. The grab has to happen
    // inside this notification: the dialog closes by itself soon after the change, and by the time
    // run returns there is no label to look at.
    if (op.op == dialog::Operation::ForeColor && !op.refused) {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* label = top->findChild<QLabel*>("TEXTO5")) {
          red_shown = shows_colour(label, kRed);
          navy_left = shows_colour(label, kNavy);
          caption = label->text().toStdString();
        }
      }
    }
  }
  // The starting values are the failing ones: if the colour change is never notified, red_shown
  // stays false and navy_left stays true, and the test reports it.
  bool red_shown = false;
  bool navy_left = true;
  std::string caption;
};

// The count opens at "[02]" in navy and turns red at "[00]". The dialog then ends as Deactivated,
// with ANSWER_TIMEOUT holding the 2 seconds and ANSWER_BUTTON keeping the 5 set here, as no button
// was pressed.
TEST_F(QtWindowTest, TwoSecondCountdownClosesByItselfWithTheTimeoutAnswer) {
  set(Field::BUTTON_SET, 1);
  set(Field::DEFAULT_BUTTON, 2);
  set(Field::COUNTDOWN_SECONDS, 2);
  set(Field::ANSWER_BUTTON, 5);
  set_text(Field::CHECK_CAPTION, "No volver a mostrar");
  RedGrab red;
  // The form is handed a pointer to a local of this test. It is cleared after the run, because the
  // form belongs to the fixture and is destroyed later than the observer.
  form.set_observer(&red);
  bool navy_at_start = false;
  std::string start_caption;
  const ModalEnd end = run([&](QWidget& w) {
    auto* countdown = child<QLabel>(w, "TEXTO5");
    start_caption = countdown->text().toStdString();
    navy_at_start = shows_colour(countdown, kNavy) && !shows_colour(countdown, kRed);
  });
  form.set_observer(nullptr);
  EXPECT_EQ(end, ModalEnd::Deactivated);
  EXPECT_EQ(rec.unsigned_integer(Field::ANSWER_TIMEOUT), 2);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 5);
  EXPECT_EQ(start_caption, "[02]");
  EXPECT_TRUE(navy_at_start);
  EXPECT_EQ(red.caption, "[00]");
  EXPECT_TRUE(red.red_shown);
  EXPECT_FALSE(red.navy_left);

  // The next opening makes the window anew: the countdown starts navy again.
  set(Field::COUNTDOWN_SECONDS, 30);
  bool navy_again = false;
  run([&](QWidget& w) {
    auto* countdown = child<QLabel>(w, "TEXTO5");
    navy_again = shows_colour(countdown, kNavy) && !shows_colour(countdown, kRed);
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  EXPECT_TRUE(navy_again);
}

TEST_F(QtWindowTest, TextsShowAsWrittenNeverAsMarkup) {
  set(Field::BUTTON_SET, 0);
  set_text(Field::TITLE, "Aviso [*] <b>");
  set_text(Field::LINE_1, "<b>x</b>");
  set_text(Field::LINE_2, "<img src=x.png> &amp;");
  // These bytes are Windows-1252 for the euro sign, S with caron, Y with diaeresis and n with
  // tilde. Three of them lie between 80 and 9F, where Latin-1 has control characters, so a plain
  // Latin-1 conversion would fail the comparison below.
  set_text(Field::LINE_3, "\x80 \x8A \x9F \xF1");
  set_text(Field::TIP_BT1, "<i>tip</i>");
  // With button set 0 the single button, BT1, takes its caption from CUSTOM_CAPTION_2, which is
  // why the text is read back from BT1. The doubled ampersand is Qt's way to show one without
  // marking an access key.
  set_text(Field::CUSTOM_CAPTION_2, "R&&D");
  std::string title, line1, line2, line3, caption, tip, described;
  bool plain = false;
  int ink_right = 0;
  run([&](QWidget& w) {
    // The title is read from the native window and not from the widget, because Qt treats "[*]" in
    // a widget's title as the place of its modified mark and removes it on the way to the window.
    title = w.windowHandle()->title().toStdString();
    auto* l1 = child<QLabel>(w, "TEXTO1");
    line1 = l1->text().toStdString();
    line2 = child<QLabel>(w, "TEXTO2")->text().toStdString();
    line3 = child<QLabel>(w, "TEXTO3")->text().toStdString();
    plain = l1->textFormat() == Qt::PlainText;
    caption = child<QAbstractButton>(w, "BT1")->text().toStdString();
    tip = child(w, "BT1")->toolTip().toStdString();
    described = child(w, "BT1")->accessibleDescription().toStdString();
    const QImage band = l1->grab().toImage();
    for (int y = 0; y < band.height(); ++y) {
      for (int x = 0; x < band.width(); ++x) {
        // The line is light text on the dark band, whose lightness is 80, so a value above 200 can
        // only be ink. Rendered as markup the line would be a single "x" ending near the left
        // edge; as written it reaches past 30 design pixels.
        if (band.pixelColor(x, y).lightness() > 200) ink_right = std::max(ink_right, x);
      }
    }
    ink_right = int(ink_right / band.devicePixelRatio());
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  EXPECT_EQ(title, "Aviso [*] <b>");
  EXPECT_EQ(line1, "<b>x</b>");
  EXPECT_EQ(line2, "<img src=x.png> &amp;");
  EXPECT_EQ(line3, "\u20AC \u0160 \u0178 \u00F1");
  EXPECT_TRUE(plain);
  EXPECT_GT(ink_right, 30);  // eight characters of ink, not one bold "x"
  EXPECT_EQ(caption, "R&&D");
  // A word joiner after "<" keeps Qt from reading the tip as markup; the screen
  // reader gets the tip as written.
  EXPECT_EQ(tip, "<\u2060i>tip<\u2060/i>");
  EXPECT_FALSE(Qt::mightBeRichText(QString::fromStdString(tip)));
  EXPECT_EQ(described, "<i>tip</i>");
}

TEST_F(QtWindowTest, GeometryAndColoursFollowTheDesign) {
  set(Field::BUTTON_SET, 2);
  set(Field::COUNTDOWN_SECONDS, 30);
  set(Field::ICON_INDEX, 4);
  set_text(Field::LINE_1, "Linea uno");
  set_text(Field::CHECK_CAPTION, "Recordar");
  std::vector<std::string> wrong, fonts;
  QPixmap grab;
  QSize client;
  run([&](QWidget& w) {
    client = w.size();
    for (const auto& d : dialog::kFormDesign) {
      // The form is the window itself and the timer has no widget, so neither can be found as a
      // child.
      if (d.kind == dialog::ControlKind::Form || d.kind == dialog::ControlKind::Timer) continue;
      QWidget* c = child(w, std::string(d.name).c_str());
      const QRect want(d.left, d.top, d.width, d.height);
      // Message lines may be taller than designed, to hold a whole line of their font.
      const bool grows = d.kind == dialog::ControlKind::Label && !d.border;
      const QRect got = c != nullptr ? c->geometry() : QRect();
      // A grown line must keep its left edge and width, cover the designed box and stay centred on
      // it within 2 pixels. A line designed at top 10 with height 13 may thus become top 8 with
      // height 17: both have their centre at 16.
      const bool ok = grows ? got.left() == want.left() && got.width() == want.width() &&
                                  got.contains(want) &&
                                  std::abs(got.center().y() - want.center().y()) <= 2
                            : got == want;
      if (!ok) wrong.push_back(std::string(d.name));
    }
    for (const auto& d : dialog::kFormDesign) {
      if (d.kind == dialog::ControlKind::Form || d.kind == dialog::ControlKind::Timer) continue;
      // Design points at 96 dots per inch; "Segoe UI" or a close sans-serif.
      const QFontInfo font(child(w, std::string(d.name).c_str())->font());
      // QFontInfo tells which font is really in use, after any substitution, where QFont would
      // only repeat the request. 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels. A
      // family outside the list is added to the text, so it breaks the comparison and names
      // itself.
      const QString family = font.family();
      const bool sans = family == "Segoe UI" || family == "Selawik" || family == "Open Sans" ||
                        family == "Noto Sans" || family == "Liberation Sans" ||
                        family == "DejaVu Sans";
      fonts.push_back(std::string(d.name) + " " + std::to_string(font.pixelSize()) +
                      (font.bold() ? " bold" : "") + (sans ? "" : " in " + family.toStdString()));
    }
    grab = w.grab();
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  const std::vector<std::string> want_fonts{
      "IMAGEN1 12", "CmShape1 12", "TEXTO2 12",      "TEXTO3 12", "BT1 12",        "BT2 12",
      "BT3 12",     "TEXTO1 12",   "TEXTO5 12 bold", "TEXTO4 12", "CHECK1 11 bold"};
  // The list follows the order of kFormDesign, not the order on screen, so moving an entry in that
  // table changes what is expected here.
  EXPECT_EQ(fonts, want_fonts);
  EXPECT_EQ(client, QSize(363, 152));
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  struct Spot {
    const char* what;
    int x, y;
    QColor colour;
  };
  const Spot spots[] = {
      {"background", 5, 140, kGrey},
      {"background", 80, 85, kGrey},
      {"band", 1, 16, kBand},
      {"band", 360, 9, kBand},
      {"BT1 face", 104, 92, kBand},
      {"BT3 face", 337, 116, kBand},
      {"TEXTO5 background", 328, 135, kGrey},
      {"CHECK1 background", 300, 134, kGrey},
      {"Info icon", 23, 78, QColor(30, 90, 200)},
  };
  for (const Spot& s : spots) {
    // The match is exact, without the tolerance of shows_colour, so the points must lie on flat
    // areas away from text and borders. Comparing the names makes a failure print both colours as
    // hexadecimal.
    EXPECT_EQ(pixel(grab, s.x, s.y).name().toStdString(), s.colour.name().toStdString()) << s.what;
  }
  // The band's line is white: some pixel of TEXTO1 is.
  bool white = false;
  for (int x = 3; x < 120 && !white; ++x) {
    for (int y = 2; y < 14 && !white; ++y) white = pixel(grab, x, y).lightness() > 245;
  }
  EXPECT_TRUE(white);
}

TEST_F(QtWindowTest, GrabsScaleWithTheDevicePixelRatio) {
  set(Field::BUTTON_SET, 0);
  qreal ratio = 0;
  QSize grabbed;
  run([&](QWidget& w) {
    ratio = w.devicePixelRatioF();
    grabbed = w.grab().size();
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  // Without the variable the ratio must be 1. With QT_SCALE_FACTOR=2 the 363 by 152 window must
  // give a grab of 726 by 304.
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  EXPECT_DOUBLE_EQ(ratio, factor.isEmpty() ? 1.0 : factor.toDouble());
  EXPECT_EQ(grabbed, QSize(363, 152) * ratio);
}

// A picture that can't be read costs one report and leaves IMAGEN1 empty, but the dialog still
// opens and BT1 still answers 1. Icon 1 reports the icon's own statement; icon 9 reports the one
// for the neutral picture.
TEST_F(QtWindowTest, UnreadablePictureIsRefusedAndTheOpeningGoesOn) {
  struct Case {
    std::int16_t icon;
    const char* base;
    std::vector<std::uint32_t> reports;
    bool shown;
  };
  const Case cases[] = {
      {1, ZORTANA_TEST_IMAGE_BASE, {}, true},
      {0, ZORTANA_TEST_IMAGE_BASE, {}, true},
      {1, "/nonexistent/bin", {statements::kIconPicture}, false},
      {9, "/nonexistent/bin", {statements::kNeutralPicture}, false},
  };
  for (const Case& c : cases) {
    bytes = record::blank_record();
    runtime::ProcedureRuntime::instance().clear_reports();
    auto qt = dialog::make_qt_window_system({c.base, false});
    // The form borrows this case's window system, which is destroyed at the end of the iteration.
    // The fixture's own must be put back before that, or the form would be left with a dangling
    // pointer.
    form.set_window(qt.get());
    set(Field::BUTTON_SET, 0);
    set(Field::ICON_INDEX, c.icon);
    bool has_picture = false;
    run([&](QWidget& w) {
      const QPixmap picture = child<QLabel>(w, "IMAGEN1")->pixmap();
      has_picture = !picture.isNull() && picture.size() == QSize(48, 48);
      QTest::mouseClick(child(w, "BT1"), Qt::LeftButton);
    });
    form.set_window(window.get());
    EXPECT_EQ(reported(), c.reports) << "icon " << c.icon;
    EXPECT_EQ(has_picture, c.shown) << "icon " << c.icon;
    EXPECT_EQ(get(Field::ANSWER_BUTTON), 1) << "icon " << c.icon;
  }
}

// Rightmost column of the widget's grab where the text colour is (design pixels).
int ink_right(QWidget* w, bool light_ink) {
  const QImage image = w->grab().toImage();
  // Stays at -1 when no ink is found, which fails the lower bound of the caller instead of passing
  // for a short line.
  int right = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int l = image.pixelColor(x, y).lightness();
      // The two limits leave out both backgrounds: the band's lightness of 80 is not above 200,
      // and the form's grey of 192 is not below 60.
      if (light_ink ? l > 200 : l < 60) right = std::max(right, x);
    }
  }
  return int(right / image.devicePixelRatio());
}

TEST_F(QtWindowTest, FullLengthLinesShowWholeInsideTheirBoxes) {
  struct Line {
    Field field;
    const char* name;
    const char* text;  // Windows-1252, 50 characters
  };
  // The literals are split after \xED and \xBF because the next letter, "a" or "D", is a
  // hexadecimal digit and would otherwise become part of the escape.
  const Line lines[] = {
      {Field::LINE_1, "TEXTO1",
       "Nombre: Mar\xED"
       "a G\xF3mez Mu\xF1oz. DNI: 12345678-Z, Madrid"},
      {Field::LINE_2, "TEXTO2",
       "Nombre: Mar\xED"
       "a G\xF3mez Mu\xF1oz. DNI: 12345678-Z, Madrid"},
      {Field::LINE_3, "TEXTO3",
       "\xBF"
       "Desea guardar los cambios realizados en el archiv"},
      {Field::LINE_4, "TEXTO4", "M\xF3vil: +34 912 345 678 \x97 Correo: mmartinez@empresa"},
  };
  set(Field::BUTTON_SET, 3);
  for (const Line& l : lines) set_text(l.field, l.text);
  set_text(Field::CHECK_CAPTION, "Recordar mi decisi\xF3n");
  set_text(Field::CUSTOM_CAPTION_1, "Guardar to");
  set_text(Field::CUSTOM_CAPTION_2, "&Reintenta");
  set_text(Field::CUSTOM_CAPTION_3, "MMMMMMMMMM");
  struct Seen {
    std::string name;
    // A width of 0 marks an entry for which only the tip is checked; the loop at the end skips its
    // ink limits.
    int ink, width;
    std::string tip;
  };
  std::vector<Seen> seen;
  std::string cut_tip, cut_description;
  run([&](QWidget& w) {
    for (const Line& l : lines) {
      QWidget* label = child(w, l.name);
      // Only TEXTO1 stands on the dark band, so it is the one measured by light ink.
      seen.push_back({l.name, ink_right(label, l.field == Field::LINE_1), label->width(),
                      label->toolTip().toStdString()});
    }
    cut_tip = child(w, "BT3")->toolTip().toStdString();
    cut_description = child(w, "BT3")->accessibleDescription().toStdString();
    for (const char* name : {"BT1", "BT2", "CHECK1"}) {
      seen.push_back({name, 0, 0, child(w, name)->toolTip().toStdString()});
    }
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  for (const Seen& s : seen) {
    // Nothing was cut, so nothing went to the tooltip.
    EXPECT_EQ(s.tip, "") << s.name;
    if (s.width == 0) continue;
    // The last character's ink ends inside the box, clear of its edge, and the line
    // was not shrunk to a fraction of it.
    EXPECT_LT(s.ink, s.width - 1) << s.name;
    // For a label 300 pixels wide the ink must end past column 210 and before column 299.
    EXPECT_GT(s.ink, s.width * 7 / 10) << s.name;
  }
  // Ten capital Ms do not fit a button even at the smallest size: cut, and whole in the tip.
  EXPECT_EQ(cut_tip, "MMMMMMMMMM");
  EXPECT_EQ(cut_description, "MMMMMMMMMM");
}

TEST_F(QtWindowTest, TipsShowOnOneLineAsPlainText) {
  const char* const tips[] = {
      "Guarda el documento y cierra la ventana del editor",
      "<b>Negrita</b> no: se lee tal como est\xE1 escrito",
  };
  for (const char* tip : tips) {
    bytes = record::blank_record();
    set(Field::BUTTON_SET, 0);
    set_text(Field::TIP_BT1, tip);
    // The flags start at values that fail, so a tip that never appears can't pass. The sizes alone
    // would not reveal it, as zero satisfies both comparisons; shown does.
    bool shown = false, wraps = true, plain = false;
    int height = 0, width = 0, needed = 0, line = 0;
    run([&](QWidget& w) {
      QWidget* button = child(w, "BT1");
      const QPoint at = button->rect().center();
      // The cursor is parked in the screen's corner, so no hover would bring up the tip. The help
      // event is sent by hand, in the button's own and in global coordinates, as Qt does after a
      // hover.
      QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
      QCoreApplication::sendEvent(button, &help);
      QLabel* label = nullptr;
      shown = QTest::qWaitFor(
          [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
              // "qtooltip_label" is the object name Qt gives its tip window, which is a top-level
              // widget and not a child of the dialog.
              if (top->objectName() == "qtooltip_label" && top->isVisible())
                label = qobject_cast<QLabel*>(top);
            }
            return label != nullptr;
          },
          5000);
      if (label != nullptr) {
        wraps = label->wordWrap();
        plain = !Qt::mightBeRichText(label->text());
        height = label->contentsRect().height();
        width = label->contentsRect().width();
        needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        line = QFontMetrics(label->font()).lineSpacing();
      }
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown) << tip;
    EXPECT_FALSE(wraps) << tip;
    EXPECT_TRUE(plain) << tip;
    EXPECT_LT(height, 2 * line) << tip;  // one line
    EXPECT_GE(width, needed) << tip;
  }
}

// WCAG contrast ratio of two colours.
double contrast(QColor a, QColor b) {
  // Each channel is turned from sRGB to linear light before weighting. Black on white gives (1 +
  // 0.05) / (0 + 0.05) = 21, the highest value possible, and two equal colours give 1. The order
  // of the arguments doesn't matter.
  const auto luminance = [](QColor c) {
    const auto channel = [](double v) {
      v /= 255.0;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The box in device pixels of a rectangle given in design pixels.
QRect device_rect(const QImage& image, const QRect& r) {
  // Scales a design box to the image and clips it, so callers can loop over the result without
  // leaving the image. The corners are truncated like the positions in pixel.
  const qreal ratio = image.devicePixelRatio();
  return QRect(int(r.x() * ratio), int(r.y() * ratio), int(r.width() * ratio),
               int(r.height() * ratio))
      .intersected(image.rect());
}

// The strongest contrast of any pixel in the box with the box's commonest colour: the
// text's own ink against what it stands on.
double ink_contrast(const QImage& image, const QRect& box) {
  // The box must hold at least one pixel, since the commonest colour is taken from the map without
  // a check for an empty one. Smoothed edges have weaker contrast than solid strokes, so the
  // maximum is what measures the ink: navy on the form's grey comes to about 8.8.
  std::map<QRgb, int> count;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) ++count[image.pixel(x, y)];
  }
  const auto back = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                    })->first;
  double best = 1;
  for (const auto& [rgb, n] : count) best = std::max(best, contrast(QColor(rgb), QColor(back)));
  return best;
}

// What the X server shows where a window is, once it is painted.
QImage on_screen(QWidget* w) {
  // The wait lets the painting reach the X server, as the image is taken from the screen and not
  // from the widget. Design boxes are later measured from the image's corner, so the window's
  // frame must add no border or title bar around its contents.
  QTest::qWait(150);
  const QRect r = w->frameGeometry();
  QImage image = w->screen()
                     ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32);
  // The ratio is set by hand so that device_rect can scale design boxes on this image.
  image.setDevicePixelRatio(w->devicePixelRatioF());
  return image;
}

// Two dark desktops: one as a dark colour scheme derives its roles, one with its own
// dark tips and a bright selection colour.
QPalette dark_scheme() {
  // The constructor takes a button and a window colour and works out the remaining roles from
  // them. The tip roles are left as derived here, while black_scheme sets its own.
  QPalette p(QColor(53, 53, 53), QColor(53, 53, 53));
  p.setColor(QPalette::WindowText, QColor(240, 240, 240));
  p.setColor(QPalette::Text, QColor(240, 240, 240));
  p.setColor(QPalette::ButtonText, QColor(240, 240, 240));
  p.setColor(QPalette::Base, QColor(42, 42, 42));
  return p;
}
QPalette black_scheme() {
  QPalette p(QColor(20, 20, 20), QColor(0, 0, 0));
  p.setColor(QPalette::WindowText, QColor(221, 221, 221));
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::ButtonText, Qt::white);
  p.setColor(QPalette::Base, Qt::black);
  p.setColor(QPalette::Highlight, QColor(255, 140, 0));
  p.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
  p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
  return p;
}

struct Pictures {
  QImage window, focused_check, tip;
};

// The dialog on screen with the focus on BT2 and, after Tab, on the check box; then
// BT1's tip, under the application and tip palettes given.
Pictures dialog_pictures(QtWindowTest& t, const QPalette& palette) {
  // Both palettes belong to the whole application, so they are saved here and put back after the
  // run. That happens even if an ASSERT in the callback fails, because it leaves only the lambda.
  // The new ones are set before the dialog is created.
  const QPalette application = QApplication::palette(), tips = QToolTip::palette();
  QApplication::setPalette(palette);
  QToolTip::setPalette(palette);
  t.bytes = record::blank_record();
  t.set(Field::BUTTON_SET, 1);
  t.set(Field::DEFAULT_BUTTON, 2);
  // The count is part of both window pictures, so two runs can be equal only if they are
  // photographed while the same number is showing.
  t.set(Field::COUNTDOWN_SECONDS, 30);
  t.set_text(Field::LINE_1, "Aviso del sistema");
  t.set_text(Field::LINE_2,
             "\xBF"
             "Desea guardar los cambios?");
  t.set_text(Field::LINE_3, "Linea tres");
  t.set_text(Field::LINE_4, "Linea cuatro");
  t.set_text(Field::CHECK_CAPTION, "&No volver a mostrar");
  t.set_text(Field::TIP_BT1, "Guarda el documento");
  Pictures out;
  t.run([&](QWidget& w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    out.window = on_screen(&w);
    // With button set 1 the buttons are BT1 and BT2, so the Tab after BT2 lands on the check box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    out.focused_check = on_screen(&w);
    QWidget* button = QtWindowTest::child(w, "BT1");
    const QPoint at = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
    QCoreApplication::sendEvent(button, &help);
    QWidget* tip = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "qtooltip_label" && top->isVisible()) tip = top;
          }
          return tip != nullptr;
        },
        5000);
    if (tip != nullptr) out.tip = on_screen(tip);
    // The tip is a window apart from the dialog. It is taken down so that the next run doesn't
    // find an old one still visible.
    QToolTip::hideText();
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  QApplication::setPalette(application);
  QToolTip::setPalette(tips);
  return out;
}

// Every text reads at 4.5:1 or more (the check box's text is right of its box), the
// tip's too; the countdown is still navy.
void expect_readable(const Pictures& p, const char* scheme) {
  // Two boxes are trimmed so that only text is measured: 20 pixels off the left of CHECK1 leave
  // out the tick box, whose outline could pass for ink, and 2 pixels off each side of TEXTO5 leave
  // out its border.
  struct Text {
    const char* name;
    QRect box;
  };
  const Text texts[] = {
      {"TEXTO1", design_rect_of(Control::TEXTO1)},
      {"TEXTO2", design_rect_of(Control::TEXTO2)},
      {"TEXTO3", design_rect_of(Control::TEXTO3)},
      {"TEXTO4", design_rect_of(Control::TEXTO4)},
      {"BT1", design_rect_of(Control::BT1)},
      {"BT2", design_rect_of(Control::BT2)},
      {"CHECK1", design_rect_of(Control::CHECK1).adjusted(20, 0, 0, 0)},
      {"TEXTO5", design_rect_of(Control::TEXTO5).adjusted(2, 2, -2, -2)},
  };
  for (const Text& text : texts) {
    EXPECT_GE(ink_contrast(p.window, device_rect(p.window, text.box)), 4.5)
        << scheme << " " << text.name;
  }
  EXPECT_GE(ink_contrast(p.tip, p.tip.rect().adjusted(2, 2, -2, -2)), 4.5) << scheme << " tip";
}

TEST_F(QtWindowTest, DarkDesktopPalettesChangeNoPixel) {
  const Pictures light = dialog_pictures(*this, QApplication::palette());
  // Stops before expect_readable, because a null image has no pixels for ink_contrast to count.
  ASSERT_FALSE(light.tip.isNull());
  expect_readable(light, "light");
  struct Scheme {
    const char* name;
    QPalette palette;
  };
  for (const Scheme& s : {Scheme{"dark", dark_scheme()}, Scheme{"black", black_scheme()}}) {
    const Pictures dark = dialog_pictures(*this, s.palette);
    ASSERT_FALSE(dark.tip.isNull()) << s.name;
    expect_readable(dark, s.name);
    // QImage compares size and contents, so a single pixel that follows the desktop's palette is
    // enough to fail.
    EXPECT_TRUE(dark.window == light.window) << s.name;
    EXPECT_TRUE(dark.focused_check == light.focused_check) << s.name;
    EXPECT_TRUE(dark.tip == light.tip) << s.name;
  }

  // The pixels the focus adds round the check box's caption: a frame as plain as the
  // buttons' dotted one, at least 4.5:1 on the grey.
  const QRect check = device_rect(light.window, design_rect_of(Control::CHECK1));
  int framed = 0;
  // 21 is the highest contrast there is, so the first changed pixel replaces it or equals it. If
  // the focus changes nothing, this value stays and the count of framed pixels is what fails.
  double weakest = 21;
  for (int y = check.top(); y <= check.bottom(); ++y) {
    for (int x = check.left(); x <= check.right(); ++x) {
      const QColor before = light.window.pixelColor(x, y);
      const QColor after = light.focused_check.pixelColor(x, y);
      if (before == after) continue;
      ++framed;
      // Every changed pixel is held against the grey. One that the focus turned to a tint near the
      // background would bring the minimum close to 1, so a faint or smoothed frame does not pass.
      weakest = std::min(weakest, contrast(after, kGrey));
    }
  }
  // The required number grows with the ratio, 60 at 1 and 120 at 2, as a line has proportionally
  // more device pixels along its length.
  EXPECT_GE(framed, 60 * light.window.devicePixelRatio());
  EXPECT_GE(weakest, 4.5);
}

}  // namespace
}  // namespace zortana::testing
