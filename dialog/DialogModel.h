#pragma once
// The state of the form and its controls as the operations set it. Every opening
// starts from the design state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dialog/FormDesign.h"

namespace zortana::dialog {

// Texts are Windows-1252 bytes with their trailing spaces removed.
struct ControlState {
  std::string caption;
  bool visible = true;
  Colour fore = kBlack;
  std::string tip;
  std::string picture;
  bool image_option = false;
  std::int16_t check = 0;
  bool timer_enabled = false;
  int interval_ms = 0;
};

struct FormPlacement {
  std::optional<std::int32_t> start_position;  // unset: the design placement
  std::int32_t left = 0;
  std::int32_t top = 0;
};

class DialogModel {
 public:
  DialogModel() { reset(); }

  // Back to the design state: the window is made anew at every opening.
  void reset();

  ControlState& state(Control c) { return controls_[index_of(c)]; }
  const ControlState& state(Control c) const { return controls_[index_of(c)]; }
  FormPlacement& placement() { return placement_; }
  const FormPlacement& placement() const { return placement_; }
  std::optional<Control> focus() const { return focus_; }
  void set_focus(std::optional<Control> c) { focus_ = c; }

 private:
  std::array<ControlState, kControlCount> controls_;
  FormPlacement placement_;
  std::optional<Control> focus_;
};

}  // namespace zortana::dialog
