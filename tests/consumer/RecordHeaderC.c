/* <zortana/record.h> from C99: fills a record, reads it back, and checks a few bytes.
   Exit 0 when every check holds; each failed check prints one line. */
#include <stdio.h>
#include <string.h>

#include "zortana/record.h"

/* Failed checks are counted instead of ending the run, so one run reports them all. */
static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("FAIL: %s\n", what);
    ++failures;
  }
}

int main(void) {
  unsigned char record[ZORTANA_RECORD_LENGTH];
  long value = 0;
  zortana_record_blank(record);
  check(record[ZORTANA_OFFSET_CHECK_INITIAL] == '0', "blank check digit");
  /* The last three bytes are the euro sign in UTF-8; they must be stored as the single
     Windows-1252 byte 0x80. */
  check(zortana_record_set_text(record, ZORTANA_FIELD_TITLE, "Guardar \xe2\x82\xac") ==
            ZORTANA_RECORD_OK,
        "set TITLE");
  /* Ten bytes: eight for "Guardar " with its space, one for the euro and one space of padding. */
  check(memcmp(record + ZORTANA_OFFSET_TITLE, "Guardar \x80 ", 10) == 0, "TITLE bytes");
  /* The text has 15 characters and the caption field holds 10. */
  check(zortana_record_set_text(record, ZORTANA_FIELD_CUSTOM_CAPTION_1, "Demasiado largo") ==
            ZORTANA_RECORD_TOO_LONG,
        "too long");
  check(zortana_record_set_int(record, ZORTANA_FIELD_DEFAULT_BUTTON, -2) == ZORTANA_RECORD_OK,
        "set DEFAULT_BUTTON");
  /* -2 is 0xFFFE in 16 bits, stored low byte first. */
  check(record[ZORTANA_OFFSET_DEFAULT_BUTTON] == 0xFE &&
            record[ZORTANA_OFFSET_DEFAULT_BUTTON + 1] == 0xFF,
        "DEFAULT_BUTTON bytes");
  check(zortana_record_get_int(record, ZORTANA_FIELD_DEFAULT_BUTTON, &value) == ZORTANA_RECORD_OK &&
            value == -2,
        "get DEFAULT_BUTTON");
  check(strcmp(zortana_field_layout_of(ZORTANA_FIELD_ANSWER_TIMEOUT)->name, "ANSWER_TIMEOUT") == 0,
        "layout name");
  /* Offset plus length of the last field must equal the record length, so no bytes are left over
     behind it. */
  check(ZORTANA_OFFSET_ANSWER_TIMEOUT + ZORTANA_LENGTH_ANSWER_TIMEOUT == ZORTANA_RECORD_LENGTH,
        "last field ends the record");
  return failures == 0 ? 0 : 1;
}
