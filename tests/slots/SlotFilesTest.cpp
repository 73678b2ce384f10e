// Storing and loading slot files: the file on disk, what the panel shows, and
// what a bad file or a failing store gets.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <algorithm>
#include <limits>
#include <vector>

#include "TestFonts.h"
#include "slots/SaveRecord.h"
#include "slots/SlotTestData.h"
#include "slots/Slots.h"

namespace idealgas {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes Encoded(const GasState& gs) {
  auto bytes = std::make_unique<RecordBytes>();
  EncodeRecord(gs, *bytes);
  return {bytes->begin(), bytes->end()};
}

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Colours found inside a rectangle, corners included.
std::set<int> ColoursIn(const Canvas& cv, int x1, int y1, int x2, int y2) {
  std::set<int> found;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) found.insert(cv.At(x, y));
  return found;
}

void Fill(Canvas& cv, int x1, int y1, int x2, int y2, int colour) {
  cv.SetFillStyle(SolidFill, colour);
  cv.Bar(x1, y1, x2, y2);
}

class SlotFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("idealgas-slots-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  Canvas cv;
};

TEST_F(SlotFiles, StoreWritesOneWholeRecordAndShowsTheDigit) {
  auto gs = slottest::MakeSampleState(10);
  Fill(cv, 0, 0, 639, 479, Magenta);
  SaveSlot(*gs, cv, '5', dir);

  const Bytes file = ReadBytes(dir / "save5.dat");
  EXPECT_EQ(file.size(), 62976u);  // all 2600 particle records, not just 10
  EXPECT_TRUE(file == Encoded(*gs));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save5.dat"});
  EXPECT_EQ(gs->SlotChar, '5');
  // The slot row: erased, then " 5" in white from (510, 420).
  EXPECT_FALSE(ColoursIn(cv, 511, 420, 540, 430).contains(Magenta));
  EXPECT_EQ(cv.CurX, 510 + cv.TextWidth(" 5"));
  EXPECT_EQ(cv.CurY, 420);
  EXPECT_EQ(cv.Color, White);
}

TEST_F(SlotFiles, StoreReplacesTheSlotAndLoadBringsBackEveryBit) {
  auto first = slottest::MakeSampleState(2600);
  SaveSlot(*first, cv, '3', dir);
  auto gs = slottest::MakeSampleState(10);
  gs->SimTime = std::nextafter(gs->SimTime, 1.0L);
  gs->Particles[2000].Vel[0] = -1234.5f;  // behind the count, stored all the same
  gs->ShowParticleEnergies = true;
  SaveSlot(*gs, cv, '3', dir);
  EXPECT_TRUE(ReadBytes(dir / "save3.dat") == Encoded(*gs));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save3.dat"});

  // A state just after the reset before a setup, with a menu choice left over.
  auto loaded = std::make_unique<GasState>();
  loaded->SlotChar = '?';
  loaded->OutputOn = loaded->TheoryOn = true;
  loaded->DistQuadratic = true;
  std::string why = "old";
  ASSERT_TRUE(LoadSlot(*loaded, '3', dir, why));
  EXPECT_EQ(why, "");
  EXPECT_TRUE(Encoded(*loaded) == Encoded(*gs));
  EXPECT_EQ(std::memcmp(&loaded->SimTime, &gs->SimTime, 10), 0);
  EXPECT_EQ(loaded->Particles[2000].Vel[0], -1234.5f);
  EXPECT_EQ(loaded->SlotChar, '3');
  EXPECT_TRUE(loaded->OutputOn && loaded->TheoryOn && loaded->DistQuadratic);
  EXPECT_FALSE(loaded->StopRun || loaded->QuitProgram || loaded->DistFlat);
}

// One slot file per case: missing, short, long, or holding a value no run has.
TEST_F(SlotFiles, LoadRefusesFilesARunCannotContinueFrom) {
  namespace O = RecordOffset;
  const Bytes good = Encoded(*slottest::MakeSampleState(10));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  using Edit = std::function<void(Bytes&)>;
  auto i16 = [](std::size_t at, int16_t v) -> Edit {
    return [=](Bytes& b) { std::memcpy(&b[at], &v, 2); };
  };
  auto i32 = [](std::size_t at, int32_t v) -> Edit {
    return [=](Bytes& b) { std::memcpy(&b[at], &v, 4); };
  };
  auto f32 = [](std::size_t at, float v) -> Edit {
    return [=](Bytes& b) { std::memcpy(&b[at], &v, 4); };
  };
  auto x80 = [](std::size_t at, Extended v) -> Edit {
    return [=](Bytes& b) { std::memcpy(&b[at], &v, 10); };
  };
  auto raw80 = [](std::size_t at, uint64_t significand, uint16_t signExponent) -> Edit {
    return [=](Bytes& b) {
      std::memcpy(&b[at], &significand, 8);
      std::memcpy(&b[at + 8], &signExponent, 2);
    };
  };
  auto pos = [](int i, int k) { return O::Particles + std::size_t(i - 1) * 24 + 4 * k; };
  auto vel = [](int i, int k) { return O::Particles + std::size_t(i - 1) * 24 + 12 + 4 * k; };
  const char* const bad = "\x81ltig";  // "...ungültig" after the subject
  auto invalid = [bad](const char* what) { return std::string(what) + " ung" + bad; };

  struct Case {
    const char* name;
    Edit edit;           // applied to a good record; null: no file at all
    std::string reason;  // empty: loads
  } cases[] = {
      {"missing", nullptr, "Datei fehlt"},
      {"empty", [](Bytes& b) { b.clear(); }, "Datei zu kurz"},
      {"one byte short", [](Bytes& b) { b.pop_back(); }, "Datei zu kurz"},
      {"longer", [](Bytes& b) { b.resize(70000, 0xff); }, ""},
      {"count 0", i16(O::ParticleCount, 0), invalid("Teilchenzahl")},
      {"count -1", i16(O::ParticleCount, -1), invalid("Teilchenzahl")},
      {"count 2601", i16(O::ParticleCount, 2601), invalid("Teilchenzahl")},
      {"count 2600", i16(O::ParticleCount, 2600), ""},
      {"temperature 0", i16(O::Temperature, 0), invalid("Temperatur")},
      {"temperature 1000", i16(O::Temperature, 1000), invalid("Temperatur")},
      {"temperature 999", i16(O::Temperature, 999), ""},
      {"pressure 0", i32(O::Pressure, 0), invalid("Druck")},
      {"pressure 10000000", i32(O::Pressure, 10000000), invalid("Druck")},
      {"pressure 9999999", i32(O::Pressure, 9999999), ""},
      {"diameter 0", f32(O::Diameter, 0.0f), invalid("Durchmesser")},
      {"diameter NaN", f32(O::Diameter, nan), invalid("Durchmesser")},
      {"diameter infinite", f32(O::Diameter, inf), invalid("Durchmesser")},
      {"molar mass negative", f32(O::MolarMass, -0.032f), invalid("Masse")},
      {"rms speed 0", f32(O::RmsSpeed, 0.0f), invalid("Geschwindigkeit")},
      {"rms speed too small for an energy", f32(O::RmsSpeed, 1e-30f), invalid("Geschwindigkeit")},
      {"volume 0", x80(O::Volume, 0.0L), invalid("Volumen")},
      {"volume negative", x80(O::Volume, -1e-20L), invalid("Volumen")},
      {"volume infinite", raw80(O::Volume, 0x8000000000000000u, 0x7fff), invalid("Volumen")},
      {"volume unnormal", raw80(O::Volume, 0x4000000000000000u, 0x3fc0), invalid("Volumen")},
      {"box edge NaN", raw80(O::BoxEdge, 0xc000000000000000u, 0x7fff), invalid("Kantenl\x84nge")},
      {"box edge 0", x80(O::BoxEdge, 0.0L), invalid("Kantenl\x84nge")},
      {"time negative", x80(O::SimTime, -1e-9L), invalid("Zeit")},
      {"time NaN", raw80(O::SimTime, 0xc000000000000000u, 0x7fff), invalid("Zeit")},
      {"time 0", x80(O::SimTime, 0.0L), ""},
      {"position NaN, last in use", f32(pos(10, 2), nan), invalid("Teilchenort")},
      {"velocity infinite", f32(vel(1, 0), inf), invalid("Teilchengeschwindigkeit")},
      {"energy beyond a float", f32(vel(1, 1), 1e33f), invalid("Teilchengeschwindigkeit")},
      {"NaN behind the count", f32(pos(11, 0), nan), ""},
      {"pair count negative", i32(O::PairCollisions, -1), invalid("Sto\xe1z\x84hler")},
      {"more pairs than events", i32(O::EventCount, 653), invalid("Sto\xe1z\x84hler")},
      {"bin count negative", i32(O::AverageHistogram + 59 * 4, -1), invalid("Durchschnitt")},
      {"samples below the bins", i32(O::AverageSamples, 5489), invalid("Durchschnitt")},
      {"samples at the bins", i32(O::AverageSamples, 5490), ""},
      {"samples at the bound", i32(O::AverageSamples, 2147483600), invalid("Durchschnitt")},
      {"scale 0", f32(O::CurrentScale, 0.0f), invalid("Ma\xe1stab")},
      {"scale NaN", f32(O::AverageScale, nan), invalid("Ma\xe1stab")},
      {"scale beyond the caption", f32(O::CurrentScale, 1e-40f), invalid("Ma\xe1stab")},
      {"caption bin count 0", f32(O::CurrentBinsPerJoule, 4e19f), invalid("Klassenbreite")},
      {"caption bin count 1", f32(O::CurrentBinsPerJoule, 6e19f), ""},
      {"caption bin count beyond 16 bits", f32(O::AverageBinsPerJoule, 3.3e24f),
       invalid("Klassenbreite")},
      {"bins per joule infinite", f32(O::AverageBinsPerJoule, inf), invalid("Klassenbreite")},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "save7.dat");
    if (c.edit) {
      Bytes b = good;
      c.edit(b);
      WriteBytes(dir / "save7.dat", b);
    }
    auto gs = slottest::MakeSampleState(5);
    gs->GasName = "Helium";
    const Bytes before = Encoded(*gs);
    std::string why;
    const bool loaded = LoadSlot(*gs, '7', dir, why);
    EXPECT_EQ(why, c.reason);
    EXPECT_EQ(loaded, c.reason.empty());
    if (loaded) {
      EXPECT_EQ(gs->SlotChar, '7');
    } else {
      EXPECT_TRUE(Encoded(*gs) == before);
      EXPECT_EQ(gs->SlotChar, '?');
    }
  }
}

// Something other than a file under the slot's name: refused, and a pipe without
// a writer does not keep the setup waiting.
TEST_F(SlotFiles, LoadOfADirectoryOrAPipeIsRefused) {
  fs::create_directory(dir / "save2.dat");
  ASSERT_EQ(::mkfifo((dir / "save3.dat").c_str(), 0644), 0);
  auto gs = slottest::MakeSampleState(5);
  for (char digit : {'2', '3'}) {
    std::string why;
    EXPECT_FALSE(LoadSlot(*gs, digit, dir, why));
    EXPECT_EQ(why, "Datei nicht lesbar") << digit;
  }
}

// Makes writes beyond `limit` bytes fail with EFBIG, as on a full disk; this
// stops root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = limit;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
  bool ok_ = false;
};

// A store that cannot be done keeps the old slot, the state and the run, and says
// so in the panel; the next store that works takes the message away.
TEST_F(SlotFiles, FailedStoreKeepsTheOldSlotAndSaysSo) {
  const Bytes old = Encoded(*slottest::MakeSampleState(20));
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> prepare;  // returns the slot directory
  } cases[] = {
      {"a file where the slot directory should be",
       [](const fs::path& d) {
         WriteBytes(d / "notadir", {1, 2, 3});
         return d / "notadir";
       }},
      {"a directory under the slot's name",
       [](const fs::path& d) {
         fs::create_directory(d / "save5.dat");
         WriteBytes(d / "save5.dat" / "inside", {4});
         return d;
       }},
      {"disk full while writing",
       [&old](const fs::path& d) {
         WriteBytes(d / "save5.dat", old);
         return d;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path slotDir = c.prepare(dir);
    const auto filesBefore = FilesIn(dir);
    const Bytes slotBefore = fs::is_regular_file(dir / "save5.dat") ? ReadBytes(dir / "save5.dat")
                                                                   : Bytes{};
    auto gs = slottest::MakeSampleState(10);
    gs->SlotChar = '2';
    const Bytes state = Encoded(*gs);
    Canvas shown;
    Fill(shown, 0, 0, 639, 479, Magenta);
    const Canvas before = shown;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (std::string(c.name) == "disk full while writing") {
        limit = std::make_unique<FileSizeLimit>(4096);
        ASSERT_TRUE(limit->ok());
      }
      SaveSlot(*gs, shown, '5', slotDir);
    }
    EXPECT_EQ(FilesIn(dir), filesBefore);  // no temporary file left behind
    if (!slotBefore.empty()) {
      EXPECT_TRUE(ReadBytes(dir / "save5.dat") == slotBefore);
    }
    EXPECT_TRUE(Encoded(*gs) == state);
    EXPECT_EQ(gs->SlotChar, '2');  // the panel still names the slot last stored
    EXPECT_EQ(shown.CurX, 510 + shown.TextWidth(" 2"));
    // Message area erased for the message; nothing else in the panel touched.
    EXPECT_FALSE(ColoursIn(shown, SlotMessageX, SlotMessageY, SlotMessageRight,
                           SlotMessageBottom).contains(Magenta));
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool indicator = x >= 511 && x <= 540 && y >= 420 && y <= 430;
        const bool message = x >= SlotMessageX && y >= SlotMessageY && y <= SlotMessageBottom;
        if (!indicator && !message) {
          ASSERT_EQ(shown.At(x, y), before.At(x, y)) << x << "," << y;
        }
      }
    EXPECT_EQ(shown.Color, White);

    // A later store that works removes the message.
    fs::remove_all(dir / "save5.dat");
    Fill(shown, SlotMessageX, SlotMessageY, SlotMessageRight, SlotMessageBottom, Magenta);
    SaveSlot(*gs, shown, '5', dir);
    EXPECT_TRUE(ReadBytes(dir / "save5.dat") == state);
    EXPECT_EQ(ColoursIn(shown, SlotMessageX, SlotMessageY, SlotMessageRight, SlotMessageBottom),
              std::set<int>{Black});
    EXPECT_EQ(gs->SlotChar, '5');
  }
}

// The setup shows a refusal centred in the stroke font, the panel a failed store
// from its message column: both stay on the screen.
TEST(SlotMessages, FitTheScreen) {
  Canvas cv = test::FontCanvas();
  cv.SetTextStyle(TriplexFont, HorizDir, 1);
  for (const std::string& why : slottest::RefusalReasons())
    EXPECT_LE(cv.TextWidth("Speicherplatz 9: " + why), ScreenWidth) << why;
  Canvas shown = test::FontCanvas();
  auto gs = slottest::MakeSampleState(10);
  SaveSlot(*gs, shown, '9', "/nonexistent-slot-directory");
  int rightmost = 0;
  for (int y = SlotMessageY; y <= SlotMessageBottom; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (shown.At(x, y) == LightRed) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, SlotMessageX + 200) << "the message is drawn";
  EXPECT_LT(rightmost, ScreenWidth - 1) << "the message must end before the screen edge";
}

}  // namespace
}  // namespace idealgas
