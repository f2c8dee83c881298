#pragma once
// An error that ends a run of zortana: one line for standard error and the exit status.

#include <stdexcept>
#include <string>

#include "cli/ExitStatus.h"

namespace zortana::cli {

class CliError : public std::runtime_error {
 public:
  CliError(ExitStatus status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  ExitStatus status() const { return status_; }

 private:
  ExitStatus status_;
};

}  // namespace zortana::cli
