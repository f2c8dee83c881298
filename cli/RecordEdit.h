#pragma once
// Edits of a record built from the command line: each flag becomes the exact bytes
// of one field, checked when the flag is read, so a bad value never half-edits a record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/BlankRecord.h"
#include "record/IntegerText.h"
#include "record/RecordLayout.h"

namespace zortana::cli {

struct FieldWrite {
  record::Field field;
  std::string bytes;  // exactly the field's length
};

void apply(const FieldWrite& write, record::RecordBuffer& record);

std::optional<record::Field> field_from_name(std::string_view name);
std::string accepted_field_names();

// UTF-8 text stored in Windows-1252, padded with spaces. A text that is too long or
// holds a character the code page lacks is refused (CliError naming flag, field and limit).
FieldWrite text_write(record::Field field, std::string_view utf8, std::string_view flag);
// A 16-bit integer field; the caller has checked the value's range.
FieldWrite integer_write(record::Field field, std::int64_t value);
// --set FIELD=VALUE: texts as above; integers of the field's width in either spelling
// (-32768 to 65535); the digit field takes one character or a byte value (-128 to 255).
FieldWrite raw_write(std::string_view assignment);
// --set-bytes FIELD=HEX: the field's bytes in hex; a shorter text is padded with spaces.
FieldWrite bytes_write(std::string_view assignment);

}  // namespace zortana::cli

namespace zortana::cli {

// --labels: the captions of the buttons that button_set shows, left to right, as the
// custom caption fields that set reads (sets 0, 1, 4 and 5 read CUSTOM_CAPTION_2 and
// _3, sets 2 and 3 all three, any other set takes them in order). All three fields are
// written; those without a label become blank. More labels than buttons is a CliError.
std::vector<FieldWrite> label_writes(const std::vector<std::string>& labels,
                                     std::int16_t button_set);

}  // namespace zortana::cli
