// The English names of the catalogue's gases: the panel says what the menu says (whole or
// cut short with a full stop), and each names the gas the catalogue's molecule forms, as a
// chemist names it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "texts/Texts.h"

namespace idealgas {
namespace {

TEST(GasNames, ThePanelSaysWhatTheMenuSays) {
  for (std::size_t k = 0; k < CatalogueSize; ++k) {
    const std::string_view menu = EnglishTexts.GasMenu[k], panel = EnglishTexts.GasNames[k];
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

// HCl in a box at up to 999 K is the gas hydrogen chloride; hydrochloric acid is its
// solution in water, which no box of hard spheres holds.
TEST(GasNames, TheGasesAreNamedAsGasesNotAsSolutions) {
  const std::size_t hcl = 'O' - 'A';
  EXPECT_EQ(EnglishTexts.GasMenu[hcl].substr(0, 20), "O. Hydrogen chloride");
  for (std::size_t k = 0; k < CatalogueSize; ++k) {
    EXPECT_EQ(EnglishTexts.GasMenu[k].find("acid"), std::string_view::npos)
        << EnglishTexts.GasMenu[k];
    EXPECT_EQ(EnglishTexts.GasNames[k].find("acid"), std::string_view::npos)
        << EnglishTexts.GasNames[k];
  }
}

}  // namespace
}  // namespace idealgas
