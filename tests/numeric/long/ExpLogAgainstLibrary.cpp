// The long comparison of ExpBits and LogBits with the x86-64 C library's expl and logl
// on the setups the dialogs accept (N 1..2600, T 1..999 K, P 1..9999999 Pa):
//   explog-against-library volumes <shard> <shards>   every particle count at a grid of
//       temperatures and pressures, then random setups, this shard's share of them;
//   explog-against-library theory                       the theory curve's arguments for
//       every molar mass the setup offers and every temperature.
// Prints how many results differ and examples with their bits.  Fails if a result of
// one function is more than one unit in the last place from the library's (the
// library's own error bound), or if the first computation of ours and a finer one disagree where both are
// decided (every 16th argument is computed at all three precisions).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/LibraryExpLog.h"

namespace idealgas::test {
namespace {

constexpr int Temperatures[] = {1, 2, 3, 5, 10, 20, 50, 77, 100, 200, 250, 273,
                                293, 300, 373, 500, 600, 700, 999};
constexpr int32_t Pressures[] = {1, 2, 10, 100, 1000, 10000, 50000, 100000, 101325, 200000,
                                 1000000, 5000000, 9000000, 9999999};
constexpr long GridSize = 2600L * std::size(Temperatures) * std::size(Pressures);
constexpr long RandomSetups = 9'600'000;

uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15u;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return x ^ (x >> 31);
}

long Disagreements = 0;  // between our precisions (a fault of ours)

void CheckPrecisions(ExtendedBits (*at)(int, ExtendedBits, bool*), long double x, const char* f) {
  ExtendedBits first{};
  bool haveFirst = false;
  for (int limbs : {4, 8, 16}) {
    bool undecided = false;
    const ExtendedBits r = at(limbs, X87Bits(x), &undecided);
    if (undecided) continue;
    if (haveFirst && !(r == first)) {
      ++Disagreements;
      std::printf("precisions disagree: %s(%s)\n", f, Hex(X87Bits(x)).c_str());
    }
    first = r;
    haveFirst = true;
  }
}

int Volumes(int shard, int shards) {
  VolumeTallies t;
  long count = 0;
  auto one = [&](int n, int temperature, int32_t p) {
    t.Add(n, temperature, p);
    if (count++ % 16 == 0) {
      const long double v = SetupVolume(n, temperature, p);
      CheckPrecisions(detail::LogBitsAt, v, "ln");
      CheckPrecisions(detail::ExpBitsAt, logl(v) / 3.0L, "exp");
    }
  };
  long index = 0;
  for (int temperature : Temperatures)
    for (int32_t p : Pressures)
      for (int n = 1; n <= 2600; ++n)
        if (index++ % shards == shard) one(n, temperature, p);
  for (long i = shard; i < RandomSetups; i += shards) {
    const uint64_t r = SplitMix(uint64_t(i));
    one(int(r % 2600) + 1, int(r >> 16 & 0xffff) % 999 + 1, int32_t((r >> 32) % 9999999) + 1);
  }
  std::printf("volumes, shard %d of %d: %ld setups (of %ld grid + %ld random)\n", shard, shards,
              count, GridSize, RandomSetups);
  t.Log.Print();
  t.Exp.Print();
  t.Edge.Print();
  return int(t.Log.Faults() + t.Exp.Faults() + t.Edge.Faults());
}

// The theory curve's rows, as charts/Theory.cpp computes them (row 230 - nearest of the
// height), once with the library's functions and once with ours: how many differ.
long TheoryRowsDiffering() {
  const float masses[] = {0.032f, 0.038f, 0.0709f, 0.1598f, 0.2538f, 0.004f, 0.02018f, 0.0395f,
                          0.0838f, 0.13129f, 0.222f, 0.01802f, 0.04401f, 0.03646f, 0.05814f,
                          0.03608f, 0.02604f, 0.001f, 0.01f, 0.044f, 0.1f, 0.5f, 0.999f};
  const float bpj = 3e21f, scale = 24.0f;
  long rows = 0, differ = 0;
  for (int t = 1; t <= 999; ++t) {
    long double ours[60], library[60];
    for (int a = 0; a < 60; ++a) {
      const long double x = TheoryExponent(a, t, bpj);
      ours[a] = X87(ExpBits(X87Bits(x)));
      library[a] = expl(x);
    }
    for (float mass : masses) {
      const long double y = TheoryPowerArgument(mass, t), m = mass;
      const long double p[2] = {OurThreeHalves(y), LibraryThreeHalves(y)};
      for (int n : {1, 100, 1000, 2600})
        for (int a = 0; a < 60; ++a) {
          long row[2];
          for (int k = 0; k < 2; ++k) {
            const long double mid = a + 0.5L;
            const long double A = p[k] * X87(FourPi) * 2.0L * mid / bpj * X87(Avogadro) / m;
            const long double B = A * (k == 0 ? ours[a] : library[a]);
            const long double S = sqrtl(mid * 2.0L / bpj * X87(Avogadro) / m);
            const long double h = B / S * X87(Avogadro) / m / bpj * (long double)scale * n;
            row[k] = long(230 - llrintl(h));
          }
          ++rows;
          if (row[0] != row[1]) {
            if (++differ <= 12)
              std::printf("  row differs: M=%g T=%d N=%d bin %d: ours %ld library %ld\n",
                          double(mass), t, n, a + 1, row[0], row[1]);
          }
        }
    }
  }
  std::printf("theory rows (bpj 3e21, scale 24) compared %ld  differ %ld\n", rows, differ);
  return differ;
}

int Theory() {
  Tally log{"ln(M / (T 2 pi R))", true}, exp{"e^(ln * 3 / 2)", true};
  Tally power{"PowerThreeHalves", false}, bins{"e^(-E / kT)", true};
  std::vector<float> masses = {0.032f, 0.038f, 0.0709f, 0.1598f, 0.2538f, 0.004f,
                               0.02018f, 0.0395f, 0.0838f, 0.13129f, 0.222f, 0.01802f,
                               0.04401f, 0.03646f, 0.05814f, 0.03608f, 0.02604f};
  for (int u = 1; u <= 999; ++u) masses.push_back(float((long double)u / 1000));  // user, in u
  long count = 0;
  for (float m : masses)
    for (int t = 1; t <= 999; ++t) {
      const long double y = TheoryPowerArgument(m, t);
      char what[48];
      std::snprintf(what, sizeof what, "M=%g T=%d", double(m), t);
      const long double libraryLog = logl(y), arg = libraryLog * 3.0L / 2.0L;
      log.Add(what, y, X87(LogBits(X87Bits(y))), libraryLog);
      exp.Add(what, arg, X87(ExpBits(X87Bits(arg))), expl(arg));
      power.Add(what, y, OurThreeHalves(y), LibraryThreeHalves(y));
      if (count++ % 16 == 0) {
        CheckPrecisions(detail::LogBitsAt, y, "ln");
        CheckPrecisions(detail::ExpBitsAt, arg, "exp");
      }
    }
  for (float bpj : {3e21f, 1e20f, 1e21f, 1e22f, 3e22f, 1e23f})
    for (int t = 1; t <= 999; ++t)
      for (int a = 0; a < 60; ++a) {
        const long double x = TheoryExponent(a, t, bpj);
        char what[48];
        std::snprintf(what, sizeof what, "bin %d T=%d bpj=%g", a + 1, t, double(bpj));
        bins.Add(what, x, X87(ExpBits(X87Bits(x))), expl(x));
        CheckPrecisions(detail::ExpBitsAt, x, "exp");
      }
  log.Print();
  exp.Print();
  power.Print();
  bins.Print();
  TheoryRowsDiffering();  // counted, not a fault: our rows are the right ones
  return int(log.Faults() + exp.Faults() + power.Faults() + bins.Faults());
}

}  // namespace
}  // namespace idealgas::test

int main(int argc, char** argv) {
  using namespace idealgas::test;
  int faults = -1;
  if (argc == 4 && std::strcmp(argv[1], "volumes") == 0) {
    const int shard = std::atoi(argv[2]), shards = std::atoi(argv[3]);
    if (shards >= 1 && shard >= 0 && shard < shards) faults = Volumes(shard, shards);
  } else if (argc == 2 && std::strcmp(argv[1], "theory") == 0) {
    faults = Theory();
  }
  if (faults < 0) {
    std::fprintf(stderr, "usage: %s volumes <shard> <shards> | theory\n", argv[0]);
    return 2;
  }
  std::printf("beyond one unit: %d, disagreeing precisions: %ld\n", faults, Disagreements);
  return faults == 0 && Disagreements == 0 ? 0 : 1;
}
