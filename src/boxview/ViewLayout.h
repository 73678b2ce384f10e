// Where the box view's parts lie on its canvas: the box's square, the panel's legend,
// histogram, table, H over time, pace and keys, the buttons, the note of the last
// experiment, the three plots and the experiments' figures.  The standard layout
// (ViewWidth x ViewHeight, the box BoxArea square) and a compact one of 720 x 760 for
// small displays, which beside a program's window of 640 x 480 fits a display 1366
// pixels wide and 768 high: the same parts, a smaller box, shorter plots, the buttons in
// rows, the figures in one column.  Every text in the 8 x 8 font at one canvas pixel per
// font pixel in both.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "boxview/BoxView.h"

namespace idealgas {

// A plot under or beside the box: its title at Top, its curves' keys a row under it,
// its axes from Top + 24 down to FrameBottom and across Width pixels from Left, the
// values at the ends of the time or volume axis in a row under them.
struct PlotPlace {
  int Left, Top, Width, FrameBottom;
};

struct ViewLayout {
  int Width, Height;  // the canvas
  int Box;            // the box's square from the top left corner, pixels
  // The panel's texts from column PanelLeft up to column PanelRight (not included).
  int PanelLeft, PanelRight;
  int ScaleTop;                      // the colour legend of the molecules' energies
  int SpeedTop, SpeedBottom;         // the speed histogram
  int TableTop;                      // the measured and set values
  int HLeft, HRight, HTop, HBottom;  // H over time: its title, its axes down to HBottom
  int PaceTop;                       // the pace, the crossing time, the events
  int KeysLeft, KeysTop;             // the view's keys, a line every 12 pixels
  // The pacing's buttons in one row, the experiments' in rows of LabPerRow.
  int PaceLeft, PaceButtonsTop, PaceWidth, PaceHeight, PaceStep;
  int LabLeft, LabTop, LabWidth, LabHeight, LabStep, LabRowStep, LabPerRow;
  // The note of the last experiment: up to NoteLines lines of NoteChars characters.
  int NoteLeft, NoteTop, NoteChars, NoteLines;
  std::array<PlotPlace, 3> Plots;  // temperature and pressure over time, the p-V plane
  // The experiments' figures in FigureColumns columns FigureStep apart, each its name,
  // the value measured 14 characters on and the law's LawColumn characters on.
  int FiguresLeft, FiguresTop, FigureColumns, FigureStep, LawColumn;
  // The intro page's lines are broken at spaces to at most this many characters.
  int IntroChars;
};

// Today's view of ViewWidth x ViewHeight pixels.
constexpr ViewLayout StandardViewLayout() {
  ViewLayout l{};
  l.Width = ViewWidth;
  l.Height = ViewHeight;
  l.Box = BoxArea;
  l.PanelLeft = BoxArea + 8;
  l.PanelRight = ViewWidth - 8;
  l.ScaleTop = 8;
  l.SpeedTop = 70;
  l.SpeedBottom = 220;
  l.TableTop = 228;
  l.HLeft = l.PanelLeft;
  l.HRight = l.PanelRight;
  l.HTop = 308;
  l.HBottom = 400;
  l.PaceTop = 412;
  l.KeysLeft = l.PanelLeft;
  l.KeysTop = 452;
  l.PaceLeft = 608;  // under the keys, beside the box
  l.PaceButtonsTop = 550;
  l.PaceWidth = 80;
  l.PaceHeight = 47;
  l.PaceStep = 88;
  l.LabLeft = 8;  // one row under the box across the whole view
  l.LabTop = 608;
  l.LabWidth = 128;
  l.LabHeight = 57;
  l.LabStep = 136;
  l.LabRowStep = 0;
  l.LabPerRow = 7;
  l.NoteLeft = 8;
  l.NoteTop = NoteTop;
  l.NoteChars = 118;
  l.NoteLines = 1;
  l.Plots = {{{8, 688, 304, 866}, {328, 688, 304, 866}, {648, 688, 304, 866}}};
  l.FiguresLeft = 8;
  l.FiguresTop = 896;
  l.FigureColumns = 2;
  l.FigureStep = 480;
  l.LawColumn = 30;
  l.IntroChars = 116;
  return l;
}

// The view for small displays, 720 x 760: the box a square of 360 with the legend,
// histogram, table, pace and pacing buttons beside it; under it the experiments' figures
// beside H over time; under those the keys, the experiments' buttons (three a row) and
// the note on the left, the three plots one above the other on the right.
constexpr ViewLayout CompactViewLayout() {
  ViewLayout l{};
  l.Width = 720;
  l.Height = 760;
  l.Box = 360;
  l.PanelLeft = 368;
  l.PanelRight = 712;
  l.ScaleTop = 6;
  l.SpeedTop = 56;
  l.SpeedBottom = 162;
  l.TableTop = 164;
  l.PaceTop = 248;
  l.PaceLeft = 368;  // under the pace, beside the box
  l.PaceButtonsTop = 288;
  l.PaceWidth = 80;
  l.PaceHeight = 44;
  l.PaceStep = 88;
  l.FiguresLeft = 4;  // one column under the box
  l.FiguresTop = 368;
  l.FigureColumns = 1;
  l.FigureStep = 0;
  l.LawColumn = 29;
  l.HLeft = 456;  // beside the figures
  l.HRight = 711;
  l.HTop = 368;
  l.HBottom = 464;
  l.KeysLeft = 8;  // under the figures
  l.KeysTop = 472;
  l.LabLeft = 4;  // under the keys, three a row
  l.LabTop = 560;
  l.LabWidth = 112;
  l.LabHeight = 44;
  l.LabStep = 120;
  l.LabRowStep = 52;
  l.LabPerRow = 3;
  l.NoteLeft = 8;  // under the buttons
  l.NoteTop = 716;
  l.NoteChars = 43;
  l.NoteLines = 2;
  // one above the other beside the keys, the buttons and the note
  l.Plots = {{{368, 472, 340, 548}, {368, 568, 340, 644}, {368, 664, 340, 740}}};
  l.IntroChars = 82;
  return l;
}

// Which layout: the standard, or the compact one.
enum class ViewLayoutKind : uint8_t { Standard, Compact };
constexpr ViewLayout LayoutOf(ViewLayoutKind k) {
  return k == ViewLayoutKind::Compact ? CompactViewLayout() : StandardViewLayout();
}

// A part's place on the canvas, both corners included, and its name.
struct ViewPart {
  std::string_view Name;
  int Left, Top, Right, Bottom;
};
// Every part of the view in `layout`, each the whole place its drawing may take: the
// box's square with its edge, the line under it, the legend, the histogram, the table,
// H over time, the pace, the keys, the pacing's buttons, the experiments' buttons, the
// note, the three plots and the figures.
std::vector<ViewPart> ViewParts(const ViewLayout& layout);

}  // namespace idealgas
