#pragma once
// Exit statuses of zortana: one per way a dialog can end, one per kind of error.

namespace zortana::cli {

enum ExitStatus : int {
  kExitOk = 0,       // a command without dialog succeeded (record show/new, --help)
  kExitButton1 = 1,  // BT1 pressed (2 and 3 likewise)
  kExitButton2 = 2,
  kExitButton3 = 3,
  kExitTimeout = 4,        // the countdown ran out
  kExitClosed = 5,         // the window was closed without an answer
  kExitStillOpen = 6,      // the event script ended with the form still open
  kExitUsage = 64,         // a bad flag or flag value
  kExitBadRecord = 65,     // a record file that is not exactly 575 bytes
  kExitNoInput = 66,       // an input file that cannot be read
  kExitUnavailable = 69,   // the chosen backend is not built or cannot start
  kExitInternal = 70,      // an answer the dialog cannot give (a fault of zortana)
  kExitCannotWrite = 73,   // an output file that cannot be written
  kExitOutput = 74,        // an answer, trace or listing that could not be written out
  kExitChanged = 75,       // the record changed while the dialog was open: no answer in it
  kExitInterrupted = 130,  // stopped by SIGINT
  kExitTerminated = 143,   // stopped by SIGTERM
};

}  // namespace zortana::cli
