// The Windows device-name rule: a name that opens a device (a read from CON or COM1 waits
// for ever) is told from a file by its last name alone, before anything is opened.

#include <gtest/gtest.h>

#include <string>

#include "cli/DeviceName.h"

namespace {

using zortana::cli::is_device_name;

struct Case {
  std::string path;
  bool device;
};

const Case kCases[] = {
    // Every reserved name, in any case.
    {"CON", true},
    {"nul", true},
    {"Aux", true},
    {"PRN", true},
    {"COM1", true},
    {"com9", true},
    {"COM0", true},
    {"LPT1", true},
    {"lpt9", true},
    {"CONIN$", true},
    {"conout$", true},
    {"COM\xC2\xB9", true},  // COM with a superscript one
    {"LPT\xC2\xB3", true},
    // With an extension, trailing spaces, dots or a colon.
    {"NUL.rec", true},
    {"con.tar.gz", true},
    {"COM1 .txt", true},
    {"aux...", true},
    {"PRN:", true},
    {"CON  ", true},
    // After a folder or a drive.
    {"C:\\data\\Com1.txt", true},
    {"data/nul.rec", true},
    {"D:con", true},
    {"..\\LPT1", true},
    // The device namespace.
    {"\\\\.\\COM10", true},
    {"//./pipe/zortana", true},
    // Files whose names only look alike.
    {"record.rec", false},
    {"CONSOLE", false},
    {"COM10", false},
    {"COM", false},
    {"LPTX", false},
    {"COM\xC2\xB4", false},  // an acute accent, not a superscript
    {"a.con", false},
    {"nul-file.rec", false},
    {"con\\record.rec", false},  // a folder named con holds a file
    {"C:\\data\\", false},
    {"", false},
    {"\\\\server\\share\\nul.txt.bak\\r.rec", false},
    {"\\\\?\\C:\\records\\r.rec", false},
};

TEST(DeviceName, TellsDevicesFromFiles) {
  for (const auto& c : kCases) {
    EXPECT_EQ(is_device_name(c.path), c.device) << "'" << c.path << "'";
  }
}

}  // namespace
