#pragma once
// Record texts as the window shows them in its title and its controls: Windows-1252
// decoded, every control character drawn as its visible stand-in (dialog/VisibleText.h),
// the same the terminal dialog draws, never passed on raw to Qt or the window manager.

#include <QString>
#include <string_view>

namespace zortana::dialog {

QString shown_text(std::string_view cp1252);

}  // namespace zortana::dialog
