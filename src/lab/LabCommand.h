// The experiments as commands: what a script step, a key or a button of the box view asks
// of the running gas, checked against the limits of each experiment before anything acts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/LabState.h"
#include "numeric/Extended.h"

namespace idealgas {

// Limits of the commands (ParseLabCommand names them): heat 0 < F <= 100 (a hundredfold
// temperature multiplies the speeds of a gas the setup starts, some 10^4 m/s at most, by
// 10, far inside the float range); a thermal wall and the pump 0 < T <= 100000 K; the
// piston's height 0.2 <= H <= 5 start edges, its speed 0 < U <= 100000 m/s; a hole
// 0 <= A <= 1 of its wall; the pump 1..2600 molecules.

struct LabCommand {
  enum Kind : uint8_t { Heat, Wall, Piston, Hole, Pump } kind = Heat;
  WallSide Side = WallSide::X0;  // Wall, Hole
  bool Off = false;              // Wall: the wall reflects again
  // Heat: the factor.  Wall: its temperature, K.  Piston: the target height, start
  // edges.  Hole: its area, fraction of the wall.  Pump: the number of molecules.
  Extended A = 0;
  // Piston: the speed, m/s (> 0; the direction is towards the target).  Pump: the
  // molecules' temperature, K.
  Extended B = 0;
};

// How many words follow the command word `word` (heat 1, wall 2, piston 2, hole 2,
// pump 2), or -1 when `word` names no experiment.
int LabWordCount(const std::string& word);
// Parses `word` and its arguments into `cmd`; false with the reason in `error` (English,
// naming the limit) when a word is unknown or a number outside its limits.
bool ParseLabCommand(const std::string& word, const std::vector<std::string>& args, LabCommand& cmd,
                     std::string& error);
// The command as a script step would spell it ("piston 0.5 20").
std::string LabCommandText(const LabCommand& cmd);

}  // namespace idealgas
