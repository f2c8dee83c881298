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
  // Where the messages of the window system's libraries that are let through (Qt's
  // critical ones; all with ZORTANA_DEBUG=1) go, one line each; null: standard error, as
  // the libraries write it. A module host gives its own message path here.
  void (*library_message)(const char* line) = nullptr;
};

}  // namespace zortana::dialog
