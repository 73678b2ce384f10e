// The language of the screens: German, the program's own, unless English, French or
// Spanish is asked for.  A value of the gas state (GasState::Lang); the screens find their
// texts by it (texts/Texts.h).
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace idealgas {

enum class Language { German, English, French, Spanish };

// Every language, German first; their codes in the same order.
constexpr std::array<Language, 4> Languages = {Language::German, Language::English,
                                               Language::French, Language::Spanish};
constexpr std::array<std::string_view, 4> LanguageCodes = {"de", "en", "fr", "es"};

// The code of --lang and IDEALGAS_LANG: "de", "en", "fr" or "es".
constexpr std::string_view LanguageCode(Language lang) {
  return LanguageCodes[static_cast<std::size_t>(lang)];
}

// The language of a code; nothing for any other text.
constexpr std::optional<Language> LanguageFromCode(std::string_view code) {
  for (std::size_t k = 0; k < Languages.size(); ++k)
    if (LanguageCodes[k] == code) return Languages[k];
  return std::nullopt;
}

}  // namespace idealgas
