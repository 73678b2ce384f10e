/*
 * Lays the page out from top to bottom with one running y, each block starting where the one
 * before it ended. Introduction paragraphs keep their written lines or are broken again to the
 * layout's width; the key lists are drawn as they stand.
 */
#include "boxview/Intro.h"

#include <string>
#include <string_view>
#include <vector>

#include "boxview/BoxView.h"
#include "boxview/Drawing.h"
#include "boxview/ViewLayout.h"

namespace idealgas {

void DrawBoxViewIntro(RgbCanvas& cv, const ViewLayout& layout, const Texts& tx) {
  using view::HeadColour;
  if (cv.Width != layout.Width || cv.Height != layout.Height)
    cv.Resize(layout.Width, layout.Height);
  cv.Clear(ViewBackground);
  const BoxTexts& bx = tx.Box;
  constexpr int Left = 32, Line = 14;
  const int chars = layout.IntroChars;
  int y = 48;
  cv.Text(Left, y, bx.IntroTitle, HeadColour, 2);
  y += 40;
  // Paragraph by paragraph (the lines between the empty ones): as written where every
  // line fits, else joined and broken again at the layout's width.
  for (size_t k = 0; k < bx.Intro.size();) {
    // The paragraph is the lines k up to but not including end.
    size_t end = k;
    bool fits = true;
    for (; end < bx.Intro.size() && !bx.Intro[end].empty(); ++end)
      if (int(bx.Intro[end].size()) > chars) fits = false;
    // k has to move on here: with end equal to k, the step at the loop's bottom would stay on this
    // line forever.
    if (end == k) {  // a gap
      y += Line;
      ++k;
      continue;
    }
    // Must outlive the drawing loop below, since after BreakLines the views in `lines` point into
    // this string.
    std::string joined;
    for (size_t j = k; j < end; ++j) joined += (j > k ? " " : "") + std::string(bx.Intro[j]);
    std::vector<std::string_view> lines(bx.Intro.begin() + long(k), bx.Intro.begin() + long(end));
    if (!fits) lines = view::BreakLines(joined, chars);
    for (const std::string_view line : lines) {
      cv.Text(Left, y, line, TextColour);
      y += Line;
    }
    k = end;
  }
  y += 2 * Line;
  for (const std::string_view line : view::BreakLines(bx.IntroKeys, chars)) {
    cv.Text(Left, y, line, HeadColour);
    y += Line;
  }
  y += 6;
  for (const std::string_view line : bx.Keys) {
    cv.Text(Left + 16, y, line, TextColour);
    y += Line;
  }
  for (const std::string_view line : bx.LabKeys) {
    cv.Text(Left + 16, y, line, TextColour);
    y += Line;
  }
}

void DrawBoxViewIntro(RgbCanvas& cv, const Texts& tx) {
  DrawBoxViewIntro(cv, StandardViewLayout(), tx);
}

}  // namespace idealgas
