/*
 * Renders the module's form design and identity constants as INI-like text and hangs the texts in
 * the storage tree that write_compound_file takes. Small formatters produce one value or one
 * key=value line; control_recipe joins them into a section for one control, and both form recipes
 * are built from it. module_info_tree calls the four recipe functions and places each text in a
 * stream named $Recipe.
 */
#include "tools/moduleinfo/Recipes.h"

#include <cstdio>

#include "dialog/FormDesign.h"
#include "module/VersionStrings.h"
#include "zortana/mzor.h"

namespace zortana::tools {
namespace {

std::string guid_text(const mzor::Guid& g) {
  // 38 characters and a terminator fit: 32 hex digits, four hyphens and two braces.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                unsigned(g.data1), unsigned(g.data2), unsigned(g.data3), g.data4[0], g.data4[1],
                g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

std::string line(const std::string& key, const std::string& value) {
  return key + "=" + value + "\r\n";
}

std::string colour_text(dialog::Colour c) {
  char text[16];
  std::snprintf(text, sizeof text, "&H%08X", unsigned(c));
  return text;
}

std::string control_recipe(const dialog::ControlDesign& d) {
  // Indexed by the numeric value of d.kind, so the order must follow that enum and a new kind
  // needs a name here.
  static constexpr const char* kKinds[] = {"Form",       "Image", "Shape",   "Label",
                                           "PushButton", "Timer", "CheckBox"};
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "%d,%d,%d,%d", d.left, d.top, d.width, d.height);
  char font[64];
  // The explicit length lets family be a view without a terminator.
  std::snprintf(font, sizeof font, "%.*s,%g,%s", int(d.font.family.size()), d.font.family.data(),
                d.font.points, d.font.bold ? "bold" : "regular");
  // Appended piece by piece: GCC 12 misreads "[" + name at -O3 (-Wrestrict).
  std::string r = "[";
  r += d.name;
  r += "]\r\n";
  r += line("Number", std::to_string(int(d.control)));
  r += line("Kind", kKinds[int(d.kind)]);
  r += line("Geometry", geometry);
  r += line("ForeColor", colour_text(d.fore));
  r += line("BackColor", colour_text(d.back));
  r += line("Font", font);
  r += line("Visible", d.visible ? "1" : "0");
  r += line("TabStop", d.tab_stop ? "1" : "0");
  r += line("Border", d.border ? "1" : "0");
  // The last three keys are written only when set, so a missing key means empty or zero.
  if (!d.picture.empty()) r += line("Picture", std::string(d.picture));
  if (d.interval_ms != 0) r += line("Interval", std::to_string(d.interval_ms));
  if (d.text_width != 0) r += line("TextWidth", std::to_string(d.text_width));
  return r;
}

CompoundEntry stream(const char* name, std::string bytes) {
  return {name, false, std::move(bytes), {}};
}
CompoundEntry storage(const char* name, std::vector<CompoundEntry> children) {
  return {name, true, {}, std::move(children)};
}

}  // namespace

std::string module_recipe() {
  return "[Module]\r\n" + line("Name", MZOR_INTERNAL_NAME) + line("Form", mzor::kFormName) +
         line("FormClass", guid_text(mzor::kClsidForm)) + line("Version", MZOR_VERSION_TEXT) +
         line("Description", MZOR_COMMENTS);
}

std::string module_staff_recipe() {
  return "[Staff]\r\n" + line("Forms", "1") + line("Form1", mzor::kFormName) +
         line("Class1", guid_text(mzor::kClsidForm)) + line("TypeLib", guid_text(mzor::kLibId));
}

std::string form_recipe() {
  // control_recipe ends without a new section header, so these keys land in the form's own
  // section.
  return control_recipe(dialog::design(dialog::Control::Form)) +
         line("DefaultInterface", "_MethodSetF-ZOR") + line("SourceInterface", "_EventSetF-ZOR") +
         line("Controls", std::to_string(dialog::kControlCount - 1));
}

std::string form_staff_recipe() {
  std::string r;
  for (const dialog::ControlDesign& d : dialog::kFormDesign) {
    if (d.control != dialog::Control::Form) r += control_recipe(d);
  }
  // A literal list, not derived from kFormDesign; renaming a listed control means editing it too.
  r += "[TabOrder]\r\n" + line("Order", "TEXTO1,TEXTO2,TEXTO3,TEXTO4,BT1,BT2,BT3,CHECK1,TEXTO5");
  return r;
}

// Sibling order here is free, since the builder sorts. Each text must stay under 4096 bytes, or
// the whole file is refused; form_staff_recipe grows with each control.
std::vector<CompoundEntry> module_info_tree() {
  return {
      stream("$Recipe", module_recipe()),
      storage("$Staff01040013", {stream("$Recipe", module_staff_recipe())}),
      storage("F-ZOR", {stream("$Recipe", form_recipe()),
                        storage("$Staff01040011", {stream("$Recipe", form_staff_recipe())})}),
  };
}

}  // namespace zortana::tools
