/*
 * Turns a sound type into theme sound names and plays the first that works, away from the caller's
 * thread. play_alert_sound looks the names up, hands a copy to a detached thread and returns; that
 * thread rings the terminal bell when play_theme_sound reports that nothing was played. Each alert
 * makes and destroys its own sound context, so alerts share none here.
 */
#include "dialog/qt/AlertSound.h"

#include <canberra.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dialog/qt/QuietMessages.h"

namespace zortana::dialog {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr auto kLongestSound = std::chrono::seconds(5);

// The few libcanberra calls used, found at run time so that starting the program
// does not load the sound libraries.
struct Canberra {
  decltype(&ca_context_create) create = nullptr;
  decltype(&ca_context_destroy) destroy = nullptr;
  decltype(&ca_context_play) play = nullptr;
  decltype(&ca_context_playing) playing = nullptr;

  bool load() {
    void* lib = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return false;
    create = reinterpret_cast<decltype(create)>(dlsym(lib, "ca_context_create"));
    destroy = reinterpret_cast<decltype(destroy)>(dlsym(lib, "ca_context_destroy"));
    play = reinterpret_cast<decltype(play)>(dlsym(lib, "ca_context_play"));
    playing = reinterpret_cast<decltype(playing)>(dlsym(lib, "ca_context_playing"));
    return create != nullptr && destroy != nullptr && play != nullptr && playing != nullptr;
  }
};

void ring_terminal_bell() {
  // Written only to a terminal: in a redirected stderr the bell would be a stray control byte.
  if (isatty(STDERR_FILENO) != 0) {
    const ssize_t written = write(STDERR_FILENO, "\a", 1);
    (void)written;
  }
}

// Plays the first name the theme has and waits until it has finished; false when
// none could be played.
bool play_theme_sound(const std::vector<std::string>& names) {
  Canberra ca;
  ca_context* context = nullptr;
  if (!ca.load() || ca.create(&context) != CA_SUCCESS) return false;
  constexpr std::uint32_t kId = 1;
  bool played = false;
  for (const std::string& name : names) {
    if (ca.play(context, kId, CA_PROP_EVENT_ID, name.c_str(), CA_PROP_APPLICATION_NAME, "zortana",
                nullptr) == CA_SUCCESS) {
      played = true;
      break;
    }
  }
  // Polls every 50 ms, at most 100 times, because destroying the context would cut off a sound
  // still playing.
  for (auto waited = std::chrono::milliseconds(0); played && waited < kLongestSound;
       waited += kPoll) {
    int busy = 0;
    if (ca.playing(context, kId, &busy) != CA_SUCCESS || busy == 0) break;
    std::this_thread::sleep_for(kPoll);
  }
  ca.destroy(context);
  return played;
}

}  // namespace

std::span<const std::string_view> alert_sound_names(std::int32_t kind) {
  for (const AlertSoundRow& row : kAlertSounds) {
    if (row.kind == kind) return row.names;
  }
  // Type 16 gives "dialog-error" then "bell"; a type without a row, such as 7, gives the names of
  // type 0.
  return kAlertSounds.front().names;
}

void play_alert_sound(std::int32_t kind) {
  const auto names = alert_sound_names(kind);
  quiet_sound_library();
  // The thread owns its names as strings, since c_str() in play_theme_sound needs a terminating
  // zero that a string_view does not promise.
  std::thread([wanted = std::vector<std::string>(names.begin(), names.end())] {
    if (!play_theme_sound(wanted)) ring_terminal_bell();
  }).detach();
}

}  // namespace zortana::dialog
