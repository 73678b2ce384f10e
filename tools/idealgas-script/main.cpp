// idealgas-script: the program itself without a window.  The keys come from a
// script, the screen goes to PNG files.  For tests, worksheets and screenshots.
//
//   idealgas-script [--seed N] [--dir D] [--png FILE] (SCRIPT-FILE | -e 'KEYS')
//
// The script notation is described in platform/ScriptKeyboard.h and the README.
#include <cstdio>
#include <deque>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "control/Program.h"
#include "platform/Fonts.h"
#include "platform/Png.h"
#include "platform/ScriptKeyboard.h"

using namespace idealgas;

namespace {

int Usage() {
  std::cerr << "usage: idealgas-script [--seed N] [--dir D] [--png FILE] (SCRIPT-FILE | -e KEYS)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  bool seeded = false;
  std::string dir = ".", finalPng, scriptText, scriptName;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--seed" && (v = value())) {
      char* end = nullptr;
      seed = std::strtoull(v, &end, 10);
      if (*end) return Usage();
      seeded = true;
    } else if (a == "--dir" && (v = value())) {
      dir = v;
    } else if (a == "--png" && (v = value())) {
      finalPng = v;
    } else if (a == "-e" && (v = value())) {
      scriptText = v;
      scriptName = "-e";
    } else if (!a.empty() && a[0] != '-' && scriptName.empty()) {
      std::ifstream in(a);
      if (!in) {
        std::cerr << "idealgas-script: cannot read " << a << "\n";
        return 2;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      scriptText = ss.str();
      scriptName = a;
    } else {
      return Usage();
    }
  }
  if (scriptName.empty()) return Usage();
  if (!seeded) seed = ClockSeed();

  std::deque<ScriptStep> steps;
  std::string error;
  if (!ParseScript(scriptText, steps, error)) {
    std::cerr << "idealgas-script: " << scriptName << ": " << error << "\n";
    return 2;
  }

  auto fonts = std::make_unique<Fonts>();
  if (!LoadFonts(*fonts, error)) {
    std::cerr << "idealgas-script: " << error << "\n";
    return 1;
  }
  auto gs = std::make_unique<GasState>();
  auto cv = std::make_unique<Canvas>();
  cv->FontData = fonts.get();
  bool pngFailed = false;
  auto writePng = [&](const std::string& file) {
    std::string why;
    if (!WritePng(*cv, file, why)) {
      std::cerr << "idealgas-script: " << why << "\n";
      pngFailed = true;
    }
  };
  ScriptKeyboard kb(std::move(steps), &gs->EventCount, writePng);
  Services sv{*cv, kb, dir};
  int status;
  try {
    status = RunProgram(*gs, sv, seed);
  } catch (const ProgramEnd& end) {
    status = end.Status;
    if (status == 3)
      std::cerr << "idealgas-script: the script ended while the program waits for a key\n";
  }
  if (!finalPng.empty()) writePng(finalPng);
  if (pngFailed && status == 0) status = 1;
  return status;
}
