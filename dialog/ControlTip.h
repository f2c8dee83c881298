#pragma once
// The tip a control shows, on every window system: the whole caption when the control had
// to cut it (dialog/TextFit.h), then the record tip, one per line.

#include <string>
#include <string_view>

#include "dialog/TextFit.h"

namespace zortana::dialog {

// `caption` as the control was given it; with Marks::AccessKeys it is read without its
// marks. Empty when nothing was cut and the record tip is empty.
std::u32string control_tip(std::u32string_view caption, Marks marks, bool cut,
                           std::u32string_view tip);

}  // namespace zortana::dialog
