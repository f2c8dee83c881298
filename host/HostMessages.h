#pragma once
// The one-line messages zorrt gives a host (a refused DoModal, a refused event script):
// to the handler the host set with ZorrtSetMessageHandler, else to the host's standard
// error, but only while descriptor 2 is still the file it was when zorrt loaded or when
// the host last handed it over; a file that took the number of a closed descriptor 2
// never gets them.

#include <string>

namespace zortana::runtime {

// Gives the host one line (without its newline).
void tell_host(const std::string& line);

// The platform's part (host/posix, host/win32).
// Takes what descriptor 2 is now as the host's standard error.
void take_standard_error();
// Writes the line and a newline to the host's standard error, if it still is what
// take_standard_error saw; nothing otherwise.
void write_standard_error(const std::string& line);

}  // namespace zortana::runtime
