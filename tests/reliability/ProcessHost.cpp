// A host of M-ZOR.so that does to its own process what real hosts do: changes its working
// directory, closes or redirects its standard descriptors, sets a message handler, forks.
// It runs its steps in order and writes one result line per step to RESULTS (kept on a
// high descriptor, so the standard numbers stay free for the steps).
//
//   reliability_process_host M-ZOR.so RESULTS STEP...
//
//   share:N       share a record whose countdown is N seconds (0: none)
//   modal         DoModal                        -> modal=yes|no|? button=N
//   chdir:DIR     change the working directory
//   close:N       close descriptor N
//   open:PATH     open PATH for writing; it takes the lowest free number -> open=N
//   redirect:PATH open PATH and make it descriptor 2
//   script:TEXT   ZorrtUseEventScript(TEXT)      -> script=STATUS
//   hook:PATH     the message handler appends each line to PATH; hook:- removes it
//   fork:HOW      fork; the child does HOW and the parent waits at most 20 s
//                 -> fork=HOW child=exit:N|signal:N|hung. HOW: exit (an exit handler and
//                 an unflushed stream of its own, then exit(3)), _exit (status 0), exec
//                 (/bin/true), modal (DoModal, then exit(4))

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "record/RecordLayout.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

constexpr int kHighDescriptor = 20;
constexpr auto kChildLimit = std::chrono::seconds(20);

int g_results = -1;
int g_hook = -1;
zortana::record::RecordBuffer g_record = zortana::record::blank_record();

void put_text(Field f, const std::string& text) {
  const auto& at = zortana::record::layout(f);
  std::string padded = text.substr(0, at.length);
  padded.resize(at.length, ' ');
  std::memcpy(g_record.data() + at.offset, padded.data(), at.length);
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(std::size_t(n));
  }
}

void result(const std::string& line) {
  write_all(g_results, line + "\n");
}

// A descriptor moved above the standard numbers, close-on-exec.
int high(int fd) {
  if (fd < 0) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kHighDescriptor);
  ::close(fd);
  return moved;
}

void hook_line(const char* line, void* /*context*/) {
  write_all(g_hook, std::string(line) + "\n");
}

mzor::MethodSet* make_form(void* module) {
  return mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
}

std::string modal(void* module) {
  mzor::MethodSet* form = make_form(module);
  if (form == nullptr) return "modal=? (no form object)";
  ExchangeRecord(g_record.data()).set_integer(Field::ANSWER_BUTTON, -1);
  mzor::VariantBool answered = 7;
  const mzor::Status status = form->DoModal(&answered);
  form->Release();
  return std::string("modal=") +
         (status != mzor::kOk ? "?"
                              : (answered == mzor::kTrue    ? "yes"
                                 : answered == mzor::kFalse ? "no"
                                                            : "?")) +
         " button=" + std::to_string(ExchangeRecord(g_record.data()).integer(Field::ANSWER_BUTTON));
}

void child_exit_handler() {
  result("child exit handler ran");
}

[[noreturn]] void child(void* module, std::string_view how) {
  if (how == "exit") {
    // What exit still owes the child: its own exit handler, its unwritten stream, its status.
    std::atexit(&child_exit_handler);
    if (FILE* stream = ::fdopen(::dup(g_results), "a"))
      std::fputs("child stream flushed\n", stream);
    std::exit(3);
  }
  if (how == "_exit") ::_exit(0);
  if (how == "exec") {
    ::execl("/bin/true", "true", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  result("child " + modal(module));
  std::exit(4);
}

std::string fork_step(void* module, std::string_view how) {
  const pid_t pid = ::fork();
  if (pid < 0) return "fork=" + std::string(how) + " failed";
  if (pid == 0) child(module, how);
  const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
  int status = 0;
  std::string end = "hung";
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      end = WIFEXITED(status) ? "exit:" + std::to_string(WEXITSTATUS(status))
                              : "signal:" + std::to_string(WTERMSIG(status));
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (end == "hung") {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  return "fork=" + std::string(how) + " child=" + end;
}

// The message handler setter of zorrt, looked up as an optional feature of the library.
using SetHandler = void (*)(void (*)(const char*, void*), void*);

std::string step(void* module, const std::string& s) {
  const std::size_t colon = s.find(':');
  const std::string verb = s.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : s.substr(colon + 1);
  if (verb == "share") {
    ExchangeRecord(g_record.data())
        .set_integer(Field::COUNTDOWN_SECONDS, static_cast<std::int16_t>(std::atoi(arg.c_str())));
    return "share=" +
           std::to_string(ZorrtShareRecord(mzor::kRecordName, g_record.data(), g_record.size()));
  }
  if (verb == "withdraw") {
    ZorrtWithdrawRecord(mzor::kRecordName);
    return "withdraw";
  }
  if (verb == "modal") return modal(module);
  if (verb == "script") return "script=" + std::to_string(ZorrtUseEventScript(arg.c_str()));
  if (verb == "chdir") return "chdir=" + std::to_string(::chdir(arg.c_str()));
  if (verb == "close") return "close=" + std::to_string(::close(std::atoi(arg.c_str())));
  if (verb == "open") {
    return "open=" + std::to_string(::open(arg.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
  }
  if (verb == "redirect") {
    const int fd = high(::open(arg.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
    const int got = ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    return "redirect=" + std::to_string(got);
  }
  if (verb == "hook") {
    auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "ZorrtSetMessageHandler"));
    if (set == nullptr) return "hook=none in this zorrt";
    if (arg == "-") {
      set(nullptr, nullptr);
      return "hook=-";
    }
    if (g_hook < 0) g_hook = high(::open(arg.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
    set(&hook_line, nullptr);
    return "hook=set";
  }
  if (verb == "fork") return fork_step(module, arg);
  return "unknown step " + s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s M-ZOR.so RESULTS STEP...\n", argv[0]);
    return 2;
  }
  g_results = high(::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0600));
  if (g_results < 0) return 1;
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    result(std::string("cannot load the module: ") + dlerror());
    return 1;
  }
  put_text(Field::TITLE, "process host");
  put_text(Field::LINE_1, "The file has changed.");
  ExchangeRecord(g_record.data()).set_integer(Field::BUTTON_SET, 3);
  ExchangeRecord(g_record.data()).set_integer(Field::DEFAULT_BUTTON, 1);
  for (int i = 3; i < argc; ++i) result(step(module, argv[i]));
  return 0;
}
