#pragma once
// The C streams zortana writes its trace to: a named file (UTF-8 name) or a buffer in
// memory. One implementation per platform: cli/posix/, cli/win32/.

#include <cstddef>
#include <cstdio>
#include <string>

namespace zortana::cli {

// The file created or emptied for writing, or a pipe or a device that takes the lines as
// they come; null with why set when it cannot be (a FIFO with no reader is refused, never
// waited on; on Windows, a device name such as NUL or COM1).
std::FILE* open_write_stream(const std::string& path, std::string& why);
// A stream into memory whose bytes are at *buffer, *size after a flush (open_memstream);
// null with errno set where the platform has none (Windows, which has no terminal dialog
// to hold lines for).
std::FILE* open_held_stream(char** buffer, std::size_t* size);

}  // namespace zortana::cli
