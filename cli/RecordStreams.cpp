#include "cli/RecordStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CliError.h"
#include "cli/StandardDescriptors.h"
#include "cli/StandardOutput.h"

namespace zortana::cli {

void require_record_input(std::string_view what) {
  if (standard_stream_is_terminal(0)) {
    throw CliError(kExitUsage,
                   std::string(what) + ": standard input is a terminal; pipe a record into it");
  }
}

record::RecordBuffer read_record_standard_input(std::string_view what) {
  require_record_input(what);
  // One byte more than a record shows a longer input without reading all of it.
  char bytes[record::kRecordLength + 1];
  errno = 0;
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, stdin);
  if (std::ferror(stdin) != 0) {
    const int error = errno;
    throw CliError(kExitNoInput, std::string(what) +
                                     ": cannot read the record from standard input: " +
                                     (error != 0 ? std::strerror(error) : "read error"));
  }
  if (got != record::kRecordLength) {
    throw CliError(kExitBadRecord, std::string(what) + ": the record on standard input has " +
                                       (got > record::kRecordLength ? "more than " : "") +
                                       std::to_string(std::min(got, record::kRecordLength)) +
                                       " bytes; a record has exactly " +
                                       std::to_string(record::kRecordLength));
  }
  record::RecordBuffer record{};
  std::memcpy(record.data(), bytes, record.size());
  return record;
}

void require_record_output(std::string_view what) {
  if (standard_stream_is_terminal(1)) {
    throw CliError(kExitUsage, std::string(what) +
                                   ": standard output is a terminal, and a record is binary; "
                                   "redirect it to a file or a pipe");
  }
  require_standard_output(what, kExitCannotWrite);
}

void write_record_standard_output(const record::RecordBuffer& record, std::string_view what) {
  write_standard_output(
      std::string_view(reinterpret_cast<const char*>(record.data()), record.size()), what,
      kExitCannotWrite);
}

}  // namespace zortana::cli
