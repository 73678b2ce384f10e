#include "boxview/Intro.h"

#include <string_view>

#include "boxview/BoxView.h"
#include "boxview/Drawing.h"

namespace idealgas {

void DrawBoxViewIntro(RgbCanvas& cv, const Texts& tx) {
  using view::HeadColour;
  if (cv.Width != ViewWidth || cv.Height != ViewHeight) cv.Resize(ViewWidth, ViewHeight);
  cv.Clear(ViewBackground);
  const BoxTexts& bx = tx.Box;
  constexpr int Left = 32, Line = 14;
  int y = 48;
  cv.Text(Left, y, bx.IntroTitle, HeadColour, 2);
  y += 40;
  for (const std::string_view line : bx.Intro) {
    cv.Text(Left, y, line, TextColour);
    y += Line;
  }
  y += 2 * Line;
  cv.Text(Left, y, bx.IntroKeys, HeadColour);
  y += Line + 6;
  for (const std::string_view line : bx.Keys) {
    cv.Text(Left + 16, y, line, TextColour);
    y += Line;
  }
  for (const std::string_view line : bx.LabKeys) {
    cv.Text(Left + 16, y, line, TextColour);
    y += Line;
  }
}

}  // namespace idealgas
