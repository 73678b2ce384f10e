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
  return {ViewWidth, ViewHeight, BoxArea,
          BoxArea + 8, ViewWidth - 8,  // the panel
          8,                           // legend
          70, 220,                     // histogram
          228,                         // table
          BoxArea + 8, ViewWidth - 8, 308, 400,  // H
          412,                                   // pace
          BoxArea + 8, 452,                      // keys
          608, 550, 80, 47, 88,                  // pacing's buttons
          8, 608, 128, 57, 136, 0, 7,            // experiments' buttons, one row
          8, NoteTop, 118, 1,                    // note
          {{{8, 688, 304, 866}, {328, 688, 304, 866}, {648, 688, 304, 866}}},
          8, 896, 2, 480, 30,  // figures
          116};
}

// The view for small displays, 720 x 760: the box a square of 360 with the legend,
// histogram, table, pace and pacing buttons beside it; under it the experiments' figures
// beside H over time; under those the keys, the experiments' buttons (three a row) and
// the note on the left, the three plots one above the other on the right.
constexpr ViewLayout CompactViewLayout() {
  return {720, 760, 360,
          368, 712,                // the panel
          6,                       // legend
          56, 162,                 // histogram
          164,                     // table
          456, 711, 368, 464,      // H
          248,                     // pace
          8, 472,                  // keys
          368, 288, 80, 44, 88,    // pacing's buttons
          4, 560, 112, 44, 120, 52, 3,  // experiments' buttons
          8, 716, 43, 2,                // note
          {{{368, 472, 340, 548}, {368, 568, 340, 644}, {368, 664, 340, 740}}},
          4, 368, 1, 0, 29,  // figures
          82};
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
