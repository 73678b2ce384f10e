// ExpBits and LogBits against the x86-64 C library's expl and logl (x87 instructions
// inside, not correctly rounded), on the arguments the program gives them: the volumes
// of the setups the dialogs accept and the theory curve's.  x86-64 only: long double is
// the x87's there, whichever extended type the build carries.
#pragma once

#if defined(__x86_64__)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/GasState.h"
#include "numeric/CorrectlyRoundedExpLog.h"
#include "numeric/ExpLog.h"
#include "numeric/Extended.h"
#include "numeric/ExtendedBits.h"
#include "TestExtended.h"

namespace idealgas::test {

using correctly_rounded::ExpBits;  // "ours" below: the correctly rounded functions
using correctly_rounded::LogBits;
using idealgas::X87;
using idealgas::X87Bits;
inline long double X87(Extended v) { return X87(BitsOf(v)); }  // a constant of the program

// The box of a setup as the program computes it: V = N / Avogadro * R * T / P (m^3).
inline long double SetupVolume(int n, int t, int32_t p) {
  const long double moles = (long double)n / X87(Avogadro);
  return moles * X87(GasConstant) * (long double)t / (long double)p;
}
// The theory curve's arguments: M / (T 2 pi R) for PowerThreeHalves, and -E / kT at the
// middle of average bin a + 1 (a = 0..59) for the exponential.
inline long double TheoryPowerArgument(float molarMass, int t) {
  return (long double)molarMass / ((long double)t * X87(TwoPiGasConstant));
}
inline long double TheoryExponent(int a, int t, float binsPerJoule) {
  const long double mid = a + 0.5L, bpj = binsPerJoule;
  return (mid * -2.0L / bpj * X87(Avogadro)) / ((long double)t * X87(TwoGasConstant));
}

// The x87's composed functions as the program had them, and ours in the same order.
inline long double LibraryCubeRoot(long double v) { return expl(logl(v) / 3.0L); }
inline long double OurCubeRoot(long double v) {
  return X87(ExpBits(X87Bits(X87(LogBits(X87Bits(v))) / 3.0L)));
}
inline long double LibraryThreeHalves(long double y) { return expl(logl(y) * 3.0L / 2.0L); }
inline long double OurThreeHalves(long double y) {
  return X87(ExpBits(X87Bits(X87(LogBits(X87Bits(y))) * 3.0L / 2.0L)));
}
// The same with our reproduction of the library's functions.
inline long double ModelExp(long double x) { return X87(LibraryExpBits(X87Bits(x))); }
inline long double ModelLog(long double x) { return X87(LibraryLogBits(X87Bits(x))); }
inline long double ModelCubeRoot(long double v) { return ModelExp(ModelLog(v) / 3.0L); }
inline long double ModelThreeHalves(long double y) { return ModelExp(ModelLog(y) * 3.0L / 2.0L); }

// Units in the last place between two finite values of the same sign.
inline uint64_t UnitsApart(ExtendedBits a, ExtendedBits b) {
  auto key = [](ExtendedBits x) {  // consecutive integers for consecutive magnitudes
    const uint64_t field = x.SignExponent & ExtendedExponentMask;
    return field == 0 ? __extension__(unsigned __int128) x.Significand
                      : (__extension__(unsigned __int128)(field - 1) << 63) + x.Significand;
  };
  const auto ka = key(a), kb = key(b);
  return uint64_t(ka > kb ? ka - kb : kb - ka);
}

inline std::string Hex(ExtendedBits b) {
  char s[32];
  std::snprintf(s, sizeof s, "%04x.%016llx", b.SignExponent, (unsigned long long)b.Significand);
  return s;
}

// Where ours and the library's differ, counted by function; the first few kept.  A
// single function is held to the library's error bound, one unit in the last place; a
// composed one is not (e^(ln y * c) carries the error of ln y, some 2^-64 |ln y|, on to
// its result), so only its largest difference is kept.
struct Tally {
  struct Case {
    std::string what;  // the setup
    ExtendedBits argument, ours, library;
  };
  Tally(const char* f, bool single) : function(f), Single(single) {}
  const char* function;
  bool Single;
  long compared = 0, differ = 0, beyondOneUnit = 0;
  uint64_t mostUnits = 0;
  std::vector<Case> examples;

  void Add(const std::string& what, long double argument, long double ours, long double library) {
    ++compared;
    const ExtendedBits o = X87Bits(ours), l = X87Bits(library);
    if (o == l) return;
    ++differ;
    const bool sameSign = !((o.SignExponent ^ l.SignExponent) & ExtendedSignBit);
    const uint64_t units = sameSign ? UnitsApart(o, l) : UINT64_MAX;
    if (units > mostUnits) mostUnits = units;
    if (units > 1) ++beyondOneUnit;
    if (examples.size() < 12) examples.push_back({what, X87Bits(argument), o, l});
  }
  long Faults() const { return Single ? beyondOneUnit : 0; }
  void Print(bool withExamples = true) const {
    std::printf("%-20s compared %9ld  differ %8ld (%.3f%%)  beyond one unit %ld, at most %llu\n",
                function, compared, differ, compared ? 100.0 * differ / compared : 0.0,
                beyondOneUnit, (unsigned long long)mostUnits);
    for (const Case& c : examples)
      if (withExamples)
        std::printf("  %-24s x %s  ours %s  library %s\n", c.what.c_str(), Hex(c.argument).c_str(),
                    Hex(c.ours).c_str(), Hex(c.library).c_str());
  }
};

// Every comparison of one volume: the log, the cube root's exponential of the library's
// own log / 3, and the composed box edge; for the correctly rounded functions and for
// the reproduction of the library's (the Model tallies, which should not differ at all).
struct VolumeTallies {
  Tally Log{"ln V", true}, Exp{"e^(ln V / 3)", true}, Edge{"box edge", false};
  Tally ModelLogT{"model ln V", true}, ModelExpT{"model e^(ln V / 3)", true};
  Tally ModelEdge{"model box edge", false};
  void AddModel(int n, int t, int32_t p) {
    const long double v = SetupVolume(n, t, p);
    const std::string what =
        "N=" + std::to_string(n) + " T=" + std::to_string(t) + " P=" + std::to_string(p);
    const long double libraryLog = logl(v), third = libraryLog / 3.0L;
    ModelLogT.Add(what, v, ModelLog(v), libraryLog);
    ModelExpT.Add(what, third, ModelExp(third), expl(third));
    ModelEdge.Add(what, v, ModelCubeRoot(v), expl(third));
  }
  void Add(int n, int t, int32_t p) {
    AddModel(n, t, p);
    const long double v = SetupVolume(n, t, p);
    const std::string what =
        "N=" + std::to_string(n) + " T=" + std::to_string(t) + " P=" + std::to_string(p);
    const long double libraryLog = logl(v), third = libraryLog / 3.0L;
    const long double ourLog = X87(LogBits(X87Bits(v)));
    Log.Add(what, v, ourLog, libraryLog);
    const long double ourExp = X87(ExpBits(X87Bits(third)));
    Exp.Add(what, third, ourExp, expl(third));
    const long double ourEdge = X87Bits(ourLog) == X87Bits(libraryLog) ? ourExp : OurCubeRoot(v);
    Edge.Add(what, v, ourEdge, expl(third));
  }
};

}  // namespace idealgas::test

#endif  // __x86_64__
