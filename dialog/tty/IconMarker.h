#pragma once
// The icon as a short marker of its kind, chosen by the picture's file name.

#include <string_view>

namespace zortana::dialog::tty {

enum class MarkerColour { None, Red, Yellow, Blue, Green };

struct IconMarker {
  std::string_view symbol;  // three cells drawn in a small box
  std::string_view word;    // the kind, below the box
  MarkerColour colour;
};

// The marker for a picture path, by the icon it names (dialog/IconChoice.h). The
// neutral picture (Nada) and any unknown name give an empty marker: nothing is drawn.
IconMarker icon_marker(std::string_view picture_path);

}  // namespace zortana::dialog::tty
