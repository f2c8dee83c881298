#include "cli/RecordFile.h"

#include <windows.h>

#include <utility>

#include "cli/CliError.h"
#include "cli/DeviceName.h"
#include "cli/RecordLock.h"
#include "cli/StopSignals.h"
#include "cli/win32/WideText.h"

namespace zortana::cli {
namespace {

// INVALID_HANDLE_VALUE is -1 as an integer, so -1 in file_ stands for no open file.
HANDLE handle_of(std::intptr_t file) {
  return reinterpret_cast<HANDLE>(file);
}

// To be called straight after the failure, since a later system call may overwrite the error code.
std::string last_error() {
  return system_message(GetLastError());
}

// Where the folder part of a path ends: after its last separator, "X:" included.
std::size_t folder_end(const std::wstring& path) {
  // "C:rec" gives 2, so a temporary name for it stays in the current folder of drive C.
  const auto slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) return slash + 1;
  return path.size() >= 2 && path[1] == L':' ? 2 : 0;
}

// Six letters and digits that differ from run to run and from try to try.
std::wstring random_suffix(unsigned attempt) {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  // The attempt number is mixed in so that two tries at the same counter value still give
  // different names.
  unsigned long long x = static_cast<unsigned long long>(now.QuadPart) ^
                         (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                         (attempt * 0x9E3779B97F4A7C15ULL);
  constexpr wchar_t kDigits[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring out;
  for (int i = 0; i < 6; ++i) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    // The upper bits are used because the low bits of such a multiply-and-add sequence repeat
    // after few steps.
    out.push_back(kDigits[(x >> 33) % 36]);
  }
  return out;
}

// ".NAME.XXXXXX" beside the target, NAME shortened to the 255 UTF-16 units of a name.
std::wstring temporary_name(const std::wstring& target, unsigned attempt) {
  const std::size_t end = folder_end(target);
  std::wstring base = target.substr(end);
  constexpr std::size_t kRoom = 255 - 8;  // "." before, ".XXXXXX" after
  if (base.size() > kRoom) base.resize(kRoom);
  return target.substr(0, end) + L"." + base + L"." + random_suffix(attempt);
}

// The absolute form of a name (ReplaceFileW of Wine finds no folder in a bare name).
std::wstring full_path(const std::wstring& path) {
  // The first call counts the closing null and the second does not: "C:\a" gives 5, then 4, and
  // resize drops the null. If the path has grown in between, got is not below n and the name is
  // returned unchanged.
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return path;
  full.resize(got);
  return full;
}

}  // namespace

record::RecordBuffer read_record_file(const std::string& path) {
  const auto fail = [&path](const std::string& why) {
    return CliError(kExitNoInput, "cannot read record file '" + path + "': " + why);
  };
  // A device is never opened: a read from CON or COM1 would wait for ever.
  if (is_device_name(path)) throw fail("it is a device name, not a record file");
  const HANDLE file = CreateFileW(wide_text(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw fail(last_error());
  // A pipe or a character device reached by another name is refused before a read.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    throw fail("it is a pipe or a device, not a record file");
  }
  record::RecordBuffer record{};
  std::size_t total = 0;
  bool longer = false;
  for (;;) {
    char extra = 0;
    const bool full = total == record.size();
    DWORD n = 0;
    const BOOL ok = full ? ReadFile(file, &extra, 1, &n, nullptr)
                         : ReadFile(file, record.data() + total,
                                    static_cast<DWORD>(record.size() - total), &n, nullptr);
    if (!ok) {
      const std::string why = last_error();
      CloseHandle(file);
      throw fail(why);
    }
    if (n == 0) break;
    if (full) {
      longer = true;
      break;
    }
    total += n;
  }
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file, &size) != 0;
  CloseHandle(file);
  if (total != record.size() || longer) {
    const std::string shown = !longer ? std::to_string(total)
                              : sized ? std::to_string(size.QuadPart)
                                      : std::string("more than 575");
    throw CliError(kExitBadRecord,
                   "record file '" + path + "' has " + shown + " bytes; a record has exactly 575");
  }
  return record;
}

AtomicFile::AtomicFile(std::string path, const void* data, std::size_t size)
    : shown_(std::move(path)), target_(shown_) {
  const auto fail = [this](const std::string& why) {
    return CliError(kExitCannotWrite, "cannot write '" + shown_ + "': " + why);
  };
  if (is_device_name(target_)) throw fail("it is a device name, not a record file");
  const std::wstring target = wide_text(target_);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw fail("it is a folder");
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) throw fail("the file is read-only");
    // What ReplaceFileW needs of it: write and delete access, and nobody holding it locked.
    const HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) throw fail(last_error());
    CloseHandle(existing);
  }
  {
    // The console handler sees the file in the same step as it is made.
    const HeldStopSignals held;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring temp;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
      temp = temporary_name(target, attempt);
      // Shared for deleting, so the console handler can remove it while it is open.
      file = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) throw fail(last_error());
    file_ = reinterpret_cast<std::intptr_t>(file);
    temp_ = utf8_text(temp).value_or(std::string());
    remove_on_stop(temp_.c_str());
  }
  try {
    if (data != nullptr) write_at_start(data, size);
  } catch (...) {
    discard();
    throw;
  }
}

AtomicFile::~AtomicFile() {
  discard();
}

void AtomicFile::discard() {
  // Closed before the deletion, as a deleted name may linger while a handle to the file is open.
  if (file_ != -1) CloseHandle(handle_of(file_));
  file_ = -1;
  if (!temp_.empty()) {
    const HeldStopSignals held;
    DeleteFileW(wide_text(temp_).c_str());
    forget_on_stop(temp_.c_str());
    temp_.clear();
  }
}

void AtomicFile::write_at_start(const void* data, std::size_t size) {
  const auto fail = [this](const std::string& why) {
    return CliError(kExitCannotWrite, "cannot write '" + shown_ + "': " + why);
  };
  const HANDLE file = handle_of(file_);
  // The last call left the file pointer at the end of its data, so it goes back to the start
  // before anything is written.
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) throw fail(last_error());
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    DWORD n = 0;
    if (!WriteFile(file, p + done, static_cast<DWORD>(size - done), &n, nullptr)) {
      throw fail(last_error());
    }
    // A write that succeeds with no bytes would otherwise repeat for ever.
    if (n == 0) throw fail("no space");
    done += n;
  }
  // SetEndOfFile cuts at the file pointer, which now stands at size: 100 bytes after an earlier
  // 575 drop the last 475.
  if (size < written_ && !SetEndOfFile(file)) throw fail(last_error());
  written_ = size;
}

bool AtomicFile::commit(const void* data, std::size_t size, RecordLock* read) {
  write_at_start(data, size);
  const auto fail = [this](const std::string& why) {
    return CliError(kExitCannotWrite, "cannot write '" + shown_ + "': " + why);
  };
  const HANDLE file = handle_of(file_);
  file_ = -1;
  if (!FlushFileBuffers(file)) {
    const std::string why = last_error();
    CloseHandle(file);
    throw fail(why);
  }
  if (!CloseHandle(file)) throw fail(last_error());
  // Another program's file is never replaced by an answer to what it no longer holds.
  if (read != nullptr) {
    if (!read->unchanged()) {
      discard();
      return false;
    }
    read->release();
  }
  const std::wstring target = full_path(wide_text(target_));
  const std::wstring temp = full_path(wide_text(temp_));
  {
    // The handler forgets the name in the same step as it goes.
    const HeldStopSignals held;
    bool placed = false;
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
      // The target's attributes and access list pass to the new content.
      placed = ReplaceFileW(target.c_str(), temp.c_str(), nullptr, 0, nullptr, nullptr) != 0;
      // The old file is gone but the new one kept its name: it is moved in below.
      if (!placed && GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) throw fail(last_error());
    }
    if (!placed && !MoveFileExW(temp.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw fail(last_error());
    }
    forget_on_stop(temp_.c_str());
    temp_.clear();
  }
  return true;
}

}  // namespace zortana::cli
