// A host that loads the module M-ZOR.so, fills its exchange record, opens the form
// F-ZOR modally and prints the answer. The dialog is the real one: the Qt window when a
// display can be opened, else the terminal dialog (ZORTANA_BACKEND=qt|tty|headless
// forces one). With a script as the second argument (e.g. "click:2") the dialog shows
// no window and takes its events from it instead.
//
// DoModal is called on the host's user-interface thread, here the main thread, and
// returns when the dialog has closed.
//
//   mzor-host-example ./M-ZOR.so [script]

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "zortana/mzor.h"

namespace {

// Offsets of the few record fields this host uses; integers are little-endian.
constexpr std::size_t kTitle = 6, kLine1 = 56, kLine2 = 106, kTextLength = 50;
constexpr std::size_t kDefaultButton = 286, kButtonSet = 288, kCheckInitial = 310;
constexpr std::size_t kCountdown = 311, kIconIndex = 313;
constexpr std::size_t kAnswerButton = 569, kAnswerCheck = 571, kAnswerTimeout = 573;

using Record = std::array<unsigned char, mzor::kRecordLength>;

void put_text(Record& r, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; i < kTextLength; ++i)
    r[at + i] = i < n ? static_cast<unsigned char>(text[i]) : ' ';
}
void put_int(Record& r, std::size_t at, int value) {
  r[at] = static_cast<unsigned char>(value & 0xFF);
  r[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
int get_int(const Record& r, std::size_t at) {
  return static_cast<std::int16_t>(r[at] | (r[at + 1] << 8));
}

// A blank record: texts spaces, integers 0, the check digit "0".
Record blank() {
  Record r{};
  r.fill(' ');
  for (std::size_t at : {std::size_t{0}, std::size_t{2}, std::size_t{4}, kDefaultButton, kButtonSet,
                         kCountdown, kIconIndex, std::size_t{565}, std::size_t{567}, kAnswerButton,
                         kAnswerCheck, kAnswerTimeout}) {
    put_int(r, at, 0);
  }
  r[kCheckInitial] = '0';
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH/M-ZOR.so [script]\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto by_name = reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName"));

  Record record = blank();
  put_text(record, kTitle, "Zortana");
  put_text(record, kLine1, "The file has changed.");
  put_text(record, kLine2, "Save it before closing?");
  put_int(record, kButtonSet, 3);  // Si, No, Cancelar
  put_int(record, kDefaultButton, 2);
  put_int(record, kCountdown, 30);
  put_int(record, kIconIndex, 5);
  // Share the record before the first DoModal; without it DoModal answers false.
  if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) {
    std::fprintf(stderr, "the record could not be shared\n");
    return 1;
  }
  if (argc > 2 && ZorrtUseEventScript(argv[2]) != 0) return 1;

  mzor::ClassFactory* factory = nullptr;
  mzor::MethodSet* form = nullptr;
  mzor::Status status =
      by_name(mzor::kFormNameWide, mzor::kIidClassFactory, reinterpret_cast<void**>(&factory));
  if (status == mzor::kOk) {
    status = factory->CreateInstance(nullptr, mzor::kIidMethodSet, reinterpret_cast<void**>(&form));
    factory->Release();
  }
  if (status != mzor::kOk) {
    std::fprintf(stderr, "no form object: status 0x%08x\n", static_cast<unsigned>(status));
    return 1;
  }
  // False at once (with one line on standard error) when no window may be shown.
  mzor::VariantBool answered = mzor::kFalse;
  form->DoModal(&answered);
  form->Release();
  std::printf("answered=%s button=%d check=%d timeout=%d\n", answered ? "yes" : "no",
              get_int(record, kAnswerButton), get_int(record, kAnswerCheck),
              get_int(record, kAnswerTimeout));
  ZorrtWithdrawRecord(mzor::kRecordName);
  dlclose(module);
  return 0;
}
