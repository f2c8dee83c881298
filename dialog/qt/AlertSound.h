#pragma once
// The alert sounds of SoundAlert, played through libcanberra with the freedesktop
// sound theme; the terminal bell when no sound can be played.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zortana::dialog {

struct AlertSoundRow {
  std::int32_t kind;                      // the message-beep sound type
  std::array<std::string_view, 2> names;  // theme sound names, tried in order
};

// One row per sound type; any other type plays the first row.
inline constexpr std::array<AlertSoundRow, 5> kAlertSounds{{
    {0, {"bell", "bell-window-system"}},           // default sound
    {16, {"dialog-error", "bell"}},                // hand
    {32, {"dialog-question", "window-question"}},  // question
    {48, {"dialog-warning", "bell"}},              // exclamation
    {64, {"dialog-information", "message"}},       // asterisk
}};

// The theme names to try for a sound type.
std::span<const std::string_view> alert_sound_names(std::int32_t kind);

// Starts the sound and returns at once: loading libcanberra, reaching the sound
// server and playing all happen on a thread of their own, so a slow or missing
// sound system never holds the dialog up.
void play_alert_sound(std::int32_t kind);

}  // namespace zortana::dialog
