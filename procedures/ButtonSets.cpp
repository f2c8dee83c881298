/*
 * Turns BUTTON_SET into visible, captioned buttons by walking one table row twice, first for
 * Visible and then for the captions. One non-blank custom caption switches the whole row to the
 * custom table, so standard and custom captions are not mixed.
 */
#include "procedures/ButtonSetTable.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {

// Shows the buttons of the chosen set, then gives them their captions.
void button_set(Statements& s) {
  const record::ExchangeRecord r = s.record();
  const bool custom = !r.is_blank(record::Field::CUSTOM_CAPTION_1) ||
                      !r.is_blank(record::Field::CUSTOM_CAPTION_2) ||
                      !r.is_blank(record::Field::CUSTOM_CAPTION_3);
  const std::int16_t set = r.integer(record::Field::BUTTON_SET);
  // A value outside 0 to 6 touches no button, so all three stay as VACIAR left them, hidden and
  // without captions.
  if (set < 0 || set > 6) return;
  const ButtonSetRow& row = (custom ? kCustomSets : kStandardSets)[std::size_t(set)];
  for (std::size_t i = 0; i < row.count; ++i) {
    s.set_boolean(row.steps[i].button, dialog::Operation::Visible, row.visible,
                  row.steps[i].visible_statement);
  }
  for (std::size_t i = 0; i < row.count; ++i) {
    const ButtonStep& step = row.steps[i];
    if (step.caption == CaptionSource::None) continue;
    if (custom) {
      s.set_text(step.button, dialog::Operation::Caption, r.text(custom_field(step.caption)),
                 step.caption_statement);
    } else {
      s.set_text(step.button, dialog::Operation::Caption, standard_caption(step.caption),
                 step.caption_statement);
    }
  }
}

}  // namespace zortana::procedures
