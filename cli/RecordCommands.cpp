/*
 * Turns a record into text for reading, or puts a blank one in place. Both printed forms walk the
 * same field list and get each value from one helper, which picks the accessor by the field's
 * encoding, so they differ only in how text is quoted. The text is complete before output starts,
 * and a new file goes through a temporary one.
 */
#include "cli/RecordCommands.h"

#include <cstdio>

#include "cli/CliError.h"
#include "cli/Json.h"
#include "cli/Options.h"
#include "cli/RecordFile.h"
#include "cli/RecordStreams.h"
#include "cli/SameFile.h"
#include "cli/StandardOutput.h"
#include "record/Cp1252.h"
#include "record/ExchangeRecord.h"

namespace zortana::cli {
namespace {

using record::Encoding;

// A field's bytes for the table: quoted, control characters as \xNN.
std::string quoted(std::span<const char> bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : bytes) {
    // Unsigned first: a negative char would give a negative index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    // The test is on the code point, not the byte: 0x80 is the euro sign, U+20AC, and stays
    // readable, while 0x1b becomes \x1b.
    const char32_t cp = record::cp1252_to_unicode(c);
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else if (ch == '"' || ch == '\\') {
      // A stored backslash is doubled, so it can't be mistaken for the start of an escape.
      out.push_back('\\');
      out.push_back(ch);
    } else {
      out += record::cp1252_to_utf8(std::span<const char>(&ch, 1));
    }
  }
  return out + "\"";
}

std::string value_of(const record::ExchangeRecord& r, record::Field f, bool json) {
  switch (record::layout(f).encoding) {
    case Encoding::Integer:
      return std::to_string(r.integer(f));
    case Encoding::Unsigned:
      return std::to_string(r.unsigned_integer(f));
    case Encoding::Text:
    case Encoding::Digit:
      return json ? json_string(record::cp1252_to_utf8(r.text(f))) : quoted(r.text(f));
  }
  return {};
}

}  // namespace

std::string record_table(const record::RecordBuffer& bytes) {
  // A const buffer gives only a pointer to const; the copy supplies a writable one and outlives r.
  auto copy = bytes;
  const record::ExchangeRecord r(copy.data());
  std::string out = "FIELD              OFFSET  LENGTH  VALUE\n";
  for (std::size_t i = 0; i < record::kFields.size(); ++i) {
    const auto& l = record::kFields[i];
    char left[64];
    std::snprintf(left, sizeof left, "%-18s %6zu  %6zu  ", std::string(l.name).c_str(), l.offset,
                  l.length);
    // The index doubles as the Field value, so kFields must keep the order of the enumerators.
    out += left + value_of(r, record::Field(i), false) + "\n";
  }
  return out;
}

std::string record_json(const record::RecordBuffer& bytes) {
  auto copy = bytes;
  const record::ExchangeRecord r(copy.data());
  std::string out = "{";
  for (std::size_t i = 0; i < record::kFields.size(); ++i) {
    if (i != 0) out += ",";
    out += json_string(record::kFields[i].name) + ":" + value_of(r, record::Field(i), true);
  }
  return out + "}\n";
}

int show_record(const std::string& path, bool json) {
  const auto record = path == kStandardStream ? read_record_standard_input("record show -")
                                              : read_record_file(path);
  const std::string text = json ? record_json(record) : record_table(record);
  write_standard_output(text, "record show");
  return kExitOk;
}

int new_record(const std::string& path, bool force) {
  if (path == kStandardStream) {
    // Checked before any byte of the record is written.
    require_record_output("record new -");
    write_record_standard_output(record::blank_record(), "record new -");
    return kExitOk;
  }
  if (!force && name_taken(path)) {
    throw CliError(kExitCannotWrite,
                   "'" + path + "' already exists (record new --force replaces it)");
  }
  const auto blank = record::blank_record();
  AtomicFile file(path);
  // Nothing was read from the target, so no lock is passed and commit makes no comparison with an
  // earlier state.
  file.commit(blank.data(), blank.size());
  return kExitOk;
}

}  // namespace zortana::cli
