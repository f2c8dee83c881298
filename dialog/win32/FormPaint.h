#pragma once
// What the form draws itself: the band, the picture and the labels, which have no window
// of their own (a window each would be painted, and repainted, on its own), and the
// faces of the owner-drawn buttons. Every text is drawn on one line, as fitted.

#include <windows.h>

#include <array>
#include <string>

#include "dialog/DialogModel.h"
#include "dialog/win32/Win32WindowSystem.h"

namespace zortana::dialog {

// One control's text as fitted (dialog/TextFit.h): what is drawn, in which font, where.
struct ShownLine {
  std::wstring text;
  HFONT font = nullptr;
  RECT box{};  // in the form's client area
};

struct FormScene {
  const DialogModel* model = nullptr;
  int dpi = 96;
  HBITMAP picture = nullptr;
  std::array<ShownLine, kControlCount> lines{};
};

// Paints the form's own controls into the dirty rectangle.
void paint_form(HDC dc, const RECT& dirty, const FormScene& scene);

// Paints a push button's face with its fitted caption, focus frame inside.
void paint_button(const DRAWITEMSTRUCT& item, const FormScene& scene);

// The inset of a button's focus frame, which its caption stays inside.
int focus_inset(int dpi);

COLORREF colour_ref(Colour c);

// What a control is drawn with, for the form's test message (Win32WindowSystem.h); false
// for the form and the timer.
bool describe_control(const FormScene& scene, Control c, ShownControl& out);

}  // namespace zortana::dialog
