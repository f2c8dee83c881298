#include "cli/StandardOutputPipe.h"

#include <windows.h>
// winternl.h needs the types of windows.h first.
#include <winternl.h>

namespace zortana::cli {
namespace {

// FILE_PIPE_LOCAL_INFORMATION of the native API, which tells the state of a pipe's end.
struct PipeLocalInformation {
  ULONG type, configuration, maximum_instances, current_instances, inbound_quota,
      read_data_available, outbound_quota, write_quota_available, state, end;
};
constexpr ULONG kFilePipeLocalInformation = 24;
constexpr ULONG kPipeDisconnected = 1, kPipeClosing = 4;

using QueryInformationFile = LONG(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, ULONG);

}  // namespace

// A pipe whose reader has closed its end is in the closing (or disconnected) state; a
// pipe the native API cannot describe is taken as read, and a failed write says otherwise.
bool standard_output_reader_gone() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_PIPE) {
    return false;
  }
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return false;
  const auto query = reinterpret_cast<QueryInformationFile>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationFile")));
  if (query == nullptr) return false;
  IO_STATUS_BLOCK status{};
  PipeLocalInformation info{};
  if (query(out, &status, &info, sizeof info, kFilePipeLocalInformation) < 0) return false;
  return info.state == kPipeClosing || info.state == kPipeDisconnected;
}

}  // namespace zortana::cli
