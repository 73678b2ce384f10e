/*
 * Checks the chart that gives each particle its own bar, with a line at the mean energy, and the
 * axes around it. The particles get speeds in fixed multiples of the rms speed, so the bar tops
 * are known in advance, and the columns are worked out from the slot width and left offset of each
 * case.
 */
#include "ChartTestUtil.h"

using namespace idealgas;
using namespace idealgas::charttest;

namespace {

// Speeds in multiples of the rms speed, cycling: energies 0, 1, 4 and 9 times the mean,
// so bars 1, 47, 185 pixels high and one clipped at row 0.
constexpr float SpeedFactor[] = {0, 1, 2, 3};
// The mean energy is 46 pixels high: 230 - 46 = 184 and 230 - 4 * 46 = 46, while nine times the
// mean would end above the screen.
constexpr int Top[] = {230, 184, 46, 0};

}  // namespace

TEST(ParticleChart, OneBarPerParticleInEqualSlots) {
  struct Case {
    int n, w, o;
  };
  // The slots share 618 columns: w is 618 / n rounded down, and o is half the remainder. For 100
  // particles w = 6 leaves 18 columns, so o = 9.
  const Case cases[] = {{1, 618, 0}, {100, 6, 9}, {200, 3, 9}, {309, 2, 0}};
  for (const Case& c : cases) {
    auto gs = MakeGas(c.n);
    for (int i = 1; i <= c.n; ++i) gs->Particles[i].Vel[0] = gs->RmsSpeed * SpeedFactor[i % 4];
    auto cv = FilledCanvas(Magenta);
    DrawParticleEnergies(*gs, *cv);
    SCOPED_TRACE(c.n);
    EXPECT_EQ(cv->At(20 + c.o, 230), DarkGray);
    for (int i = 0; i < c.n; ++i) {
      const int x1 = 21 + c.o + i * c.w, x2 = 19 + c.o + (i + 1) * c.w;
      // A bar is w - 1 columns wide and the last column of its slot stays empty. Tops above row
      // 184 also show that bars cover the mean line.
      for (int x = x1; x <= x2; ++x) ASSERT_EQ(BarTop(*cv, x, Yellow), Top[(i + 1) % 4]) << x;
      ASSERT_EQ(cv->At(x2 + 1, 230), DarkGray) << "gap after particle " << i + 1;
    }
    // The mean-energy line, where no bar covers it.
    EXPECT_EQ(cv->At(20, 184), LightGray);
    EXPECT_EQ(cv->At(639, 184), LightGray);
    EXPECT_EQ(cv->At(639, 0), DarkGray);
  }
  auto gs = MakeGas(100);
  auto cv = FilledCanvas(Magenta);
  DrawParticleEnergies(*gs, *cv);
  EXPECT_EQ(cv->At(628, 230), Yellow);  // the last of 100 bars spans 624 .. 628
  EXPECT_EQ(cv->At(629, 230), DarkGray);
}

// With 310 particles a slot is 618 / 310 = 1 column, which the gap uses up, so only the mean line
// remains.
TEST(ParticleChart, FromThreeHundredTenParticlesNoBars) {
  auto gs = MakeGas(310);
  for (int i = 1; i <= 310; ++i) gs->Particles[i].Vel[0] = gs->RmsSpeed;
  auto cv = FilledCanvas(Magenta);
  DrawParticleEnergies(*gs, *cv);
  for (int y = 0; y <= 230; ++y)
    for (int x = 20; x < ScreenWidth; ++x)
      ASSERT_EQ(cv->At(x, y), y == 184 ? LightGray : DarkGray) << x << "," << y;
}

TEST(ParticleChart, AxesSpanTheWholeWidth) {
  auto gs = MakeGas(10);
  auto cv = FilledCanvas(Magenta);
  DrawParticleAxes(*gs, *cv);
  // Magenta just past the ends of the axes shows that this routine, unlike the two chart frames,
  // erases nothing there.
  EXPECT_EQ(cv->At(19, 0), Magenta);
  EXPECT_EQ(cv->At(19, 1), White);
  EXPECT_EQ(cv->At(19, 236), White);
  EXPECT_EQ(cv->At(19, 237), Magenta);
  EXPECT_EQ(cv->At(13, 231), Magenta);
  EXPECT_EQ(cv->At(14, 231), White);
  EXPECT_EQ(cv->At(639, 231), White);
}
