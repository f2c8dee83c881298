// FLTK's stock question for comparison: fl_choice with three buttons and its icon.
#include <FL/fl_ask.H>

int main() {
  fl_message_title("Figures");
  return fl_choice("El documento ha cambiado.", "Cancelar", "No", "S\xC3\xAD");
}
