// Who places the window on X11, asked of a real X server: a window manager is seen by its
// WM_S0 selection or by a check window that names itself, and a stale name left on the
// root window is no window manager. A second connection stands in for the window manager.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <functional>
#include <string>

#include "dialog/qt/WindowPlacer.h"
#include "tests/qt/QtApplicationEnvironment.h"

namespace zortana::testing {
namespace {

using dialog::WindowPlacer;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

xcb_atom_t intern(xcb_connection_t* c, const std::string& name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The stand-in window manager: a connection of its own with one window of its own.
struct StandIn {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t window = xcb_generate_id(c);
  xcb_atom_t check = intern(c, "_NET_SUPPORTING_WM_CHECK");

  StandIn() {
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  }
  ~StandIn() {
    // The root window's property outlives the connection; the selection does not.
    xcb_delete_property(c, screen->root, check);
    sync();
    xcb_disconnect(c);
  }
  void name(xcb_window_t on, xcb_window_t named) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, check, XCB_ATOM_WINDOW, 32, 1, &named);
  }
  void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
};

TEST(WindowPlacerTest, AWindowManagerIsSeenOnTheXServer) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  struct Case {
    const char* what;
    std::function<void(StandIn&)> set_up;
    WindowPlacer expected;
  };
  const Case cases[] = {
      {"no window manager", [](StandIn&) {}, WindowPlacer::Dialog},
      {"the WM_S0 selection held",
       [](StandIn& wm) {
         xcb_set_selection_owner(wm.c, wm.window, intern(wm.c, "WM_S0"), XCB_CURRENT_TIME);
       },
       WindowPlacer::WindowManager},
      {"a check window that names itself",
       [](StandIn& wm) {
         wm.name(wm.screen->root, wm.window);
         wm.name(wm.window, wm.window);
       },
       WindowPlacer::WindowManager},
      {"a stale check: the named window names nothing",
       [](StandIn& wm) { wm.name(wm.screen->root, wm.window); }, WindowPlacer::Dialog},
  };
  for (const Case& c : cases) {
    StandIn wm;
    ASSERT_EQ(xcb_connection_has_error(wm.c), 0) << c.what;
    c.set_up(wm);
    wm.sync();
    EXPECT_EQ(dialog::window_placer(), c.expected) << c.what;
  }
  EXPECT_EQ(dialog::window_placer(), WindowPlacer::Dialog) << "after the stand-in ended";
}

}  // namespace
}  // namespace zortana::testing
