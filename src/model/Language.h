// The language of the screens: German, the program's own, unless English is asked for.
// A value of the gas state (GasState::Lang); the screens find their texts by it
// (texts/Texts.h).
#pragma once
#include <optional>
#include <string_view>

namespace idealgas {

enum class Language { German, English };

// "de" or "en" (the codes of --lang and IDEALGAS_LANG); nothing for any other text.
inline std::optional<Language> LanguageFromCode(std::string_view code) {
  if (code == "de") return Language::German;
  if (code == "en") return Language::English;
  return std::nullopt;
}

}  // namespace idealgas
