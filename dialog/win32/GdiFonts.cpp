#include "dialog/win32/GdiFonts.h"

#include <cmath>

#include "dialog/DesignFaces.h"
#include "dialog/win32/DesignScale.h"

namespace zortana::dialog {
namespace {

int CALLBACK face_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool installed(const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  HDC dc = GetDC(nullptr);
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, &face_found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// The first design face this system has; the design's own where none is (GDI then
// picks its nearest).
std::wstring chosen_face() {
  for (const std::string_view face : kDesignFaces) {
    const std::wstring wide(face.begin(), face.end());
    if (installed(wide)) return wide;
  }
  return std::wstring(kDesignFaces[0].begin(), kDesignFaces[0].end());
}

std::wstring wide(std::u32string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (const char32_t c : text) out.push_back(static_cast<wchar_t>(c));  // all below U+10000
  return out;
}

// Widths of a line in one font, as the window draws it.
class GdiMeasure final : public LineMeasure {
 public:
  GdiMeasure(GdiFonts& fonts, const Font& f, Marks marks) : fonts_(fonts), f_(f), marks_(marks) {}
  int width(std::u32string_view line, int pixels) const override;

 private:
  GdiFonts& fonts_;
  const Font& f_;
  Marks marks_;
};

}  // namespace

const std::wstring& GdiFonts::face() const {
  static const std::wstring face = chosen_face();
  return face;
}

GdiFonts::GdiFonts(int dpi) : dpi_(dpi), dc_(CreateCompatibleDC(nullptr)) {
  // The stretch is measured once per DPI, on the regular font against the narrowest box.
  class Measure final : public StretchMeasure {
   public:
    explicit Measure(GdiFonts& fonts) : fonts_(fonts) {}
    int width(int stretch) const override {
      fonts_.forget_fonts();
      fonts_.stretch_ = stretch;
      return fonts_.width(kReferenceLine, Marks::Literal, fonts_.font(kUiFont));
    }

   private:
    GdiFonts& fonts_;
  };
  stretch_ = design_stretch(scaled(design(Control::TEXTO2).width, dpi_), Measure(*this));
  forget_fonts();  // made while measuring, with other stretches
}

GdiFonts::~GdiFonts() {
  forget_fonts();
  DeleteDC(dc_);
}

void GdiFonts::forget_fonts() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  fonts_.clear();
}

int GdiFonts::pixels(const Font& f) const {
  return -font_height(f, dpi_);
}

int GdiFonts::floor_pixels() const {
  return scaled(kFloorPixels, dpi_);
}

int GdiFonts::natural_width(const Font& f, int pixels) {
  HFONT plain = CreateFontW(-pixels, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, face().c_str());
  HGDIOBJ before = SelectObject(dc_, plain);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  SelectObject(dc_, before);
  DeleteObject(plain);
  return metrics.tmAveCharWidth;
}

HFONT GdiFonts::font(const Font& f, int pixels) {
  const std::pair<int, int> key{f.bold ? FW_BOLD : FW_NORMAL, pixels};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // GDI narrows a face by its average character width.
  const int width =
      stretch_ == 100 ? 0
                      : std::max(1, int(std::lround(natural_width(f, pixels) * stretch_ / 100.0)));
  HFONT made = CreateFontW(-pixels, width, 0, 0, key.first, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, face().c_str());
  fonts_.emplace(key, made);
  return made;
}

int GdiFonts::line_height(const Font& f) {
  HGDIOBJ before = SelectObject(dc_, font(f));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  SelectObject(dc_, before);
  return metrics.tmHeight;
}

int GdiFonts::width(std::u32string_view line, Marks marks, HFONT f) const {
  // The marks of a caption take no room: DrawText underlines the character after them.
  const std::wstring text =
      marks == Marks::AccessKeys ? wide(without_access_marks(line)) : wide(line);
  HGDIOBJ before = SelectObject(dc_, f);
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
  SelectObject(dc_, before);
  return size.cx;
}

int GdiMeasure::width(std::u32string_view line, int pixels) const {
  return fonts_.width(line, marks_, fonts_.font(f_, pixels));
}

LineFit GdiFonts::fit(std::u32string_view text, Marks marks, const Font& f, int room) {
  return fit_line(text, marks, pixels(f), floor_pixels(), room, GdiMeasure(*this, f, marks));
}

}  // namespace zortana::dialog
