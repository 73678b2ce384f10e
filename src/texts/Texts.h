// Every text the screens show, one table per language.  Code page 437 bytes.  The
// fields a text must fit are noted beside it: the 8 x 8 font takes 8 columns per
// character, the stroke font's widths are those of Canvas::TextWidth.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/Language.h"

namespace idealgas {

constexpr std::size_t CatalogueSize = 18;  // the gases A..R of the setup's menu
constexpr std::size_t SlotReasonCount = 28;

// The box view, 8 x 8 font; its panel holds 43 characters a line.
struct BoxTexts {
  std::string_view Title;                  // above the box
  std::string_view EnergyTitle;            // the colour scale
  std::string_view KTLead;                 // + "1 kT = ... J at T = ... K"
  std::string_view SpeedTitle, SpeedAxis;  // the speed histogram, its axis
  std::string_view MaxwellCurve;           // the curve's key
  std::string_view MeasuredHead, SetHead;  // the table's columns, 13 characters each
  std::string_view PressureRun, PressureWindow, Temperature, CollisionRate, FreePath, HName;
  std::string_view NotAvailable;  // in place of a figure that has no value, 13 characters
  std::string_view HTitle;        // the plot of H over time
  std::string_view Paused, FullSpeed, SlowMotion, Crossing, Events;
  std::string_view Marked;                  // what the white molecule is
  std::array<std::string_view, 4> Keys;     // the view's keys
  std::array<std::string_view, 3> LabKeys;  // the experiments' keys, 43 characters each

  // The buttons, in the order of boxview's ViewButton: a label and the key's name under
  // it, centred; at most 9 characters each on the pacing's four (80 pixels), 15 on the
  // experiments' (128 pixels).
  std::array<std::string_view, 11> ButtonLabels;
  std::array<std::string_view, 11> ButtonKeys;
  std::string_view Resume;  // the pause button's label while paused
  // The plots, titles of at most 37 characters; the curves' keys; the laws by boxview's
  // LabLaw (none, adiabat, isotherm, walls, ideal gas), at most 12 characters.
  std::string_view TPlotTitle, PPlotTitle, PVPlotTitle;
  std::string_view MeasuredCurve, JourneyStart;
  std::array<std::string_view, 5> Laws;
  // The experiments' figures: the heads, the names (13 characters: volume, temperature,
  // p/T, molecules, heat in by heating, heat given by the walls, escaped, effusion rate),
  // the lead of the journey's start volume and of the molecules pumped in.
  std::string_view LabHead, LawHead;
  std::array<std::string_view, 8> LabNames;
  std::string_view StartVolume, Pumped;
  // What became of the last experiment asked for, after the button's label: carried
  // out as the script step shown, or refused, with the reason (after None, in the order of
  // control's LabRefusal), at most 43 characters.
  std::string_view Refused;
  std::array<std::string_view, 4> LabRefusals;
  // The view before the first run: its name (twice the 8 x 8 font's size), what it will
  // show (lines of at most 116 characters across the whole canvas; an empty one a gap)
  // and the lead of its keys (Keys and LabKeys, listed under it).
  std::string_view IntroTitle;
  std::array<std::string_view, 7> Intro;
  std::string_view IntroKeys;
};

struct Texts {
  // The setup, in the stroke font: the title (size 4) and the questions (size 1), each
  // centred on column 320 or, left of a number field at column 480, from column 0.
  std::string_view Title;
  std::string_view LoadPrompt;
  std::string_view SlotLead;  // + digit + ": " + reason, when a slot cannot be loaded
  std::string_view GasQuestion;
  std::array<std::string_view, CatalogueSize> GasMenu;   // "A. ...", from column 240
  std::array<std::string_view, CatalogueSize> GasNames;  // the panel's gas, at most 15 characters
  std::string_view MassQuestion, DiameterQuestion;       // the user-defined gas
  std::string_view TemperatureQuestion, CountQuestion, PressureQuestion;
  std::string_view DistributionQuestion;
  std::array<std::string_view, 3> DistributionMenu;
  // Why a slot cannot be loaded, in the order of the refusals of the slot and lab file
  // reading (slots/SlotRefusal.h, after None); behind SlotLead, centred.
  std::array<std::string_view, SlotReasonCount> SlotReasons;

  // The panel, 8 x 8 font.  Legend descriptions from column 55 up to column 400
  // (43 characters); the keys from column 2, the wider ones ending before column 55.
  std::string_view CommandsTitle;
  std::string_view UpKey, DownKey;  // the arrow keys, each with a blank behind it
  std::string_view AverageStart, AverageStop, ScaleUp, ScaleDown;
  std::string_view OutputOff, OutputOn, TheoryOff, TheoryOn;  // what the key does next
  std::string_view NewParameters, ShowDistribution, ShowParticles, Quit, SlotKeys;
  // The counters' labels, 29 characters from column 2, values from column 240.
  std::string_view WallCounter, PairCounter, TimeCounter;
  // The parameters' labels, 13 characters from column 410, values from column 510:
  // temperature, pressure, volume, gas, count, diameter, mass, slot.
  std::array<std::string_view, 8> ParameterLabels;
  std::string_view StoreFailedLead, StoreFailedTail;  // around the digit, from column 356

  // The charts, 8 x 8 font.
  std::string_view ScaleLead, ScaleTail;  // vertical, around the particle count, rows 1..230
  std::string_view BinLead, BinTail;      // around the bin width, centred under the chart
  std::string_view CurrentTitle;          // inside the left chart, 37 characters
  std::string_view AverageTitle;          // inside the right chart, 37 characters
  std::string_view ParticleTitle, EnergyAxis, ParticlesAxis, NoParticleBars;

  BoxTexts Box;
};

extern const Texts GermanTexts;
extern const Texts EnglishTexts;
extern const Texts FrenchTexts;
extern const Texts SpanishTexts;

// The table of `lang`.
const Texts& TextsOf(Language lang);

}  // namespace idealgas
