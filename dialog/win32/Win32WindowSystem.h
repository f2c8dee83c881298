#pragma once
// The native Windows window system: the form F-ZOR built from real Win32 controls, drawn
// with the W functions from UTF-16 texts (so any ANSI code page shows the record's
// Windows-1252 texts exactly), scaled with the DPI of the form's monitor.
//
// The rules every window system shares live in dialog/: placement (WindowPlacement.h;
// positions are in the form's design unit, pixels at 96 DPI, scaled with the form, and a
// pop-up window has no default place of Windows' own, so mode 3 centres as 2), keys
// (DialogKeys.h), ticks (TickSchedule.h), visible texts (VisibleText.h) and picture
// paths (PicturePath.h).

#include <memory>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

namespace zortana::dialog {

// What a control is drawn with, for tests in the dialog's process: the form answers the
// message registered under kShownControlMessage (RegisterWindowMessageW) with wParam the
// control's number and lParam a ShownControl to fill, and returns 1 (0 for no such
// control). The band, the picture and the labels have no window of their own.
inline constexpr wchar_t kShownControlMessage[] = L"ZortanaShownControl";
struct ShownControl {
  wchar_t text[256];      // as drawn: fitted, cut with U+2026 where it did not fit
  long box[4];            // left, top, right, bottom in the form's client area
  long font_height;       // the drawn font's height (negative: its em size in pixels),
  long font_width;        // average character width (0: the face's own),
  long font_weight;       // and weight,
  wchar_t font_face[32];  // and face, as CreateFontW takes them
};

// Picture files are resolved against options.image_base (the module's folder), or the
// running program's folder when it is empty.
std::unique_ptr<WindowSystem> make_win32_window_system(const WindowOptions& options);

// Gives back the dialog's window class, registered by the first opening; called when the
// DLL holding this code is unloaded, whose window procedure the class names.
void unregister_window_class();

}  // namespace zortana::dialog
