// Storing and loading slot files: the file on disk, what a store reports for the
// panel, and what a bad file or a failing store gets.  (The panel's drawing of a
// store is tested with the panel.)
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include <string>
#include <vector>

#include "model/InitialConditions.h"
#include "slots/LabFile.h"
#include "slots/SaveRecord.h"
#include "slots/SlotTestData.h"
#include "slots/Slots.h"
#include "TestExtended.h"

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

struct stat StatOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st;
}

mode_t ModeOf(const fs::path& p) { return StatOf(p).st_mode & 07777; }

// The unprivileged user that root becomes to meet file permissions.
constexpr uid_t Nobody = 65534;

// Runs `work` as an unprivileged user: as it is when not root, otherwise in a
// child process that has become "nobody".  1 when `work` returns true, 0 when
// false, -1 when no unprivileged user could be had.
int AsUnprivilegedUser(const std::function<bool()>& work) {
  if (::geteuid() != 0) return work() ? 1 : 0;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 &&
                         ::setuid(Nobody) == 0;
    ::_exit(!dropped ? 2 : work() ? 1 : 0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return -1;
  return WEXITSTATUS(status);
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
};

TEST_F(SlotFiles, StoreWritesOneWholeRecordAndReportsTheDigit) {
  auto gs = slottest::MakeSampleState(10);
  const SlotStore store = SaveSlot(*gs, '5', dir);

  const Bytes file = ReadBytes(dir / "save5.dat");
  EXPECT_EQ(file.size(), 62976u);  // all 2600 particle records, not just 10
  EXPECT_TRUE(file == Encoded(*gs));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save5.dat"});
  EXPECT_EQ(gs->SlotChar, '5');
  EXPECT_EQ(store.Digit, '5');
  EXPECT_TRUE(store.Stored);
  EXPECT_EQ(store.SlotChar, '5');
}

TEST_F(SlotFiles, StoreReplacesTheSlotAndLoadBringsBackEveryBit) {
  auto first = slottest::MakeSampleState(2600);
  SaveSlot(*first, '3', dir);
  auto gs = slottest::MakeSampleState(10);
  gs->SimTime = NextExtended(gs->SimTime, true);
  gs->Particles[2000].Vel[0] = -1234.5f;  // behind the count, stored all the same
  gs->ShowParticleEnergies = true;
  SaveSlot(*gs, '3', dir);
  EXPECT_TRUE(ReadBytes(dir / "save3.dat") == Encoded(*gs));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save3.dat"});

  // A state just after the reset before a setup, with a menu choice left over.
  auto loaded = std::make_unique<GasState>();
  loaded->SlotChar = '?';
  loaded->OutputOn = loaded->TheoryOn = true;
  loaded->DistQuadratic = true;
  ASSERT_EQ(LoadSlot(*loaded, '3', dir), SlotRefusal::None);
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
  // A gas of `count` particles at `t` K and `p` Pa, in the box the program gives it.
  auto gas = [&](int16_t count, int16_t t, int32_t p) -> Edit {
    return [=](Bytes& b) {
      const Extended volume = GasVolume(count, t, p), edge = CubeRoot(volume);
      std::memcpy(&b[O::ParticleCount], &count, 2);
      std::memcpy(&b[O::Temperature], &t, 2);
      std::memcpy(&b[O::Pressure], &p, 4);
      std::memcpy(&b[O::Volume], &volume, 10);
      std::memcpy(&b[O::BoxEdge], &edge, 10);
    };
  };
  const auto sample = slottest::MakeSampleState(10);
  auto pos = [](int i, int k) { return O::Particles + std::size_t(i - 1) * 24 + 4 * k; };
  auto vel = [](int i, int k) { return O::Particles + std::size_t(i - 1) * 24 + 12 + 4 * k; };
  using R = SlotRefusal;

  struct Case {
    const char* name;
    Edit edit;  // applied to a good record; null: no file at all
    R reason;   // None: loads
  } cases[] = {
      {"missing", nullptr, R::Missing},
      {"empty", [](Bytes& b) { b.clear(); }, R::TooShort},
      {"one byte short", [](Bytes& b) { b.pop_back(); }, R::TooShort},
      {"longer", [](Bytes& b) { b.resize(70000, 0xff); }, R::None},
      {"count 0", i16(O::ParticleCount, 0), R::ParticleCount},
      {"count -1", i16(O::ParticleCount, -1), R::ParticleCount},
      {"count 2601", i16(O::ParticleCount, 2601), R::ParticleCount},
      {"count 2600", gas(2600, 300, 101325), R::None},
      {"count changed without its box", i16(O::ParticleCount, 11), R::Volume},
      {"temperature 0", i16(O::Temperature, 0), R::Temperature},
      {"temperature 1000", i16(O::Temperature, 1000), R::Temperature},
      {"temperature 999", gas(10, 999, 101325), R::None},
      {"temperature changed without the box", i16(O::Temperature, 301), R::Volume},
      {"pressure 0", i32(O::Pressure, 0), R::Pressure},
      {"pressure 10000000", i32(O::Pressure, 10000000), R::Pressure},
      {"pressure 9999999", gas(10, 300, 9999999), R::None},
      {"the smallest box, 1 particle at 1 K and 9999999 Pa", gas(1, 1, 9999999), R::None},
      {"the largest box, 2600 particles at 999 K and 1 Pa", gas(2600, 999, 1), R::None},
      {"diameter 0", f32(O::Diameter, 0.0f), R::Diameter},
      {"diameter NaN", f32(O::Diameter, nan), R::Diameter},
      {"diameter infinite", f32(O::Diameter, inf), R::Diameter},
      {"diameter of the float range", f32(O::Diameter, 3e38f), R::Diameter},
      // The float nearest to 1e-7 lies above it.
      {"diameter the float above 1e-7 m", f32(O::Diameter, 1e-7f), R::Diameter},
      {"diameter the float below 1e-7 m", f32(O::Diameter, std::nextafter(1e-7f, 0.0f)), R::None},
      {"the dialogs' largest diameter, 9999 pm", f32(O::Diameter, 9.999e-9f), R::None},
      {"molar mass negative", f32(O::MolarMass, -0.032f), R::Mass},
      {"rms speed 0", f32(O::RmsSpeed, 0.0f), R::Speed},
      {"rms speed too small for an energy", f32(O::RmsSpeed, 1e-30f), R::Speed},
      {"volume 0", x80(O::Volume, X(0.0L)), R::Volume},
      {"volume negative", x80(O::Volume, X(-1e-20L)), R::Volume},
      {"volume infinite", raw80(O::Volume, 0x8000000000000000u, 0x7fff), R::Volume},
      {"volume unnormal", raw80(O::Volume, 0x4000000000000000u, 0x3fc0), R::Volume},
      {"volume unrelated to the box, 3.4e-4932 m^3", raw80(O::Volume, 0x8000000000000000u, 1),
       R::Volume},
      {"volume a bit above the gas's", x80(O::Volume, NextExtended(sample->Volume, true)),
       R::Volume},
      {"box edge a bit below the volume's cube root",
       x80(O::BoxEdge, NextExtended(sample->BoxEdge, false)), R::BoxEdge},
      {"box edge NaN", raw80(O::BoxEdge, 0xc000000000000000u, 0x7fff), R::BoxEdge},
      {"box edge 0", x80(O::BoxEdge, X(0.0L)), R::BoxEdge},
      {"time negative", x80(O::SimTime, X(-1e-9L)), R::Time},
      {"time NaN", raw80(O::SimTime, 0xc000000000000000u, 0x7fff), R::Time},
      {"time 0", x80(O::SimTime, X(0.0L)), R::None},
      {"time 1e13 s", x80(O::SimTime, X(1e13L)), R::None},
      {"time beyond 1e13 s", x80(O::SimTime, NextExtended(X(1e13L), true)), R::Time},
      {"time the largest extended value", x80(O::SimTime, LargestExtended), R::Time},
      {"position NaN, last in use", f32(pos(10, 2), nan), R::ParticlePosition},
      {"velocity infinite", f32(vel(1, 0), inf), R::ParticleVelocity},
      {"energy beyond a float", f32(vel(1, 1), 1e33f), R::ParticleVelocity},
      {"NaN behind the count", f32(pos(11, 0), nan), R::None},
      {"pair count negative", i32(O::PairCollisions, -1), R::Counters},
      {"more pairs than events", i32(O::EventCount, 653), R::Counters},
      {"bin count negative", i32(O::AverageHistogram + 59 * 4, -1), R::Average},
      {"samples below the bins", i32(O::AverageSamples, 5489), R::Average},
      {"samples at the bins", i32(O::AverageSamples, 5490), R::None},
      {"samples at the bound", i32(O::AverageSamples, 2147483600), R::Average},
      {"scale 0", f32(O::CurrentScale, 0.0f), R::Scale},
      {"scale NaN", f32(O::AverageScale, nan), R::Scale},
      {"scale beyond the caption", f32(O::CurrentScale, 1e-40f), R::Scale},
      {"caption bin count 0", f32(O::CurrentBinsPerJoule, 4e19f), R::BinWidth},
      {"caption bin count 1", f32(O::CurrentBinsPerJoule, 6e19f), R::None},
      {"caption bin count beyond 16 bits", f32(O::AverageBinsPerJoule, 3.3e24f), R::BinWidth},
      {"bins per joule infinite", f32(O::AverageBinsPerJoule, inf), R::BinWidth},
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
    const SlotRefusal why = LoadSlot(*gs, '7', dir);
    EXPECT_EQ(why, c.reason);
    if (why == R::None) {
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
    EXPECT_EQ(LoadSlot(*gs, digit, dir), SlotRefusal::Unreadable) << digit;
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
// so: the panel then names the slot that holds the run.  The next store that works
// reports so.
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
      // The slot may be written, but a failure other than a refusal of the
      // directory is no reason to overwrite it in place.
      {"no temporary file beside a slot whose name leaves no room",
       [&old](const fs::path& d) {
         const std::string longest(250, 'l');
         WriteBytes(d / longest, old);
         fs::create_symlink(longest, d / "save5.dat");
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
    SlotStore store;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (std::string(c.name) == "disk full while writing") {
        limit = std::make_unique<FileSizeLimit>(4096);
        ASSERT_TRUE(limit->ok());
      }
      store = SaveSlot(*gs, '5', slotDir);
    }
    EXPECT_EQ(FilesIn(dir), filesBefore);  // no temporary file left behind
    if (!slotBefore.empty()) {
      EXPECT_TRUE(ReadBytes(dir / "save5.dat") == slotBefore);
    }
    EXPECT_TRUE(Encoded(*gs) == state);
    EXPECT_EQ(gs->SlotChar, '2');  // the run stays with the slot last stored
    EXPECT_EQ(store.Digit, '5');
    EXPECT_FALSE(store.Stored);
    EXPECT_EQ(store.SlotChar, '2');

    // A later store that works says so.
    fs::remove_all(dir / "save5.dat");
    store = SaveSlot(*gs, '5', dir);
    EXPECT_TRUE(ReadBytes(dir / "save5.dat") == state);
    EXPECT_TRUE(store.Stored);
    EXPECT_EQ(store.SlotChar, '5');
    EXPECT_EQ(gs->SlotChar, '5');
  }
}

// A slot that is a symbolic link stays one; the record replaces the file at the
// end of the chain, keeps its permission bits, and the temporary file goes beside
// it (stale ones of that file are removed there).  A link that names no file yet
// gets its file, as an editor would make it; a loop is a failed store.
TEST_F(SlotFiles, StoreThroughALinkReplacesItsFinalTarget) {
  const std::string abs = (dir / "elsewhere").string() + "/";
  struct Link {
    const char* name;  // inside dir
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Link> links;  // the first is the slot
    const char* target;       // inside dir; null: the store fails
    bool targetExists;
  } cases[] = {
      {"relative, into another directory",
       {{"slots/save1.dat", "../elsewhere/real.dat"}},
       "elsewhere/real.dat",
       true},
      {"absolute", {{"slots/save1.dat", abs + "real.dat"}}, "elsewhere/real.dat", true},
      {"a chain over two directories",
       {{"slots/save1.dat", "next"}, {"slots/next", abs + "last"}, {"elsewhere/last", "real.dat"}},
       "elsewhere/real.dat",
       true},
      {"dangling", {{"slots/save1.dat", "../elsewhere/new.dat"}}, "elsewhere/new.dat", false},
      {"a loop", {{"slots/save1.dat", "other"}, {"slots/other", "save1.dat"}}, nullptr, false},
  };
  auto gs = slottest::MakeSampleState(30);
  const Bytes record = Encoded(*gs);
  const Bytes old = Encoded(*slottest::MakeSampleState(3));
  const mode_t umaskNow = ::umask(0);
  ::umask(umaskNow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir / "slots");
    fs::create_directories(dir / "elsewhere");
    std::set<std::string> expected[2];  // names in slots/, in elsewhere/
    auto expect = [&](const std::string& name) {
      expected[name.starts_with("elsewhere/")].insert(fs::path(name).filename());
    };
    for (const Link& l : c.links) {
      fs::create_symlink(l.text, dir / l.name);
      expect(l.name);
    }
    std::string stale;
    if (c.target) {
      expect(c.target);
      if (c.targetExists) {
        WriteBytes(dir / c.target, old);
        ::chmod((dir / c.target).c_str(), 0600);
      }
      stale = std::string(c.target) + ".2147483647-0.tmp";  // left by a killed store
      WriteBytes(dir / stale, {1, 2, 3});
    }
    gs->SlotChar = '?';
    const SlotStore store = SaveSlot(*gs, '1', dir / "slots");

    EXPECT_EQ(gs->SlotChar, c.target ? '1' : '?');
    EXPECT_EQ(store.Stored, c.target != nullptr);
    for (const Link& l : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir / l.name)) << l.name;
      EXPECT_EQ(fs::read_symlink(dir / l.name), l.text) << l.name;
    }
    const std::vector<std::string> inSlots = FilesIn(dir / "slots"),
                                   inElsewhere = FilesIn(dir / "elsewhere");
    EXPECT_EQ(std::set<std::string>(inSlots.begin(), inSlots.end()), expected[0]);
    EXPECT_EQ(std::set<std::string>(inElsewhere.begin(), inElsewhere.end()), expected[1]);
    if (!c.target) continue;
    EXPECT_TRUE(ReadBytes(dir / c.target) == record);
    EXPECT_EQ(ModeOf(dir / c.target), c.targetExists ? 0600 : 0666 & ~umaskNow);
    auto loaded = std::make_unique<GasState>();
    EXPECT_EQ(LoadSlot(*loaded, '1', dir / "slots"), SlotRefusal::None);
    EXPECT_TRUE(Encoded(*loaded) == record);
  }
}

// A store keeps the permission bits of the slot it replaces, and as root its
// owner too; a new slot is made as any new file.  (A slot without write permission is
// not replaced: StoreRefusesWriteProtectedSlots.)
TEST_F(SlotFiles, StoreKeepsTheSlotFilesPermissions) {
  const bool root = ::geteuid() == 0;
  auto gs = slottest::MakeSampleState(10);
  const fs::path slot = dir / "save6.dat";
  for (const mode_t mode : {0600, 0640, 0604, 0200, 0664}) {
    SCOPED_TRACE(mode);
    WriteBytes(slot, {9, 9, 9});
    ASSERT_EQ(::chmod(slot.c_str(), mode), 0);
    if (root) {
      ASSERT_EQ(::chown(slot.c_str(), Nobody, Nobody), 0);
    }
    const struct stat before = StatOf(slot);
    SaveSlot(*gs, '6', dir);
    EXPECT_TRUE(ReadBytes(slot) == Encoded(*gs));
    const struct stat after = StatOf(slot);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename, not overwritten";
  }
  fs::remove(slot);
  const mode_t umaskNow = ::umask(0);
  ::umask(umaskNow);
  SaveSlot(*gs, '6', dir);
  EXPECT_EQ(ModeOf(slot), 0666 & ~umaskNow);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save6.dat"});
}

// Where the directory does not let the store put a new file in the slot's place
// but the slot file may be written, the record is written into the file itself.
// Root may write anything, so as root the store runs as the user "nobody".
TEST_F(SlotFiles, WritableSlotWhoseDirectoryRefusesAReplaceIsStoredInPlace) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    mode_t dirMode;
    bool usersFile;  // false: root's file, so the case needs root to set it up
    mode_t fileMode;
    bool stores;
  } cases[] = {
      {"the user's private slot in a write-protected directory", 0555, true, 0600, true},
      {"someone else's open slot in a shared directory with the sticky bit", 01777, false, 0666,
       true},
      {"a write-protected slot in a write-protected directory", 0555, true, 0444, false},
  };
  const fs::path shared = dir / "shared", slot = shared / "save3.dat";
  const Bytes old = Encoded(*slottest::MakeSampleState(3));
  auto gs = slottest::MakeSampleState(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.usersFile && !root) continue;  // only root can give the slot to someone else
    if (fs::exists(shared)) fs::permissions(shared, fs::perms::owner_all);
    fs::remove_all(shared);
    fs::create_directory(shared);
    WriteBytes(slot, old);
    ASSERT_EQ(::chmod(slot.c_str(), c.fileMode), 0);
    if (root && c.usersFile) {
      ASSERT_EQ(::chown(slot.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(shared.c_str(), c.dirMode), 0);
    const struct stat before = StatOf(slot);

    gs->SlotChar = '?';
    const int stored = AsUnprivilegedUser([&] {
      return SaveSlot(*gs, '3', shared).Stored && gs->SlotChar == '3';
    });
    ASSERT_NE(stored, -1) << "could not become an unprivileged user";
    EXPECT_EQ(stored == 1, c.stores);
    EXPECT_TRUE(ReadBytes(slot) == (c.stores ? Encoded(*gs) : old));
    const struct stat after = StatOf(slot);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(FilesIn(shared), std::vector<std::string>{"save3.dat"});
  }
  fs::permissions(shared, fs::perms::owner_all);
}

// A store killed midway leaves its temporary file; the next store of that slot
// removes such files of processes that are gone, and nothing else: not those of
// running processes or locked by a writer (whose process may be out of sight, as
// in another container), not links or directories, not other slots' or names of
// another form.
TEST_F(SlotFiles, StoreRemovesTheSlotsStaleTemporaryFiles) {
  // No process has a pid beyond the kernel's largest, 4194304.
  const std::string gone = "2147483647", own = std::to_string(::getpid());
  const std::vector<std::string> stale = {"save4.dat." + gone + "-0.tmp",
                                          "save4.dat.2147483646-12.tmp",
                                          "save4.dat." + own + "-3.tmp"};  // a former process
  const std::vector<std::string> kept = {"save4.dat.1-0.tmp",  // pid 1 runs as long as the system
                                         "save5.dat." + gone + "-0.tmp",
                                         "save4.dat." + gone + ".tmp",
                                         "save4.dat.x-0.tmp",
                                         "save4.dat.-0.tmp",
                                         "save4.dat." + gone + "-0.tmp~",
                                         "save4.dat.99999999999-0.tmp",
                                         "save4.dat." + gone + "-x.tmp"};
  const std::string locked = "save4.dat." + gone + "-1.tmp", link = "save4.dat." + gone + "-2.tmp",
                    folder = "save4.dat." + gone + "-3.tmp";
  WriteBytes(dir / "save4.dat", Encoded(*slottest::MakeSampleState(3)));
  for (const auto& name : stale) WriteBytes(dir / name, {1, 2, 3});
  for (const auto& name : kept) WriteBytes(dir / name, {4});
  WriteBytes(dir / locked, {5});
  const int writer = ::open((dir / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  WriteBytes(dir / "victim", {6});
  fs::create_symlink("victim", dir / link);
  fs::create_directory(dir / folder);

  auto gs = slottest::MakeSampleState(10);
  SaveSlot(*gs, '4', dir);
  ::close(writer);

  EXPECT_TRUE(ReadBytes(dir / "save4.dat") == Encoded(*gs));
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"save4.dat", locked, link, folder, "victim"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(dir), expected);
  EXPECT_TRUE(ReadBytes(dir / "victim") == Bytes{6});
}

// Runs `work` in a child process that has become the user `uid` (group the same number,
// no further groups); its exit status, or -1 when the child could not become that user.
int AsUser(uid_t uid, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(gid_t(uid)) == 0 &&
                        ::setuid(uid) == 0;
    ::_exit(became ? work() : 255);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
    return -1;
  return WEXITSTATUS(status);
}

// Stores `gs` into slot 2 of `slotDir` as the user `uid` (root: in this process); the
// failure reported, StoreFailure::None once stored.
StoreFailure StoreAs(uid_t uid, GasState& gs, const fs::path& slotDir) {
  if (uid == 0) return SaveSlot(gs, '2', slotDir).Failure;
  const int status = AsUser(uid, [&] { return int(SaveSlot(gs, '2', slotDir).Failure); });
  EXPECT_NE(status, -1) << "could not become user " << uid;
  return StoreFailure(status);
}

// In a shared directory with the sticky bit, another user may put a symbolic link under a
// slot's name, pointing at a file of whoever stores next.  A store follows only links of
// the storing user or of root, or links in a directory that is neither sticky nor
// writable by all; every link of a chain is judged.  Refused, the file at the end stays
// as it was.  Stored as root and as a user other than the one who put the link.
TEST_F(SlotFiles, StoreFollowsNoLinkAnotherUserPutIntoASharedDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be three users (run as root in CI)";
  constexpr uid_t Planter = Nobody, Storer = 65533;
  struct Case {
    const char* name;
    // Makes the slot in the directory returned: a link to `target` (a file of the storer
    // in a directory of the storer's own), or the slot itself.
    std::function<fs::path(const fs::path& shared, const fs::path& own, const fs::path& target,
                           uid_t storer)>
        prepare;
    StoreFailure failure;  // None: stored into the target
    const char* where;     // the name the failure names, in the slot's directory
  };
  // A link `from` -> `to`, put there by `uid`: root makes it and gives it away, or, in
  // the shared directory, `uid` makes it himself.
  auto link = [](const fs::path& to, const fs::path& from, uid_t uid, bool himself) {
    if (himself) {
      ASSERT_EQ(AsUser(uid, [&] { return ::symlink(to.c_str(), from.c_str()) == 0 ? 0 : 1; }), 0);
    } else {
      ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0);
      ASSERT_EQ(::lchown(from.c_str(), uid, gid_t(uid)), 0);
    }
  };
  using F = StoreFailure;
  const Case cases[] = {
      {"another user's link in the sticky shared directory",
       [&](const fs::path& shared, const fs::path&, const fs::path& target, uid_t) {
         link(target, shared / "save2.dat", Planter, true);
         return shared;
       },
       F::ForeignLink, "save2.dat"},
      {"the storer's own link there",
       [&](const fs::path& shared, const fs::path&, const fs::path& target, uid_t storer) {
         link(target, shared / "save2.dat", storer, false);
         return shared;
       },
       F::None, nullptr},
      {"root's link there",
       [&](const fs::path& shared, const fs::path&, const fs::path& target, uid_t) {
         link(target, shared / "save2.dat", 0, false);
         return shared;
       },
       F::None, nullptr},
      {"another user's link in the storer's private directory",
       [&](const fs::path&, const fs::path& own, const fs::path& target, uid_t) {
         link(target, own / "save2.dat", Planter, false);
         return own;
       },
       F::None, nullptr},
      {"a chain with one hop of another user",
       [&](const fs::path& shared, const fs::path&, const fs::path& target, uid_t storer) {
         link(target, shared / "hop", Planter, true);
         link("hop", shared / "save2.dat", storer, false);
         return shared;
       },
       F::ForeignLink, "hop"},
      {"another user's link to a directory on the way",
       [&](const fs::path& shared, const fs::path& own, const fs::path& target, uid_t storer) {
         link(own, shared / "way", Planter, true);
         link("way/" + target.filename().string(), shared / "save2.dat", storer, false);
         return shared;
       },
       F::ForeignLink, "way"},
  };
  const Bytes plan = {'l', 'e', 's', 's', 'o', 'n', ' ', 'p', 'l', 'a', 'n'};
  auto gs = slottest::MakeSampleState(10);
  for (const uid_t storer : {uid_t(0), Storer}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", stored by user " + std::to_string(storer));
      fs::remove_all(dir);
      fs::create_directories(dir);
      const fs::path shared = dir / "shared", own = dir / "own", target = own / "plan.txt";
      fs::create_directory(shared);
      ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
      fs::create_directory(own);
      ASSERT_EQ(::chown(own.c_str(), storer, gid_t(storer)), 0);
      ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
      WriteBytes(target, plan);
      ASSERT_EQ(::chown(target.c_str(), storer, gid_t(storer)), 0);
      ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
      const fs::path slotDir = c.prepare(shared, own, target, storer);
      const struct stat before = StatOf(target);

      const StoreFailure failure = StoreAs(storer, *gs, slotDir);
      EXPECT_EQ(int(failure), int(c.failure));
      EXPECT_TRUE(fs::is_symlink(slotDir / "save2.dat"));
      const struct stat after = StatOf(target);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_uid, before.st_uid);
      if (c.failure == F::None) {
        EXPECT_TRUE(ReadBytes(target) == Encoded(*gs));
      } else {
        EXPECT_TRUE(ReadBytes(target) == plan) << "the file at the end is untouched";
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(FilesIn(own), std::vector<std::string>{"plan.txt"});
      }
    }
  }
  // What the programs say on standard error names the link.
  fs::remove_all(dir);
  fs::create_directories(dir / "shared");
  ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
  link(dir / "victim", dir / "shared" / "save2.dat", Planter, true);
  const SlotStore store = SaveSlot(*gs, '2', dir / "shared");
  EXPECT_FALSE(store.Stored);
  EXPECT_EQ(store.Where, dir / "shared" / "save2.dat");
  EXPECT_EQ(StoreFailureText(store),
            "slot 2 not stored: the symbolic link is another user's in a shared directory "
            "(sticky or writable by all), and is not followed (" +
                (dir / "shared" / "save2.dat").string() + ")");
  EXPECT_FALSE(fs::exists(dir / "victim"));
}

// A slot its owner made write-protected (to keep a reference run, say) is not replaced,
// neither directly nor through a link, and neither by its owner nor by root, whom the
// permission bits do not stop otherwise; the store fails and says why.
TEST_F(SlotFiles, StoreRefusesWriteProtectedSlots) {
  const bool root = ::geteuid() == 0;
  const Bytes old = Encoded(*slottest::MakeSampleState(3));
  auto gs = slottest::MakeSampleState(12);
  struct Case {
    const char* name;
    bool throughLink;
    mode_t mode;
  } cases[] = {
      {"a slot of mode 0444", false, 0444},
      {"a slot of mode 0555", false, 0555},
      {"a link to a file of mode 0444", true, 0444},
  };
  for (const uid_t storer : {::geteuid(), Nobody}) {
    if (storer == Nobody && !root) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", stored by user " + std::to_string(storer));
      fs::remove_all(dir);
      fs::create_directories(dir / "slots");
      const fs::path file = dir / (c.throughLink ? "reference.dat" : "slots/save2.dat");
      if (c.throughLink) fs::create_symlink(file, dir / "slots" / "save2.dat");
      WriteBytes(file, old);
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      for (const fs::path& p : {dir, dir / "slots", file}) {
        ASSERT_EQ(::lchown(p.c_str(), storer, gid_t(-1)), 0);
      }
      const struct stat before = StatOf(file);

      const StoreFailure failure = storer == ::geteuid() ? SaveSlot(*gs, '2', dir / "slots").Failure
                                                         : StoreAs(storer, *gs, dir / "slots");
      EXPECT_EQ(int(failure), int(StoreFailure::ReadOnly));
      EXPECT_TRUE(ReadBytes(file) == old);
      EXPECT_EQ(StatOf(file).st_ino, before.st_ino);
      EXPECT_EQ(FilesIn(dir / "slots"), std::vector<std::string>{"save2.dat"});
    }
  }
  gs->SlotChar = '4';
  const SlotStore store = SaveSlot(*gs, '2', dir / "slots");
  EXPECT_FALSE(store.Stored);
  EXPECT_EQ(gs->SlotChar, '4');
  EXPECT_EQ(StoreFailureText(store), "slot 2 not stored: the slot file is write-protected (" +
                                         (dir / "reference.dat").string() + ")");
}

// A slot that is, or leads by a link to, something other than a regular file (a pipe, a
// device: a link to /dev/null to throw stores away) is not replaced by one: a rename
// over it would put a file in the device's place, in /dev when root stores.
TEST_F(SlotFiles, StoreRefusesASlotThatIsNoRegularFile) {
  auto gs = slottest::MakeSampleState(5);
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const struct {
    const char* name;
    fs::path to;
  } cases[] = {{"a link to a pipe", fifo}, {"a link to /dev/null", "/dev/null"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "save3.dat");
    fs::create_symlink(c.to, dir / "save3.dat");
    const struct stat before = StatOf(c.to);
    const SlotStore store = SaveSlot(*gs, '3', dir);
    EXPECT_FALSE(store.Stored);
    EXPECT_EQ(int(store.Failure), int(StoreFailure::NotAFile));
    const struct stat after = StatOf(c.to);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
  fs::remove(dir / "save3.dat");
  ASSERT_EQ(::mkfifo((dir / "save3.dat").c_str(), 0666), 0);
  EXPECT_EQ(int(SaveSlot(*gs, '3', dir).Failure), int(StoreFailure::NotAFile));
  EXPECT_TRUE(fs::is_fifo(dir / "save3.dat"));
}

// ---- Lab files: a state the slot record cannot hold goes into saveN.lab.

// A gas the slot record cannot hold: a thermal wall at work.
std::unique_ptr<GasState> MakeLabGas(int16_t count) {
  auto gs = slottest::MakeSampleState(count);
  gs->Lab.WallTemperature[1] = 450;
  return gs;
}

std::unique_ptr<GasState> Loaded(char digit, const fs::path& slotDir, SlotRefusal& why) {
  auto gs = std::make_unique<GasState>();
  why = LoadSlot(*gs, digit, slotDir);
  return gs;
}

// Each store leaves the digit one file, of the kind its state needs, and the load brings
// back that state: a lab state removes the slot file once its lab file is in place, and a
// state the slot holds the lab file.
TEST_F(SlotFiles, StoreLeavesTheDigitOneFileOfTheKindItsStateNeeds) {
  auto slot = slottest::MakeSampleState(10);
  auto lab = MakeLabGas(2600);
  SlotStore store = SaveSlot(*slot, '5', dir);
  EXPECT_TRUE(store.Stored && !store.Lab);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save5.dat"});

  store = SaveSlot(*lab, '5', dir);
  EXPECT_TRUE(store.Stored && store.Lab);
  EXPECT_EQ(store.Failure, StoreFailure::None);
  EXPECT_EQ(StoreFailureText(store), "");
  EXPECT_EQ(lab->SlotChar, '5');
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save5.lab"});
  EXPECT_TRUE(ReadBytes(dir / "save5.lab") == EncodeLabFile(*lab));
  SlotRefusal why;
  auto back = Loaded('5', dir, why);
  ASSERT_EQ(why, SlotRefusal::None);
  EXPECT_TRUE(EncodeLabFile(*back) == EncodeLabFile(*lab));
  EXPECT_EQ(back->SlotChar, '5');

  store = SaveSlot(*slot, '5', dir);
  EXPECT_TRUE(store.Stored && !store.Lab);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"save5.dat"});
  back->Lab.HoleFraction[0] = 1;  // a gas with an experiment on loads the slot's at rest
  ASSERT_EQ(LoadSlot(*back, '5', dir), SlotRefusal::None);
  EXPECT_TRUE(Encoded(*back) == Encoded(*slot));
  EXPECT_TRUE(LabAtRest(back->Lab));
}

// A slot file that is a link stays one: a lab store removes the file at the end of the
// chain, and the next slot store makes it again there.
TEST_F(SlotFiles, LabStoreRemovesTheFileAtTheEndOfTheSlotsLinkAndKeepsTheLink) {
  fs::create_directory(dir / "class");
  fs::create_symlink("class/reference.dat", dir / "save2.dat");
  auto slot = slottest::MakeSampleState(10);
  ASSERT_TRUE(SaveSlot(*slot, '2', dir).Stored);
  ASSERT_TRUE(fs::is_regular_file(dir / "class/reference.dat"));
  ASSERT_TRUE(SaveSlot(*MakeLabGas(10), '2', dir).Stored);
  EXPECT_FALSE(fs::exists(dir / "class/reference.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "save2.dat"));
  EXPECT_TRUE(fs::is_regular_file(dir / "save2.lab"));
  ASSERT_TRUE(SaveSlot(*slot, '2', dir).Stored);
  EXPECT_TRUE(ReadBytes(dir / "class/reference.dat") == Encoded(*slot));
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"class", "save2.dat"}));
}

// A store that fails keeps the digit's state: its files as they were (no temporary left)
// and the run's slot.  A slot file is not written beside a lab file that may not go (the
// load would take the lab file); a lab file stored whose old slot file may not go is the
// digit's all the same, and says what is left.
TEST_F(SlotFiles, FailedStoreKeepsTheDigitsFilesAndALeftSlotFileIsSaid) {
  const Bytes oldSlot = Encoded(*slottest::MakeSampleState(20));
  const Bytes oldLab = EncodeLabFile(*MakeLabGas(20));
  auto beyond = MakeLabGas(10);
  beyond->Particles[3].Vel[0] = 3e17f;  // beyond what a lab file may hold
  const struct {
    const char* name;
    bool lab;  // a lab state is stored, else a slot state
    std::function<void(const fs::path&)> prepare;
    bool stored;
    StoreFailure failure;
    bool removal;
    std::unique_ptr<GasState> state = {};
  } cases[] = {
      {"a lab file onto a full disk", true,
       [&](const fs::path& d) { WriteBytes(d / "save5.dat", oldSlot); }, false,
       StoreFailure::WriteFailed, false},
      {"a slot file onto a full disk beside a lab file", false,
       [&](const fs::path& d) { WriteBytes(d / "save5.lab", oldLab); }, false,
       StoreFailure::WriteFailed, false},
      {"a slot file beside a write-protected lab file", false,
       [&](const fs::path& d) {
         WriteBytes(d / "save5.dat", oldSlot);
         WriteBytes(d / "save5.lab", oldLab);
         ::chmod((d / "save5.lab").c_str(), 0444);
       },
       false, StoreFailure::ReadOnly, true},
      {"a slot file beside a directory of the lab file's name", false,
       [&](const fs::path& d) { fs::create_directory(d / "save5.lab"); }, false,
       StoreFailure::NotAFile, true},
      {"a state beyond a lab file's", true,
       [&](const fs::path& d) { WriteBytes(d / "save5.lab", oldLab); }, false,
       StoreFailure::NotLoadable, false, std::move(beyond)},
      {"a lab file beside a write-protected slot file", true,
       [&](const fs::path& d) {
         WriteBytes(d / "save5.dat", oldSlot);
         ::chmod((d / "save5.dat").c_str(), 0444);
       },
       true, StoreFailure::ReadOnly, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.prepare(dir);
    const auto filesBefore = FilesIn(dir);
    const auto contents = [&](const char* name) {
      return fs::is_regular_file(dir / name) ? ReadBytes(dir / name) : Bytes{};
    };
    const Bytes slotBefore = contents("save5.dat"), labBefore = contents("save5.lab");
    auto gs = c.state ? std::make_unique<GasState>(*c.state)
              : c.lab ? MakeLabGas(2600)
                      : slottest::MakeSampleState(2600);
    gs->SlotChar = '2';
    SlotStore store;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.failure == StoreFailure::WriteFailed) {
        limit = std::make_unique<FileSizeLimit>(4096);
        ASSERT_TRUE(limit->ok());
      }
      store = SaveSlot(*gs, '5', dir);
    }
    EXPECT_EQ(store.Stored, c.stored);
    EXPECT_EQ(store.Lab, c.lab);
    EXPECT_EQ(int(store.Failure), int(c.failure));
    EXPECT_EQ(store.Removal, c.removal);
    EXPECT_EQ(gs->SlotChar, c.stored ? '5' : '2');
    EXPECT_EQ(store.SlotChar, gs->SlotChar);
    SlotRefusal why;
    auto back = Loaded('5', dir, why);
    if (c.stored) {
      // The lab file is in place and loads; the old slot file stays beside it, said so.
      EXPECT_TRUE(contents("save5.lab") == EncodeLabFile(*gs));
      EXPECT_TRUE(contents("save5.dat") == slotBefore);
      ASSERT_EQ(why, SlotRefusal::None);
      EXPECT_TRUE(EncodeLabFile(*back) == EncodeLabFile(*gs));
      EXPECT_EQ(StoreFailureText(store),
                "slot 5 stored in its lab file, but its old slot file is left (a load takes the "
                "lab file first): the slot file is write-protected (" +
                    (dir / "save5.dat").string() + ")");
      continue;
    }
    EXPECT_EQ(FilesIn(dir), filesBefore);
    EXPECT_TRUE(contents("save5.dat") == slotBefore);
    EXPECT_TRUE(contents("save5.lab") == labBefore);
    if (!labBefore.empty()) {
      ASSERT_EQ(why, SlotRefusal::None);  // the digit's state is its lab file's, as before
      EXPECT_TRUE(EncodeLabFile(*back) == labBefore);
    }
    if (c.removal) {
      const std::string said = StoreFailureText(store);
      EXPECT_EQ(said.rfind("slot 5 not stored: its lab file, which a load takes first, cannot be "
                           "removed: ",
                           0),
                0u)
          << said;
    }
  }
}

// The load takes the digit's lab file first, and a lab file that is there but refused is
// not passed over for the slot file: the load says why and leaves the gas as it was.
TEST_F(SlotFiles, LoadTakesTheLabFileFirstAndRefusesABadOneWithoutTouchingTheGas) {
  auto slot = slottest::MakeSampleState(10);
  WriteBytes(dir / "save1.dat", Encoded(*slot));
  const Bytes lab = EncodeLabFile(*MakeLabGas(10));
  const struct {
    const char* name;
    std::function<void()> prepare;
    SlotRefusal why;
  } cases[] = {
      {"a lab file", [&] { WriteBytes(dir / "save1.lab", lab); }, SlotRefusal::None},
      {"a lab file of a wrong checksum",
       [&] {
         Bytes bad = lab;
         bad[LabOffset::Particles] ^= 1;
         WriteBytes(dir / "save1.lab", bad);
       },
       SlotRefusal::LabChecksum},
      {"a lab file longer than any",
       [&] {
         Bytes longer = lab;
         longer.resize(LargestLabFileSize + 100);
         WriteBytes(dir / "save1.lab", longer);
       },
       SlotRefusal::LabLength},
      {"a slot record under the lab file's name",
       [&] { WriteBytes(dir / "save1.lab", Encoded(*slot)); }, SlotRefusal::LabMagic},
      {"a directory under the lab file's name", [&] { fs::create_directory(dir / "save1.lab"); },
       SlotRefusal::Unreadable},
      {"a link to no file: no lab file", [&] { fs::create_symlink("gone.lab", dir / "save1.lab"); },
       SlotRefusal::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "save1.lab");
    c.prepare();
    auto gs = slottest::MakeSampleState(30);
    gs->Lab.Shaped = true;
    const Bytes before = EncodeLabFile(*gs);
    EXPECT_EQ(LoadSlot(*gs, '1', dir), c.why);
    if (c.why != SlotRefusal::None) {
      EXPECT_TRUE(EncodeLabFile(*gs) == before);
      EXPECT_EQ(gs->SlotChar, '?');
    } else {
      EXPECT_EQ(gs->SlotChar, '1');
      EXPECT_TRUE(fs::is_symlink(dir / "save1.lab") ? Encoded(*gs) == Encoded(*slot)
                                                    : EncodeLabFile(*gs) == lab);
    }
  }
}

// A store into a directory that is not there fails and leaves the run without a slot.
// (The setup's words for a refusal are tested with the texts, the panel's message of a
// failed store with the panel.)
TEST(SlotStores, IntoAMissingDirectoryFails) {
  auto gs = slottest::MakeSampleState(10);
  const SlotStore store = SaveSlot(*gs, '9', "/nonexistent-slot-directory");
  EXPECT_FALSE(store.Stored);
  EXPECT_EQ(store.SlotChar, '?');
  EXPECT_EQ(StoreFailureText(store).rfind("slot 9 not stored: the way to the slot file cannot be "
                                          "followed (/nonexistent-slot-directory): ",
                                          0),
            0u)
      << StoreFailureText(store);
}

}  // namespace
}  // namespace idealgas
