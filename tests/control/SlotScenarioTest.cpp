// Slots stored and loaded by the whole program: what a store in the middle of a
// pass holds, how a loaded run goes on, and a store that cannot be done.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "Scenario.h"
#include "TestFonts.h"
#include "panel/Panel.h"
#include "slots/SaveRecord.h"
#include "slots/Slots.h"

using namespace idealgas;
using namespace idealgas::testing;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string Oxygen100 = SetupKeys('B', 300, 100, 100000, 'A');

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::unique_ptr<SaveRecord> ReadSlot(const fs::path& p) {
  auto rec = std::make_unique<SaveRecord>();
  const Bytes file = ReadBytes(p);
  EXPECT_EQ(file.size(), SaveRecordSize) << p;
  EXPECT_EQ(DecodeSlotFile(file, *rec), SlotRefusal::None) << p;
  return rec;
}

// Particles 1..2600 of a record or a gas state.
template <class A, class B>
bool SameParticles(const A& a, const B& b) {
  for (std::size_t i = 1; i <= MaxParticles; ++i)
    if (!SameParticleBits(a[i], b[i])) return false;
  return true;
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

bool SameRegion(const Canvas& a, const Canvas& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

int CountColour(const Canvas& cv, int x1, int y1, int x2, int y2, uint8_t colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += cv.At(x, y) == colour;
  return n;
}

// A black screen with one text on it, for comparing a region of a shot.
Canvas TextAlone(int x, int y, int colour, const std::string& text) {
  Canvas cv = test::FontCanvas();
  cv.SetColor(colour);
  cv.OutTextXY(x, y, text);
  return cv;
}

}  // namespace

// The keys of one pass are handled before the event is counted and averaged.
TEST(SlotScenario, AveragingStartedInThePassOfTheStoreHoldsNoSamples) {
  const fs::path dir = FreshDir();
  ScenarioResult r = RunScenario(Oxygen100 + "wait 10 a 5 q", 7, dir);
  EXPECT_EQ(r.status, 3);  // the script ends at the next load prompt
  auto rec = ReadSlot(dir / "save5.dat");
  EXPECT_TRUE(rec->AveragingOn);
  EXPECT_EQ(rec->AverageSamples, 0);
  for (int j = 1; j <= AverageBins; ++j) EXPECT_EQ(rec->AverageHistogram[j], 0) << j;
  EXPECT_EQ(rec->EventCount, 10);
}

// A store between an event's execution and its counting: the slot holds the gas
// after the event but the counters before it, and a run loaded from it goes on
// exactly as the uninterrupted run, one count behind.
TEST(SlotScenario, MidRunStoreHoldsTheGasAfterTheEventAndTheCountsBefore) {
  const fs::path dir = FreshDir();
  ScenarioResult stored = RunScenario(Oxygen100 + "wait 50 3 <Esc>", 7, dir);
  ASSERT_EQ(stored.status, 0);
  ASSERT_EQ(stored.gs->EventCount, 51);
  ScenarioResult fifty = RunScenario(Oxygen100 + "wait 49 <Esc>");
  ASSERT_EQ(fifty.gs->EventCount, 50);

  auto rec = ReadSlot(dir / "save3.dat");
  EXPECT_TRUE(SameParticles(rec->Particles, stored.gs->Particles));
  EXPECT_TRUE(SameBits(rec->SimTime, stored.gs->SimTime));
  EXPECT_EQ(rec->EventCount, fifty.gs->EventCount);
  EXPECT_EQ(rec->PairCollisions, fifty.gs->PairCollisions);

  ScenarioResult loaded = RunScenario("3 <Esc>", 7, dir);             // one pass after the load
  ScenarioResult through = RunScenario(Oxygen100 + "wait 51 <Esc>");  // 52 events
  ASSERT_EQ(loaded.status, 0);
  EXPECT_TRUE(SameParticles(loaded.gs->Particles, through.gs->Particles));
  EXPECT_TRUE(SameBits(loaded.gs->SimTime, through.gs->SimTime));
  EXPECT_EQ(loaded.gs->EventCount, 51);
  EXPECT_EQ(through.gs->EventCount, 52);
  const int32_t lastWasPair = through.gs->PairCollisions - stored.gs->PairCollisions;
  EXPECT_EQ(loaded.gs->PairCollisions, rec->PairCollisions + lastWasPair);
}

// Output and theory curve are switched off and the particle view is on when the
// slot is stored; after the load the view comes back, output and theory are on.
TEST(SlotScenario, LoadReopensTheStoredViewWithOutputAndTheoryOn) {
  const fs::path dir = FreshDir();
  ScenarioResult r =
      RunScenario(Oxygen100 + "v k <Enter> wait 10 4 q wait 999999 4 png loaded <Esc>", 7, dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.gs->ShowParticleEnergies);
  EXPECT_TRUE(r.gs->OutputOn);
  EXPECT_TRUE(r.gs->TheoryOn);
  EXPECT_EQ(r.gs->SlotChar, '4');

  const Canvas& shot = r.shots.at("loaded");  // after the load, before the first key
  EXPECT_EQ(CountColour(shot, 20, 1, 639, 230, LightBlue), 0) << "no distribution chart";
  EXPECT_GT(CountColour(shot, 20, 1, 639, 230, Yellow), 0) << "the particle bars";
  EXPECT_TRUE(SameRegion(shot, TextAlone(55, 420, LightGray, EnterLegendText(true)), 55, 420, 400,
                         428));
  EXPECT_TRUE(SameRegion(shot, TextAlone(55, 380, LightGray, ": keine Ergebnisausgabe"), 55, 380,
                         400, 388));
  EXPECT_TRUE(SameRegion(shot, TextAlone(55, 390, LightGray, ": kein Theorievergleich"), 55, 390,
                         400, 398));
  EXPECT_TRUE(SameRegion(shot, TextAlone(510, 420, White, " 4"), 514, 420, 639, 428));
}

// A slot loaded and stored again before the first event is counted differs from
// its file only where the gas moved: the particles in use and the clock.
TEST(SlotScenario, LoadedSlotStoredAtOnceDiffersOnlyInTheMovedGas) {
  const fs::path dir = FreshDir();
  ScenarioResult r = RunScenario(Oxygen100 + "a wait 30 2 q wait 999999 2 6 <Esc>", 7, dir);
  ASSERT_EQ(r.status, 0);
  const Bytes loaded = ReadBytes(dir / "save2.dat");
  const Bytes again = ReadBytes(dir / "save6.dat");
  ASSERT_EQ(loaded.size(), SaveRecordSize);
  ASSERT_EQ(again.size(), SaveRecordSize);

  const std::size_t particlesEnd = RecordOffset::Particles + 100 * sizeof(Particle);
  const std::size_t timeEnd = RecordOffset::SimTime + 10;
  int movedBytes = 0, timeBytes = 0;
  for (std::size_t at = 0; at < SaveRecordSize; ++at) {
    const bool particle = at >= RecordOffset::Particles && at < particlesEnd;
    const bool time = at >= RecordOffset::SimTime && at < timeEnd;
    if (particle) {
      movedBytes += loaded[at] != again[at];
    } else if (time) {
      timeBytes += loaded[at] != again[at];
    } else {
      ASSERT_EQ(loaded[at], again[at]) << "offset " << at;
    }
  }
  EXPECT_GT(movedBytes, 0);
  EXPECT_GT(timeBytes, 0);
}

// A store that cannot be done leaves the run going and says so in the panel.
TEST(SlotScenario, FailedStoreLeavesTheRunGoing) {
  const fs::path dir = FreshDir();
  fs::create_directory(dir / "save5.dat");  // stops even a store run by root
  ScenarioResult r = RunScenario(Oxygen100 + "wait 10 5 wait 30 png after <Esc>", 7, dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.gs->EventCount, 31);
  EXPECT_TRUE(fs::is_directory(dir / "save5.dat"));
  EXPECT_EQ(r.gs->SlotChar, '?');
  const Canvas& shot = r.shots.at("after");
  EXPECT_GT(CountColour(shot, panel::SlotMessageX, panel::SlotMessageY, panel::SlotMessageRight,
                        panel::SlotMessageBottom, LightRed),
            0);
  EXPECT_TRUE(SameRegion(shot, TextAlone(510, 420, White, " ?"), 514, 420, 639, 428));
}

// A slot file stored but not kept beyond it (the page's browser storage refused it) is
// shown as a failed store, and the slot row keeps the slot of the run before.
TEST(SlotScenario, SlotNotKeptIsShownAsAFailedStore) {
  const fs::path dir = FreshDir();
  std::string kept;
  ScenarioResult r = RunScenario(Oxygen100 + "wait 10 5 wait 20 6 wait 30 png after <Esc>", 7, dir,
                                 [&](char digit) {
                                   kept += digit;
                                   return digit == '5';
                                 });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(kept, "56");
  EXPECT_EQ(r.gs->SlotChar, '5');
  const Canvas& shot = r.shots.at("after");
  EXPECT_GT(CountColour(shot, panel::SlotMessageX, panel::SlotMessageY, panel::SlotMessageRight,
                        panel::SlotMessageBottom, LightRed),
            0);
  EXPECT_TRUE(SameRegion(shot, TextAlone(510, 420, White, " 5"), 514, 420, 639, 428));
}

// Write protection of the directory.  Root is not stopped by it, so as root the
// store runs in a child process that has become the unprivileged user "nobody".
TEST(SlotScenario, StoreIntoAReadOnlyDirectoryKeepsTheOldSlot) {
  const fs::path dir = FreshDir();
  ScenarioResult first = RunScenario(Oxygen100 + "wait 5 8 <Esc>", 7, dir);
  const Bytes old = ReadBytes(dir / "save8.dat");
  ASSERT_EQ(old.size(), SaveRecordSize);
  ::chmod(dir.c_str(), 0555);
  auto storeRun = [&] {
    ScenarioResult r = RunScenario(Oxygen100 + "wait 20 8 wait 30 <Esc>", 7, dir);
    return r.status == 0 && r.gs->EventCount == 31 && r.gs->SlotChar == '?';
  };
  bool ranOn = false;
  if (::geteuid() != 0) {
    ranOn = storeRun();
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
      ::_exit(!dropped ? 2 : storeRun() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become an unprivileged user";
    ranOn = WEXITSTATUS(status) == 0;
  }
  ::chmod(dir.c_str(), 0755);
  EXPECT_TRUE(ranOn) << "the run must go on after the failed store";
  EXPECT_TRUE(ReadBytes(dir / "save8.dat") == old);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// At the title screen a slot that cannot be used is named with its reason below
// the question, which is asked again; the next digit loads as if nothing happened.
TEST(SlotScenario, RefusedSlotAtTheTitleScreenAsksAgain) {
  const fs::path dir = FreshDir();
  ScenarioResult first = RunScenario(Oxygen100 + "wait 20 3 <Esc>", 7, dir);
  ASSERT_EQ(first.status, 0);
  std::ofstream(dir / "save4.dat", std::ios::binary) << std::string(62975, '\0');
  ScenarioResult r = RunScenario("4 png refused 3 <Esc>", 7, dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.gs->SlotChar, '3');
  EXPECT_EQ(r.gs->EventCount, 21);  // 20 loaded, one pass after the load
  EXPECT_EQ(r.gs->GasName, "Sauerstoff");

  Canvas expected = test::FontCanvas();
  expected.SetTextStyle(TriplexFont, HorizDir, 1);
  expected.SetColor(White);
  const std::string message = "Speicherplatz 4: Datei zu kurz";
  expected.OutTextXY(CentredX(expected, 320, message), 200, message);
  EXPECT_TRUE(SameRegion(r.shots.at("refused"), expected, 0, 190, 639, 479));
}
