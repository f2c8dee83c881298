#pragma once
// Which window system a run of zortana uses.

#include <memory>
#include <optional>
#include <string_view>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"
#include "dialog/headless/EventScript.h"

namespace zortana::cli {

enum class Backend { Headless, Qt, Tty };

// "headless", "qt" or "tty"; nothing for any other name.
std::optional<Backend> parse_backend(std::string_view name);
std::string_view backend_name(Backend b);
// Whether this build has the backend at all.
bool backend_built(Backend b);
// qt when a display is there, else tty when standard input and output are a
// terminal, else headless (only among the backends built).
Backend default_backend();

// The window system for a run; the headless one plays the event script.
std::unique_ptr<dialog::WindowSystem> make_window_system(Backend b,
                                                         const dialog::WindowOptions& options,
                                                         dialog::EventScript script);

}  // namespace zortana::cli
