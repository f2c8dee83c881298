// zortana: opens the message dialog from the command line. See zortana(1).

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/CliError.h"
#include "cli/DialogRun.h"
#include "cli/Options.h"
#include "cli/RecordCommands.h"

namespace {

int run(const std::vector<std::string>& args) {
  using namespace zortana::cli;
  const Options o = parse_options(args);
  switch (o.command) {
    case Command::Help:
      std::fputs(usage_text().c_str(), stdout);
      return kExitOk;
    case Command::Version:
      std::puts("zortana " ZORTANA_VERSION);
      return kExitOk;
    case Command::RecordShow:
      return show_record(o.file, o.json);
    case Command::RecordNew:
      return new_record(o.file, o.force);
    case Command::Dialog:
      break;
  }
  return run_dialog(o);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const zortana::cli::CliError& e) {
    std::fprintf(stderr, "zortana: %s\n", e.what());
    return e.status();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zortana: %s\n", e.what());
    return zortana::cli::kExitInternal;
  }
}
