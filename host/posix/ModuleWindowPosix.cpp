// The module's real windows off Windows: the Qt window and the terminal dialog, each from
// the plugin that lies with zorrt itself, loaded for the first run that shows it (so a
// host that never does maps neither Qt nor ncurses). The Qt window system and the application
// object it may make are kept for the life of the process: Qt has one application
// object per process, and it is not made twice. A host's process is the host's: the Qt
// window never starts on closed standard descriptors, nor in a child forked after one.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "dialog/posix/WindowPluginLoader.h"
#include "host/HostMessages.h"
#include "host/ModuleWindow.h"
#include "host/posix/OwnFolder.h"
#if ZORTANA_HAVE_QT
#include "dialog/qt/DisplayProbe.h"
#include "dialog/qt/QtWarmUp.h"
#include "host/posix/BackgroundPreparation.h"
#endif
#if ZORTANA_HAVE_TTY
#include "dialog/tty/ControllingTerminal.h"
#endif

namespace zortana::runtime {
namespace {

namespace fs = std::filesystem;

#if ZORTANA_HAVE_QT || ZORTANA_HAVE_TTY
// The entries of one plugin, or why it did not load.
struct LoadedPlugin {
  dialog::WindowPluginEntries entries;
  std::string failure;
};

// Only the plugin of this very build or install is loaded: no outside setting names the
// code.
LoadedPlugin load_plugin_beside_zorrt(dialog::WindowPlugin which) {
  const dialog::WindowPluginRow& row = dialog::window_plugin(which);
  const OwnFolder& own = own_folder();
  if (own.folder.empty()) return {{}, std::string(row.shown) + " is not loaded: " + own.failure};
  const fs::path folder = in_build_tree(own.folder) ? fs::path(ZORTANA_BUILD_PLUGIN_DIR)
                                                    : own.folder / ZORTANA_MODULE_DIR;
  const fs::path candidate = folder / row.file;
  try {
    return {dialog::load_window_plugin(which, {&candidate, 1}, "beside zorrt"), {}};
  } catch (const std::exception& e) {
    return {{}, e.what()};
  }
}
#endif

#if ZORTANA_HAVE_QT
// Forwards to a window system that outlives it (the kept Qt one).
class BorrowedWindow final : public dialog::WindowSystem {
 public:
  explicit BorrowedWindow(dialog::WindowSystem& kept) : kept_(kept) {}
  void open(const dialog::DialogModel& model) override { kept_.open(model); }
  bool apply(const dialog::OperationRecord& op, const dialog::DialogModel& model) override {
    return kept_.apply(op, model);
  }
  dialog::ModalEnd run(dialog::FormEvents& events) override { return kept_.run(events); }
  void close() override { kept_.close(); }

 private:
  dialog::WindowSystem& kept_;
};

// Qt's messages that are let through go where zorrt's own go.
void tell_host_line(const char* line) {
  tell_host(line);
}

// Ends a child forked after a Qt dialog at exit: the exit handlers from before the fork
// include Qt's, which wait for threads that exist only in the parent. Registered in the
// child, it runs before them (after any the child registered later itself).
void end_forked_child(int status, void* /*unused*/) {
  std::fflush(nullptr);
  ::_exit(status);
}

void after_fork_in_child() {
#if defined(__GLIBC__)
  ::on_exit(&end_forked_child, nullptr);
#endif
}

// The plugin and its one window system, made on first use (one modal run is open per
// process at a time, so no two runs make it at once). Never destroyed: the application
// object the window system may have made lives until the process ends.
struct QtKept {
  dialog::WindowPluginEntries entries;
  dialog::WindowSystem* window = nullptr;
  std::string failure;
  pid_t made_in = 0;  // the process whose display connection the window system uses
};

// The process that started making the kept window system, 0 before: a preparation asked
// for later has nothing left to do.
std::atomic<pid_t> g_qt_made_in{0};

QtKept& qt_kept() {
  static QtKept kept = [] {
    QtKept k;
    k.made_in = ::getpid();
    g_qt_made_in.store(k.made_in, std::memory_order_release);
    const LoadedPlugin plugin = load_plugin_beside_zorrt(dialog::WindowPlugin::Qt);
    k.entries = plugin.entries;
    k.failure = plugin.failure;
    if (k.entries.make != nullptr) {
      // No image base: the window finds the icons from the plugin's own folder, in the
      // build tree (build/Img/Zor) and in any prefix (share/zortana/Img/Zor).
      dialog::WindowOptions options;
      options.library_message = &tell_host_line;
      k.window = k.entries.make(&options);
      if (k.window == nullptr) k.failure = "the Qt window system cannot start";
    }
    if (k.window != nullptr) ::pthread_atfork(nullptr, nullptr, &after_fork_in_child);
    return k;
  }();
  return kept;
}

// Why Qt must not start now: a standard descriptor is closed, and the display connection
// would take its number (the host's reads and writes there would corrupt it).
std::optional<std::string> closed_standard_descriptor() {
  static constexpr const char* kNames[] = {"standard input", "standard output", "standard error"};
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      return "descriptor " + std::to_string(fd) + " (" + kNames[fd] +
             ") is closed, and the Qt window would take its number; open it (on /dev/null) "
             "before DoModal";
    }
  }
  return std::nullopt;
}

std::optional<std::string> qt_display_problem() {
  if (auto closed = closed_standard_descriptor()) return closed;
  return dialog::display_problem();
}

// Why the Qt window cannot be used in this process because of a fork: it was forked
// from the one whose preparation was still running (that helper thread is not here).
std::optional<std::string> abandoned_preparation() {
  if (qt_preparation().state() != BackgroundPreparation::State::Abandoned) return std::nullopt;
  return "the Qt dialog cannot open in a process forked from one that was preparing it "
         "(process " +
         std::to_string(qt_preparation().started_in()) +
         ", zortana_prepare): its helper thread is not in this process; exec a program to "
         "show a dialog from a child";
}

std::unique_ptr<dialog::WindowSystem> qt_window() {
  if (auto closed = closed_standard_descriptor()) return refuse_modal_run(*closed);
  // A run that comes while the window is being prepared starts Qt after it, never beside it.
  qt_preparation().wait();
  if (auto why = abandoned_preparation()) return refuse_modal_run(*why);
  QtKept& kept = qt_kept();
  if (kept.window == nullptr) return refuse_modal_run(kept.failure);
  if (kept.made_in != ::getpid()) {
    return refuse_modal_run(
        "the Qt dialog cannot open in a process forked from the one it ran in (process " +
        std::to_string(kept.made_in) +
        "): it would share that process's display connection; exec a program to show a dialog "
        "from a child");
  }
  if (!kept.entries.thread_allowed()) {
    return refuse_modal_run(
        "the Qt dialog opens only on the thread of the process's QApplication (DoModal must "
        "be called on the host's user-interface thread)");
  }
  return std::make_unique<BorrowedWindow>(*kept.window);
}
#endif

#if ZORTANA_HAVE_QT
// The Qt window of the next run made ready on a helper thread: the plugin and Qt's
// libraries, the Qt plugins the first window loads, and fontconfig. The settings it
// depends on are read here, on the caller's thread.
PrepareResult prepare_qt_window() {
  if (auto closed = closed_standard_descriptor()) return {Preparation::Refused, *closed};
  if (auto why = abandoned_preparation()) return {Preparation::Refused, *why};
  const pid_t made_in = g_qt_made_in.load(std::memory_order_acquire);
  if (made_in != 0 && made_in != ::getpid()) {
    return {Preparation::Refused,
            "the Qt dialog cannot open in a process forked from the one it "
            "ran in (process " +
                std::to_string(made_in) + ")"};
  }
  if (made_in != 0) return {Preparation::Started, {}};  // a Qt dialog has run: ready
  // Fixed before the helper starts, so that its static storage outlives the helper at exit.
  (void)own_folder();
  const bool started = qt_preparation().start([files = dialog::qt_files_to_map()] {
    (void)load_plugin_beside_zorrt(dialog::WindowPlugin::Qt);
    for (const fs::path& file : files) dialog::map_qt_file(file);
    dialog::initialise_fontconfig();
  });
  if (!started) {
    return {Preparation::NoThread, "no helper thread can be started to prepare the Qt window"};
  }
  return {Preparation::Started, {}};
}
#endif

#if ZORTANA_HAVE_TTY
std::unique_ptr<dialog::WindowSystem> tty_window() {
  // Loaded for the first terminal run and kept: the window systems it makes run its code.
  static const LoadedPlugin plugin = load_plugin_beside_zorrt(dialog::WindowPlugin::Tty);
  if (plugin.entries.make == nullptr) return refuse_modal_run(plugin.failure);
  const dialog::WindowOptions options;
  std::unique_ptr<dialog::WindowSystem> window(plugin.entries.make(&options));
  if (window == nullptr) return refuse_modal_run("the terminal dialog cannot start");
  return window;
}
#endif

// A terminal to draw on, whatever standard input and output are.
bool terminal_usable() {
#if ZORTANA_HAVE_TTY
  return dialog::tty::dialog_terminal().has_value();
#else
  return false;
#endif
}

}  // namespace

dialog::BackendProbes platform_probes() {
  dialog::BackendProbes probes;
  probes.built[std::size_t(dialog::Backend::Headless)] = true;
  probes.built[std::size_t(dialog::Backend::Qt)] = ZORTANA_HAVE_QT != 0;
  probes.built[std::size_t(dialog::Backend::Tty)] = ZORTANA_HAVE_TTY != 0;
#if ZORTANA_HAVE_QT
  probes.display_problem = &qt_display_problem;
#endif
  probes.terminal_usable = &terminal_usable;
  return probes;
}

PrepareResult prepare_module_window() {
  const ModuleChoice choice = choose_module_window();
  if (!choice.backend) return {Preparation::Refused, choice.refusal};
#if ZORTANA_HAVE_QT
  if (*choice.backend == dialog::Backend::Qt) return prepare_qt_window();
#endif
  return {Preparation::NothingToPrepare, {}};
}

std::unique_ptr<dialog::WindowSystem> make_platform_window(dialog::Backend backend,
                                                           InstanceHandle /*module*/) {
  switch (backend) {
#if ZORTANA_HAVE_QT
    case dialog::Backend::Qt:
      return qt_window();
#endif
#if ZORTANA_HAVE_TTY
    case dialog::Backend::Tty:
      return tty_window();
#endif
    default:
      return refuse_modal_run("no window system " + std::string(dialog::backend_name(backend)));
  }
}

}  // namespace zortana::runtime
