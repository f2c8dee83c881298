#pragma once
// The icon as a short marker of its kind, chosen by the picture's file name.

#include <string_view>

namespace zortana::dialog::tty {

enum class MarkerColour { None, Red, Yellow, Blue, Green };

struct IconMarker {
  std::string_view stem;    // file name without folder and extension
  std::string_view symbol;  // three cells drawn in a small box
  std::string_view word;    // the kind, below the box
  MarkerColour colour;
};

// The marker for a picture path ("..\Img\Zor\Stop.bmp"; '\' or '/' separate, the
// extension and letter case do not matter). The neutral picture (Nada) and any
// unknown name give an empty marker: nothing is drawn.
IconMarker icon_marker(std::string_view picture_path);

}  // namespace zortana::dialog::tty
