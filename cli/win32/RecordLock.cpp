#include "cli/RecordLock.h"

#include <windows.h>

#include <utility>

#include "cli/CliError.h"
#include "cli/win32/WideText.h"

namespace zortana::cli {
namespace {

HANDLE handle_of(std::intptr_t file) {
  return reinterpret_cast<HANDLE>(file);
}

// The byte that runs lock: far beyond any record's data, so the lock, which Windows
// enforces on the bytes it covers, never stops anyone reading the record.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

std::int64_t nanoseconds(LARGE_INTEGER ticks) {
  return ticks.QuadPart * 100;
}

// The open file as a snapshot: its identity, times and first bytes. Not regular when it
// is no disk file, a folder, or cannot be read.
FileSnapshot snapshot_of(HANDLE file) {
  FileSnapshot s;
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return s;
  }
  s.device = info.dwVolumeSerialNumber;
  s.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  s.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                     info.nFileSizeLow);
  s.modified_ns = nanoseconds(basic.LastWriteTime);
  s.changed_ns = nanoseconds(basic.ChangeTime);
  while (s.length < s.bytes.size()) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(s.length);
    DWORD n = 0;
    if (!ReadFile(file, s.bytes.data() + s.length, static_cast<DWORD>(s.bytes.size() - s.length),
                  &n, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return FileSnapshot{};
    }
    if (n == 0) break;
    s.length += n;
  }
  s.regular = true;
  return s;
}

// The file path names, opened for reading and shared for everything, so the lock stops
// nobody but another run; INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE open_shared(const std::string& path) {
  return CreateFileW(wide_text(path).c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// What path reaches now.
FileSnapshot snapshot_at(const std::string& path) {
  const HANDLE file = open_shared(path);
  if (file == INVALID_HANDLE_VALUE) return FileSnapshot{};
  const FileSnapshot s = snapshot_of(file);
  CloseHandle(file);
  return s;
}

// Whether path still names the open file.
bool names(const std::string& path, HANDLE file) {
  const FileSnapshot now = snapshot_at(path);
  const FileSnapshot open = snapshot_of(file);
  return now.regular && open.regular && now.device == open.device && now.file == open.file;
}

}  // namespace

RecordLock::RecordLock(std::string path, LockWait wait) : path_(std::move(path)) {
  for (;;) {
    const HANDLE file = open_shared(path_);
    if (file == INVALID_HANDLE_VALUE) return;
    if (GetFileType(file) != FILE_TYPE_DISK) {
      CloseHandle(file);
      return;
    }
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    const DWORD how =
        LOCKFILE_EXCLUSIVE_LOCK | (wait == LockWait::Refuse ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    const bool locked = LockFileEx(file, how, 0, 1, 0, &at) != 0;
    if (!locked && GetLastError() == ERROR_LOCK_VIOLATION) {
      CloseHandle(file);
      throw CliError(kExitCannotWrite, "record file '" + path_ +
                                           "' is in use: another program holds its lock "
                                           "(--wait-lock waits for it)");
    }
    // The run that held the lock may have put its new record in place meanwhile: lock the
    // file the name reaches now. Where the file system has no locks only the check at
    // commit applies.
    if (locked && !names(path_, file)) {
      CloseHandle(file);
      continue;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    read_ = snapshot_of(file);
    return;
  }
}

void RecordLock::release() {
  if (file_ != -1) CloseHandle(handle_of(file_));
  file_ = -1;
}

bool RecordLock::unchanged() const {
  return snapshot_at(path_) == read_;
}

}  // namespace zortana::cli
