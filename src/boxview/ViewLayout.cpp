#include "boxview/ViewLayout.h"

#include <algorithm>

#include "boxview/Controls.h"
#include "texts/Texts.h"

namespace idealgas {

namespace {

constexpr int Char = 8;  // the 8 x 8 font
constexpr int KeyLines = int(std::tuple_size_v<decltype(BoxTexts::Keys)> +
                             std::tuple_size_v<decltype(BoxTexts::LabKeys)>);
constexpr int LabFigureLaw = 26;  // characters of the longest law beside a figure

// The faces of the buttons from `first` to `last`, together.
ViewPart Buttons(const ViewLayout& l, std::string_view name, int first, int last) {
  const auto all = ViewButtons(l);
  ViewPart p{name, l.Width, l.Height, -1, -1};
  for (int k = first; k <= last; ++k) {
    const ButtonPlace& b = all[size_t(k)];
    p.Left = std::min(p.Left, b.Left);
    p.Top = std::min(p.Top, b.Top);
    p.Right = std::max(p.Right, b.Right);
    p.Bottom = std::max(p.Bottom, b.Bottom);
  }
  return p;
}

// A plot: from its title to its axis values, a pixel left of its axes to the journey's
// start marked at its right end.
ViewPart Plot(std::string_view name, const PlotPlace& p) {
  return {name, p.Left - 1, p.Top, p.Left + p.Width + 3, p.FrameBottom + 11};
}

}  // namespace

std::vector<ViewPart> ViewParts(const ViewLayout& l) {
  const int rows = LabFigureRowCount / l.FigureColumns;
  return {
      {"box", 0, 0, l.Box, l.Box - 1},
      {"line under the box", 0, l.Box, l.Width - 1, l.Box},
      // (its scale's first number centred on the scale's left end)
      {"colour legend", l.PanelLeft - Char / 2, l.ScaleTop, l.PanelRight - 1, l.ScaleTop + 44},
      {"speed histogram", l.PanelLeft, l.SpeedTop, l.PanelRight - 1, l.SpeedBottom - 9},
      {"table", l.PanelLeft, l.TableTop, l.PanelRight - 1, l.TableTop + 12 + 11 * 5 + 7},
      {"H over time", l.HLeft, l.HTop, l.HRight, l.HBottom},
      {"pace", l.PanelLeft, l.PaceTop, l.PanelRight - 1, l.PaceTop + 29},
      {"keys", l.KeysLeft, l.KeysTop, l.KeysLeft + 43 * Char - 1,
       l.KeysTop + 12 * (KeyLines - 1) + 7},
      Buttons(l, "pacing's buttons", 0, PaceButtonCount - 1),
      Buttons(l, "experiments' buttons", PaceButtonCount, ViewButtonCount - 1),
      {"note", l.NoteLeft, l.NoteTop, l.NoteLeft + l.NoteChars * Char - 1,
       l.NoteTop + 11 * (l.NoteLines - 1) + 7},
      Plot("temperature over time", l.Plots[0]),
      Plot("pressure over time", l.Plots[1]),
      Plot("p-V plane", l.Plots[2]),
      {"figures", l.FiguresLeft, l.FiguresTop,
       l.FiguresLeft + (l.FigureColumns - 1) * l.FigureStep + (l.LawColumn + LabFigureLaw) * Char -
           1,
       l.FiguresTop + 11 * rows + 7},
  };
}

}  // namespace idealgas
