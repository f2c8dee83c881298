#pragma once
// Settings a host gives a real window system.

#include <string>

namespace zortana::dialog {

// What a signal does to the terminal dialog when the host has a handler of its own for it.
enum class HandledSignals {
  // The host's handler runs and the dialog goes on (a host's timers, its own Ctrl+C).
  Continue,
  // The dialog puts the terminal back and ends, then the handler runs: for a host whose
  // handlers end the process, as the command line's do.
  End,
};

struct WindowOptions {
  // Folder against which relative picture paths ("..\Img\Zor\Stop.bmp") are resolved;
  // empty: the folder of the running program.
  std::string image_base;
  // Play alert sounds (off in tests that must stay quiet).
  bool sound = true;
  // Signals the host left at their default action end the terminal dialog whatever this
  // says; ignored ones stay ignored.
  HandledSignals handled_signals = HandledSignals::Continue;
  // Where the messages of the window system's libraries that are let through (Qt's
  // critical ones; all with ZORTANA_DEBUG=1) go, one line each; null: standard error, as
  // the libraries write it. A module host gives its own message path here.
  void (*library_message)(const char* line) = nullptr;
};

}  // namespace zortana::dialog
