#include "cli/SameFile.h"

#include <io.h>
#include <windows.h>

#include <optional>

#include "cli/win32/WideText.h"

namespace zortana::cli {
namespace {

// A file by volume and file index; for a name not there yet, its folder's and the name
// in upper case (names differ only in case on Windows name the same file).
struct Identity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  std::optional<std::wstring> name;

  bool operator==(const Identity&) const = default;
};

std::optional<Identity> of_handle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, std::nullopt};
}

// Opened for its attributes only, so any file or folder is reached whoever has it open.
std::optional<Identity> of_name(const std::wstring& path) {
  const HANDLE file =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  auto found = of_handle(file);
  CloseHandle(file);
  return found;
}

// Where the folder part of a path ends: after its last separator, "X:" included.
std::size_t folder_end(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) return slash + 1;
  return path.size() >= 2 && path[1] == L':' ? 2 : 0;
}

std::optional<Identity> identity(const std::string& utf8) {
  const std::wstring path = wide_text(utf8);
  if (auto found = of_name(path)) return found;
  const std::size_t end = folder_end(path);
  std::wstring folder = end == 0 ? L"." : path.substr(0, end);
  // "C:\" and "\" stay the roots they are; "a\" becomes "a".
  if (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/') &&
      !(folder.size() == 3 && folder[1] == L':')) {
    folder.pop_back();
  }
  auto found = of_name(folder);
  if (!found) return std::nullopt;
  std::wstring name = path.substr(end);
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  found->name = std::move(name);
  return found;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  const auto ia = identity(a);
  const auto ib = identity(b);
  return ia && ib && *ia == *ib;
}

bool same_file(int fd, const std::string& path) {
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1 || handle == -2) return false;
  const auto ifd = of_handle(reinterpret_cast<HANDLE>(handle));
  const auto ip = identity(path);
  return ifd && ip && *ifd == *ip;
}

bool name_taken(const std::string& path) {
  return GetFileAttributesW(wide_text(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace zortana::cli
