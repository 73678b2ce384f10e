// The lower half of the screen: command legend, gas parameters and live counters.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "model/GasState.h"
#include "panel/PanelLayout.h"
#include "screen/Canvas.h"
#include "texts/Texts.h"

namespace idealgas {

// The simulated time as the panel shows it: RealToText(t, 14) while that fits the
// 21 characters of its field (below 999999.5 s), else with as many decimals as fit, and
// from 10^19 s on in the scientific form.
std::string SimTimeText(Extended t);

// The text of the Enter legend line: what the next press of Enter shows.
std::string EnterLegendText(bool showParticleEnergies, const Texts& tx = GermanTexts);

void DrawLegend(const GasState& gs, Canvas& cv);
// The legend's keys as the panel names them, in its order, each with what it does (the
// texts after ": "): both texts for a key that switches something, first what its first
// press does.  For the manual page.
struct LegendEntry {
  std::string Key;
  std::vector<std::string> Does;
};
std::vector<LegendEntry> LegendEntries(const Texts& tx);
// The legend lines of the keys that switch something, written anew after a press: each
// says what the next press does (k: output off or on, v: the theory curve off or on,
// Enter: the other view).  Leaves colour LightGray, solid fill Black.
void ShowOutputLegend(Canvas& cv, bool outputOn, const Texts& tx = GermanTexts);
void ShowTheoryLegend(Canvas& cv, bool theoryOn, const Texts& tx = GermanTexts);
void ShowEnterLegend(Canvas& cv, bool showParticleEnergies, const Texts& tx = GermanTexts);
void ShowWallCollisions(const GasState& gs, Canvas& cv);
void ShowPairCollisions(const GasState& gs, Canvas& cv);
void ShowSimTime(const GasState& gs, Canvas& cv);
// The same three fields from counts and a time kept aside (the run's owed picture).
void ShowWallCount(Canvas& cv, int32_t eventCount, int32_t pairCollisions);
void ShowPairCount(Canvas& cv, int32_t pairCollisions);
void ShowTime(Canvas& cv, Extended simTime);

// The slot row after a store into slot `digit` ('0'..'9'): the digit first, as the key
// asked.  A store that worked removes the message of an earlier failure.  One that
// failed puts the row back to slotChar, the slot that still holds the run (0: none yet,
// the row stays blank), and says "Speichern in Platz <digit> fehlgeschlagen" (in tx's
// language) in light red below the parameters.  Leaves colour White.
void ShowSlotStore(Canvas& cv, char digit, bool stored, char slotChar,
                   const Texts& tx = GermanTexts);

}  // namespace idealgas
