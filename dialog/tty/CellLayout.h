#pragma once
// The form's pixel layout mapped to terminal cells, so the arrangement in the terminal
// matches the window: one column is 5 pixels, one row 9 pixels.

#include "dialog/DialogModel.h"
#include "dialog/FormDesign.h"

namespace zortana::dialog::tty {

inline constexpr int kPixelsPerColumn = 5;
inline constexpr int kPixelsPerRow = 9;

// A control's place inside the form's client area, in cells.
struct CellBox {
  int row = 0;     // top row
  int col = 0;     // left column
  int width = 0;   // columns
  int height = 0;  // rows
  int line = 0;    // the row a one-line control (label, button, check box) is drawn on
};

constexpr int rounded_division(int value, int divisor) {
  return (2 * value + divisor) / (2 * divisor);
}

constexpr CellBox cell_box(const ControlDesign& d) {
  const int width = rounded_division(d.width, kPixelsPerColumn);
  const int height = rounded_division(d.height, kPixelsPerRow);
  return CellBox{rounded_division(d.top, kPixelsPerRow), rounded_division(d.left, kPixelsPerColumn),
                 width > 0 ? width : 1, height > 0 ? height : 1,
                 rounded_division(2 * d.top + d.height, 2 * kPixelsPerRow)};
}
constexpr CellBox cell_box(Control c) {
  return cell_box(design(c));
}

// The client area, and the whole dialog: a frame around it and a status line below.
inline constexpr CellBox kClient = cell_box(Control::Form);
inline constexpr int kDialogWidth = kClient.width + 2;
inline constexpr int kDialogHeight = kClient.height + 3;

// The form's position on the screen in cells, at the same scale as its controls.
constexpr FormPlacement in_cells(const FormPlacement& pixels) {
  return {pixels.start_position, rounded_division(pixels.left, kPixelsPerColumn),
          rounded_division(pixels.top, kPixelsPerRow)};
}

// The window's arrangement holds in cells: buttons side by side without overlap, the
// check box and the countdown on one bottom line with the countdown at the right.
static_assert(cell_box(Control::BT1).col + cell_box(Control::BT1).width <
              cell_box(Control::BT2).col);
static_assert(cell_box(Control::BT2).col + cell_box(Control::BT2).width <
              cell_box(Control::BT3).col);
static_assert(cell_box(Control::CHECK1).line == cell_box(Control::TEXTO5).line);
static_assert(cell_box(Control::CHECK1).col + cell_box(Control::CHECK1).width <
              cell_box(Control::TEXTO5).col);
static_assert(cell_box(Control::TEXTO5).col + cell_box(Control::TEXTO5).width <= kClient.width);
static_assert(kDialogWidth <= 80 && kDialogHeight <= 24);

}  // namespace zortana::dialog::tty
