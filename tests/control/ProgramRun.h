// Running one of the programs from a test: its status and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace idealgas::testing {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs a shell command line (its standard error joined to its output).
inline Outcome RunCommand(const std::string& command) {
  Outcome o;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return o;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) o.output.append(buffer, n);
  const int status = ::pclose(pipe);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

#if defined(IDEALGAS_SCRIPT) && defined(IDEALGAS_EMULATOR)
// Runs idealgas-script with `arguments` (a shell command line's rest).
inline Outcome RunScriptTool(const std::string& arguments) {
  return RunCommand(std::string(IDEALGAS_EMULATOR) + " " + IDEALGAS_SCRIPT + " " + arguments);
}
#endif

}  // namespace idealgas::testing
