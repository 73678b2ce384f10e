// Where the rows of the panel (the lower half of the screen) lie: named once, used by
// every routine that draws there.  Screen pixels; a text row is the top row of its
// 8 x 8 glyphs.
#pragma once
#include <cstddef>

namespace idealgas::panel {

// The command legend: its title, the key column and the description column.
constexpr int LegendTitleY = 315;
constexpr int LegendKeyX = 2;
constexpr int LegendTextX = 55;
// The rows of the legend lines, one per command key.
constexpr int AverageStartRow = 330;   // a
constexpr int AverageStopRow = 340;    // o
constexpr int ScaleUpRow = 360;        // up arrow
constexpr int ScaleDownRow = 370;      // down arrow
constexpr int OutputRow = 380;         // k
constexpr int TheoryRow = 390;         // v
constexpr int NewParametersRow = 410;  // q
constexpr int EnterRow = 420;          // Enter: the other view
constexpr int QuitRow = 430;           // Esc
constexpr int SlotKeysRow = 450;       // 0-9
// A legend line that a key rewrites is erased from the description column to this
// column, rows y .. y + LegendLineDepth.
constexpr int LegendLineRight = 400;
constexpr int LegendLineDepth = 8;

// The three counters: labels at LegendKeyX, values from CounterValueX on.
constexpr int WallCounterRow = 270;
constexpr int PairCounterRow = 280;
constexpr int TimeCounterRow = 290;
constexpr int CounterValueX = 240;
// The value fields: a count of up to 10 digits (to 319), the time up to 21 characters
// (to 407, clear of the parameter labels from 410 on), erased over rows y .. y +
// CounterDepth.  The erase bars cover the widest text, so no glyph of an earlier,
// longer value stays behind; right of the narrower strips of earlier days nothing else
// is ever drawn.
constexpr int CountFieldRight = 319;
constexpr int TimeFieldRight = 407;
constexpr std::size_t TimeFieldChars = 21;
constexpr int CounterDepth = 6;

// The gas parameters: labels and values in two columns, one row each.
constexpr int ParameterLabelX = 410;
constexpr int ParameterValueX = 510;
constexpr int TemperatureRow = 270;
constexpr int PressureRow = 290;
constexpr int VolumeRow = 310;
constexpr int GasRow = 330;
constexpr int CountRow = 350;
constexpr int DiameterRow = 370;
constexpr int MassRow = 390;
constexpr int SlotRow = 420;  // the slot that holds the run: " " + its digit, or "?"
// The slot row's value is erased over this box before it is written anew.
constexpr int SlotValueLeft = 511, SlotValueRight = 540, SlotValueBottom = 430;

// Where a failed store says so: below the parameters, clear of the legend (which ends
// at row 457) and of the slot row.
constexpr int SlotMessageX = 356, SlotMessageY = 460;
constexpr int SlotMessageRight = 639, SlotMessageBottom = 467;

}  // namespace idealgas::panel
