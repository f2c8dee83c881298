// A host of M-ZOR.so with signals of its own: it sets each named signal as told, may
// start an interval timer, opens the dialog once through the module and writes to OUT
// how DoModal returned, how often each counting handler ran, and which signals' actions
// differ after the dialog from before it.
//
//   tty_signal_host M-ZOR.so OUT [--itimer MS] [NAME=count|ignore|default]...
//
// NAME is a signal without "SIG" (ALRM, INT, TSTP, ...). "count" installs a handler
// without SA_RESTART, so a wait it interrupts fails with EINTR.

#include <dlfcn.h>
#include <signal.h>
#include <sys/time.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "record/RecordLayout.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

struct Named {
  const char* name;
  int number;
};
constexpr std::array<Named, 9> kSignals{{{"HUP", SIGHUP},
                                         {"INT", SIGINT},
                                         {"TERM", SIGTERM},
                                         {"USR1", SIGUSR1},
                                         {"ALRM", SIGALRM},
                                         {"TSTP", SIGTSTP},
                                         {"CONT", SIGCONT},
                                         {"WINCH", SIGWINCH},
                                         {"PIPE", SIGPIPE}}};

// How often the counting handler ran, by signal number.
volatile sig_atomic_t g_count[NSIG] = {};

extern "C" void count_signal(int number) {
  g_count[number] = g_count[number] + 1;
}

int number_of(std::string_view name) {
  for (const Named& n : kSignals) {
    if (name == n.name) return n.number;
  }
  return 0;
}

bool set_action(int number, std::string_view how) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  if (how == "count") {
    action.sa_handler = count_signal;
  } else if (how == "ignore") {
    action.sa_handler = SIG_IGN;
  } else if (how == "default") {
    action.sa_handler = SIG_DFL;
  } else {
    return false;
  }
  return sigaction(number, &action, nullptr) == 0;
}

// SA_RESTORER is the C library's own business: it adds it whenever it sets an action.
bool same_action(const struct sigaction& a, const struct sigaction& b) {
  constexpr int kRestorer = 0x04000000;
  return a.sa_handler == b.sa_handler && (a.sa_flags & ~kRestorer) == (b.sa_flags & ~kRestorer);
}

void put_text(zortana::record::RecordBuffer& r, Field f, const std::string& text) {
  const auto& at = zortana::record::layout(f);
  std::string padded = text.substr(0, at.length);
  padded.resize(at.length, ' ');
  std::memcpy(r.data() + at.offset, padded.data(), at.length);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s M-ZOR.so OUT [--itimer MS] [NAME=ACTION]...\n", argv[0]);
    return 2;
  }
  long interval_ms = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto eq = arg.find('=');
    if (arg == "--itimer" && i + 1 < argc) {
      interval_ms = std::atol(argv[++i]);
    } else if (eq == std::string_view::npos || number_of(arg.substr(0, eq)) == 0 ||
               !set_action(number_of(arg.substr(0, eq)), arg.substr(eq + 1))) {
      std::fprintf(stderr, "tty_signal_host: bad argument %s\n", argv[i]);
      return 2;
    }
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto record = zortana::record::blank_record();
  ExchangeRecord rec(record.data());
  put_text(record, Field::TITLE, "Host");
  put_text(record, Field::LINE_1, "The file has changed.");
  rec.set_integer(Field::BUTTON_SET, 3);  // Si, No, Cancelar
  rec.set_integer(Field::DEFAULT_BUTTON, 1);
  rec.set_integer(Field::ANSWER_BUTTON, -1);
  if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) return 1;
  mzor::MethodSet* form = mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
  if (form == nullptr) {
    std::fprintf(stderr, "no form object\n");
    return 1;
  }

  std::array<struct sigaction, NSIG> before{};
  for (int s = 1; s < NSIG; ++s) sigaction(s, nullptr, &before[std::size_t(s)]);
  if (interval_ms > 0) {
    const timeval every{interval_ms / 1000, (interval_ms % 1000) * 1000};
    const itimerval timer{every, every};
    setitimer(ITIMER_REAL, &timer, nullptr);
  }
  mzor::VariantBool answered = 7;
  const mzor::Status status = form->DoModal(&answered);
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);

  std::string changed;
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction after {};
    sigaction(s, nullptr, &after);
    if (!same_action(before[std::size_t(s)], after)) {
      if (!changed.empty()) changed += ',';
      changed += std::to_string(s);
    }
  }
  const std::string part = std::string(argv[2]) + ".part";
  FILE* out = std::fopen(part.c_str(), "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "status=%d\nanswered=%s\nbutton=%d\nchanged=%s\n", int(status),
               answered == mzor::kTrue ? "yes" : (answered == mzor::kFalse ? "no" : "?"),
               rec.integer(Field::ANSWER_BUTTON), changed.c_str());
  for (const Named& n : kSignals) std::fprintf(out, "%s=%d\n", n.name, int(g_count[n.number]));
  std::fclose(out);
  std::rename(part.c_str(), argv[2]);
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  return 0;
}
