// The names of the catalogue's gases in English, French and Spanish: the panel says what
// the menu says (whole or cut short with a full stop), and each names the gas the
// catalogue's molecule forms, as a chemist names it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "texts/Texts.h"

namespace idealgas {
namespace {

// Code page 437: \212 is e grave, \242 o acute, \240 a acute.
const struct {
  const char* name;
  const Texts* tx;
  std::string_view hcl;   // the menu's line of HCl, as far as its name goes
  std::string_view acid;  // the word a solution's name has
} Tables[] = {
    {"English", &EnglishTexts, "O. Hydrogen chloride", "acid"},
    {"French", &FrenchTexts, "O. Chlorure d'hydrog\212ne", "acide"},
    {"Spanish", &SpanishTexts, "O. Cloruro de hidr\242geno", "\240cido"},
};

TEST(GasNames, ThePanelSaysWhatTheMenuSays) {
  for (const auto& t : Tables) {
    SCOPED_TRACE(t.name);
    for (std::size_t k = 0; k < CatalogueSize; ++k) {
      const std::string_view menu = t.tx->GasMenu[k], panel = t.tx->GasNames[k];
      SCOPED_TRACE(std::string(menu));
      ASSERT_GT(menu.size(), 3u);
      EXPECT_EQ(menu[0], char('A' + k));
      const std::string_view name = menu.substr(3);
      const bool shortened = panel.size() > 1 && panel.back() == '.';
      const std::string_view stem = shortened ? panel.substr(0, panel.size() - 1) : panel;
      EXPECT_EQ(name.substr(0, stem.size()), stem) << panel;
      if (!shortened) {
        EXPECT_TRUE(name.size() == stem.size() || name[stem.size()] == ' ') << panel;
      }
    }
  }
}

// HCl in a box at up to 999 K is the gas hydrogen chloride; hydrochloric acid is its
// solution in water, which no box of hard spheres holds.
TEST(GasNames, TheGasesAreNamedAsGasesNotAsSolutions) {
  const std::size_t hcl = 'O' - 'A';
  for (const auto& t : Tables) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.tx->GasMenu[hcl].substr(0, t.hcl.size()), t.hcl);
    for (std::size_t k = 0; k < CatalogueSize; ++k) {
      EXPECT_EQ(t.tx->GasMenu[k].find(t.acid), std::string_view::npos) << t.tx->GasMenu[k];
      EXPECT_EQ(t.tx->GasNames[k].find(t.acid), std::string_view::npos) << t.tx->GasNames[k];
    }
  }
}

}  // namespace
}  // namespace idealgas
