// zortana: opens the message dialog from the command line. See zortana(1).

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/DialogRun.h"
#include "cli/Options.h"
#include "cli/PrintableText.h"
#include "cli/RecordCommands.h"
#include "cli/StandardDescriptors.h"
#include "cli/StandardOutput.h"
#include "cli/StopSignals.h"

namespace {

using namespace zortana::cli;

// The outputs a dialog run prints on standard output, checked before the dialog opens.
void require_dialog_outputs(const Options& o) {
  if (o.trace_path == "-") require_standard_output("--trace -");
  if (o.show) require_standard_output("--show");
  if (o.json) require_standard_output("--json");
}

int run(const std::vector<std::string>& args) {
  const Options o = parse_options(args);
  switch (o.command) {
    case Command::Help:
      write_standard_output(usage_text(), "--help");
      return kExitOk;
    case Command::Version:
      write_standard_output("zortana " ZORTANA_VERSION "\n", "--version");
      return kExitOk;
    case Command::RecordShow:
      return show_record(o.file, o.json);
    case Command::RecordNew:
      return new_record(o.file, o.force);
    case Command::Dialog:
      break;
  }
  require_dialog_outputs(o);
  return run_dialog(o);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file, so no file is given descriptor 0, 1 or 2.
  if (!reopen_closed_standard_descriptors()) std::_Exit(kExitInternal);
  // Every command: a signal ends it with 128 + n, and a write to a pipe nobody reads is an
  // output error rather than a silent death.
  install_stop_handlers();
  try {
    return run(command_line(argc, argv));
  } catch (const CliError& e) {
    print_message(e.what());
    return e.status();
  } catch (const std::exception& e) {
    print_message(e.what());
    return kExitInternal;
  }
}
