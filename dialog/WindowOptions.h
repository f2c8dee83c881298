#pragma once
// Settings a host gives a real window system.

#include <string>

namespace zortana::dialog {

struct WindowOptions {
  // Folder against which relative picture paths ("..\Img\Zor\Stop.bmp") are resolved;
  // empty: the folder of the running program.
  std::string image_base;
  // Play alert sounds (off in tests that must stay quiet).
  bool sound = true;
};

}  // namespace zortana::dialog
