#pragma once
// The friendly values of zortana's flags and the record values they stand for.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zortana::cli {

struct NamedValue {
  std::string_view name;
  std::int16_t value;
};

// --buttons: BUTTON_SET, with the standard captions the set shows.
inline constexpr std::array<NamedValue, 7> kButtonSets{{
    {"ok", 0},                 // &Aceptar
    {"okcancel", 1},           // &Aceptar, Cance&lar
    {"abortignorecancel", 2},  // &Abortar, &Ignorar, Cance&lar
    {"yesnocancel", 3},        // &Sí, &No, Cance&lar
    {"yesno", 4},              // &Sí, &No
    {"retrycancel", 5},        // &Reintentar, Cance&lar
    {"none", 6},               // no button
}};

// --icon: ICON_INDEX; "none" picks the neutral picture.
inline constexpr std::array<NamedValue, 9> kIcons{{
    {"stop", 1},
    {"error", 2},
    {"help", 3},
    {"info", 4},
    {"warning", 5},
    {"inform", 6},
    {"key", 7},
    {"lock", 8},
    {"none", 0},
}};

// --sound: SOUND_KIND with SOUND_ON 1; "off" writes SOUND_ON 0.
inline constexpr std::int16_t kSoundOff = -1;
inline constexpr std::array<NamedValue, 6> kSounds{{
    {"default", 0},
    {"asterisk", 1},
    {"question", 2},
    {"exclamation", 3},
    {"hand", 4},
    {"off", kSoundOff},
}};

// --position: POS_MODE; "design" (-1) keeps the window's designed placement.
inline constexpr std::array<NamedValue, 6> kPositions{{
    {"design", -1},
    {"0", 0},
    {"1", 1},
    {"2", 2},
    {"3", 3},
    {"4", 4},
}};

template <std::size_t N>
std::optional<std::int16_t> find_value(const std::array<NamedValue, N>& table,
                                       std::string_view name) {
  for (const auto& row : table) {
    if (row.name == name) return row.value;
  }
  return std::nullopt;
}

template <std::size_t N>
std::string accepted_names(const std::array<NamedValue, N>& table) {
  std::string list;
  for (const auto& row : table) {
    if (!list.empty()) list += ", ";
    list += row.name;
  }
  return list;
}

}  // namespace zortana::cli
