#include "dialog/tty/CompactLayout.h"

#include <algorithm>

namespace zortana::dialog::tty {
namespace {

// A button's cells: "[ caption ]", never wider than the row.
int button_cells(int caption, int inner) {
  return std::min(caption + 4, inner);
}

struct ButtonRows {
  int rows = 0;
  bool side_by_side = true;
};

ButtonRows button_rows(const CompactContent& content, int inner) {
  int count = 0;
  int total = 0;
  for (const int caption : content.buttons) {
    if (caption < 0) continue;
    total += (count > 0 ? 1 : 0) + button_cells(caption, inner);
    ++count;
  }
  if (count == 0) return {0, true};
  if (total <= inner) return {1, true};
  return {count, false};
}

int line_count(const CompactContent& content) {
  return static_cast<int>(std::ranges::count(content.lines, true));
}

// The rows inside the frame that nothing can do without: the buttons, the bottom row and
// one message line, when there is any.
int needed_rows(const CompactContent& content, int inner) {
  return button_rows(content, inner).rows + (content.check || content.countdown ? 1 : 0) +
         (line_count(content) > 0 ? 1 : 0);
}

}  // namespace

std::optional<CompactLayout> compact_layout(const CompactContent& content, int columns, int rows) {
  const int width = std::min(columns, kDialogWidth);
  if (width < kCompactMinColumns) return std::nullopt;
  const int inner = width - 2;
  const ButtonRows buttons = button_rows(content, inner);
  const int bottom = content.check || content.countdown ? 1 : 0;
  if (rows - 2 < needed_rows(content, inner)) return std::nullopt;

  // The rows left go to the message lines in order, then to the status line, then to a
  // blank row between the lines and the buttons.
  int spare = rows - 2 - buttons.rows - bottom;
  const int lines = std::min(line_count(content), spare);
  spare -= lines;
  CompactLayout out;
  out.status = spare > 0;
  if (out.status) --spare;
  const bool gap = spare > 0 && lines > 0 && buttons.rows > 0;

  int row = 0;
  int shown = 0;
  for (std::size_t i = 0; i < content.lines.size(); ++i) {
    if (!content.lines[i] || shown == lines) continue;
    out.lines[i] = CellBox{row, 1, inner - 2, 1, row};
    ++row;
    ++shown;
  }
  if (gap) ++row;

  if (buttons.side_by_side) {
    int total = -1;
    for (const int caption : content.buttons) {
      if (caption >= 0) total += 1 + button_cells(caption, inner);
    }
    int col = (inner - total) / 2;
    for (std::size_t i = 0; i < content.buttons.size(); ++i) {
      if (content.buttons[i] < 0) continue;
      const int cells = button_cells(content.buttons[i], inner);
      out.buttons[i] = CellBox{row, col, cells, 1, row};
      col += cells + 1;
    }
    if (buttons.rows > 0) ++row;
  } else {
    for (std::size_t i = 0; i < content.buttons.size(); ++i) {
      if (content.buttons[i] < 0) continue;
      const int cells = button_cells(content.buttons[i], inner);
      out.buttons[i] = CellBox{row, (inner - cells) / 2, cells, 1, row};
      ++row;
    }
  }

  if (bottom > 0) {
    // The countdown keeps a cell from the frame; the box's caption takes what is left.
    const int countdown_col = inner - 1 - kCountdownCells;
    if (content.countdown) out.countdown = CellBox{row, countdown_col, kCountdownCells, 1, row};
    if (content.check) {
      const int right = content.countdown ? countdown_col - 1 : inner - 1;
      out.check = CellBox{row, 1, right - 1, 1, row};
    }
    ++row;
  }
  out.width = width;
  out.height = row + 2;
  return out;
}

Size compact_floor(const CompactContent& content, int columns) {
  const int width = std::clamp(columns, kCompactMinColumns, kDialogWidth);
  return {width, needed_rows(content, width - 2) + 2};
}

}  // namespace zortana::dialog::tty
