/*
 * Empties the form by running a fixed table of steps, each naming a control, an operation and the
 * statement number passed along with it. OnOpened performs it first because the later stretches
 * set only what the record asks for: button_set, for one, leaves buttons outside the chosen set
 * alone.
 */
#include <array>

#include "dialog/Control.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {
namespace {

using dialog::Control;
using dialog::Operation;

struct ResetStep {
  Control control;
  Operation op;
  std::uint32_t statement;
};

// Ten captions blanked, then the five optional controls hidden.
constexpr std::array<ResetStep, 15> kResetSteps{{
    {Control::Form, Operation::Caption, 195},
    {Control::TEXTO1, Operation::Caption, 196},
    {Control::TEXTO2, Operation::Caption, 197},
    {Control::TEXTO3, Operation::Caption, 198},
    {Control::TEXTO4, Operation::Caption, 199},
    {Control::TEXTO5, Operation::Caption, 200},
    {Control::BT1, Operation::Caption, 201},
    {Control::BT2, Operation::Caption, 202},
    {Control::BT3, Operation::Caption, 203},
    {Control::CHECK1, Operation::Caption, 204},
    {Control::TEXTO5, Operation::Visible, 210},
    {Control::BT1, Operation::Visible, 211},
    {Control::BT2, Operation::Visible, 212},
    {Control::BT3, Operation::Visible, 213},
    {Control::CHECK1, Operation::Visible, 214},
}};

}  // namespace

void VACIAR(Statements& s) {
  for (const ResetStep& step : kResetSteps) {
    // Every operation other than Caption is sent as a boolean 0. That suits Visible, the only
    // other one in the table; a step of another kind may need its own branch.
    if (step.op == Operation::Caption) {
      s.set_text(step.control, step.op, {}, step.statement);
    } else {
      s.set_boolean(step.control, step.op, 0, step.statement);
    }
  }
}

}  // namespace zortana::procedures
