// The box view: the running gas drawn in its box as the experiments shape it, beside the
// speed histogram, the measurements against the set values, H over time, the pace and
// the view's keys; under the box the buttons, the plots of temperature and pressure over
// time and of the p-V plane beside their laws, and the experiments' figures.
// Pure: it reads the gas, the measurements and the run's track and draws on a
// true-colour canvas; it never writes the gas.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "boxview/Pace.h"
#include "boxview/Track.h"
#include "measure/Measurements.h"
#include "model/GasState.h"
#include "screen/RgbCanvas.h"
#include "texts/Texts.h"

namespace idealgas {

// The view's canvas, pixels; a backend shows it scaled to its window, aspect kept.
constexpr int ViewWidth = 960;
constexpr int ViewHeight = 960;
// The box's part of the canvas: a square from the top left corner.  Beside it the panel,
// under both the experiments' buttons, plots and figures.
constexpr int BoxArea = 600;

// Where the box is seen from: turned by Yaw about its vertical (z) axis, then tilted by
// Pitch towards the viewer (positive: seen from above), rad.
struct Camera {
  double Yaw = 0.55;
  double Pitch = 0.35;
};
constexpr double MaxPitch = 1.5;  // rad, up or down
// Turns the camera by yaw and pitch (rad); the pitch stays within +-MaxPitch.
void TurnCamera(Camera& c, double yaw, double pitch);

// A point of the box on the canvas: pixel coordinates, its depth (box edges from the
// camera's eye) and the pixels per box edge there.
struct Projected {
  double X, Y;
  double Depth;
  double Scale;
};
// Projects a point of the box given in box edges, each coordinate 0..1, onto the box area
// (`area` pixels square, BoxArea in the standard layout): the cube's centre at the area's
// centre, the eye at EyeDistance box edges from it.
constexpr double EyeDistance = 2.6;
Projected Project(const Camera& c, double x, double y, double z, int area = BoxArea);

// The box as drawn: its edge and the height of its top wall, m.  The picture keeps a
// cube of edge max(Edge, Top) in the place of the cube above, the box standing on its
// floor in the middle of it: a piston moving in lowers the top wall on the floor where it
// stands, one moving out beyond the start edge makes the whole box smaller.
struct BoxShape {
  double Edge = 0, Top = 0;
};
// The box of gs as shown `ahead` s after its last event: the moving top wall moved on by
// as much for the picture (never beyond its target).
BoxShape ShapeShown(const GasState& gs, double ahead);
// Projects a point of that box given in m.
Projected ProjectInBox(const Camera& c, const BoxShape& b, double x, double y, double z,
                       int area = BoxArea);

// The colour scales of the molecules' kinetic energies, both from rest to ColourScaleKT kT
// and beyond.  Standard: from blue through cyan, green and yellow to red.  Safe: from dark
// blue through teal and green to pale yellow, lighter at every step, so that a viewer who
// tells red from green poorly (deuteranopia, protanopia) still tells its steps apart.
enum class EnergyScale : uint8_t { Standard, Safe };
// The other scale (the view's key s).
constexpr EnergyScale OtherScale(EnergyScale s) {
  return s == EnergyScale::Standard ? EnergyScale::Safe : EnergyScale::Standard;
}

// The colour of a molecule of kinetic energy e (J) at the set temperature t (K).
constexpr double ColourScaleKT = 4;
uint32_t EnergyColour(double e, double t, EnergyScale scale = EnergyScale::Standard);

// Colours of the view's parts.
constexpr uint32_t ViewBackground = 0x000000;
constexpr uint32_t EdgeColour = 0x808080;
constexpr uint32_t TextColour = 0xC0C0C0;
constexpr uint32_t MarkColour = 0xFFFFFF;
constexpr uint32_t PistonColour = 0xE0B050;  // the top wall's edges once it is a piston
constexpr uint32_t HoleColour = 0xFFD040;    // the outline of a hole in a wall

// The tint of a thermal wall at t (K) beside a gas at tGas (K, its kinetic temperature):
// from blue for a wall at half the gas's temperature or colder through violet for one as
// warm as the gas to red at twice its temperature or warmer.
uint32_t WallTint(double t, double tGas);
constexpr uint32_t ColdWallColour = 0x2060FF, EvenWallColour = 0xB050E0, WarmWallColour = 0xFF3010;

// How the run is paced, as the view tells it.
struct PaceShown {
  bool Paused = false;
  int Pace = FullSpeed;
};

// A row of the table of measurements beside the box: the figure's name, the value
// measured and the value set or the theory's, as shown; tx.NotAvailable for a figure
// that has no value (GasFigures).
struct FigureRow {
  std::string_view Name;
  std::string Measured, Set;
};
constexpr int FigureRowCount = 6;
// The table's rows: pressure over the run (against the set one), over the last events
// (against Carnahan-Starling's), temperature, collision rate, mean free path, H.
std::array<FigureRow, FigureRowCount> FigureRows(const GasState& gs, const Measurements& m,
                                                 const BoxTexts& tx);

// A row of the experiments' figures under the plots: its name, the value measured and the
// law's (empty where no law applies).
struct LabFigureRow {
  std::string_view Name;
  std::string Measured, Law;
};
constexpr int LabFigureRowCount = 8;
// The rows: volume (beside the journey's start), kinetic temperature (beside the thermal
// walls' or the adiabat's), p/T (beside N k / V), molecules (beside those pumped in), the
// heat let in by heating, that given by the thermal walls, the molecules escaped, and the
// rate of escape (beside the effusion's n <v> A / 4).
std::array<LabFigureRow, LabFigureRowCount> LabFigureRows(const GasState& gs, const Measurements& m,
                                                          const BoxTexts& tx);

// What the view says of the last experiment asked for in it (code page 437): the
// button's label and the script step carried out, or why it was refused.
struct LabNote {
  std::string Text;
  bool Refused = false;
};
// The note's colours under the buttons: carried out, refused.
constexpr uint32_t NoteDoneColour = 0xA0E0A0, NoteRefusedColour = 0xFF5050;
constexpr int NoteTop = 672;  // its row of text in the standard layout

struct ViewLayout;  // boxview/ViewLayout.h

// Draws the whole view in `layout` (the canvas made its size) for the gas as it is shown
// `ahead` s after its last event (positions interpolated along the free flights, for the
// picture only), the molecules and the scale beside the box in the colours of `scale`.
void DrawBoxView(RgbCanvas& cv, const ViewLayout& layout, const GasState& gs, const Measurements& m,
                 const BoxTrack& t, const Camera& cam, const PaceShown& pace, double ahead,
                 const Texts& tx, const LabNote& note = {},
                 EnergyScale scale = EnergyScale::Standard);
// The same in the standard layout.
void DrawBoxView(RgbCanvas& cv, const GasState& gs, const Measurements& m, const BoxTrack& t,
                 const Camera& cam, const PaceShown& pace, double ahead, const Texts& tx,
                 const LabNote& note = {}, EnergyScale scale = EnergyScale::Standard);
// Only the box with its walls and molecules (a part of DrawBoxView), in a square of
// `area` pixels from the canvas's top left corner.
void DrawBox(RgbCanvas& cv, const GasState& gs, const BoxTrack& t, const Camera& cam, double ahead,
             EnergyScale scale = EnergyScale::Standard, int area = BoxArea);

}  // namespace idealgas
