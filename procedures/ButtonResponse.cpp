#include "events/StaticArea.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {
namespace {

using record::Field;

struct ClickRow {
  std::int16_t button;
  std::uint32_t check_statement;
  std::uint32_t deactivate_statement;
};

// Writes the answer of button n and closes the dialog. The value holder is cleared
// before the check box is read, so a refused read answers 0 rather than whatever an
// earlier run's Deactivate left in it.
void respond(Statements& s, const ClickRow& row) {
  record::ExchangeRecord r = s.record();
  std::int16_t& holder = events::static_area().value_holders[std::size_t(row.button - 1)];
  r.set_integer(Field::ANSWER_BUTTON, row.button);
  holder = 0;
  s.check_get(holder, row.check_statement);
  r.set_integer(Field::ANSWER_CHECK, holder != 0 ? 1 : 0);
  r.set_unsigned_integer(Field::ANSWER_TIMEOUT, 0);
  s.deactivate(holder, row.deactivate_statement);
}

}  // namespace

void OnBt1Click(Statements& s) {
  respond(s, {1, 143, 151});
}
void OnBt2Click(Statements& s) {
  respond(s, {2, 121, 129});
}
void OnBt3Click(Statements& s) {
  respond(s, {3, 99, 107});
}

}  // namespace zortana::procedures
