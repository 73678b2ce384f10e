// The exit statuses of idealgas-script, with what each says: the --help footer and the
// manual page list them from this one table.
#pragma once

#include <array>

namespace idealgas::script {

// 3 is thrown by the script keyboard as ProgramEnd{3}; a signal that ends the program
// gives 128 plus its number, as a shell reports a program the signal killed.
constexpr int Ended = 0, NoFonts = 1, Usage = 2, ScriptUsedUp = 3, WriteFailed = 4, SlotFailed = 5,
              LabRefused = 6, SignalBase = 128;

struct ExitStatus {
  const char* Status;  // "0", "130 or 143"
  const char* Meaning;
};
constexpr std::array<ExitStatus, 8> ExitStatuses = {{
    {"0", "the program was ended (Esc)"},
    {"1", "the fonts cannot be read"},
    {"2", "a wrong command line or script"},
    {"3", "the script was used up while the program waits for a key"},
    {"4", "a file asked for (--png, --trace, a png or a csv step) or the standard output (a stats "
          "step) could not be written"},
    {"5", "a slot could not be stored (also when a file failed too)"},
    {"6", "an experiment step was refused (outside a run, or the gas cannot take it)"},
    {"130 or 143",
     "the program was stopped by SIGINT or SIGTERM (after the event it was at, its files "
     "completed)"},
}};

}  // namespace idealgas::script
