#pragma once
// The seven button sets: which buttons each shows, their captions in the standard
// and the custom branch, and the statement number of every operation.

#include <array>
#include <cstdint>
#include <string_view>

#include "dialog/Control.h"
#include "record/RecordLayout.h"

namespace zortana::procedures {

// Where a button's caption comes from.
enum class CaptionSource : std::uint8_t {
  None,
  Custom1,
  Custom2,
  Custom3,
  Aceptar,
  Cancelar,
  Abortar,
  Ignorar,
  Si,
  No,
  Reintentar,
};

// The fixed Spanish captions, Windows-1252 ("í" is byte 237).
constexpr std::string_view standard_caption(CaptionSource c) {
  switch (c) {
    case CaptionSource::Aceptar:
      return "&Aceptar";
    case CaptionSource::Cancelar:
      return "Cance&lar";
    case CaptionSource::Abortar:
      return "&Abortar";
    case CaptionSource::Ignorar:
      return "&Ignorar";
    case CaptionSource::Si:
      return "&S\xED";
    case CaptionSource::No:
      return "&No";
    case CaptionSource::Reintentar:
      return "&Reintentar";
    default:
      return {};
  }
}

constexpr record::Field custom_field(CaptionSource c) {
  return c == CaptionSource::Custom1   ? record::Field::CUSTOM_CAPTION_1
         : c == CaptionSource::Custom2 ? record::Field::CUSTOM_CAPTION_2
                                       : record::Field::CUSTOM_CAPTION_3;
}

struct ButtonStep {
  dialog::Control button;
  CaptionSource caption;  // None: Visible only (set 6 hides again)
  std::uint32_t visible_statement;
  std::uint32_t caption_statement;
};

struct ButtonSetRow {
  std::int16_t visible;  // the Visible word: 1 shows, 0 hides
  std::uint8_t count;
  std::array<ButtonStep, 3> steps;
};

using dialog::Control;
using C = CaptionSource;

constexpr ButtonSetRow kHideAll(std::uint32_t first) {
  return {0,
          3,
          {{{Control::BT1, C::None, first, 0},
            {Control::BT2, C::None, first + 1, 0},
            {Control::BT3, C::None, first + 2, 0}}}};
}
constexpr ButtonSetRow one(C a, std::uint32_t v) {
  return {1, 1, {{{Control::BT1, a, v, v + 1}, {}, {}}}};
}
constexpr ButtonSetRow two(C a, C b, std::uint32_t v) {
  return {1, 2, {{{Control::BT1, a, v, v + 2}, {Control::BT2, b, v + 1, v + 3}, {}}}};
}
constexpr ButtonSetRow three(C a, C b, C c, std::uint32_t v) {
  return {1,
          3,
          {{{Control::BT1, a, v, v + 3},
            {Control::BT2, b, v + 1, v + 4},
            {Control::BT3, c, v + 2, v + 5}}}};
}

// Rows by BUTTON_SET 0 to 6; statement numbers of the first Visible of each set.
inline constexpr std::array<ButtonSetRow, 7> kStandardSets{
    one(C::Aceptar, 327),
    two(C::Aceptar, C::Cancelar, 331),
    three(C::Abortar, C::Ignorar, C::Cancelar, 337),
    three(C::Si, C::No, C::Cancelar, 345),
    two(C::Si, C::No, 353),
    two(C::Reintentar, C::Cancelar, 359),
    kHideAll(365),
};

// In the custom branch, one- and two-button sets start at CUSTOM_CAPTION_2.
inline constexpr std::array<ButtonSetRow, 7> kCustomSets{
    one(C::Custom2, 376),
    two(C::Custom2, C::Custom3, 380),
    three(C::Custom1, C::Custom2, C::Custom3, 386),
    three(C::Custom1, C::Custom2, C::Custom3, 394),
    two(C::Custom2, C::Custom3, 402),
    two(C::Custom2, C::Custom3, 408),
    kHideAll(414),
};

}  // namespace zortana::procedures
