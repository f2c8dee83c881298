#pragma once
// A dialog run of zortana: build the record, open the dialog with the chosen backend,
// play the events, report, and write the record back.

#include <string_view>

#include "cli/ExitStatus.h"
#include "cli/Options.h"
#include "dialog/WindowSystem.h"
#include "record/BlankRecord.h"

namespace zortana::cli {

// How the run ended, as --json names it.
enum class Ended { Press, Timeout, Closed, Open };

std::string_view ended_name(Ended e);
Ended ended_from(dialog::ModalEnd end, const record::RecordBuffer& record);
ExitStatus exit_status(Ended e, const record::RecordBuffer& record);
// {"ANSWER_BUTTON":2,"ANSWER_CHECK":1,"ANSWER_TIMEOUT":0,"ended":"press"}
std::string answer_json(Ended e, const record::RecordBuffer& record);

// The record a run starts from: the file or the blank record, then every edit.
record::RecordBuffer build_record(const Options& o);

// Runs the dialog and returns the exit status; errors are CliErrors.
int run_dialog(const Options& o);

}  // namespace zortana::cli
