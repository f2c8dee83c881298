// The C API of zortana/zortana.h: thin entry points over show_dialog and prepare_dialog,
// and the texts of zortana_show's results.

#include <array>
#include <string>
#include <vector>

#include "host/InstalledModule.h"
#include "host/ModuleForm.h"
#include "host/ShowDialog.h"
#include "zortana/zortana.h"

namespace {

// The table's declared size must grow with its rows: an extra row does not compile, while a size
// larger than the rows adds entries with status 0 and a null text, which a lookup of 0 would then
// return.
struct StatusText {
  int status;
  const char* text;
};

// One row per result of zortana_show; the header documents each.
constexpr std::array<StatusText, 13> kStatusTexts{{
    {ZORTANA_BUTTON_1, "button 1 was pressed"},
    {ZORTANA_BUTTON_2, "button 2 was pressed"},
    {ZORTANA_BUTTON_3, "button 3 was pressed"},
    {ZORTANA_TIMED_OUT, "the countdown ran out"},
    {ZORTANA_CLOSED, "the dialog was closed without an answer"},
    {ZORTANA_EVENTS_ENDED, "the event script ended with the dialog still open"},
    {ZORTANA_ERROR_NULL_RECORD, "the record is a null pointer"},
    {ZORTANA_ERROR_NO_MODULE, "the module M-ZOR cannot be loaded"},
    {ZORTANA_ERROR_RECORD_IN_USE, "the record WK_ZORTANA is shared with other storage"},
    {ZORTANA_ERROR_BUSY, "a dialog is open already in this process"},
    {ZORTANA_ERROR_NO_WINDOW, "no window may be shown"},
    {ZORTANA_ERROR_FAILED, "the window failed while the dialog was open"},
    {ZORTANA_ERROR_INTERNAL, "the dialog ended without an answer in the record"},
}};

}  // namespace

// The array bound in the parameter is not enforced: the language passes a plain pointer, so the
// caller must supply the full length.
extern "C" int zortana_show(unsigned char record[ZORTANA_RECORD_LENGTH]) {
  const std::filesystem::path module = zortana::runtime::installed_module();
  if (module.empty()) {
    // With no path to offer, the module list goes in empty and the reason travels as the third
    // argument; the other call does the reverse.
    return zortana::runtime::show_dialog(
        record, {},
        "libzorrt cannot tell the file it was loaded from, so not the module beside it");
  }
  return zortana::runtime::show_dialog(record, {module.string()}, {});
}

extern "C" int zortana_prepare(void) {
  return zortana::runtime::prepare_dialog();
}

// Hands out a pointer into the string without copying it, so a caller keeping the text across
// later calls needs its own copy.
extern "C" const char* zortana_last_error(void) {
  return zortana::runtime::last_show_error().c_str();
}

extern "C" const char* zortana_status_text(int status) {
  // Matches by value, not by position, so negative codes work and row order is free; 4 yields "the
  // countdown ran out".
  for (const StatusText& row : kStatusTexts) {
    if (row.status == status) return row.text;
  }
  // Unlisted values still get a literal, so the result can go straight to printf and must not be
  // freed.
  return "unknown status";
}

extern "C" const char* zortana_version(void) {
  return ZORTANA_VERSION;
}
