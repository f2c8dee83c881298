/*
 * Drives a program in a detached tmux session by running one short-lived tmux client process per
 * request. The constructor writes a configuration and starts the server; keys, clicks, resizes,
 * screen captures and pane queries then go through tmux(), which adds the socket path that ties
 * them to that server, and run(), which spawns the client and collects its output. The waits poll,
 * since nothing reports when the pane has changed.
 */
#include "TmuxDriver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zortana::testing {
namespace {

// How long a wait may last before the test gives up; far above any normal run.
constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(25);

// Runs a program and returns what it wrote to standard output. A command that starts
// the tmux server writes nowhere: the server would hold the pipe open for its life.
std::string run(const std::vector<std::string>& args, Output output) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output == Output::Captured) {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The child must not keep this end: a server started with its output discarded would inherit it,
  // and the read loop below would not end.
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so ZORTANA_TMUX must be a path; it returns an error number
  // instead of setting errno.
  const int spawned = posix_spawn(&pid, ZORTANA_TMUX, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy must go before the read loop, which ends only when no write end is open.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error(std::string("cannot run tmux at ") + ZORTANA_TMUX +
                             ": install the packages of scripts/packages/tty.txt");
  }
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

}  // namespace

TmuxDriver::TmuxDriver(const std::filesystem::path& dir, int columns, int rows,
                       const std::string& command)
    : socket_(dir / "tmux.sock") {
  const auto conf = dir / "tmux.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before tmux
  // reads it.
  std::ofstream(conf) << "set -g status off\n"
                         "set -g default-terminal tmux-256color\n"
                         "set -g escape-time 0\n"
                      << "set-hook -g alert-bell \"run-shell \\\"touch " << (dir / "bell").string()
                      << "\\\"\"\n";
  tmux({"-f", conf.string(), "new-session", "-d", "-x", std::to_string(columns), "-y",
        std::to_string(rows), command},
       Output::Discarded);
}

TmuxDriver::~TmuxDriver() {
  // Reaches the server through its socket, so the directory must still exist here.
  tmux({"kill-server"});
}

std::string TmuxDriver::tmux(std::vector<std::string> args, Output output) {
  // These options must stand before the subcommand.
  args.insert(args.begin(), {"tmux", "-u", "-S", socket_.string()});
  return run(args, output);
}

void TmuxDriver::keys(const std::vector<std::string>& names) {
  for (const auto& name : names) tmux({"send-keys", "-t", "0", name});
}

std::string TmuxDriver::screen(bool escapes) {
  if (escapes) return tmux({"capture-pane", "-p", "-e", "-t", "0"});
  return tmux({"capture-pane", "-p", "-t", "0"});
}

bool TmuxDriver::wait_for(const std::function<bool(const std::string&)>& test, bool escapes) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  do {
    if (test(screen(escapes))) return true;
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < give_up);
  return false;
}

// Checks existence only, so a file whose contents matter should appear complete, for example by a
// rename.
bool TmuxDriver::wait_for_file(const std::filesystem::path& file) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  do {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < give_up);
  return false;
}

std::string TmuxDriver::pane(const std::string& format) {
  std::string value = tmux({"display-message", "-p", "-t", "0", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Row and column count from 0. Row 4, column 10 gives the bytes 32, 43, 37 after the prefix for
// the press; the release is button 3, so its first byte is 35.
void TmuxDriver::click(int row, int column) {
  const auto report = [&](int button) {
    return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(33 + column) +
           static_cast<char>(33 + row);
  };
  tmux({"send-keys", "-t", "0", "-l", report(0)});
  tmux({"send-keys", "-t", "0", "-l", report(3)});
}

void TmuxDriver::resize(int columns, int rows) {
  tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

}  // namespace zortana::testing
