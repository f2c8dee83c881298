// A long-lived host: loads M-ZOR.so once, shares one exchange record, and opens the
// dialog over and over on one form object, or runs ever longer countdowns, printing
// the process's peak resident set size as it goes. Memory that grows with openings or
// ticks shows as a peak that climbs from line to line. At the end it lists the shared
// libraries mapped into the process: what a host pays for at start-up.
//
//   long_lived_host PATH/M-ZOR.so openings N [SCRIPT]   (SCRIPT: "tick*5,click:2")
//   long_lived_host PATH/M-ZOR.so countdown SECONDS

#include <dlfcn.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "zortana/mzor.h"

namespace {

// Byte offsets into the record, except kTextLength, which is a length. Fields touch without
// padding: the title at 6 runs 50 bytes up to kLine1 at 56, and the one-byte kCheckInitial at 310
// puts the countdown on the odd offset 311. Integers are therefore handled byte by byte, never
// through a short pointer.
constexpr std::size_t kTitle = 6, kLine1 = 56, kTextLength = 50;
constexpr std::size_t kDefaultButton = 286, kButtonSet = 288, kCheckCaption = 290;
constexpr std::size_t kCheckInitial = 310, kCountdown = 311, kIconIndex = 313;
constexpr std::size_t kAnswerButton = 569, kAnswerTimeout = 573;

using Record = std::array<unsigned char, mzor::kRecordLength>;

// Fills the whole field: longer text is cut, shorter text is padded with spaces, and no terminator
// is stored. "Figures" in 50 bytes becomes 7 letters and 43 spaces.
void put_text(Record& r, std::size_t at, std::size_t length, const char* text) {
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i)
    r[at + i] = i < n ? static_cast<unsigned char>(text[i]) : ' ';
}
// Stores the low byte first, whatever the host's byte order: 300 (0x012C) becomes 2C 01. Only the
// low 16 bits are kept.
void put_int(Record& r, std::size_t at, int value) {
  r[at] = static_cast<unsigned char>(value & 0xFF);
  r[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
int get_int(const Record& r, std::size_t at) {
  // The cast restores the sign: bytes FF FF combine to 65535 and come back as -1.
  return static_cast<std::int16_t>(r[at] | (r[at + 1] << 8));
}

// The typical dialog of the figures: three buttons, default 2, an icon, a check box.
Record typical(int countdown) {
  Record r{};
  r.fill(' ');
  for (std::size_t at : {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{565},
                         std::size_t{567}, kAnswerButton, std::size_t{571}, kAnswerTimeout}) {
    // Has to follow the fill with spaces, since an integer left as two spaces would read as
    // 0x2020, that is 8224.
    put_int(r, at, 0);
  }
  put_text(r, kTitle, kTextLength, "Figures");
  put_text(r, kLine1, kTextLength, "El documento ha cambiado.");
  put_text(r, kCheckCaption, 20, "No preguntar mas");
  r[kCheckInitial] = '0';
  put_int(r, kButtonSet, 3);
  put_int(r, kDefaultButton, 2);
  put_int(r, kCountdown, countdown);
  put_int(r, kIconIndex, 5);
  return r;
}

long peak_rss_kib() {
  rusage usage{};
  // Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so memory freed
  // between two lines does not lower the figure.
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The file names of the shared objects mapped into this process, from /proc/self/maps.
std::set<std::string> mapped_libraries() {
  std::set<std::string> names;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path == std::string::npos || line.find(".so", path) == std::string::npos) continue;
    names.insert(line.substr(line.rfind('/') + 1));
  }
  return names;
}

void print_mapped_libraries() {
  const std::set<std::string> names = mapped_libraries();
  std::string list;
  for (const std::string& name : names) list += " " + name;
  std::printf("mapped libraries %zu:%s\n", names.size(), list.c_str());
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "long_lived_host: %s\n", what);
  std::exit(1);
}

mzor::MethodSet* make_form(void* module) {
  auto by_name = reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName"));
  if (by_name == nullptr) fail("the module has no CfDllGetClassObjectByName");
  mzor::ClassFactory* factory = nullptr;
  if (by_name(mzor::kFormNameWide, mzor::kIidClassFactory, reinterpret_cast<void**>(&factory)) !=
      mzor::kOk) {
    fail("no class object for F-ZOR");
  }
  mzor::MethodSet* form = nullptr;
  const mzor::Status status =
      factory->CreateInstance(nullptr, mzor::kIidMethodSet, reinterpret_cast<void**>(&form));
  // Released before the status is checked, so the factory's reference is given up on success and
  // failure alike.
  factory->Release();
  if (status != mzor::kOk) fail("no form object");
  return form;
}

bool open_once(mzor::MethodSet* form) {
  mzor::VariantBool answered = mzor::kFalse;
  // A failed call ends the program, while a dialog that closes without an answer is a normal
  // result, reported as false.
  if (form->DoModal(&answered) != mzor::kOk) fail("DoModal failed");
  return answered != mzor::kFalse;
}

long parse_count(const char* text, long most) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // Rejects text without digits, trailing characters such as "12x", and values outside 1 to most.
  // A number too large for long is clamped by strtol to LONG_MAX and so fails the upper bound.
  if (end == text || *end != '\0' || n < 1 || n > most) fail("the count is not a number in range");
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s PATH/M-ZOR.so openings N [SCRIPT]\n"
                 "       %s PATH/M-ZOR.so countdown SECONDS\n",
                 argv[0], argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) fail(dlerror());
  const std::string mode = argv[2];
  std::printf("loaded: peak RSS %ld KiB\n", peak_rss_kib());

  if (mode == "openings") {
    const long n = parse_count(argv[3], 100000000);
    Record record = typical(30);
    if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) fail("no share");
    if (ZorrtUseEventScript(argc > 4 ? argv[4] : "tick*5,click:2") != 0) fail("bad script");
    mzor::MethodSet* form = make_form(module);
    long answered = 0;
    for (long i = 1; i <= n; ++i) {
      answered += open_once(form) ? 1 : 0;
      if (i == 10 || i == n / 10 || i == n) {
        std::printf("openings %ld: peak RSS %ld KiB (answered %ld, ANSWER_BUTTON %d)\n", i,
                    peak_rss_kib(), answered, get_int(record, kAnswerButton));
      }
    }
    form->Release();
  } else if (mode == "countdown") {
    const long seconds = parse_count(argv[3], 32767);
    // One record for every countdown: the module binds its storage once per load.
    Record record = typical(10);
    if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) fail("no share");
    mzor::MethodSet* form = make_form(module);
    for (long s : {10L, seconds / 10, seconds}) {
      if (s < 1) continue;
      record = typical(static_cast<int>(s));
      const std::string script = "tick*" + std::to_string(s + 1);
      if (ZorrtUseEventScript(script.c_str()) != 0) fail("bad script");
      const bool answered = open_once(form);
      std::printf("countdown %ld s: peak RSS %ld KiB (answered %s, ANSWER_TIMEOUT %d)\n", s,
                  peak_rss_kib(), answered ? "yes" : "no", get_int(record, kAnswerTimeout));
    }
    form->Release();
  } else {
    fail("the mode is openings or countdown");
  }
  print_mapped_libraries();
  ZorrtWithdrawRecord(mzor::kRecordName);
  dlclose(module);
  return 0;
}
