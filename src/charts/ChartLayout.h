// Where the charts (the upper half of the screen) lie: named once, used by every
// routine that draws there.  Screen pixels, inclusive.
#pragma once

namespace idealgas::chart {

// Rows, the same for both histograms and the particle view.
constexpr int TopRow = 0;           // kept black above the plotting areas
constexpr int PlotTop = 1;          // first row of a plotting area
constexpr int Baseline = 230;       // last row of a plotting area: the bars stand on it
constexpr int AxisRow = 231;        // the horizontal axes
constexpr int AxisFoot = 236;       // the vertical axes reach down to here
constexpr int CaptionRow = 234;     // the bin width captions, "einzelne Teilchen"
constexpr int CaptionMiddle = 115;  // the vertical captions are centred on this row
constexpr int TitleRow = 2;
constexpr int StripBottom = 241;  // the frames' erase strips end here
// The whole chart area, cleared when the view switches: these columns, TopRow..StripBottom.
constexpr int AreaLeft = 0, AreaRight = 639;
// A bar reaching this many rows above the baseline is cut at PlotTop, so that it never
// reaches the black top row.
constexpr int TallestBar = Baseline - PlotTop;

// The left chart: the current histogram (and the particle view from its left edge on).
constexpr int CurrentLeft = 20, CurrentRight = 320;       // the plotting area's columns
constexpr int CurrentAxisX = 19;                          // its vertical axis
constexpr int CurrentAxisStart = 14;                      // its horizontal axis starts here
constexpr int CurrentCaptionX = 17;                       // the vertical caption's column
constexpr int CurrentCaptionCentre = 170;                 // the bin width caption is centred here
constexpr int CurrentBarStep = 15, CurrentBarWidth = 14;  // bar k: left + step k, width

// The right chart: the average histogram.
constexpr int AverageStripLeft = 321;  // its frame's erase strips start here
constexpr int AverageLeft = 340, AverageRight = 639;
constexpr int AverageAxisX = 339;
constexpr int AverageAxisStart = 334;
constexpr int AverageCaptionX = 337;
constexpr int AverageCaptionCentre = 490;
constexpr int AverageBarStep = 5, AverageBarWidth = 4;

// The titles start this far right of a plotting area's left edge.
constexpr int TitleIndent = 2;
// The theory curve's point a (0..59) lies at column left + CurveIndent + CurveStep a, in
// the middle of average bar a, over either chart.
constexpr int CurveIndent = 2, CurveStep = AverageBarStep;

// The particle view: one plotting area over the width of both charts.
constexpr int ParticleLeft = CurrentLeft, ParticleRight = AverageRight;
constexpr int ParticleBarsX = 21;           // the first slot of a particle's bar
constexpr int ParticleBarsWidth = 618;      // the columns shared out among the particles
constexpr int ParticleMeanHeight = 46;      // rows of the mean kinetic energy's line
constexpr int ParticleCaptionCentre = 340;  // "einzelne Teilchen" is centred here
constexpr int ParticleMessageCentre = 330, ParticleMessageRow = 100;  // "Keine Ausgabe ..."

}  // namespace idealgas::chart
