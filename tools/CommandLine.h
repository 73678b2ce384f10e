// What the programs' command lines share: the version, the language of the screens and
// the directory of the slot files.  Every wrong command line ends with status 2.
#pragma once
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "control/Program.h"
#include "model/Language.h"
#include "numeric/Decimal.h"

namespace idealgas::cli {

constexpr int UsageStatus = 2;

// --help prints the usage, the options and the footer, --version "PROGRAM VERSION" (the
// project's version); both end with status 0.
inline void AddHelpAndVersion(CLI::App& app) {
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", app.get_name() + " " IDEALGAS_VERSION,
                       "print the version and exit");
}

const char* const LanguageHelp =
    "language of the screens: de (German, the default), en\n"
    "(English), fr (French) or es (Spanish); without it IDEALGAS_LANG is read";

// The generator's seed: `option` (the value of --seed) if given, a whole number from 0 to
// 2^64 - 1, else the clock's (a new gas at every start).  False with the reason in `error`.
inline bool ChooseSeed(const std::string* option, uint64_t& seed, std::string& error) {
  if (!option) {
    seed = ClockSeed();
    return true;
  }
  constexpr uint64_t largest = std::numeric_limits<uint64_t>::max();
  if (ParseWholeNumber(*option, largest, seed) == WholeNumber::Ok) return true;
  error = "--seed needs a whole number from 0 to " + std::to_string(largest) + ", not '" + *option +
          "'";
  return false;
}

// The screens' language: `option` (the value of --lang) if given, else IDEALGAS_LANG if set
// and not empty, else German.  False with the reason in `error` for any other code.
inline bool ChooseLanguage(const std::string* option, Language& lang, std::string& error) {
  const char* env = std::getenv("IDEALGAS_LANG");
  std::string code, source;
  if (option) {
    code = *option, source = "--lang";
  } else if (env && *env) {
    code = env, source = "IDEALGAS_LANG";
  } else {
    lang = Language::German;
    return true;
  }
  if (auto chosen = LanguageFromCode(code)) {
    lang = *chosen;
    return true;
  }
  error = source + " '" + code +
          "': the language is de (German), en (English), fr (French) or es (Spanish)";
  return false;
}

// A slot directory named on the command line must be there: false with the reason.
inline bool CheckSlotDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  error = "--dir " + dir.string() +
          (std::filesystem::exists(dir, ec) ? ": not a directory" : ": no such directory");
  return false;
}

}  // namespace idealgas::cli
