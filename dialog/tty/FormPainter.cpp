#include "dialog/tty/FormPainter.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "dialog/AccessKey.h"
#include "dialog/WindowPlacement.h"
#include "dialog/tty/BoxFrame.h"
#include "dialog/tty/CellLayout.h"
#include "dialog/tty/CompactLayout.h"
#include "dialog/tty/IconMarker.h"
#include "dialog/tty/TerminalColour.h"
#include "dialog/tty/VisibleText.h"
#include "dialog/tty/WrappedText.h"

namespace zortana::dialog::tty {
namespace {

constexpr std::u32string_view kKeyHelp =
    U"Tab/arrows: move   Enter/Space: press   Space: tick box   Esc: close";

struct Style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

// The backgrounds the painter draws on: black, the icon markers' red, yellow, green and
// blue (blue also for focus), cyan for the status line, the form's light grey, and the
// band's own grey where the terminal has 256 colours. Magenta is never a background, so
// the pairs of the eight colours fit into the 63 that an 8-colour terminal has.
enum class Ground : short { Black, Red, Green, Yellow, Blue, Cyan, White, Band };

// The band's colour in the xterm 256-colour palette (80,80,80 gives grey 239).
constexpr short kBandColour = xterm256_colour(design(Control::CmShape1).back);

// The terminal colour number of each background.
constexpr short kGroundColour[] = {0, 1, 2, 3, 4, 6, 7, kBandColour};

// The colour pair of every foreground on every background: 1 + 8 * ground + fore.
constexpr short pair_of(AnsiColour fore, Ground back) {
  return static_cast<short>(1 + 8 * static_cast<short>(back) + static_cast<short>(fore));
}

// The highest pair each palette uses.
constexpr short kEightPairs = pair_of(AnsiColour::White, Ground::White);
constexpr short kGreyPairs = pair_of(AnsiColour::White, Ground::Band);
static_assert(kEightPairs < 64, "an 8-colour terminal has pairs 1 to 63");

// Which colours the painting may use.
enum class Palette { Mono, Eight, Grey };

Palette palette_of(const TerminalSession& session) {
  if (!session.has_colour() || COLORS < 8 || COLOR_PAIRS <= kEightPairs) return Palette::Mono;
  if (COLORS >= 256 && COLOR_PAIRS > kGreyPairs) return Palette::Grey;
  return Palette::Eight;
}

// Where the dialog stands on the screen now.
struct Origin {
  // The screen cell of the frame's top left corner; the client area begins one row down and one
  // column to the right.
  int row;
  int col;
};

// The terminal is the one screen, in cells; it knows no pointer until a click and has
// no window manager, so modes 1 and 3 centre the dialog as 2 does.
Origin origin(const DialogModel& model, Size size) {
  const std::array<Rect, 1> terminal{{{0, 0, COLS, LINES}}};
  const PlacementScene scene{terminal, std::nullopt, std::nullopt, false};
  const auto at = place_window(in_cells(model.placement()), size, scene);
  return at ? Origin{at->y, at->x} : Origin{0, 0};
}

class Canvas {
 public:
  Canvas(Origin o, Palette palette) : origin_(o), palette_(palette) {}

  Style colours(AnsiColour fore, Ground back, attr_t mono = A_NORMAL,
                attr_t extra = A_NORMAL) const {
    if (palette_ == Palette::Mono) return {mono | extra, 0};
    return {extra, pair_of(fore, back)};
  }
  // A foreground on the band: the design's dark grey where there are 256 colours,
  // black on eight or sixteen, reverse video without colour.
  Style on_band(AnsiColour fore) const {
    if (palette_ == Palette::Grey) return {A_NORMAL, pair_of(fore, Ground::Band)};
    return colours(fore, Ground::Black, A_REVERSE);
  }
  bool colour() const { return palette_ != Palette::Mono; }

  // One character at a place of the client area (row -1 and the outer columns are the frame).
  void put(int row, int col, char32_t c, Style s) const {
    const wchar_t wide[2] = {static_cast<wchar_t>(c), L'\0'};
    cchar_t cell;
    setcchar(&cell, wide, s.attrs, s.pair, nullptr);
    // Adding 1 steps over the frame: with the origin at row 5, client row 0 is screen row 6, and
    // row -1 is the frame's top line at 5.
    mvadd_wch(origin_.row + 1 + row, origin_.col + 1 + col, &cell);
  }
  void put_acs(int row, int col, const cchar_t* glyph, Style s) const {
    // The WACS_ glyphs are ready-made cells, so the glyph is taken apart and rebuilt. Its
    // attributes are kept, since a line-drawing character may depend on them, while its colour
    // pair gives way to that of `s`.
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    getcchar(glyph, wide, &attrs, &pair, nullptr);
    cchar_t cell;
    setcchar(&cell, wide, attrs | s.attrs, s.pair, nullptr);
    mvadd_wch(origin_.row + 1 + row, origin_.col + 1 + col, &cell);
  }
  // Text from a column, cut at `width` cells.
  void text(int row, int col, std::u32string_view t, int width, Style s) const {
    const int n = std::min(static_cast<int>(t.size()), width);
    for (int i = 0; i < n; ++i) put(row, col + i, t[static_cast<std::size_t>(i)], s);
  }
  void fill(int row, int col, int width, Style s) const {
    for (int i = 0; i < width; ++i) put(row, col + i, U' ', s);
  }
  void cursor(int row, int col) const { move(origin_.row + 1 + row, origin_.col + 1 + col); }

 private:
  Origin origin_;
  Palette palette_;
};

std::u32string shown(const std::string& cp1252) {
  return visible_text(cp1252, &TerminalSession::showable);
}

// The mark of a text cut short, where the terminal's encoding has it.
char32_t ellipsis() {
  return TerminalSession::showable(U'…') ? U'…' : U'.';
}

// A text in at most `width` cells, ending with the ellipsis where it was cut.
std::u32string fitted(std::u32string text, int width) {
  if (width < 1) return {};
  if (static_cast<int>(text.size()) > width) {
    text.resize(static_cast<std::size_t>(width - 1));
    text += ellipsis();
  }
  return text;
}

Style form_style(const Canvas& c) {
  return c.colours(AnsiColour::Black, Ground::White);
}

// The frame around a client area of `right` by `bottom` cells, the title in its top line.
void paint_frame(const Canvas& c, const std::u32string& title, int right, int bottom) {
  const Style s = form_style(c);
  c.put_acs(-1, -1, WACS_ULCORNER, s);
  c.put_acs(-1, right, WACS_URCORNER, s);
  c.put_acs(bottom, -1, WACS_LLCORNER, s);
  c.put_acs(bottom, right, WACS_LRCORNER, s);
  for (int col = 0; col < right; ++col) {
    c.put_acs(-1, col, WACS_HLINE, s);
    c.put_acs(bottom, col, WACS_HLINE, s);
  }
  for (int row = 0; row < bottom; ++row) {
    c.put_acs(row, -1, WACS_VLINE, s);
    c.put_acs(row, right, WACS_VLINE, s);
    c.fill(row, 0, right, s);
  }
  if (!title.empty()) {
    const Style bold{s.attrs | A_BOLD, s.pair};
    c.put(-1, 1, U' ', bold);
    c.text(-1, 2, title, right - 4, bold);
    c.put(-1, 2 + std::min(static_cast<int>(title.size()), right - 4), U' ', bold);
  }
}

void paint_band(const Canvas& c) {
  const CellBox band = cell_box(Control::CmShape1);
  const Style s = c.on_band(AnsiColour::White);
  for (int row = band.row; row < band.row + band.height; ++row) {
    // Cut at the client area's edge, so that a band wider than the form leaves the right border
    // intact.
    c.fill(row, band.col, std::min(band.width, kClient.width - band.col), s);
  }
}

// Whether a message line stands on the band in the form's design.
constexpr bool on_band(Control label) {
  const CellBox box = cell_box(label);
  const CellBox band = cell_box(Control::CmShape1);
  return box.line >= band.row && box.line < band.row + band.height;
}

void paint_label(const Canvas& c, const DialogModel& model, Control label, const CellBox& box,
                 std::u32string_view text) {
  const AnsiColour fore = ansi_colour(model.state(label).fore);
  const Style s = on_band(label) ? c.on_band(fore) : c.colours(fore, Ground::White);
  c.text(box.line, box.col, text, box.width, s);
}

Ground ground_of(MarkerColour m) {
  switch (m) {
    case MarkerColour::Red:
      return Ground::Red;
    case MarkerColour::Yellow:
      return Ground::Yellow;
    case MarkerColour::Green:
      return Ground::Green;
    default:
      return Ground::Blue;
  }
}

std::u32string widen(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

// A thin line around a box of cells, on its outermost cells.
void paint_box(const Canvas& c, const CellBox& box, Style s) {
  const int right = box.col + box.width - 1;
  const int bottom = box.row + box.height - 1;
  c.put_acs(box.row, box.col, WACS_ULCORNER, s);
  c.put_acs(box.row, right, WACS_URCORNER, s);
  c.put_acs(bottom, box.col, WACS_LLCORNER, s);
  c.put_acs(bottom, right, WACS_LRCORNER, s);
  for (int col = box.col + 1; col < right; ++col) {
    c.put_acs(box.row, col, WACS_HLINE, s);
    c.put_acs(bottom, col, WACS_HLINE, s);
  }
  for (int row = box.row + 1; row < bottom; ++row) {
    c.put_acs(row, box.col, WACS_VLINE, s);
    c.put_acs(row, right, WACS_VLINE, s);
  }
}

void paint_icon(const Canvas& c, const DialogModel& model) {
  const IconMarker marker = icon_marker(model.state(Control::IMAGEN1).picture);
  if (marker.symbol.empty()) return;
  const CellBox box = cell_box(Control::IMAGEN1);
  const int left = box.col + (box.width - 5) / 2;
  const Style frame = form_style(c);
  const Ground back = ground_of(marker.colour);
  const AnsiColour fore =
      back == Ground::Yellow || back == Ground::Green ? AnsiColour::Black : AnsiColour::White;
  const Style symbol = c.colours(fore, back, A_REVERSE, A_BOLD);
  paint_box(c, CellBox{box.row, left, 5, 3, box.row + 1}, frame);
  c.text(box.row + 1, left + 1, widen(marker.symbol), 3, symbol);
  const int word = static_cast<int>(marker.word.size());
  c.text(box.row + 3, box.col + (box.width - word) / 2, widen(marker.word), box.width, frame);
}

// A caption as shown, and the place of its access key (one cell per character).
struct ShownCaption {
  std::u32string text;
  std::optional<std::size_t> key;
};
ShownCaption shown_caption(const std::string& cp1252) {
  // The key's index is found in the parsed caption but used in the shown text, so it holds only
  // while `shown` yields one character for each one it is given.
  const MarkedCaption marked = parse_access_key(cp1252);
  return {shown(marked.text), marked.key};
}

// A caption with its access key underlined (and in the key colour where there is colour).
void paint_marked(const Canvas& c, int row, int col, const ShownCaption& caption, int width,
                  Style s, Style key) {
  c.text(row, col, caption.text, width, s);
  if (caption.key && static_cast<int>(*caption.key) < width) {
    const int at = static_cast<int>(*caption.key);
    c.put(row, col + at, caption.text[*caption.key], key);
  }
}

// Where the cursor rests for a focused control: on its focus marker, which it then
// covers without hiding any of the caption.
struct CursorSpot {
  int row = 0;
  int col = 0;
};

CursorSpot paint_button(const Canvas& c, const CellBox& box, const ShownCaption& caption,
                        bool focused) {
  const Style face = focused ? c.colours(AnsiColour::White, Ground::Blue, A_REVERSE, A_BOLD)
                             : c.colours(AnsiColour::White, Ground::Black);
  const Style key{
      face.attrs | A_UNDERLINE | (c.colour() ? A_BOLD : A_NORMAL),
      c.colour() ? pair_of(AnsiColour::Yellow, focused ? Ground::Blue : Ground::Black) : short{0}};
  const int inner = box.width - 2;
  const int n = std::min(static_cast<int>(caption.text.size()), inner);
  const int start = box.col + 1 + (inner - n) / 2;
  c.fill(box.line, box.col, box.width, face);
  c.put(box.line, box.col, focused ? U'>' : U'[', face);
  c.put(box.line, box.col + box.width - 1, focused ? U'<' : U']', face);
  paint_marked(c, box.line, start, caption, inner, face, key);
  return {box.line, box.col};
}

CursorSpot paint_check_box(const Canvas& c, const DialogModel& model, const CellBox& box,
                           const ShownCaption& caption, bool focused) {
  const Style s = form_style(c);
  const Style mark = focused ? c.colours(AnsiColour::White, Ground::Blue, A_REVERSE, A_BOLD) : s;
  // The caption is bold, as the window's check box font is.
  const Style caption_style{s.attrs | A_BOLD, s.pair};
  const Style key{caption_style.attrs | A_UNDERLINE, s.pair};
  c.put(box.line, box.col - 1, focused ? U'>' : U' ', s);
  c.text(box.line, box.col, model.state(Control::CHECK1).check != 0 ? U"[x]" : U"[ ]", 3, mark);
  paint_marked(c, box.line, box.col + 4, caption, box.width - 4, caption_style, key);
  return {box.line, box.col - 1};
}

void paint_countdown(const Canvas& c, const DialogModel& model, const CellBox& box,
                     std::optional<CellBox> frame) {
  const AnsiColour fore = ansi_colour(model.state(Control::TEXTO5).fore);
  const bool warning = fore == AnsiColour::Red;
  const Style s = c.colours(fore, Ground::White, warning ? A_REVERSE : A_NORMAL, A_BOLD);
  const std::u32string text = shown(model.state(Control::TEXTO5).caption);
  const int n = std::min(static_cast<int>(text.size()), box.width);
  c.fill(box.line, box.col, box.width, s);
  c.text(box.line, box.col + (box.width - n) / 2, text, box.width, s);
  if (frame) paint_box(c, *frame, form_style(c));
}

// The status line right below a frame around a client area `width` cells wide.
void paint_status(const Canvas& c, const DialogModel& model, std::optional<Control> focus, int row,
                  int width) {
  std::u32string tip = focus ? shown(model.state(*focus).tip) : std::u32string{};
  const Style s = c.colours(AnsiColour::Black, Ground::Cyan, A_REVERSE);
  c.fill(row, -1, width + 2, s);
  c.text(row, 0, tip.empty() ? std::u32string(kKeyHelp) : tip, width, s);
}

// The full form, every part where its design puts it.
std::optional<CursorSpot> paint_full(const Canvas& c, const DialogModel& model,
                                     std::optional<Control> focus) {
  paint_frame(c, shown(model.state(Control::Form).caption), kClient.width, kClient.height);
  paint_band(c);
  for (Control label : {Control::TEXTO1, Control::TEXTO2, Control::TEXTO3, Control::TEXTO4}) {
    if (model.state(label).visible) {
      paint_label(c, model, label, cell_box(label), shown(model.state(label).caption));
    }
  }
  if (model.state(Control::IMAGEN1).visible) paint_icon(c, model);
  std::optional<CursorSpot> spot;
  for (Control button : {Control::BT1, Control::BT2, Control::BT3}) {
    if (!model.state(button).visible) continue;
    const CursorSpot at = paint_button(c, cell_box(button),
                                       shown_caption(model.state(button).caption), focus == button);
    if (focus == button) spot = at;
  }
  if (model.state(Control::CHECK1).visible) {
    const CursorSpot at = paint_check_box(c, model, cell_box(Control::CHECK1),
                                          shown_caption(model.state(Control::CHECK1).caption),
                                          focus == Control::CHECK1);
    if (focus == Control::CHECK1) spot = at;
  }
  if (model.state(Control::TEXTO5).visible) {
    paint_countdown(c, model, cell_box(Control::TEXTO5), countdown_frame());
  }
  paint_status(c, model, focus, kClient.height + 1, kClient.width);
  return spot;
}

constexpr Control kLabels[] = {Control::TEXTO1, Control::TEXTO2, Control::TEXTO3, Control::TEXTO4};
constexpr Control kButtons[] = {Control::BT1, Control::BT2, Control::BT3};

// What of the dialog the compact form has to show.
CompactContent compact_content(const DialogModel& model) {
  CompactContent content;
  for (std::size_t i = 0; i < 4; ++i) {
    const ControlState& label = model.state(kLabels[i]);
    content.lines[i] = label.visible && !label.caption.empty();
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const ControlState& button = model.state(kButtons[i]);
    if (button.visible) {
      content.buttons[i] = static_cast<int>(shown_caption(button.caption).text.size());
    }
  }
  content.check = model.state(Control::CHECK1).visible;
  content.countdown = model.state(Control::TEXTO5).visible;
  return content;
}

// Where the compact form has a tab stop, if it has it.
std::optional<CellBox> compact_box(const CompactLayout& layout, Control control) {
  if (control == Control::CHECK1) return layout.check;
  for (std::size_t i = 0; i < 3; ++i) {
    if (kButtons[i] == control) return layout.buttons[i];
  }
  return std::nullopt;
}

// A caption in at most `width` cells; its access key stays marked when it is not cut off.
ShownCaption fitted(const ShownCaption& caption, int width) {
  ShownCaption out{fitted(caption.text, width), caption.key};
  if (out.key && *out.key + 1 >= out.text.size() && out.text.size() < caption.text.size()) {
    out.key.reset();
  }
  return out;
}

// The same painting as the full form's, each part on its place in the compact layout.
std::optional<CursorSpot> paint_compact(const Canvas& c, const DialogModel& model,
                                        const CompactLayout& layout, std::optional<Control> focus) {
  const int right = layout.width - 2;
  const int bottom = layout.height - 2;
  paint_frame(c, fitted(shown(model.state(Control::Form).caption), right - 4), right, bottom);
  for (std::size_t i = 0; i < 4; ++i) {
    if (!layout.lines[i]) continue;
    const CellBox& box = *layout.lines[i];
    if (on_band(kLabels[i])) {
      for (int col = 0; col < right; ++col)
        c.put(box.line, col, U' ', c.on_band(AnsiColour::White));
    }
    paint_label(c, model, kLabels[i], box,
                fitted(shown(model.state(kLabels[i]).caption), box.width));
  }
  std::optional<CursorSpot> spot;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!layout.buttons[i]) continue;
    const CellBox& box = *layout.buttons[i];
    const bool focused = focus == kButtons[i];
    const ShownCaption caption =
        fitted(shown_caption(model.state(kButtons[i]).caption), box.width - 2);
    const CursorSpot at = paint_button(c, box, caption, focused);
    if (focused) spot = at;
  }
  if (layout.check) {
    const bool focused = focus == Control::CHECK1;
    const ShownCaption caption =
        fitted(shown_caption(model.state(Control::CHECK1).caption), layout.check->width - 4);
    const CursorSpot at = paint_check_box(c, model, *layout.check, caption, focused);
    if (focused) spot = at;
  }
  if (layout.countdown) paint_countdown(c, model, *layout.countdown, std::nullopt);
  if (layout.status) paint_status(c, model, focus, bottom + 1, right);
  return spot;
}

}  // namespace

FormPainter::FormPainter(const TerminalSession& session) : session_(session) {
  const Palette palette = palette_of(session);
  if (palette == Palette::Mono) return;
  const short grounds = palette == Palette::Grey ? 8 : 7;
  for (short back = 0; back < grounds; ++back) {
    for (short fore = 0; fore < 8; ++fore) {
      init_pair(pair_of(AnsiColour(fore), Ground(back)), fore, kGroundColour[back]);
    }
  }
}

bool FormPainter::full() const {
  return session_.columns() >= kDialogWidth && session_.rows() >= kDialogHeight;
}

std::optional<CompactLayout> FormPainter::compact(const DialogModel& model) const {
  if (full()) return std::nullopt;
  return compact_layout(compact_content(model), session_.columns(), session_.rows());
}

bool FormPainter::shown(const DialogModel& model) const {
  return full() || compact(model).has_value();
}

void FormPainter::paint(const DialogModel& model, std::optional<Control> focus) const {
  erase();
  std::optional<CursorSpot> spot;
  std::optional<Canvas> canvas;
  if (full()) {
    canvas.emplace(origin(model, Size{kDialogWidth, kDialogHeight}), palette_of(session_));
    spot = paint_full(*canvas, model, focus);
  } else if (const auto layout = compact(model)) {
    canvas.emplace(origin(model, Size{layout->width, layout->height + (layout->status ? 1 : 0)}),
                   palette_of(session_));
    spot = paint_compact(*canvas, model, *layout, focus);
  } else {
    paint_too_small(model);
  }
  curs_set(spot ? 1 : 0);
  if (spot) canvas->cursor(spot->row, spot->col);
  refresh();
}

std::optional<Control> FormPainter::control_at(const DialogModel& model, int row,
                                               int column) const {
  const auto layout = compact(model);
  if (!full() && !layout) return std::nullopt;
  const Size size = layout ? Size{layout->width, layout->height + (layout->status ? 1 : 0)}
                           : Size{kDialogWidth, kDialogHeight};
  const Origin o = origin(model, size);
  const int r = row - o.row - 1;
  const int c = column - o.col - 1;
  for (Control control : kTabOrder) {
    if (!model.state(control).visible) continue;
    std::optional<CellBox> box = cell_box(control);
    if (layout) box = compact_box(*layout, control);
    if (!box) continue;
    // The check box's focus marker stands in the cell before it.
    const int left = control == Control::CHECK1 ? box->col - 1 : box->col;
    if (r == box->line && c >= left && c < box->col + box->width) return control;
  }
  return std::nullopt;
}

void FormPainter::paint_too_small(const DialogModel& model) const {
  const auto size = [](Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); };
  const auto wide = [](const std::string& ascii) {
    return std::u32string(ascii.begin(), ascii.end());
  };
  const Size needed = compact_floor(compact_content(model), session_.columns());
  std::u32string notice = U"Ventana demasiado pequeña para el diálogo. Necesita " +
                          wide(size(needed)) + U" y tiene " +
                          wide(size({session_.columns(), session_.rows()})) + U".";
  // The countdown waits while nobody can see it.
  if (model.state(Control::TIMER).timer_enabled) notice += U" Cuenta atrás en pausa.";
  notice += U" Agrándela o pulse Esc para cerrar.";
  for (char32_t& c : notice) {
    if (c >= 0x80 && !TerminalSession::showable(c)) c = U'?';
  }
  curs_set(0);
  const Canvas c(Origin{-1, -1}, Palette::Mono);
  int row = 0;
  for (const auto& line : wrapped(notice, session_.columns(), ellipsis())) {
    if (row == session_.rows()) break;
    c.text(row++, 0, line, session_.columns(), Style{});
  }
}

}  // namespace zortana::dialog::tty
