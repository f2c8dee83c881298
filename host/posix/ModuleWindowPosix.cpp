// The module's real windows off Windows: the Qt window from the plugin that lies with
// zorrt itself, and the terminal dialog. The Qt window system and the application
// object it may make are kept for the life of the process: Qt has one application
// object per process, and it is not made twice.

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/ModuleWindow.h"
#if ZORTANA_HAVE_QT
#include "dialog/qt/DisplayProbe.h"
#include "dialog/qt/QtPluginLoader.h"
#endif
#if ZORTANA_HAVE_TTY
#include "dialog/tty/ControllingTerminal.h"
#include "dialog/tty/TtyWindowSystem.h"
#endif

namespace zortana::runtime {
namespace {

namespace fs = std::filesystem;

#if ZORTANA_HAVE_QT
// The folder of this library (libzorrt.so) as the loader mapped it; empty if unknown.
fs::path own_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&make_platform_window), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code ec;
  const fs::path file = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : file.parent_path();
}

// Whether this is the library of the build tree (it has the plugin at a known place).
bool in_build_tree(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::equivalent(folder, ZORTANA_BUILD_ZORRT_DIR, ec);
}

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

// The plugin and its one window system, made on first use (one modal run is open per
// process at a time, so no two runs make it at once). Never destroyed: the application
// object the window system may have made lives until the process ends.
struct QtKept {
  dialog::QtPluginEntries entries;
  dialog::WindowSystem* window = nullptr;
  std::string failure;
};

QtKept& qt_kept() {
  static QtKept kept = [] {
    QtKept k;
    const fs::path folder = own_folder();
    // Only the plugin of this very build or install is loaded: no outside setting
    // names the code.
    const fs::path candidate = in_build_tree(folder) ? fs::path(ZORTANA_BUILD_QT_PLUGIN)
                                                     : folder / "zortana" / kQtPluginFile;
    try {
      k.entries = dialog::load_qt_plugin({&candidate, 1}, "beside zorrt");
      // No image base: the window finds the icons from the plugin's own folder, in the
      // build tree (build/Img/Zor) and in any prefix (share/zortana/Img/Zor).
      dialog::WindowOptions options;
      k.window = k.entries.make(&options);
      if (k.window == nullptr) k.failure = "the Qt window system cannot start";
    } catch (const std::exception& e) {
      k.failure = e.what();
    }
    return k;
  }();
  return kept;
}

std::unique_ptr<dialog::WindowSystem> qt_window() {
  QtKept& kept = qt_kept();
  if (kept.window == nullptr) return refuse_modal_run(kept.failure);
  if (!kept.entries.on_application_thread()) {
    return refuse_modal_run(
        "the Qt dialog opens only on the thread of the process's QApplication (DoModal must "
        "be called on the host's user-interface thread)");
  }
  return std::make_unique<BorrowedWindow>(*kept.window);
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
  probes.display_problem = &dialog::display_problem;
#endif
  probes.terminal_usable = &terminal_usable;
  return probes;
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
      return dialog::make_tty_window_system(dialog::WindowOptions{});
#endif
    default:
      return refuse_modal_run("no window system " + std::string(dialog::backend_name(backend)));
  }
}

}  // namespace zortana::runtime
