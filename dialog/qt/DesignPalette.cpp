#include "dialog/qt/DesignPalette.h"

#include <QStyleFactory>
#include <array>

namespace zortana::dialog {
namespace {

struct PaletteRow {
  QPalette::ColorRole role;
  QRgb normal;    // active and inactive windows
  QRgb disabled;  // disabled controls
};
// Qt's light palette, as the form was drawn with it on a light desktop.
constexpr std::array<PaletteRow, 20> kLightPalette{{
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
}};

struct SystemColourRow {
  unsigned index;  // the low byte of a system colour value
  QPalette::ColorRole role;
};
// Windows system colours by index, as the light palette names them; any other index is
// the window text colour (8).
constexpr std::array<SystemColourRow, 8> kSystemColours{{
    {5, QPalette::Base},              // window background
    {13, QPalette::Highlight},        // selection
    {14, QPalette::HighlightedText},  // selected text
    {15, QPalette::Button},           // button face
    {17, QPalette::PlaceholderText},  // grey text
    {18, QPalette::ButtonText},       // button text
    {23, QPalette::ToolTipText},      // tip text
    {24, QPalette::ToolTipBase},      // tip background
}};

QColor light_colour(QPalette::ColorRole role) {
  for (const PaletteRow& row : kLightPalette) {
    if (row.role == role) return QColor::fromRgba(row.normal);
  }
  return QColor::fromRgba(kLightPalette.front().normal);
}

}  // namespace

QPalette design_palette() {
  QPalette palette;
  for (const PaletteRow& row : kLightPalette) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, row.role, QColor::fromRgba(row.normal));
    }
    palette.setColor(QPalette::Disabled, row.role, QColor::fromRgba(row.disabled));
  }
  return palette;
}

QColor design_colour(Colour c) {
  if ((c & 0x80000000u) == 0) {
    return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu));
  }
  for (const SystemColourRow& row : kSystemColours) {
    if (row.index == (c & 0xFFu)) return light_colour(row.role);
  }
  return light_colour(QPalette::WindowText);
}

std::unique_ptr<QStyle> make_design_style() {
  return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace zortana::dialog
