#include "cli/StandardDescriptors.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace zortana::cli {
namespace {

bool g_output_closed = false;

// Whether the C library's descriptor has a usable handle behind it (a process started
// without one gets -1 or -2).
bool has_handle(int fd) {
  const intptr_t h = _get_osfhandle(fd);
  return h != -1 && h != -2 && h != 0;
}

}  // namespace

// A missing one is opened on NUL, as on POSIX; all three carry bytes as they are (no
// CR before LF, no end at ^Z), so what zortana prints is the same on both systems.
bool reopen_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!has_handle(fd)) {
      if (fd == 1) g_output_closed = true;
      const int opened = _wopen(L"NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
      if (opened < 0) return false;
      const bool moved = opened == fd || _dup2(opened, fd) == 0;
      if (opened != fd) _close(opened);
      if (!moved) return false;
      const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
      SetStdHandle(which[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    }
    _setmode(fd, _O_BINARY);
  }
  return true;
}

bool standard_output_was_closed() {
  return g_output_closed;
}

// _isatty says yes for every character device, NUL included; a console has a mode.
bool standard_stream_is_terminal(int fd) {
  DWORD mode = 0;
  return has_handle(fd) && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

}  // namespace zortana::cli
