#pragma once
// Record files: read whole and checked, written through a temporary file beside the
// target and a rename, so a reader sees the whole old or the whole new record. The
// rename replaces the file: a hard link to it keeps the old content. On Windows the
// temporary file replaces the target with ReplaceFileW (which keeps its attributes and
// access list), or moves into place with MoveFileExW when there is none, written through
// to disk; names are UTF-8 and go to the wide file functions. One implementation per
// platform: cli/posix/RecordFile.cpp, cli/win32/RecordFile.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

#include "record/BlankRecord.h"

namespace zortana::cli {

class RecordLock;

// The 575 bytes of a record file; a missing, unreadable, short or long file is a CliError.
record::RecordBuffer read_record_file(const std::string& path);

class AtomicFile {
 public:
  // Prepares the replacement of path, so that everything that can fail is found now,
  // before anyone answers: links are followed by the protected-symlinks rule, the file
  // must be replaceable (see posix/ReplaceRule.h), and the temporary file beside it is
  // made with the owner, group, mode, access list and user.* extended attributes of the
  // file it replaces (never setuid or setgid, never the folder's default access list) and
  // holds the size bytes of data (a full disk shows here). On Windows the file must
  // be a file that is not read-only. The temporary file is removed by the stop handlers.
  // CliError 73 when any of it cannot be.
  explicit AtomicFile(std::string path, const void* data = nullptr, std::size_t size = 0);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~AtomicFile();

  // Writes the bytes over the prepared ones, flushes them to disk, renames the file over
  // the target and flushes the folder (on Windows: replaces the target, written through).
  // With read, the lock of the record being replaced, the target is checked just before
  // that it is still the file that was read; when it is not, it is left as it is, the
  // temporary file is removed and the result is false. The lock is held through the
  // rename (on Windows it is let go just before the target is replaced).
  bool commit(const void* data, std::size_t size, RecordLock* read = nullptr);
  const std::string& temporary_path() const { return temp_; }

 private:
  void write_at_start(const void* data, std::size_t size);
  void discard();
  std::string shown_;  // the name as given, for messages
  std::string target_;
  std::string temp_;
  std::intptr_t file_ = -1;  // the temporary file: a descriptor, or a HANDLE on Windows
  std::size_t written_ = 0;
};

}  // namespace zortana::cli
