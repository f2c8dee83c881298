// A host that may prepare the Qt window at start (zortana_prepare), pauses as a host
// busy with its own start-up would, then opens the dialog twice, each run ended by a
// one-second countdown. It prints, in milliseconds, how long each DoModal took from the
// call to the dialog's window mapped (a MapNotify on the root window of a window whose
// _NET_WM_PID is this process, heard on a connection of its own), and its own peak
// resident set size (VmHWM) in KiB before the first DoModal (after the pause: what a host
// that never opens a dialog holds, with or without the preparation) and at the end.
//
//   prepared_host M-ZOR.so prepare|plain [PAUSE_MS]
//   prints: first_ms later_ms peak_before_kib peak_end_kib

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "zortana/mzor.h"
// After mzor.h: Xlib defines Status, True and False as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "prepared_host: %s\n", what);
  std::exit(1);
}

long peak_rss_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

long window_pid(Display* dpy, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  const Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
  if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (count == 1 && format == 32)
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// Hears the maps of this process's top-level windows on a connection of its own and
// keeps the time of the latest.
class MapListener {
 public:
  MapListener() : dpy_(XOpenDisplay(nullptr)) {
    if (dpy_ == nullptr) fail("cannot open the display");
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
    thread_ = std::thread([this] { listen(); });
  }
  ~MapListener() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(dpy_);
  }
  // The number of maps heard so far, and the time of the last.
  int maps() const { return maps_.load(); }
  Clock::time_point last() const { return Clock::time_point(Clock::duration(last_.load())); }

 private:
  void listen() {
    const long me = ::getpid();
    while (!stop_) {
      while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        if (ev.type != MapNotify || ev.xmap.override_redirect) continue;
        const auto at = Clock::now();
        if (window_pid(dpy_, ev.xmap.window) != me) continue;
        last_ = at.time_since_epoch().count();
        ++maps_;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  Display* dpy_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> maps_{0};
  std::atomic<Clock::rep> last_{0};
};

// The figures' dialog: three buttons, default 2, a warning icon, a check box, a
// one-second countdown that ends it.
void fill(unsigned char* record) {
  zortana_record_blank(record);
  zortana_record_set_text(record, ZORTANA_FIELD_TITLE, "Figures");
  zortana_record_set_text(record, ZORTANA_FIELD_LINE_1, "El documento ha cambiado.");
  zortana_record_set_text(record, ZORTANA_FIELD_CHECK_CAPTION, "No preguntar mas");
  zortana_record_set_int(record, ZORTANA_FIELD_BUTTON_SET, 3);
  zortana_record_set_int(record, ZORTANA_FIELD_DEFAULT_BUTTON, 2);
  zortana_record_set_int(record, ZORTANA_FIELD_ICON_INDEX, 5);
  zortana_record_set_int(record, ZORTANA_FIELD_COUNTDOWN_SECONDS, 1);
}

// Milliseconds from the DoModal call to its window mapped.
double open_to_map(mzor::MethodSet* form, const MapListener& listener) {
  const int before = listener.maps();
  const auto start = Clock::now();
  mzor::VariantBool answered = mzor::kFalse;
  if (form->DoModal(&answered) != mzor::kOk || answered != mzor::kTrue) {
    fail("DoModal gave no answer");
  }
  if (listener.maps() == before) {
    // The map may still be on its way to the listener.
    for (int i = 0; i < 1000 && listener.maps() == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (listener.maps() == before) fail("no window was mapped");
  }
  return std::chrono::duration<double, std::milli>(listener.last() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s M-ZOR.so prepare|plain [PAUSE_MS]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[2];
  const int pause_ms = argc > 3 ? std::atoi(argv[3]) : 300;
  if (mode == "prepare") {
    if (const int status = zortana_prepare(); status != ZORTANA_PREPARED) {
      std::fprintf(stderr, "prepared_host: zortana_prepare gave %d: %s\n", status,
                   zortana_last_error());
      return 1;
    }
  } else if (mode != "plain") {
    fail("the mode is prepare or plain");
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) fail(dlerror());
  std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  const long peak_before = peak_rss_kib();
  unsigned char record[ZORTANA_RECORD_LENGTH];
  fill(record);
  if (ZorrtShareRecord(mzor::kRecordName, record, sizeof record) != 0) fail("no share");
  mzor::MethodSet* form = mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
  if (form == nullptr) fail("no form object");
  double first = 0;
  double later = 0;
  {
    const MapListener listener;
    first = open_to_map(form, listener);
    later = open_to_map(form, listener);
  }
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  std::printf("%.2f %.2f %ld %ld\n", first, later, peak_before, peak_rss_kib());
  return 0;
}
