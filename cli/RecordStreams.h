#pragma once
// A record that passes through a pipe: read whole from standard input, written whole to
// standard output ("-" as the record's file). Both carry the 575 bytes as they are (in
// binary mode on Windows) and nothing else. There is no file to lock or to check at the
// end: what was read is what the dialog answers.

#include <string_view>

#include "record/BlankRecord.h"

namespace zortana::cli {

// CliError 64 naming what ("--record -") when standard input is a terminal: a binary
// record is never typed in.
void require_record_input(std::string_view what);

// The 575 bytes on standard input, then its end. CliError 64 as above, 65 when it holds
// fewer or more bytes, 66 when it cannot be read.
record::RecordBuffer read_record_standard_input(std::string_view what);

// Checked before the dialog, so a standard output the record cannot go to costs no
// answer: CliError 64 naming what ("--out -") when it is a terminal, 73 when it was closed
// at start or is a pipe whose reader has gone.
void require_record_output(std::string_view what);

// Writes the whole record and flushes it; CliError 73 naming what when any of it could
// not be written (nothing claims a record that did not arrive whole).
void write_record_standard_output(const record::RecordBuffer& record, std::string_view what);

}  // namespace zortana::cli
