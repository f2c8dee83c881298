/* A whole C host: fill the record, show the dialog, read the answer. */
#include <stdio.h>
#include <zortana/zortana.h>

int main(int argc, char** argv) {
  unsigned char record[ZORTANA_RECORD_LENGTH];
  zortana_record_blank(record); /* texts spaces, integers 0 */
  zortana_record_set_text(record, ZORTANA_FIELD_TITLE, "Guardar cambios");
  zortana_record_set_text(record, ZORTANA_FIELD_LINE_1, "¿Guardar los cambios del documento?");
  zortana_record_set_int(record, ZORTANA_FIELD_BUTTON_SET, 3); /* Sí, No, Cancelar */
  if (argc > 1 && ZorrtUseEventScript(argv[1]) != 0) return 2; /* scripted, e.g. "click:2" */
  int answer = zortana_show(record); /* 1..3 a button, 4 timed out, 5 closed, < 0 refused */
  if (answer < 0)
    fprintf(stderr, "no dialog: %s\n", zortana_last_error());
  else
    printf("answer=%d (%s)\n", answer, zortana_status_text(answer));
  return answer < 0 ? 2 : 0;
}
