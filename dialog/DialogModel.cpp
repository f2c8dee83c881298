/*
 * Rebuilds the form's starting state from the design table, so nothing set during an earlier
 * opening carries over into the next.
 */
#include "dialog/DialogModel.h"

namespace zortana::dialog {

void DialogModel::reset() {
  for (const auto& row : kFormDesign) {
    ControlState& s = state(row.control);
    // Clears captions, tips, check and timer flags, which have no design value.
    s = ControlState{};
    s.visible = row.visible;
    s.fore = row.fore;
    s.picture = std::string(row.picture);
    s.interval_ms = row.interval_ms;
  }
  placement_ = FormPlacement{std::nullopt, design(Control::Form).left, design(Control::Form).top};
  focus_.reset();
}

}  // namespace zortana::dialog
