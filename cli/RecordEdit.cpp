/*
 * Turns command-line assignments into FieldWrite values, the exact bytes of one field each, and
 * copies them into a record. raw_write and bytes_write cut FIELD=VALUE apart, look the field up in
 * the layout table and convert the value by its encoding; label_writes goes through text_write
 * once per caption field. Bad input throws a usage CliError while no record is in reach, so a
 * caller can build its writes first and apply them afterwards. apply checks nothing and relies on
 * the builders for the length.
 */
#include "cli/RecordEdit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "cli/CliError.h"
#include "record/Cp1252.h"

namespace zortana::cli {
namespace {

using record::Encoding;
using record::Field;

CliError usage(const std::string& message) {
  return CliError(kExitUsage, message);
}

std::string field_name(Field f) {
  return std::string(record::layout(f).name);
}

// "U+0436" for the first code point of a UTF-8 sequence.
std::string code_point_label(std::string_view utf8) {
  if (utf8.empty()) return "?";
  const auto b0 = static_cast<unsigned char>(utf8[0]);
  // The masks strip the length marker from the lead byte of a two- to four-byte sequence; each
  // later byte adds six bits. For D0 B6: 0x10 shifted by six is 0x400, plus 0x36 gives 0x436,
  // printed as U+0436.
  std::uint32_t v = b0 >= 0xF0 ? (b0 & 0x07u) : b0 >= 0xE0 ? (b0 & 0x0Fu) : (b0 & 0x1Fu);
  for (std::size_t i = 1; i < utf8.size(); ++i) {
    v = (v << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
  }
  char buf[16];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string hex(buf, end);
  std::transform(hex.begin(), hex.end(), hex.begin(),
                 [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
  while (hex.size() < 4) hex.insert(hex.begin(), '0');
  return "U+" + hex;
}

std::pair<Field, std::string_view> split_assignment(std::string_view assignment,
                                                    std::string_view flag) {
  // The first '=' splits, so the value may contain more of them: "A=b=c" gives the name "A" and
  // the value "b=c". The returned value is a view into assignment and must not outlive its text.
  const auto eq = assignment.find('=');
  if (eq == std::string_view::npos) {
    throw usage(std::string(flag) + ": expected FIELD=VALUE, got '" + std::string(assignment) +
                "'");
  }
  const auto name = assignment.substr(0, eq);
  const auto field = field_from_name(name);
  if (!field) {
    throw usage(std::string(flag) + ": unknown field '" + std::string(name) +
                "' (accepted: " + accepted_field_names() + ")");
  }
  return {*field, assignment.substr(eq + 1)};
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void apply(const FieldWrite& write, record::RecordBuffer& record) {
  const auto& l = record::layout(write.field);
  // Copies l.length bytes whatever the size of write.bytes, so a FieldWrite built by hand must
  // already have the full field length.
  std::memcpy(record.data() + l.offset, write.bytes.data(), l.length);
}

std::optional<Field> field_from_name(std::string_view name) {
  for (std::size_t i = 0; i < record::kFields.size(); ++i) {
    // The position in kFields becomes the Field value, so the table and the enumeration must keep
    // the same order. Names match exactly, case included.
    if (record::kFields[i].name == name) return Field(i);
  }
  return std::nullopt;
}

std::string accepted_field_names() {
  std::string list;
  for (const auto& f : record::kFields) {
    if (!list.empty()) list += ", ";
    list += f.name;
  }
  return list;
}

FieldWrite text_write(Field field, std::string_view utf8, std::string_view flag) {
  const auto& l = record::layout(field);
  const std::string limit =
      field_name(field) + " holds at most " + std::to_string(l.length) + " characters";
  const auto encoded = record::utf8_to_cp1252(utf8);
  if (!encoded.ok) {
    // bad_character holds either the character that could not be converted or this fixed phrase,
    // so the phrase must stay identical to the one utf8_to_cp1252 sets.
    const auto bad = std::string_view(encoded.bad_character);
    if (bad == "malformed UTF-8") {
      throw usage(std::string(flag) + ": the text is not valid UTF-8 (" + limit +
                  " of Windows-1252)");
    }
    throw usage(std::string(flag) + ": '" + encoded.bad_character + "' (" + code_point_label(bad) +
                ") has no Windows-1252 form (" + limit + " of Windows-1252)");
  }
  // Measured after encoding, where a character is one byte: an e with an acute accent counts once,
  // though it takes two bytes in UTF-8.
  if (encoded.bytes.size() > l.length) {
    throw usage(std::string(flag) + ": the text has " + std::to_string(encoded.bytes.size()) +
                " characters; " + limit);
  }
  std::string bytes = encoded.bytes;
  // An empty text therefore becomes a field of spaces, not of zero bytes.
  bytes.resize(l.length, ' ');
  return {field, bytes};
}

FieldWrite integer_write(Field field, std::int64_t value) {
  // The cast wraps modulo 65536, so -1 and 65535 both become FF FF. The low byte is stored first:
  // 258 is written as 02 01.
  const auto v = static_cast<std::uint16_t>(value);
  return {field, std::string{char(v & 0xFFu), char(v >> 8)}};
}

FieldWrite raw_write(std::string_view assignment) {
  const auto [field, value] = split_assignment(assignment, "--set");
  const auto& l = record::layout(field);
  const std::string flag = "--set " + field_name(field);
  switch (l.encoding) {
    case Encoding::Text:
      return text_write(field, value, flag);
    case Encoding::Digit: {
      // One character is stored as itself, so "7" writes the byte 0x37, not 7. Longer values such
      // as "10" are read as numbers.
      if (value.size() == 1) return {field, std::string(value)};
      const auto n = record::parse_integer(value);
      if (!n || *n < -128 || *n > 255) {
        throw usage(flag + ": expected one character or a byte value from -128 to 255, got '" +
                    std::string(value) + "'");
      }
      return {field, std::string(1, static_cast<char>(static_cast<std::uint8_t>(*n)))};
    }
    case Encoding::Integer:
    case Encoding::Unsigned: {
      const auto n = record::parse_integer(value);
      // The range joins the signed and the unsigned spelling of 16 bits: -25536 and 40000 pass
      // alike and store the same two bytes.
      if (!n || *n < -32768 || *n > 65535) {
        throw usage(flag + ": expected a 16-bit integer from -32768 to 65535, got '" +
                    std::string(value) + "'");
      }
      return integer_write(field, *n);
    }
  }
  throw usage(flag + ": unsupported field");
}

FieldWrite bytes_write(std::string_view assignment) {
  const auto [field, hex] = split_assignment(assignment, "--set-bytes");
  const auto& l = record::layout(field);
  const std::string flag = "--set-bytes " + field_name(field);
  const bool text = l.encoding == Encoding::Text;
  const std::string wanted = text ? "up to " + std::to_string(l.length) + " bytes"
                                  : "exactly " + std::to_string(l.length) + " bytes";
  std::string bytes;
  // Stops before an unpaired last digit, or at the first pair that is not hex. Either way fewer
  // bytes come out than the text calls for, which the size comparison below catches: "4A4" yields
  // one byte, and 2 differs from 3.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = hex_digit(hex[i]);
    const int lo = hex_digit(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes.push_back(static_cast<char>(hi * 16 + lo));
  }
  if (bytes.size() * 2 != hex.size() || bytes.size() > l.length ||
      (!text && bytes.size() != l.length)) {
    throw usage(flag + ": expected " + wanted + " in hex (two digits a byte), got '" +
                std::string(hex) + "'");
  }
  // Pads only text fields, since the others have been held to their exact length by now.
  bytes.resize(l.length, ' ');
  return {field, bytes};
}

}  // namespace zortana::cli

namespace zortana::cli {

std::vector<FieldWrite> label_writes(const std::vector<std::string>& labels,
                                     std::int16_t button_set) {
  constexpr std::array<Field, 3> kAll{Field::CUSTOM_CAPTION_1, Field::CUSTOM_CAPTION_2,
                                      Field::CUSTOM_CAPTION_3};
  // first is the index in kAll of the leftmost visible button's field, shown the number of visible
  // buttons. For set 4 with two labels, the first field is blanked, the second gets labels[0] and
  // the third labels[1].
  std::size_t first = 0;
  std::size_t shown = 3;
  switch (button_set) {
    case 0:
      first = 1, shown = 1;
      break;
    case 1:
    case 4:
    case 5:
      first = 1, shown = 2;
      break;
    default:
      break;
  }
  if (labels.size() > shown) {
    throw usage("--labels: button set " + std::to_string(button_set) + " shows " +
                std::to_string(shown) + " button" + (shown == 1 ? "" : "s") + ", got " +
                std::to_string(labels.size()) + " captions");
  }
  std::vector<FieldWrite> writes;
  for (std::size_t k = 0; k < kAll.size(); ++k) {
    // k >= first has to be tested first: the subtraction is unsigned and would wrap to a huge
    // number for fields before the first button.
    const bool labelled = k >= first && k - first < labels.size();
    writes.push_back(text_write(kAll[k], labelled ? labels[k - first] : "", "--labels"));
  }
  return writes;
}

}  // namespace zortana::cli
