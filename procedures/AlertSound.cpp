#include <array>

#include "procedures/Procedures.h"

namespace zortana::procedures {
namespace {

struct SoundRow {
  std::int32_t beep_type;  // the Windows message-beep sound type
  std::uint32_t statement;
};

// By SOUND_KIND 0 to 4; the last row serves every other value.
constexpr std::array<SoundRow, 6> kSounds{{
    {0, 285},   // default sound
    {64, 290},  // asterisk
    {32, 295},  // question
    {48, 300},  // exclamation
    {16, 305},  // hand
    {0, 310},   // any other value: default sound
}};

}  // namespace

void alert_sound(Statements& s) {
  const record::ExchangeRecord r = s.record();
  if (r.integer(record::Field::SOUND_ON) != 1) return;
  const std::int16_t kind = r.integer(record::Field::SOUND_KIND);
  const SoundRow& row = kSounds[kind >= 0 && kind <= 4 ? std::size_t(kind) : 5];
  s.sound_alert(row.beep_type, row.statement);
}

}  // namespace zortana::procedures
