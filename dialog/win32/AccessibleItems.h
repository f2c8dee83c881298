#pragma once
// What assistive technology is shown of the form, in reading order (dialog/ReadingOrder.h):
// each drawn text that is visible and not blank (the band, the message lines, the
// countdown) with its whole text, cut or not; the picture while it shows an icon; and the
// child windows of the buttons and the check box, which answer for themselves.

#include <windows.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/DialogModel.h"
#include "dialog/win32/FormPaint.h"

namespace zortana::dialog {

struct AccessibleItem {
  Control control{};
  HWND window = nullptr;  // a child window's own object answers for it
  LONG role = 0;          // of a drawn item: ROLE_SYSTEM_STATICTEXT or ROLE_SYSTEM_GRAPHIC
  std::wstring name;      // of a drawn item
  RECT box{};             // of a drawn item, in the form's client area
};

// `picture_name` is the shown picture's name (dialog/IconNames.h), empty for none.
std::vector<AccessibleItem> accessible_items(const DialogModel& model, const FormScene& scene,
                                             const std::array<HWND, kControlCount>& children,
                                             std::wstring_view picture_name);

}  // namespace zortana::dialog
