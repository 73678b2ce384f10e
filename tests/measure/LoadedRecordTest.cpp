// The measurements of runs loaded from slot records at the edges of what the load check
// accepts: every figure the stats step prints stays finite.  (An unrelated volume or a
// diameter of the float range, refused now, made the densities and the packing fraction
// infinite.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "TestExtended.h"
#include "control/Run.h"
#include "measure/Measurements.h"
#include "model/InitialConditions.h"
#include "slots/SaveRecord.h"
#include "slots/SlotTestData.h"

namespace idealgas {
namespace {

// A gas of `count` particles at `t` K and `p` Pa in the box the program gives it, the
// centres spread over that box.
void Gas(GasState& gs, int16_t count, int16_t t, int32_t p) {
  const Extended oldEdge = gs.BoxEdge;
  gs.ParticleCount = count;
  gs.Temperature = t;
  gs.Pressure = p;
  ComputeBox(gs);
  for (int i = 1; i <= MaxParticles; ++i)
    for (float& x : gs.Particles[i].Pos) x = float(Extended(x) / oldEdge * gs.BoxEdge);
}

// The float just below `x`.
float Below(float x) { return std::nextafter(x, 0.0f); }

// A record the check accepts gives finite figures; the records at the edges of the check
// are accepted, those beyond them (which gave infinities) refused.
TEST(LoadedRecord, EveryFigureOfAnAcceptedRecordIsFinite) {
  const struct {
    const char* name;
    std::function<void(GasState&)> edit;  // of a run's state of 10 oxygen molecules
    bool accepted = true;
  } cases[] = {
      {"a volume unrelated to the box, 3.4e-4932 m^3",
       [](GasState& gs) { gs.Volume = LeastNormalExtended; }, false},
      {"a diameter of 3e38 m", [](GasState& gs) { gs.Diameter = 3e38f; }, false},
      {"the clock at the largest extended value",
       [](GasState& gs) { gs.SimTime = LargestExtended; }, false},
      {"the smallest box with the largest diameter",
       [](GasState& gs) {
         Gas(gs, 1, 1, 9999999);
         gs.Diameter = Below(1e-7f);
       }},
      {"two spheres of the largest diameter in the smallest box of two",
       [](GasState& gs) {
         Gas(gs, 2, 1, 9999999);
         gs.Diameter = Below(1e-7f);
       }},
      {"the densest gas of the dialogs, 9999 pm",
       [](GasState& gs) {
         Gas(gs, 2600, 1, 9999999);
         gs.Diameter = 9.999e-9f;
       }},
      {"the largest box with the least diameter",
       [](GasState& gs) {
         Gas(gs, 2600, 999, 1);
         gs.Diameter = float(gs.BoxEdge * 0x1p-22);
       }},
      {"the clock at its limit", [](GasState& gs) { gs.SimTime = LargestSimTime; }},
      {"the heaviest molar mass shown", [](GasState& gs) { gs.MolarMass = 2147483.0f; }},
      {"a molar mass of 1e-18 kg/mol", [](GasState& gs) { gs.MolarMass = 1e-18f; }},
      {"an rms speed of 3e38 m/s for a molar mass of 1e-20 kg/mol",
       [](GasState& gs) {
         gs.RmsSpeed = 3e38f;
         gs.MolarMass = 1e-20f;
       }},
      {"an rms speed of 1e-9 m/s for the heaviest molar mass",
       [](GasState& gs) {
         gs.RmsSpeed = 1e-9f;
         gs.MolarMass = 2147483.0f;
       }},
      {"one particle at 10^6 m/s",
       [](GasState& gs) {
         gs.Particles[1].Vel[0] = 999000.0f;
         gs.Particles[1].Vel[1] = gs.Particles[1].Vel[2] = 0;
       }},
      {"the particles nearly at rest",
       [](GasState& gs) {
         for (int i = 1; i <= MaxParticles; ++i)
           for (float& v : gs.Particles[i].Vel) v *= 1e-30f;
       }},
  };
  auto gs = slottest::MakeSampleState(10);
  const auto sample = std::make_unique<GasState>(*gs);
  auto bytes = std::make_unique<RecordBytes>();
  auto rec = std::make_unique<SaveRecord>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *gs = *sample;
    c.edit(*gs);
    EncodeRecord(*gs, *bytes);
    const SlotRefusal why = DecodeSlotFile(*bytes, *rec);
    EXPECT_EQ(why == SlotRefusal::None, c.accepted);
    if (why != SlotRefusal::None) continue;
    auto loaded = std::make_unique<GasState>();
    ApplyRecord(*rec, *loaded);
    auto run = std::make_unique<idealgas::Run>();
    ParticlesChanged(*run, *loaded);
    Event ev;
    for (int e = 0; e < 2000 && CarryOutNextEvent(*run, *loaded, ev); ++e)
      CountEvent(*loaded, ev.PartnerCode > 0);
    const GasFigures f = Figures(run->Measure, *loaded);
    // The hard spheres' theory may say it does not hold (no value, n/a), and the rates
    // have none while no time has passed (at a clock of 10^13 s an event's step of some
    // 1e-12 s is below the clock's last bit); every value given is a finite number.
    const struct {
      const char* name;
      double value;
      bool mayBeWithout;
    } figures[] = {
        {"t", f.TimeS, false},
        {"T_kin", f.TKineticK, false},
        {"p_wall", f.PWallPa, true},
        {"p_window", f.PWindowPa, true},
        {"p_ideal", f.PIdealPa, false},
        {"p_cs", f.PCsPa, true},
        {"eta", f.PackingFraction, false},
        {"chi", f.Enskog, true},
        {"rate", f.CollisionRate, true},
        {"rate_theory", f.CollisionRateTheory, true},
        {"mfp", f.MeanFreePath, true},  // no value before the first pair collision
        {"mfp_theory", f.MeanFreePathTheory, true},
        {"H", f.H, false},
        {"H_eq", f.HEquilibrium, false},
    };
    for (const auto& figure : figures)
      EXPECT_TRUE(std::isfinite(figure.value) || (figure.mayBeWithout && std::isnan(figure.value)))
          << figure.name << " = " << figure.value;
  }
}

}  // namespace
}  // namespace idealgas
