#include "dialog/ControlTip.h"

namespace zortana::dialog {

std::u32string control_tip(std::u32string_view caption, Marks marks, bool cut,
                           std::u32string_view tip) {
  std::u32string out;
  if (cut) out = marks == Marks::AccessKeys ? without_access_marks(caption) : caption;
  if (!tip.empty()) {
    if (!out.empty()) out.push_back(U'\n');
    out.append(tip);
  }
  return out;
}

}  // namespace zortana::dialog
