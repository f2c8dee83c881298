#include "cli/RecordLock.h"

#include "cli/CliError.h"

// What the lock does alike on every platform; taking and checking it is in posix/ and win32/.

namespace zortana::cli {

RecordLock::~RecordLock() {
  release();
}

void RecordLock::check_read() const {
  if (!unchanged()) {
    throw CliError(kExitCannotWrite, "record file '" + path_ +
                                         "' changed while it was read (another program "
                                         "writes it); nothing was done, try again");
  }
}

}  // namespace zortana::cli
