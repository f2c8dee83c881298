#pragma once
// Record files: read whole and checked, written through a temporary file beside the
// target and a rename, so a reader sees the whole old or the whole new record.

#include <string>

#include "record/BlankRecord.h"

namespace zortana::cli {

// The 575 bytes of a record file; a missing, unreadable, short or long file is a CliError.
record::RecordBuffer read_record_file(const std::string& path);

class AtomicFile {
 public:
  // Makes the temporary file beside path at once, so an unwritable place is found
  // before anything else happens. CliError when it cannot.
  explicit AtomicFile(std::string path);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~AtomicFile();

  // Writes the bytes, flushes them to disk and renames the file over the target.
  void commit(const void* data, std::size_t size);
  const std::string& temporary_path() const { return temp_; }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace zortana::cli
