#include "dialog/win32/AccessibleItems.h"

#include <oleacc.h>

#include <algorithm>

#include "dialog/ReadingOrder.h"
#include "dialog/VisibleText.h"
#include "dialog/win32/DesignScale.h"

namespace zortana::dialog {
namespace {

bool blank(const std::u32string& text) {
  return std::ranges::all_of(text, [](char32_t c) { return c == U' ' || c == U'\t'; });
}

}  // namespace

std::vector<AccessibleItem> accessible_items(const DialogModel& model, const FormScene& scene,
                                             const std::array<HWND, kControlCount>& children,
                                             std::wstring_view picture_name) {
  std::vector<AccessibleItem> items;
  for (const Control c : kReadingOrder) {
    const ControlState& s = model.state(c);
    if (!s.visible) continue;
    AccessibleItem item;
    item.control = c;
    switch (design(c).kind) {
      case ControlKind::Label: {
        // The text as the record gives it: a line cut with an ellipsis is read whole.
        const std::u32string text = visible_text(s.caption);
        if (blank(text)) continue;
        item.role = ROLE_SYSTEM_STATICTEXT;
        item.name.assign(text.begin(), text.end());  // all below U+10000
        item.box = scene.lines[index_of(c)].box;
        break;
      }
      case ControlKind::Image: {
        if (scene.picture == nullptr || picture_name.empty()) continue;
        item.role = ROLE_SYSTEM_GRAPHIC;
        item.name = picture_name;
        const Rect r = scaled_rect(design(c), scene.dpi);
        item.box = {r.x, r.y, r.x + r.width, r.y + r.height};
        break;
      }
      default:
        item.window = children[index_of(c)];
        if (item.window == nullptr) continue;
        break;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace zortana::dialog
