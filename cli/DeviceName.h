#pragma once
// Windows reserves the names of its devices in every folder: "CON", "NUL", "AUX", "PRN",
// "COM0".."COM9", "LPT0".."LPT9" (and COM/LPT with a superscript 1, 2 or 3), "CONIN$"
// and "CONOUT$", whatever the case, with or without an extension, trailing spaces or a
// folder before them: "nul.rec" or "C:\data\Com1.txt" opens the device, not a file, and
// a read from CON or COM1 waits for ever. Names in the device namespace ("\\.\...") are
// devices too. The rule is data, testable on any platform; the Windows files refuse such
// a name before they open anything.

#include <string_view>

namespace zortana::cli {

// Whether the UTF-8 path names a Windows device rather than a file.
bool is_device_name(std::string_view path);

}  // namespace zortana::cli
