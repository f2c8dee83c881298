#pragma once
// The texts of the exchange record as script clients see them: UTF-16 strings, stored as
// fixed-width Windows-1252 padded with spaces.

#include <span>
#include <string>
#include <string_view>

#include "record/RecordLayout.h"

namespace zortana::runtime {

// Encodes a text for a field: the field's bytes (padded with spaces) in *bytes, or
// false and one line saying why (a character Windows-1252 lacks, a text too long) in
// *why. *bytes is changed only on success.
bool encode_field_text(record::Field field, std::wstring_view text, std::string* bytes,
                       std::wstring* why);

// A field's text without the padding: its trailing spaces.
std::wstring decode_field_text(std::span<const char> bytes);

}  // namespace zortana::runtime
