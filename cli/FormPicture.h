#pragma once
// The --show output: the dialog model drawn as a small text picture of the form.

#include <string>

#include "dialog/DialogModel.h"

namespace zortana::cli {

// Caption in the top border, the four lines, the visible buttons, the check box and
// the countdown display, then a line with the picture, focus, timer and placement.
std::string form_picture(const dialog::DialogModel& model);

}  // namespace zortana::cli
