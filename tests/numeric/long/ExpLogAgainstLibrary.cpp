// The long comparison of ExpBits and LogBits with the x86-64 C library's expl and logl
// on the setups the dialogs accept (N 1..2600, T 1..999 K, P 1..9999999 Pa):
//   explog-against-library volumes <shard> <shards>   every particle count at a grid of
//       temperatures and pressures, then random setups, this shard's share of them;
//   explog-against-library theory                       the theory curve's arguments for
//       every molar mass the setup offers and every temperature;
//   explog-against-library random <shard> <shards>      random arguments over the whole
//       range, for expl, logl and the x87 instructions inside them.
// Each compares the correctly rounded functions and the reproduction of the library's
// (LibraryExpBits, LibraryLogBits: "model").  Prints how many results differ and
// examples with their bits.  Fails if a result of one function is more than one unit
// in the last place from the library's (the library's own error bound; the processor's
// instructions are not correctly rounded everywhere, so the model differs by one unit
// now and then), if a special result differs at all, or if the first computation of
// ours and a finer one disagree where both are decided (every 16th argument is computed
// at all three precisions).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numeric/LibraryExpLog.h"
#include "numeric/X87Instructions.h"

namespace idealgas::test {
namespace {

constexpr int Temperatures[] = {1,   2,   3,   5,   10,  20,  50,  77,  100, 200,
                                250, 273, 293, 300, 373, 500, 600, 700, 999};
constexpr int32_t Pressures[] = {1,      2,      10,     100,     1000,    10000,   50000,
                                 100000, 101325, 200000, 1000000, 5000000, 9000000, 9999999};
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
      CheckPrecisions(correctly_rounded::LogBitsAt, v, "ln");
      CheckPrecisions(correctly_rounded::ExpBitsAt, logl(v) / 3.0L, "exp");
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
  for (const Tally* tally : {&t.Log, &t.Exp, &t.Edge, &t.ModelLogT, &t.ModelExpT, &t.ModelEdge})
    tally->Print();
  return int(t.Log.Faults() + t.Exp.Faults() + t.Edge.Faults() + t.ModelLogT.Faults() +
             t.ModelExpT.Faults());
}

// The theory curve's rows, as charts/Theory.cpp computes them (row 230 - nearest of the
// height), once with the library's functions and once with ours: how many differ.
long TheoryRowsDiffering() {
  const float masses[] = {0.032f,   0.038f,   0.0709f,  0.1598f, 0.2538f,  0.004f,   0.02018f,
                          0.0395f,  0.0838f,  0.13129f, 0.222f,  0.01802f, 0.04401f, 0.03646f,
                          0.05814f, 0.03608f, 0.02604f, 0.001f,  0.01f,    0.044f,   0.1f,
                          0.5f,     0.999f,   0.03995f, 0.04607f};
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
  Tally modelLog{"model ln(M/(T 2piR))", true}, modelExp{"model e^(ln * 3/2)", true};
  Tally modelPower{"model ThreeHalves", false}, modelBins{"model e^(-E / kT)", true};
  std::vector<float> masses = {0.032f,   0.038f,   0.0709f,  0.1598f,  0.2538f,  0.004f,   0.02018f,
                               0.0395f,  0.0838f,  0.13129f, 0.222f,   0.01802f, 0.04401f, 0.03646f,
                               0.05814f, 0.03608f, 0.02604f, 0.03995f, 0.04607f};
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
      modelLog.Add(what, y, ModelLog(y), libraryLog);
      modelExp.Add(what, arg, ModelExp(arg), expl(arg));
      modelPower.Add(what, y, ModelThreeHalves(y), LibraryThreeHalves(y));
      if (count++ % 16 == 0) {
        CheckPrecisions(correctly_rounded::LogBitsAt, y, "ln");
        CheckPrecisions(correctly_rounded::ExpBitsAt, arg, "exp");
      }
    }
  for (float bpj : {3e21f, 1e20f, 1e21f, 1e22f, 3e22f, 1e23f})
    for (int t = 1; t <= 999; ++t)
      for (int a = 0; a < 60; ++a) {
        const long double x = TheoryExponent(a, t, bpj);
        char what[48];
        std::snprintf(what, sizeof what, "bin %d T=%d bpj=%g", a + 1, t, double(bpj));
        bins.Add(what, x, X87(ExpBits(X87Bits(x))), expl(x));
        modelBins.Add(what, x, ModelExp(x), expl(x));
        CheckPrecisions(correctly_rounded::ExpBitsAt, x, "exp");
      }
  for (const Tally* tally :
       {&log, &exp, &power, &bins, &modelLog, &modelExp, &modelPower, &modelBins})
    tally->Print();
  TheoryRowsDiffering();  // counted, not a fault: our rows are the right ones
  return int(log.Faults() + exp.Faults() + power.Faults() + bins.Faults() + modelLog.Faults() +
             modelExp.Faults() + modelBins.Faults());
}

// The x87's transcendental instructions themselves.
long double HardwareFyl2x(long double x, long double y) {
  long double r;
  __asm__("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}
long double HardwareFyl2xp1(long double t, long double y) {
  long double r;
  __asm__("fyl2xp1" : "=t"(r) : "0"(t), "u"(y) : "st(1)");
  return r;
}
long double HardwareF2xm1(long double f) {
  long double r;
  __asm__("f2xm1" : "=t"(r) : "0"(f));
  return r;
}

// Random arguments over the whole range, this shard's share of 10^7 for each: expl and
// logl against their reproduction (every encoding, special ones included: a result that
// is not finite or zero must be the same bits), and the three instructions against
// their correctly rounded values (fyl2x and fyl2xp1 with the ln 2 the library gives
// them, on positive x and on |t| <= 0.29; f2xm1 on |f| < 1).
int Random(int shard, int shards) {
  constexpr long Count = 10'000'000;
  const ExtendedBits ln2{0xb17217f7d1cf79acu, 0x3ffe};
  Tally exp{"model expl", true}, log{"model logl", true};
  Tally fyl2x{"fyl2x", true}, fyl2xp1{"fyl2xp1", true}, f2xm1{"f2xm1", true};
  long specialFaults = 0;
  auto special = [&](const char* f, ExtendedBits x, ExtendedBits ours, long double library) {
    const ExtendedBits l = X87Bits(library);
    const bool finite = (l.SignExponent & ExtendedExponentMask) != 0x7fff;
    const bool zero = (l.SignExponent & ExtendedExponentMask) == 0 && l.Significand == 0;
    if ((finite && !zero) || ours == l) return;
    if (++specialFaults <= 12)
      std::printf("  %s(%s): ours %s library %s\n", f, Hex(x).c_str(), Hex(ours).c_str(),
                  Hex(l).c_str());
  };
  for (long i = shard; i < Count; i += shards) {
    const uint64_t r = SplitMix(uint64_t(i) ^ 0x5eed), q = SplitMix(r);
    const uint16_t sign = uint16_t(q & ExtendedSignBit);
    // Mostly normal, every 64th any encoding at all.
    const uint64_t significand = (q >> 16) % 64 == 0 ? r : r | ExtendedIntegerBit;
    const ExtendedBits anyX{significand, uint16_t(q >> 32)};
    const ExtendedBits expX =
        (q >> 16) % 64 == 0
            ? anyX
            : ExtendedBits{significand, uint16_t(sign | (0x3fb8 + (q >> 32) % 0x58))};
    const ExtendedBits logX =
        (q >> 16) % 64 == 0 ? anyX : ExtendedBits{significand, uint16_t((q >> 32) % 0x7fff)};
    const std::string what = "random " + std::to_string(i);
    const ExtendedBits modelExp = LibraryExpBits(expX), modelLog = LibraryLogBits(logX);
    const long double libraryExp = expl(X87(expX)), libraryLog = logl(X87(logX));
    special("expl", expX, modelExp, libraryExp);
    special("logl", logX, modelLog, libraryLog);
    exp.Add(what, X87(expX), X87(modelExp), libraryExp);
    log.Add(what, X87(logX), X87(modelLog), libraryLog);
    const ExtendedBits x{r | ExtendedIntegerBit, uint16_t(1 + (q >> 32) % 0x7ffe)};
    fyl2x.Add(what, X87(x), X87(x87::Fyl2x(x, ln2)), HardwareFyl2x(X87(x), X87(ln2)));
    const long double t =
        X87(ExtendedBits{r | ExtendedIntegerBit, uint16_t(sign | (0x3fbe + (q >> 32) % 0x3f))});
    if (fabsl(t) <= 0.29L)
      fyl2xp1.Add(what, t, X87(x87::Fyl2xp1(X87Bits(t), ln2)), HardwareFyl2xp1(t, X87(ln2)));
    const ExtendedBits f{r | ExtendedIntegerBit, uint16_t(sign | (0x3f80 + (q >> 32) % 0x7f))};
    f2xm1.Add(what, X87(f), X87(x87::F2xm1(f)), HardwareF2xm1(X87(f)));
  }
  std::printf("random arguments, shard %d of %d\n", shard, shards);
  for (const Tally* tally : {&exp, &log, &fyl2x, &fyl2xp1, &f2xm1}) tally->Print();
  std::printf("special results differing: %ld\n", specialFaults);
  return int(exp.Faults() + log.Faults() + fyl2x.Faults() + fyl2xp1.Faults() + f2xm1.Faults() +
             specialFaults);
}

}  // namespace
}  // namespace idealgas::test

int main(int argc, char** argv) {
  using namespace idealgas::test;
  int faults = -1;
  if (argc == 4 && std::strcmp(argv[1], "volumes") == 0) {
    const int shard = std::atoi(argv[2]), shards = std::atoi(argv[3]);
    if (shards >= 1 && shard >= 0 && shard < shards) faults = Volumes(shard, shards);
  } else if (argc == 4 && std::strcmp(argv[1], "random") == 0) {
    const int shard = std::atoi(argv[2]), shards = std::atoi(argv[3]);
    if (shards >= 1 && shard >= 0 && shard < shards) faults = Random(shard, shards);
  } else if (argc == 2 && std::strcmp(argv[1], "theory") == 0) {
    faults = Theory();
  }
  if (faults < 0) {
    std::fprintf(stderr, "usage: %s volumes <shard> <shards> | random <shard> <shards> | theory\n",
                 argv[0]);
    return 2;
  }
  std::printf("beyond one unit: %d, disagreeing precisions: %ld\n", faults, Disagreements);
  return faults == 0 && Disagreements == 0 ? 0 : 1;
}
