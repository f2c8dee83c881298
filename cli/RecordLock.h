#pragma once
// The record a dialog run reads and writes back is locked from the read to the commit,
// so two runs never answer into the same record at once, and what the file was when it
// was read is kept, so the commit can leave a file that another program changed in the
// meantime as it is. The lock is advisory and on the record file itself: flock (an
// exclusive lock of the open file) on POSIX, an exclusive byte-range lock beyond the
// record's data on Windows (which leaves reading to everyone). Where the file system
// offers no locks, the check at commit still applies. One implementation per platform:
// cli/posix/RecordLock.cpp, cli/win32/RecordLock.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zortana::cli {

// What a run does when another run holds the record: ends at once, or waits for it.
enum class LockWait { Refuse, Wait };

// Identity, times and bytes of the file a record name reaches at one moment.
struct FileSnapshot {
  bool regular = false;  // false: no regular file could be opened there
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;  // the status change time: owner, mode, links, attributes
  std::size_t length = 0;       // of bytes, one more than a record when the file is longer
  std::array<unsigned char, 576> bytes{};

  bool operator==(const FileSnapshot&) const = default;
};

class RecordLock {
 public:
  // Locks the record file path for the run. CliError 73 naming the record as in use when
  // another run holds it and wait is Refuse; with Wait, waits until it is free (a stop
  // signal still ends the run). A name that opens no regular file is not locked: reading
  // it says what is wrong.
  RecordLock(std::string path, LockWait wait);
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  ~RecordLock();

  // CliError 73 when the file at the name is no longer the one locked: it was replaced
  // or written between the lock and the read, so what was read may be neither.
  void check_read() const;
  // Whether the name still reaches the file that was read, with the same size, times
  // and bytes.
  bool unchanged() const;
  // Lets the lock go before the run ends: on Windows just before the record is replaced,
  // which an open handle of the old file could stop.
  void release();

 private:
  std::string path_;
  std::intptr_t file_ = -1;  // the locked file: a descriptor, or a HANDLE on Windows
  FileSnapshot read_;        // the file when it was locked
};

}  // namespace zortana::cli
