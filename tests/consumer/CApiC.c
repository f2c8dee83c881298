/* <zortana/zortana.h> from C99 with every warning, against the real libzorrt and the
   module built with it: a scripted answer, a timeout, a run nobody answers, a null
   record, and the texts. Exit 0 when every check holds; each failed check prints one
   line. */
#include <stdio.h>
#include <string.h>

#include "zortana/zortana.h"

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("FAIL: %s (last error: %s)\n", what, zortana_last_error());
    ++failures;
  }
}

/* zortana_show on a fresh record with this script and countdown. */
static int show(unsigned char* record, const char* script, long countdown) {
  zortana_record_blank(record);
  zortana_record_set_int(record, ZORTANA_FIELD_BUTTON_SET, 3);
  zortana_record_set_int(record, ZORTANA_FIELD_COUNTDOWN_SECONDS, countdown);
  zortana_record_set_int(record, ZORTANA_FIELD_DEFAULT_BUTTON, 3);
  if (ZorrtUseEventScript(script) != 0) return 0;
  return zortana_show(record);
}

int main(void) {
  unsigned char record[ZORTANA_RECORD_LENGTH];
  long value = 0;
  check(show(record, "click:2", 0) == ZORTANA_BUTTON_2, "click:2 gives button 2");
  check(zortana_record_get_int(record, ZORTANA_FIELD_ANSWER_BUTTON, &value) == 0 && value == 2,
        "ANSWER_BUTTON 2");
  check(show(record, "tick*2", 2) == ZORTANA_TIMED_OUT, "the countdown runs out");
  check(zortana_record_get_int(record, ZORTANA_FIELD_ANSWER_TIMEOUT, &value) == 0 && value == 3,
        "ANSWER_TIMEOUT 3");
  check(show(record, "tick", 0) == ZORTANA_EVENTS_ENDED, "a run whose events run out");
  check(strcmp(zortana_last_error(), "") == 0, "no error after an ending");
  check(zortana_show(NULL) == ZORTANA_ERROR_NULL_RECORD, "a null record is refused");
  check(strcmp(zortana_last_error(), "the record is a null pointer") == 0, "the refusal's text");
  check(strcmp(zortana_status_text(ZORTANA_TIMED_OUT), "the countdown ran out") == 0,
        "a status text");
  check(strcmp(zortana_version(), ZORTANA_VERSION) == 0, "the run-time version");
  return failures == 0 ? 0 : 1;
}
