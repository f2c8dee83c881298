#include "cli/FormPicture.h"

#include <array>

#include "dialog/FormDesign.h"
#include "dialog/TabOrder.h"
#include "dialog/VisibleText.h"

namespace zortana::cli {
namespace {

using dialog::Control;

constexpr std::size_t kInner = 52;  // room for a 50-character line and a margin

// Windows-1252 bytes shown one column each, control characters as the windows draw them.
std::string shown(const std::string& cp1252) {
  return dialog::visible_utf8(cp1252);
}

// A row of the frame: text (Windows-1252 bytes, one column each) padded to the width.
std::string row(const std::string& cp1252) {
  const std::string cut = cp1252.substr(0, kInner);
  return "| " + shown(cut) + std::string(kInner - cut.size(), ' ') + " |\n";
}

std::string top_border(const std::string& title) {
  if (title.empty()) return "+" + std::string(kInner + 2, '-') + "+\n";
  const std::string cut = title.substr(0, kInner - 2);
  return "+- " + shown(cut) + " " + std::string(kInner - 1 - cut.size(), '-') + "+\n";
}

std::string buttons_row(const dialog::DialogModel& model) {
  std::string line;
  for (Control b : {Control::BT1, Control::BT2, Control::BT3}) {
    const auto& s = model.state(b);
    if (!s.visible) continue;
    if (!line.empty()) line += "  ";
    const bool focused = dialog::initial_focus(model) == b;
    line += (focused ? ">" : "[") + s.caption + (focused ? "<" : "]");
  }
  return line;
}

std::string bottom_row(const dialog::DialogModel& model) {
  std::string line;
  const auto& check = model.state(Control::CHECK1);
  if (check.visible) {
    line = std::string(check.check != 0 ? "[x] " : "[ ] ") + check.caption;
    if (dialog::initial_focus(model) == Control::CHECK1) {
      // Appended, not ">" + std::string: that trips GCC 12's -Wrestrict at -O3.
      line = std::string(">").append(line, 1, 2).append("<").append(line, 4);
    }
  }
  const auto& countdown = model.state(Control::TEXTO5);
  if (countdown.visible) {
    const std::string display = countdown.caption;
    const std::size_t room = kInner > display.size() ? kInner - display.size() : 0;
    if (line.size() < room) line += std::string(room - line.size(), ' ');
    line += display;
  }
  return line;
}

std::string status_line(const dialog::DialogModel& model) {
  const auto& image = model.state(Control::IMAGEN1);
  std::string line = "  picture " + (image.picture.empty() ? std::string("(none)") : image.picture);
  // Where a window shows the focus, which is the first tab stop when the opening set none.
  const auto focus = dialog::initial_focus(model);
  line += "  focus " + (focus ? std::string(dialog::control_name(*focus)) : std::string("none"));
  line += model.state(Control::TIMER).timer_enabled ? "  timer on" : "  timer off";
  if (model.state(Control::TEXTO5).fore == dialog::kRed) line += "  countdown red";
  const auto& place = model.placement();
  if (!place.start_position) {
    line += "  placement design";
  } else if (*place.start_position == 4) {
    line += "  placement 4 at " + std::to_string(place.left) + "," + std::to_string(place.top);
  } else {
    line += "  placement " + std::to_string(*place.start_position);
  }
  return shown(line) + "\n";
}

}  // namespace

std::string form_picture(const dialog::DialogModel& model) {
  std::string out = top_border(model.state(Control::Form).caption);
  for (Control line : {Control::TEXTO1, Control::TEXTO2, Control::TEXTO3, Control::TEXTO4}) {
    out += row(model.state(line).caption);
  }
  out += row("");
  out += row(buttons_row(model));
  const std::string bottom = bottom_row(model);
  if (!bottom.empty()) out += row(bottom);
  out += "+" + std::string(kInner + 2, '-') + "+\n";
  out += status_line(model);
  return out;
}

}  // namespace zortana::cli
