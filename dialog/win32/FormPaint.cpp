#include "dialog/win32/FormPaint.h"

#include <iterator>
#include <string_view>

#include "dialog/win32/DesignScale.h"

namespace zortana::dialog {
namespace {

RECT rect_of(const Rect& r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

void fill(HDC dc, const RECT& r, Colour c) {
  HBRUSH brush = CreateSolidBrush(colour_ref(c));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void draw_picture(HDC dc, HBITMAP picture, const RECT& to) {
  BITMAP info{};
  if (picture == nullptr || GetObjectW(picture, sizeof info, &info) == 0) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ before = SelectObject(source, picture);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source, 0, 0,
             info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(source, before);
  DeleteDC(source);
}

void draw_line(HDC dc, const ShownLine& line, Colour fore, UINT align) {
  if (line.text.empty() || line.font == nullptr) return;
  HGDIOBJ before = SelectObject(dc, line.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour_ref(fore));
  RECT box = line.box;
  DrawTextW(dc, line.text.c_str(), int(line.text.size()), &box,
            align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, before);
}

bool meets(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

}  // namespace

COLORREF colour_ref(Colour c) {
  if ((c & 0x80000000u) != 0) return GetSysColor(int(c & 0xFFu));
  return COLORREF(c & 0x00FFFFFFu);
}

int focus_inset(int dpi) {
  return scaled(4, dpi);
}

void paint_form(HDC dc, const RECT& dirty, const FormScene& scene) {
  const DialogModel& model = *scene.model;
  fill(dc, dirty, design(Control::Form).back);
  const RECT band = rect_of(scaled_rect(design(Control::CmShape1), scene.dpi));
  if (meets(band, dirty)) fill(dc, band, design(Control::CmShape1).back);
  const RECT image = rect_of(scaled_rect(design(Control::IMAGEN1), scene.dpi));
  if (meets(image, dirty)) draw_picture(dc, scene.picture, image);
  for (const Control c : {Control::TEXTO1, Control::TEXTO2, Control::TEXTO3, Control::TEXTO4}) {
    const ShownLine& line = scene.lines[index_of(c)];
    if (meets(line.box, dirty)) draw_line(dc, line, model.state(c).fore, DT_LEFT);
  }
  // The countdown: an opaque box with a thin frame, its text centred.
  const ShownLine& count = scene.lines[index_of(Control::TEXTO5)];
  if (model.state(Control::TEXTO5).visible && meets(count.box, dirty)) {
    fill(dc, count.box, design(Control::TEXTO5).back);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &count.box, frame);
    DeleteObject(frame);
    draw_line(dc, count, model.state(Control::TEXTO5).fore, DT_CENTER);
  }
}

void paint_button(const DRAWITEMSTRUCT& item, const FormScene& scene) {
  const auto c = Control(item.CtlID);
  const ControlDesign& d = design(c);
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  fill(dc, r, d.back);
  DrawEdge(dc, &r, (item.itemState & ODS_SELECTED) != 0 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const ShownLine& line = scene.lines[index_of(c)];
  if (line.font != nullptr) {
    HGDIOBJ before = SelectObject(dc, line.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour_ref(d.fore));
    RECT text = r;
    DrawTextW(dc, line.text.c_str(), int(line.text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, before);
  }
  if ((item.itemState & ODS_FOCUS) != 0) {
    const int inset = focus_inset(scene.dpi);
    InflateRect(&r, -inset, -inset);
    DrawFocusRect(dc, &r);
  }
}

bool describe_control(const FormScene& scene, Control c, ShownControl& out) {
  if (c == Control::Form || design(c).kind == ControlKind::Timer) return false;
  const ShownLine& line = scene.lines[index_of(c)];
  out = {};
  line.text.copy(out.text, std::size(out.text) - 1);
  out.box[0] = line.box.left;
  out.box[1] = line.box.top;
  out.box[2] = line.box.right;
  out.box[3] = line.box.bottom;
  LOGFONTW font{};
  if (line.font != nullptr && GetObjectW(line.font, sizeof font, &font) != 0) {
    out.font_height = font.lfHeight;
    out.font_width = font.lfWidth;
    out.font_weight = font.lfWeight;
    std::wstring_view(font.lfFaceName).copy(out.font_face, std::size(out.font_face) - 1);
  }
  return true;
}

}  // namespace zortana::dialog
