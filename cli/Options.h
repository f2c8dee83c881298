#pragma once
// What a command line of zortana asks for, checked as it is read: a bad flag or value
// is a CliError before any file is touched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/BackendChoice.h"
#include "cli/RecordEdit.h"
#include "dialog/WindowOptions.h"
#include "dialog/headless/EventScript.h"

namespace zortana::cli {

enum class Command { Dialog, Help, Version, RecordShow, RecordNew };

struct Options {
  Command command = Command::Dialog;

  // Dialog: the record to start from and the edits, in command-line order. Either path
  // may be kStandardStream.
  std::optional<std::string> record_path;
  std::optional<std::string> out_path;
  // --wait-lock: wait while another program holds the --record file's lock.
  bool wait_lock = false;
  std::vector<FieldWrite> writes;
  // --labels: the captions of the buttons the final button set shows, left to right.
  std::optional<std::vector<std::string>> labels;

  std::optional<Backend> backend;  // none: default_backend()
  std::optional<dialog::EventScript> events;
  std::vector<std::string> refusals;
  dialog::WindowOptions window;
  std::optional<std::string> trace_path;
  bool show = false;
  bool json = false;

  // record show FILE [--json], record new FILE [--force].
  std::string file;
  bool force = false;
};

// "-" as the file of --record, --out, record show and record new: standard input for a
// record that is read, standard output for one that is written, so a record can pass
// through a pipe. A file named "-" is reached as ./-.
inline constexpr std::string_view kStandardStream = "-";

// Whether a dialog run reads its record from standard input (--record -).
bool record_from_standard_input(const Options& o);
// The flag that sends a dialog run's record to standard output: "--out -", or "--record -"
// without --out; empty when the record goes to a file.
std::string_view record_to_standard_output(const Options& o);

// Parses the arguments after the program name. The environment variable
// ZORTANA_IMAGE_BASE gives the default of --image-base.
Options parse_options(const std::vector<std::string>& args);

// The --help text.
std::string usage_text();

}  // namespace zortana::cli
