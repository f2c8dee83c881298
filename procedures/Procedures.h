#pragma once
// The dialog's procedures and the stretches of the opening procedure.

#include "events/Statements.h"

namespace zortana::procedures {

using events::Statements;

void OnOpened(Statements& s);
void OnBt1Click(Statements& s);
void OnBt2Click(Statements& s);
void OnBt3Click(Statements& s);
void OnTimer(Statements& s);

// The reset section and the stretches of OnOpened, in the order it runs them.
void VACIAR(Statements& s);
void clear_countdown();
void place_and_title(Statements& s);
void alert_sound(Statements& s);
void button_set(Statements& s);
void tips_and_check_box(Statements& s);
void icon(Statements& s);
void countdown_and_focus(Statements& s);

}  // namespace zortana::procedures
