// The window-system contract and the one backend choice every host uses: what a window
// system is told, and which backend a run gets from what is asked and what is there.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialog/BackendChoice.h"
#include "dialog/FormRuntime.h"
#include "dialog/WindowSystem.h"
#include "dialog/headless/EventScript.h"
#include "dialog/headless/ScriptedWindowSystem.h"

namespace zortana::testing {
namespace {

using dialog::Backend;
using dialog::ChoiceFailure;

// Scripted delivery belongs to the headless backend, not to what every window sees.
template <typename Events>
concept DeliversRaw = requires(Events& e) {
  e.deliver_raw(0, 0);
};
static_assert(!DeliversRaw<dialog::FormEvents>);
static_assert(DeliversRaw<dialog::FormRuntime>);

// A window system that counts what it is asked to do.
struct CountingWindow final : dialog::WindowSystem {
  void open(const dialog::DialogModel&) override { ++opens; }
  bool apply(const dialog::OperationRecord&, const dialog::DialogModel&) override { return true; }
  dialog::ModalEnd run(dialog::FormEvents&) override {
    ++runs;
    return dialog::ModalEnd::Closed;
  }
  void close() override { ++closes; }
  int opens = 0, runs = 0, closes = 0;
};

// An event entry whose opened event deactivates the form (the dialog closing itself
// before its modal loop starts), and that ignores every other event.
std::int32_t closing_entry(dialog::ObjectRef const* objects, const std::int32_t*,
                           const std::int32_t* event_id, void*, void*) {
  if (*event_id != dialog::kEventOpened) return 0;
  const dialog::FormObject& form = *objects[dialog::object_table_position(dialog::Control::Form)];
  std::int16_t result = 0;
  return form.runtime->invoke(form.control, dialog::descriptor(dialog::Operation::Deactivate),
                              std::int32_t(dialog::InvokeKind::Call), dialog::kResultBooleanByRef,
                              &result, 0, 0, nullptr);
}

std::int32_t idle_entry(dialog::ObjectRef const*, const std::int32_t*, const std::int32_t*, void*,
                        void*) {
  return 0;
}

TEST(WindowContract, AFormClosedBeforeItsRunNeverReachesTheWindowsLoop) {
  CountingWindow window;
  dialog::FormRuntime form(&closing_entry, &window);
  EXPECT_EQ(form.do_modal(), dialog::ModalEnd::Deactivated);
  EXPECT_FALSE(form.is_open());
  EXPECT_EQ(window.opens, 1);
  EXPECT_EQ(window.closes, 1);
  EXPECT_EQ(window.runs, 0);

  dialog::FormRuntime open_form(&idle_entry, &window);
  EXPECT_EQ(open_form.do_modal(), dialog::ModalEnd::Closed);
  EXPECT_EQ(window.runs, 1);
  EXPECT_FALSE(open_form.is_open());  // the user closed it
}

TEST(WindowContract, TheScriptedWindowPlaysItsFormWithoutBeingHandedIt) {
  std::string error;
  auto script = dialog::parse_event_script("deliver:TIMER:0x6000003,open,deliver:TIMER:1", &error);
  ASSERT_TRUE(script) << error;
  struct Deliveries final : dialog::FormObserver {
    void on_delivery(std::int32_t, std::int32_t) override { ++count; }
    int count = 0;
  } seen;
  dialog::FormRuntime form(&idle_entry);
  form.set_observer(&seen);
  {
    dialog::ScriptedWindowSystem window(std::move(*script), form);
    // The form never closes, so "open" finds it open: one opening, two raw deliveries.
    EXPECT_EQ(window.play(), dialog::ModalEnd::ScriptEnded);
  }
  EXPECT_EQ(form.openings(), 1u);
  EXPECT_EQ(seen.count, 3);  // the opened event and the two scripted ones
}

// Probes that count how often they are asked.
int g_display_asked = 0;
int g_terminal_asked = 0;
bool g_display = false;
bool g_terminal = false;
std::optional<std::string> display_probe() {
  ++g_display_asked;
  return g_display ? std::nullopt : std::optional<std::string>("DISPLAY=':9' cannot be opened");
}
bool terminal_probe() {
  ++g_terminal_asked;
  return g_terminal;
}

TEST(BackendChoice, TheOneRuleOverWhatIsAskedAndWhatIsThere) {
  struct Case {
    const char* name;
    std::optional<Backend> asked;
    bool scripted;
    const char* built;  // letters: h headless, q qt, t tty, w win32
    bool display, terminal;
    std::optional<Backend> chosen;
    ChoiceFailure failure;  // when nothing is chosen
    int display_asked, terminal_asked;
  };
  constexpr auto H = Backend::Headless, Q = Backend::Qt, T = Backend::Tty, W = Backend::Win32;
  constexpr auto none = std::nullopt;
  const Case cases[] = {
      {"script: headless, nothing probed", none, true, "hqt", true, true, H, {}, 0, 0},
      {"display first", none, false, "hqt", true, true, Q, {}, 1, 0},
      {"no display: the terminal", none, false, "hqt", false, true, T, {}, 1, 1},
      {"neither", none, false, "hqt", false, false, none, ChoiceFailure::NothingToShowOn, 1, 1},
      {"qt not built: no display probe", none, false, "ht", true, true, T, {}, 0, 1},
      {"only headless built", none, false, "h", true, true, none, ChoiceFailure::NothingToShowOn, 0,
       0},
      {"the native window", none, false, "hw", true, false, W, {}, 1, 0},
      {"qt asked, display there", Q, false, "hqt", true, false, Q, {}, 1, 0},
      {"qt asked, no display", Q, false, "hqt", false, true, none, ChoiceFailure::NoDisplay, 1, 0},
      {"qt asked, not built", Q, false, "ht", true, true, none, ChoiceFailure::NotBuilt, 0, 0},
      {"tty asked: no probe", T, false, "hqt", false, false, T, {}, 0, 0},
      {"headless asked", H, false, "hqt", true, true, H, {}, 0, 0},
      {"headless asked with a script", H, true, "hqt", true, true, H, {}, 0, 0},
      {"script with tty", T, true, "hqt", true, true, none, ChoiceFailure::ScriptNeedsHeadless, 0,
       0},
      {"script with qt and no display: the display first", Q, true, "hqt", false, true, none,
       ChoiceFailure::NoDisplay, 1, 0},
      {"win32 asked off Windows", W, false, "hqt", true, true, none, ChoiceFailure::NotBuilt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog::BackendProbes probes;
    for (const char* b = c.built; *b != '\0'; ++b) {
      const Backend each = *b == 'h' ? H : *b == 'q' ? Q : *b == 't' ? T : W;
      probes.built[std::size_t(each)] = true;
    }
    probes.display_problem = &display_probe;
    probes.terminal_usable = &terminal_probe;
    g_display = c.display;
    g_terminal = c.terminal;
    g_display_asked = g_terminal_asked = 0;
    const dialog::BackendChoice choice = dialog::choose_backend(c.asked, c.scripted, probes);
    EXPECT_EQ(choice.backend, c.chosen);
    if (!c.chosen) {
      EXPECT_EQ(choice.failure, c.failure);
    }
    EXPECT_EQ(g_display_asked, c.display_asked);
    EXPECT_EQ(g_terminal_asked, c.terminal_asked);
  }
}

TEST(BackendChoice, FailuresCarryWhatTheMessageNeeds) {
  dialog::BackendProbes probes;
  probes.built[std::size_t(Backend::Headless)] = true;
  probes.built[std::size_t(Backend::Tty)] = true;
  EXPECT_EQ(dialog::choose_backend(Backend::Qt, false, probes).detail, "headless, tty");
  probes.built[std::size_t(Backend::Qt)] = true;
  probes.display_problem = &display_probe;
  g_display = false;
  EXPECT_EQ(dialog::choose_backend(Backend::Qt, false, probes).detail,
            "DISPLAY=':9' cannot be opened");
  // No display probe at all: the window backend can always open its window.
  probes.display_problem = nullptr;
  EXPECT_EQ(dialog::choose_backend(std::nullopt, false, probes).backend, Backend::Qt);
}

TEST(BackendChoice, NamesRoundTrip) {
  for (Backend b : {Backend::Headless, Backend::Qt, Backend::Tty, Backend::Win32}) {
    EXPECT_EQ(dialog::parse_backend(dialog::backend_name(b)), b);
  }
  for (const char* wrong : {"", "QT", "x11", "headless ", "tty\n"}) {
    EXPECT_EQ(dialog::parse_backend(wrong), std::nullopt) << wrong;
  }
}

}  // namespace
}  // namespace zortana::testing
