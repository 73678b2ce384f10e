// The box view: the running gas drawn in its cube, beside the speed histogram, the
// measurements against the set values, H over time, the pace and the view's keys.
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
constexpr int ViewHeight = 600;
// The box's part of the canvas: a square from the left edge.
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
// (BoxArea pixels square): the cube's centre at the area's centre, the eye at
// EyeDistance box edges from it.
constexpr double EyeDistance = 2.6;
Projected Project(const Camera& c, double x, double y, double z);

// The colour of a molecule of kinetic energy e (J) at the set temperature t (K): from
// blue at rest through cyan, green and yellow to red at ColourScaleKT kT and beyond.
constexpr double ColourScaleKT = 4;
uint32_t EnergyColour(double e, double t);

// Colours of the view's parts.
constexpr uint32_t ViewBackground = 0x000000;
constexpr uint32_t EdgeColour = 0x808080;
constexpr uint32_t TextColour = 0xC0C0C0;
constexpr uint32_t MarkColour = 0xFFFFFF;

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

// Draws the whole view for the gas as it is shown `ahead` s after its last event
// (positions interpolated along the free flights, for the picture only).
void DrawBoxView(RgbCanvas& cv, const GasState& gs, const Measurements& m, const BoxTrack& t,
                 const Camera& cam, const PaceShown& pace, double ahead, const Texts& tx);
// Only the box with its edges and molecules (a part of DrawBoxView).
void DrawBox(RgbCanvas& cv, const GasState& gs, const BoxTrack& t, const Camera& cam, double ahead);

}  // namespace idealgas
