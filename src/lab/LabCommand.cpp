/*
 * Parses the experiment words of a script into a LabCommand and writes a command back as text.
 * LabWordCount tells the caller how many tokens belong to a word; ParseLabCommand insists on that
 * count, then checks the values through SideOf and Number. What A and B hold depends on the kind:
 * height and speed for a piston, count and temperature for a pump, while the other kinds use A
 * alone.
 */
#include "lab/LabCommand.h"

#include <cstdio>

#include "numeric/Decimal.h"

namespace idealgas {

namespace {

// A number as a step would be typed: 15 significant digits, no trailing zeros.
std::string DecimalText(Extended x) {
  // The longest finite double in this form, such as -1.23456789012345e-308, has 22 characters, so
  // 32 are enough.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", double(x));
  return text;
}

bool SideOf(const std::string& word, WallSide& side) {
  for (int s = 0; s < WallSides; ++s)
    if (word == WallSideNames[s]) {
      side = WallSide(s);
      return true;
    }
  return false;
}

// A decimal number within lo < x <= hi (or lo <= x when `closed`).
// The limits are decimals of their own, read as the number is.
bool Number(const std::string& word, const std::string& what, const char* symbol, const char* low,
            const char* high, bool closed, Extended& x, std::string& error) {
  // With 0.2 as a double constant, a typed 0.2 could differ from the limit in its last bits and be
  // refused. The same texts serve the message.
  Extended lo = 0, hi = 0;
  ParseDecimal(low, lo);
  ParseDecimal(high, hi);
  if (!ParseDecimal(word, x)) {
    error = what + " needs a decimal number such as 1.5, not '" + word + "'";
    return false;
  }
  // `closed` concerns the lower end alone; the upper one is always allowed. So "hole x0 0" passes,
  // while "heat 0" is outside 0 < F <= 100.
  if ((closed ? x < lo : x <= lo) || x > hi) {
    error = what + " " + word + " is outside " + low + (closed ? " <= " : " < ") + symbol +
            " <= " + high;
    return false;
  }
  return true;
}

}  // namespace

// The count leaves out the word itself. ParseScript takes a negative result to mean that the token
// is something else.
int LabWordCount(const std::string& word) {
  if (word == "heat") return 1;
  if (word == "wall" || word == "piston" || word == "hole" || word == "pump") return 2;
  return -1;
}

bool ParseLabCommand(const std::string& word, const std::vector<std::string>& args, LabCommand& cmd,
                     std::string& error) {
  // Clears what an earlier parse left, such as Off. After a failure cmd may be partly filled.
  cmd = LabCommand{};
  if (LabWordCount(word) < 0) {
    error = "'" + word + "' names no experiment";
    return false;
  }
  if (args.size() != size_t(LabWordCount(word))) {
    static const char* const needs[] = {
        "heat needs a factor", "wall needs a wall and a temperature or off",
        "piston needs a height and a speed", "hole needs a wall and an area",
        "pump needs a count and a temperature"};
    // The numbers follow the order of `needs`. The last case can only be pump, since unknown words
    // were refused above.
    const int which = word == "heat"     ? 0
                      : word == "wall"   ? 1
                      : word == "piston" ? 2
                      : word == "hole"   ? 3
                                         : 4;
    error = needs[which];
    return false;
  }
  if (word == "heat") {
    cmd.kind = LabCommand::Heat;
    return Number(args[0], "heat", "F", "0", "100", false, cmd.A, error);
  }
  if (word == "wall" || word == "hole") {
    cmd.kind = word == "wall" ? LabCommand::Wall : LabCommand::Hole;
    if (!SideOf(args[0], cmd.Side)) {
      error = word + " needs a wall, one of x0 x1 y0 y1 z0 z1, not '" + args[0] + "'";
      return false;
    }
    // Only a wall knows "off"; for a hole it goes on to Number and is refused, an area of 0 being
    // the way to close it.
    if (cmd.kind == LabCommand::Wall && args[1] == "off") {
      cmd.Off = true;
      return true;
    }
    if (cmd.kind == LabCommand::Wall)
      return Number(args[1], "wall " + args[0], "T", "0", "100000", false, cmd.A, error);
    return Number(args[1], "hole " + args[0], "A", "0", "1", true, cmd.A, error);
  }
  if (word == "piston") {
    cmd.kind = LabCommand::Piston;
    // The height is checked first, and a bad one ends the test, so the message names the first
    // wrong value.
    return Number(args[0], "piston height", "H", "0.2", "5", true, cmd.A, error) &&
           Number(args[1], "piston speed", "U", "0", "100000", false, cmd.B, error);
  }
  cmd.kind = LabCommand::Pump;
  if (!Number(args[0], "pump count", "N", "0", "2600", false, cmd.A, error)) return false;
  // Number lets fractions through: 2.5 lies within 0..2600, but Floor makes it 2, so it is refused
  // here.
  if (cmd.A != Floor(cmd.A)) {
    error = "pump needs a whole number of molecules, not '" + args[0] + "'";
    return false;
  }
  return Number(args[1], "pump temperature", "T", "0", "100000", false, cmd.B, error);
}

std::string LabCommandText(const LabCommand& cmd) {
  // Looked up for every kind, so Side must be a valid index even where the text leaves it out.
  const std::string side = WallSideNames[int(cmd.Side)];
  switch (cmd.kind) {
    case LabCommand::Heat: return "heat " + DecimalText(cmd.A);
    case LabCommand::Wall: return "wall " + side + " " + (cmd.Off ? "off" : DecimalText(cmd.A));
    case LabCommand::Piston: return "piston " + DecimalText(cmd.A) + " " + DecimalText(cmd.B);
    case LabCommand::Hole: return "hole " + side + " " + DecimalText(cmd.A);
    case LabCommand::Pump: return "pump " + DecimalText(cmd.A) + " " + DecimalText(cmd.B);
  }
  // A kind that matches none of the cases gives an empty text.
  return {};
}

}  // namespace idealgas
