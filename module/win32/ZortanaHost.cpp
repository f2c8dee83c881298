// zortana.exe for Windows: shows the dialog for an exchange record kept in a file
// and writes the answered record back.
//
//   zortana.exe RECORD-FILE
//
// Exit status: 0 answered (a button or the countdown), 1 the window was closed
// without an answer (the file is left as it was), 2 a wrong argument or record file,
// 3 the module M-ZOR.dll beside the program could not be used.

#include <windows.h>
// oleauto.h needs the types of windows.h first.
#include <oleauto.h>

#include <array>
#include <cstdio>
#include <string>

#include "zortana/mzor.h"

namespace {

using Record = std::array<unsigned char, mzor::kRecordLength>;
using ByName = HRESULT(__stdcall*)(const wchar_t*, REFIID, void**);

constexpr int kAnswered = 0, kNoAnswer = 1, kBadInput = 2, kNoModule = 3;

bool read_record(const std::string& path, Record& record) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "zortana: cannot open %s\n", path.c_str());
    return false;
  }
  const std::size_t n = std::fread(record.data(), 1, record.size(), f);
  const bool longer = std::fgetc(f) != EOF;
  std::fclose(f);
  if (n != record.size() || longer) {
    std::fprintf(stderr, "zortana: %s must hold exactly %zu bytes (an exchange record)\n",
                 path.c_str(), record.size());
    return false;
  }
  return true;
}

// Written beside the file and moved over it, so the file is never half-written.
bool write_record(const std::string& path, const Record& record) {
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(record.data(), 1, record.size(), f) == record.size();
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  ok = ok && MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) {
    DeleteFileA(part.c_str());
    std::fprintf(stderr, "zortana: cannot write %s\n", path.c_str());
  }
  return ok;
}

std::string beside_program(const char* name) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

// The form F-ZOR from the module by its name, without any registration.
IDispatch* make_form(HMODULE module) {
  auto by_name = reinterpret_cast<ByName>(
      reinterpret_cast<void*>(GetProcAddress(module, "CfDllGetClassObjectByName")));
  IClassFactory* factory = nullptr;
  if (by_name == nullptr ||
      FAILED(by_name(L"F-ZOR", IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
    return nullptr;
  }
  IDispatch* form = nullptr;
  if (FAILED(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&form)))) {
    form = nullptr;
  }
  factory->Release();
  return form;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zortana RECORD-FILE\n");
    return kBadInput;
  }
  Record record{};
  if (!read_record(argv[1], record)) return kBadInput;

  CoInitialize(nullptr);
  HMODULE module = LoadLibraryA(beside_program("M-ZOR.dll").c_str());
  IDispatch* form = module != nullptr ? make_form(module) : nullptr;
  if (form == nullptr) {
    std::fprintf(stderr, "zortana: cannot use the module M-ZOR.dll beside the program\n");
    return kNoModule;
  }
  ZorrtShareRecord(mzor::kRecordName, record.data(), record.size());
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = form->Invoke(mzor::kDispDoModal, IID_NULL, 0, DISPATCH_METHOD, &none, &result,
                                  nullptr, nullptr);
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  CoUninitialize();
  if (FAILED(hr) || result.vt != VT_BOOL || result.boolVal == VARIANT_FALSE) return kNoAnswer;
  return write_record(argv[1], record) ? kAnswered : kBadInput;
}
