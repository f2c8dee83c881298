// Writes a type library through the system's type-library creation API: the module's,
// because its names (M-ZOR, F-ZOR, _MethodSetF-ZOR, _EventSetF-ZOR) hold hyphens that
// no IDL compiler accepts, and zorrt's, from the same member table as its object. Runs
// at build time (under Wine on Linux).
//
//   make-typelib OUT.tlb win32|win64 module|record

#include <cstdio>
#include <cwchar>

#include "tools/typelib/TypeLibSteps.h"

int wmain(int argc, wchar_t** argv) {
  using namespace zortana::tools;
  const bool kind_ok =
      argc == 4 && (std::wcscmp(argv[2], L"win32") == 0 || std::wcscmp(argv[2], L"win64") == 0);
  const bool library_ok =
      kind_ok && (std::wcscmp(argv[3], L"module") == 0 || std::wcscmp(argv[3], L"record") == 0);
  if (!library_ok) {
    std::fprintf(stderr, "usage: make-typelib OUT.tlb win32|win64 module|record\n");
    return 2;
  }
  check(CoInitialize(nullptr), "CoInitialize");
  const SYSKIND kind = std::wcscmp(argv[2], L"win32") == 0 ? SYS_WIN32 : SYS_WIN64;
  if (std::wcscmp(argv[3], L"module") == 0) {
    write_module_typelib(kind, argv[1]);
  } else {
    write_record_typelib(kind, argv[1]);
  }
  CoUninitialize();
  return 0;
}
