#include "dialog/qt/WindowPlacer.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>

namespace zortana::dialog {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.data()),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window a window property names, or none.
xcb_window_t window_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  if (property == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
    return XCB_WINDOW_NONE;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// DISPLAY's screen number (0 where it names none or cannot be read).
int display_screen() {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
  std::free(host);
  return screen;
}

// The screen of that number, or the first.
const xcb_screen_t* screen_of(xcb_connection_t* c, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  const xcb_screen_t* first = it.rem > 0 ? it.data : nullptr;
  for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
    if (i == number) return it.data;
  }
  return first;
}

// A window manager of DISPLAY's screen holds its WM_Sn selection, or names a window of its
// own on the root window that names itself again (a stale name left by a window manager
// that ended does not).
bool window_manager_runs(xcb_connection_t* c) {
  const int number = display_screen();
  if (const xcb_atom_t selection = atom(c, "WM_S" + std::to_string(number));
      selection != XCB_ATOM_NONE) {
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
        &std::free);
    if (owner && owner->owner != XCB_WINDOW_NONE) return true;
  }
  const xcb_screen_t* screen = screen_of(c, number);
  if (screen == nullptr) return false;
  const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t named = window_property(c, screen->root, check);
  return named != XCB_WINDOW_NONE && window_property(c, named, check) == named;
}

}  // namespace

WindowPlacer window_placer() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland"))) return WindowPlacer::Compositor;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr && window_manager_runs(x11->connection())) {
    return WindowPlacer::WindowManager;
  }
  return WindowPlacer::Dialog;
}

}  // namespace zortana::dialog
