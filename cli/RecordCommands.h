#pragma once
// zortana record show FILE [--json] and zortana record new FILE [--force].

#include <string>

#include "record/BlankRecord.h"

namespace zortana::cli {

// Every field by name in record order: texts quoted with their trailing spaces,
// integers signed (ANSWER_TIMEOUT unsigned, as stored), the digit as its character.
std::string record_table(const record::RecordBuffer& record);
// The same as one JSON object.
std::string record_json(const record::RecordBuffer& record);

// Prints the record file path, or the record on standard input for "-".
int show_record(const std::string& path, bool json);
// Writes the blank record; an existing file is replaced only with force. "-" writes it
// to standard output.
int new_record(const std::string& path, bool force);

}  // namespace zortana::cli
