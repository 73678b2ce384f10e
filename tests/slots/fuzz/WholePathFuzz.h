// The whole path of a slot record through the program, for the libFuzzer target and for
// the corpus replay in the ordinary suite: a record described compactly by the input is
// loaded as the load prompt loads it; if the check accepts it, a run of a few hundred
// events follows with output on, drawing on a canvas, and the command keys the input
// types (cursor keys, Enter, a, o, k, v, a digit storing into a slot directory, ...);
// then the state is stored, loaded again, and must come back accepted and bit for bit.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/Program.h"
#include "control/Run.h"
#include "control/RunLoop.h"
#include "panel/Panel.h"
#include "screen/Fonts.h"
#include "texts/Texts.h"
#include "setup/GasCatalogue.h"
#include "setup/Setup.h"
#include "setup/StartedGas.h"
#include "slots/SaveRecord.h"
#include "slots/SlotTestData.h"
#include "slots/Slots.h"
#include "TestExtended.h"

namespace idealgas::pathfuzz {

constexpr int MostEvents = 300;  // events of one run
constexpr int MostCount = 12;    // particles of the records the input describes

// Keys typed into the run: each with the number of events to wait before it.
class QueuedKeyboard : public Keyboard {
 public:
  QueuedKeyboard(const int* events) : events_(events) {}
  // Set by the run: whether a centre has escaped so far, whether a contact went
  // unresolved; read back as they were when the last '7' (a store into slot 7) was typed.
  const bool* Escaped = nullptr;
  const bool* Unresolved = nullptr;
  bool EscapedAtStore = false, UnresolvedAtStore = false;
  void Type(uint8_t code, int dueEvent) { keys_.push_back({code, dueEvent}); }
  bool KeyPressed() override { return !keys_.empty() && keys_.front().second <= *events_; }
  uint8_t ReadKey() override {
    if (keys_.empty()) return 'x';  // not reached: keys are read only when pressed
    const uint8_t code = keys_.front().first;
    keys_.pop_front();
    if (code == '7' && Escaped) EscapedAtStore = *Escaped, UnresolvedAtStore = *Unresolved;
    return code;
  }
  void WaitForKey() override {}
  bool Empty() const { return keys_.empty(); }
  // Lets the next key through at once (the program waits for it when nothing moves).
  void ReleaseNext() {
    if (!keys_.empty()) keys_.front().second = std::min(keys_.front().second, *events_);
  }

 private:
  const int* events_;
  std::deque<std::pair<uint8_t, int>> keys_;
};

// Reads the input from the front; zeros once it is used up.
struct InputReader {
  const uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Done() const { return at >= size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// Where the fields of a record lie and how an edit treats them.
enum class FieldKind { Int16, Int32, Float, Extended80, Bool, NameLength };
struct Field {
  std::size_t offset;
  FieldKind kind;
};

inline std::size_t Width(FieldKind k) {
  switch (k) {
    case FieldKind::Int16: return 2;
    case FieldKind::Int32:
    case FieldKind::Float: return 4;
    case FieldKind::Extended80: return 10;
    case FieldKind::Bool:
    case FieldKind::NameLength: return 1;
  }
  return 1;
}

inline const std::vector<Field>& ScalarFields() {
  namespace O = RecordOffset;
  static const std::vector<Field> fields = {
      {O::ParticleCount, FieldKind::Int16},
      {O::AverageSamples, FieldKind::Int32},
      {O::SimTime, FieldKind::Extended80},
      {O::Temperature, FieldKind::Int16},
      {O::Pressure, FieldKind::Int32},
      {O::Diameter, FieldKind::Float},
      {O::EventCount, FieldKind::Int32},
      {O::PairCollisions, FieldKind::Int32},
      {O::GasName, FieldKind::NameLength},
      {O::MolarMass, FieldKind::Float},
      {O::RmsSpeed, FieldKind::Float},
      {O::BoxEdge, FieldKind::Extended80},
      {O::Volume, FieldKind::Extended80},
      {O::AveragingOn, FieldKind::Bool},
      {O::CurrentScale, FieldKind::Float},
      {O::CurrentBinsPerJoule, FieldKind::Float},
      {O::AverageBinsPerJoule, FieldKind::Float},
      {O::AverageScale, FieldKind::Float},
      {O::ShowParticleEnergies, FieldKind::Bool},
  };
  return fields;
}

// Values an edit may set a floating field to: the edges of the formats and of the
// ranges a load check may draw.
inline Extended SpecialValue(uint8_t k) {
  const Extended values[] = {X(0.0L),
                             X(-0.0L),
                             X(1.0L),
                             X(-1.0L),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             LargestExtended,
                             ExtendedFromBits({1, 0}),
                             LeastNormalExtended,
                             X(1e-400L),
                             X(1e300L),
                             X(1e30L),
                             X(2.5e-6L),
                             X(1.0713e-7L),
                             X(80.0L),
                             X(0.25L),
                             X(2000.0L),
                             X(1e-3L),
                             X(1e-15L),
                             X(1e5L),
                             X(1e19L),
                             ExtendedFromBits({ExtendedIntegerBit, 0x7fff}),
                             ExtendedFromBits({0xC000000000000000, 0x7fff})};
  constexpr int n = sizeof values / sizeof values[0];
  const Extended v = values[k % n];
  return (k / n) % 2 ? -v : v;
}

inline Extended ReadValue(const uint8_t* b, FieldKind k) {
  switch (k) {
    case FieldKind::Int16: {
      int16_t v;
      std::memcpy(&v, b, 2);
      return v;
    }
    case FieldKind::Int32: {
      int32_t v;
      std::memcpy(&v, b, 4);
      return v;
    }
    case FieldKind::Float: {
      float v;
      std::memcpy(&v, b, 4);
      return v;
    }
    case FieldKind::Extended80: {
      uint64_t significand;
      uint16_t signExponent;
      std::memcpy(&significand, b, 8);
      std::memcpy(&signExponent, b + 8, 2);
      return ExtendedFromBits({significand, signExponent});
    }
    default: return b[0];
  }
}

// Stores v into the field; integers saturate, floats round (an out-of-range float
// becomes an infinity), NaN integers become 0.
inline void WriteValue(uint8_t* b, FieldKind k, Extended v) {
  auto saturated = [v](Extended lo, Extended hi) {
    return v != v ? X(0.0L) : v < lo ? lo : v > hi ? hi : v;
  };
  switch (k) {
    case FieldKind::Int16: {
      const auto x = int16_t(int(NearbyInt(saturated(-32768, 32767))));
      std::memcpy(b, &x, 2);
      break;
    }
    case FieldKind::Int32: {
      const auto x = int32_t(NearbyInt(saturated(X(-2147483648.0L), X(2147483647.0L))));
      std::memcpy(b, &x, 4);
      break;
    }
    case FieldKind::Float: {
      const Extended m = std::numeric_limits<float>::max();
      const float x = v != v   ? std::numeric_limits<float>::quiet_NaN()
                      : v > m  ? std::numeric_limits<float>::infinity()
                      : v < -m ? -std::numeric_limits<float>::infinity()
                               : float(v);
      std::memcpy(b, &x, 4);
      break;
    }
    case FieldKind::Extended80: {
      const ExtendedBits bits = BitsOf(v);
      std::memcpy(b, &bits.Significand, 8);
      std::memcpy(b + 8, &bits.SignExponent, 2);
      break;
    }
    default: b[0] = uint8_t(int(NearbyInt(saturated(0, 255))));
  }
}

// One edit: field (a scalar, a histogram bin, or a component of particle 1..count + 1)
// and mode: raw bytes, times 2^k, a special value, or k steps to the next float.
inline void ApplyEdit(InputReader& in, RecordBytes& rec, int count) {
  const uint8_t which = in.Byte();
  const uint8_t mode = in.Byte();
  Field f;
  const auto& scalars = ScalarFields();
  const int pick = which % 40;
  if (pick < int(scalars.size())) {
    f = scalars[std::size_t(pick)];
  } else if (pick < 22) {
    f = {RecordOffset::AverageHistogram + std::size_t(in.Byte() % AverageBins) * 4,
         FieldKind::Int32};
  } else {
    const int particle = 1 + (which / 40 + pick) % (count + 1);
    f = {RecordOffset::Particles + std::size_t(particle - 1) * 24 + std::size_t(pick % 6) * 4,
         FieldKind::Float};
  }
  uint8_t* b = rec.data() + f.offset;
  const Extended old = ReadValue(b, f.kind);
  switch (mode % 4) {
    case 0:
      for (std::size_t k = 0; k < Width(f.kind); ++k) b[k] = in.Byte();
      break;
    case 1: {
      // NOLINTNEXTLINE(bugprone-signed-char-misuse): the byte as a signed step, -128..127
      const int e = int8_t(in.Byte());
      if (f.kind == FieldKind::Float || f.kind == FieldKind::Extended80)
        WriteValue(b, f.kind, Ldexp(old, e));
      else
        WriteValue(b, f.kind, old + e * Ldexp(X(1.0L), (mode >> 2) % 32));
      break;
    }
    case 2: WriteValue(b, f.kind, SpecialValue(in.Byte())); break;
    case 3: {
      // NOLINTNEXTLINE(bugprone-signed-char-misuse): the byte as a signed count, -128..127
      const int steps = int8_t(in.Byte());
      if (f.kind == FieldKind::Float) {
        float x;
        std::memcpy(&x, b, 4);
        for (int s = 0; s < std::abs(steps); ++s)
          x = std::nextafter(x, steps > 0 ? INFINITY : -INFINITY);
        std::memcpy(b, &x, 4);
      } else if (f.kind == FieldKind::Extended80) {
        Extended x = old;
        for (int s = 0; s < std::abs(steps); ++s) x = NextExtended(x, steps > 0);
        WriteValue(b, f.kind, x);
      } else {
        WriteValue(b, f.kind, old + steps);
      }
      break;
    }
  }
}

// A gas as the dialogs start it: a catalogue or user gas, temperature, count,
// pressure and distribution from the input, then the box and the random start.
inline std::unique_ptr<GasState> DialogGas(InputReader& in, int count) {
  GasChoice choice;
  const uint8_t gas = in.Byte() % GasCatalogue.size();
  if (gas == 0) {
    choice.MolarMass = UserMolarMass(1 + (in.Byte() | in.Byte() << 8) % 999);
    choice.Diameter = UserDiameter(1 + (in.Byte() | in.Byte() << 8) % 9999);
  } else {
    choice.MolarMass = GasCatalogue[gas].MolarMass;
    choice.Diameter = GasCatalogue[gas].Diameter;
  }
  choice.GasName = GermanTexts.GasNames[gas];
  choice.Temperature = 1 + (in.Byte() | in.Byte() << 8) % 999;
  choice.ParticleCount = count;
  const uint32_t p = uint32_t(in.Byte()) | uint32_t(in.Byte()) << 8 | uint32_t(in.Byte()) << 16;
  choice.Pressure = int32_t(1 + p % 9999999);
  choice.Distribution = char('A' + in.Byte() % 3);
  auto gs = std::make_unique<GasState>();
  StartGas(*gs, choice, in.Byte());
  return gs;
}

// Keys by number: every key of the run loop and two it ignores.
inline void TypeKey(QueuedKeyboard& kb, uint8_t pick, int due) {
  switch (pick % 15) {
    case 0: kb.Type('q', due); break;
    case 1: kb.Type(KeyEsc, due); break;
    case 2: kb.Type('a', due); break;
    case 3: kb.Type('O', due); break;
    case 4: kb.Type(KeyEnter, due); break;
    case 5:
    case 6: kb.Type(0, due), kb.Type(Scan::Up, due); break;
    case 7:
    case 8: kb.Type(0, due), kb.Type(Scan::Down, due); break;
    case 9: kb.Type(0, due), kb.Type(Scan::F1, due); break;
    case 10: kb.Type('k', due); break;
    case 11: kb.Type('V', due); break;
    case 12: kb.Type('7', due); break;
    case 13: kb.Type('x', due); break;
    default: kb.Type(0, due), kb.Type(pick % 2 ? Scan::Up : Scan::Down, due);
  }
}

inline const Fonts* PathFonts() {
  static const std::unique_ptr<Fonts> fonts = [] {
    auto f = std::make_unique<Fonts>();
    std::string error;
    return LoadFonts(*f, error) ? std::move(f) : nullptr;
  }();
  return fonts.get();
}

// What one input did, for the tests.
struct PathResult {
  SlotRefusal Reason = SlotRefusal::None;  // the refusal of the first load
  int Events = 0;
  bool Stored = false;  // a digit key stored a slot
  // The run sent a centre far out of the box by the wall-plane rule of the collision
  // prediction (a centre exactly on a wall plane and moving outward gets no wall time
  // from that axis, and goes on until the next event of the gas, however far off that
  // is) and the stored state was refused after it: a known limit of the dynamics, which
  // every start from the dialogs relies on (a coordinate there is exactly 0 once in
  // 10,000), counted apart instead of ending the fuzzing.
  bool EscapedByWallPlaneRule = false;
  // A pair collided with its centres more than 2^-7 of a diameter off contact (floats too
  // coarse for the diameter where the spheres met: crafted piles of spheres, tiny
  // diameters) and the stored state was refused for its speeds: a collision changes the
  // kinetic energy by 2 s^2 (|n|^2 - 1), n the centre distance over the diameter, which
  // the arithmetic of the collisions leaves uncorrected; counted apart as well.
  bool SpeedsFromUnresolvedContacts = false;
  // The run took a clock loaded just below the load check's limit (LargestSimTime) beyond
  // it, and the stored state was refused for its clock: a clock no run from the dialogs
  // reaches, refused as such at the next load.
  bool ClockPastTheLimit = false;
};

// The centres in use that lie exactly on a wall plane and move outward.
inline void OutwardOnWallPlane(const GasState& gs, std::vector<int>& found) {
  found.clear();
  for (int i = 1; i <= gs.ParticleCount; ++i)
    for (int k = 0; k < 3; ++k) {
      const Extended x = gs.Particles[i].Pos[k], v = gs.Particles[i].Vel[k];
      if ((x == 0 && v < 0) || (x == gs.BoxEdge && v > 0)) {
        found.push_back(i);
        break;
      }
    }
}

// True when one of `leaving` is now more than a box edge outside the box.
inline bool FarOutside(const GasState& gs, const std::vector<int>& leaving) {
  for (int i : leaving)
    for (float x : gs.Particles[i].Pos)
      if (x < -gs.BoxEdge || x > 2 * gs.BoxEdge) return true;
  return false;
}

// True when the pair of a pair event met with centres more than 2^-7 diameters off contact.
inline bool UnresolvedContact(const GasState& gs, const Event& ev) {
  if (ev.PartnerCode <= 0) return false;
  const Particle& a = gs.Particles[ev.FirstIndex];
  const Particle& b = gs.Particles[ev.PartnerCode];
  Extended r2 = 0;
  for (int k = 0; k < 3; ++k) {
    const Extended dx = Extended(a.Pos[k]) - b.Pos[k];
    r2 += dx * dx;
  }
  const Extended d2 = Extended(gs.Diameter) * gs.Diameter;
  return Fabs(r2 / d2 - 1) > X(0x1p-6L);
}

// The large objects of one input, kept from input to input (fresh pages for each input
// would cost more than the run) and reset as the program resets them.
struct Work {
  RecordBytes bytes, stored, again;
  SaveRecord rec, back;
  GasState gs, loaded;
  Run run;
  Canvas cv;
};
inline Work& TheWork() {
  static const std::unique_ptr<Work> work = std::make_unique<Work>();
  return *work;
}

// The refusals an escape by the wall-plane rule leads to: a centre still far out (or, far
// enough, the clock run up to infinity on its way), or the speeds multiplied by the
// contacts it met on its way back.
inline bool RefusedForEscape(SlotRefusal why) {
  return why == SlotRefusal::ParticlePosition || why == SlotRefusal::Time ||
         why == SlotRefusal::ParticleVelocity;
}

// A refusal in a fault's text.
inline std::string Said(SlotRefusal why) { return "refusal " + std::to_string(int(why)); }

// Loads `bytes` as the load prompt does, runs up to mostEvents events and stores as above.  Returns what went
// wrong, or empty.
inline std::string RunRecord(const RecordBytes& bytes, QueuedKeyboard& kb, int& events,
                             int mostEvents, bool withFonts, const std::filesystem::path& slotDir,
                             PathResult& result) {
  Work& w = TheWork();
  SaveRecord* rec = &w.rec;
  result.Reason = DecodeSlotFile(bytes, *rec);
  if (result.Reason != SlotRefusal::None) return {};
  GasState* gs = &w.gs;
  *gs = GasState{};
  ResetState(*gs);
  ApplyRecord(*rec, *gs);
  gs->SlotChar = '5';
  gs->StateLoaded = true;

  Canvas& cv = w.cv;
  cv.FontData = withFonts ? PathFonts() : nullptr;  // without: text measured, not painted
  cv.Watches = {};
  cv.ClearDevice();
  cv.SetTextStyle(DefaultFont, HorizDir, 1);
  DrawLegend(*gs, cv);
  Services sv{cv, kb, slotDir};
  std::error_code ignored;
  std::filesystem::remove(slotDir / SlotFileName('7'), ignored);

  // RunSimulation, pass by pass, ending after MostEvents events or when the keys run out
  // while nothing moves.
  Run& run = w.run;
  ParticlesChanged(run, *gs);
  RedrawCharts(*gs, cv, run);
  Event ev;
  events = 0;
  bool escaped = false, unresolved = false;
  kb.Escaped = &escaped;
  kb.Unresolved = &unresolved;
  std::vector<int> leaving;
  while (!gs->StopRun && events < mostEvents) {
    OutwardOnWallPlane(*gs, leaving);
    const bool moved = CarryOutNextEvent(run, *gs, ev);
    escaped = escaped || FarOutside(*gs, leaving);
    unresolved = unresolved || (moved && UnresolvedContact(*gs, ev));
    if (!moved) {
      if (kb.Empty()) break;
      kb.ReleaseNext();
      HandleKeys(*gs, sv, run);
      continue;
    }
    ++events;
    if (kb.KeyPressed()) HandleKeys(*gs, sv, run);
    FinishEvent(run, *gs, cv, ev);
  }
  cv.Settle();  // the screen at the run's end, as RunSimulation leaves it
  result.Events = events;

  // Store, load again: accepted, and the same bytes.
  RecordBytes* stored = &w.stored;
  EncodeRecord(*gs, *stored);
  SaveRecord* back = &w.back;
  const SlotRefusal why = DecodeSlotFile(*stored, *back);
  if (why != SlotRefusal::None) {
    if (escaped && RefusedForEscape(why)) {
      result.EscapedByWallPlaneRule = true;
      return {};
    }
    if (unresolved && why == SlotRefusal::ParticleVelocity) {
      result.SpeedsFromUnresolvedContacts = true;
      return {};
    }
    if (why == SlotRefusal::Time && gs->SimTime > LargestSimTime) {
      result.ClockPastTheLimit = true;
      return {};
    }
    return "stored state refused at the next load: " + Said(why);
  }
  GasState* loaded = &w.loaded;
  *loaded = GasState{};
  ApplyRecord(*back, *loaded);
  RecordBytes* again = &w.again;
  EncodeRecord(*loaded, *again);
  if (*again != *stored) return "stored state not loaded back bit for bit";

  // A slot the digit key stored loads again as well.
  if (gs->SlotChar == '7') {
    result.Stored = true;
    const SlotRefusal loadWhy = LoadSlot(*loaded, '7', slotDir);
    if (loadWhy != SlotRefusal::None) {
      if (kb.EscapedAtStore && RefusedForEscape(loadWhy)) {
        result.EscapedByWallPlaneRule = true;
        return {};
      }
      if (kb.UnresolvedAtStore && loadWhy == SlotRefusal::ParticleVelocity) {
        result.SpeedsFromUnresolvedContacts = true;
        return {};
      }
      if (loadWhy == SlotRefusal::Time && gs->SimTime > LargestSimTime) {
        result.ClockPastTheLimit = true;
        return {};
      }
      return "slot stored by a key refused: " + Said(loadWhy);
    }
  }
  return {};
}

// Input: byte 0: count 1..MostCount (low 6 bits), text painted (bit 6), and the base
// record (bit 7: a gas as the dialogs start it, from the next bytes, else a run's sample
// state); then one byte for the events of the run (1..MostEvents), one for the number of
// edits (0..15), each a field, a mode and its value bytes; every byte after them types
// a key after up to 16 events (byte / 15 % 17).  A count edited to more than MostCount + 1
// particles (within 1..2600) is taken modulo MostCount + 1, to keep runs cheap.
inline std::string RunWholePath(const uint8_t* data, std::size_t size,
                                const std::filesystem::path& slotDir, PathResult& result) {
  InputReader in{data, size};
  const uint8_t head = in.Byte();
  const int count = 1 + (head & 0x3f) % MostCount;
  RecordBytes* bytes = &TheWork().bytes;
  if (head & 0x80) {
    EncodeRecord(*DialogGas(in, count), *bytes);
  } else {
    static const std::vector<RecordBytes> sample = [] {
      std::vector<RecordBytes> s(MostCount + 1);
      for (int n = 1; n <= MostCount; ++n)
        EncodeRecord(*slottest::MakeSampleState(int16_t(n)), s[n]);
      return s;
    }();
    *bytes = sample[std::size_t(count)];
  }
  const int mostEvents = 1 + in.Byte() * MostEvents / 256;
  const int edits = in.Byte() % 16;
  for (int e = 0; e < edits; ++e) ApplyEdit(in, *bytes, count);
  int16_t n;
  std::memcpy(&n, bytes->data() + RecordOffset::ParticleCount, 2);
  if (n > MostCount + 1 && n <= MaxParticles) {
    n = int16_t(1 + n % (MostCount + 1));
    std::memcpy(bytes->data() + RecordOffset::ParticleCount, &n, 2);
  }

  int events = 0;
  QueuedKeyboard kb(&events);
  int due = 0;
  while (!in.Done()) {
    const uint8_t b = in.Byte();
    due += b / 15 % 17;
    TypeKey(kb, b, due);
  }
  return RunRecord(*bytes, kb, events, mostEvents, (head & 0x40) != 0, slotDir, result);
}

}  // namespace idealgas::pathfuzz
