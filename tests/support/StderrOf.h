#pragma once
// What a call into zorrt wrote on standard error. zorrt writes only to the standard error
// it was handed, so the redirection is handed over (and back) as a host would.

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "zortana/zortana.h"

namespace zortana::testing {

inline std::string stderr_of(const std::function<void()>& call) {
  std::fflush(stderr);
  FILE* capture = std::tmpfile();
  if (capture == nullptr) return "(no temporary file for standard error)";
  const int saved = dup(2);
  dup2(fileno(capture), 2);
  ZorrtSetMessageHandler(nullptr, nullptr);
  call();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  ZorrtSetMessageHandler(nullptr, nullptr);
  std::string text;
  std::rewind(capture);
  for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) text += char(c);
  std::fclose(capture);
  return text;
}

}  // namespace zortana::testing
