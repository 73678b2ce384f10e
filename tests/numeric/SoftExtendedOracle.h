// The software extended type against the x87's own long double (x86-64 only): random
// operands of every kind, with ties at bit 64 and at the float and double roundings,
// denormal operands and results, zeros, infinities, NaNs and unsupported encodings, each
// operation compared bit for bit.  Used by the quick suite and by the long run.
#pragma once

#if defined(__x86_64__)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "numeric/SoftExtended.h"
#include "TestRandom.h"
#include "TestExtended.h"

namespace idealgas::oracle {

using Rng = SplitMix64;

// A C++ cast of long double out of the integer's range is undefined; the x87 gives the
// integer indefinite, which is what the software type is compared with.
template <class Integer>
__attribute__((no_sanitize("float-cast-overflow"))) Integer HardCast(long double h) {
  return Integer(h);
}

inline SoftExtended Soft(ExtendedBits b) { return SoftExtended::FromBits(b); }

// A significand with structure: random, runs of ones or zeros, a few bits, or a tie-like
// tail (one bit set at a random place, nothing below).
inline uint64_t Significand(Rng& rng) {
  const uint64_t r = rng();
  switch (rng.Below(8)) {
    case 0: return ~uint64_t(0) << rng.Below(64);
    case 1: return (uint64_t(1) << 63) | (r >> (1 + rng.Below(63)));
    case 2: return (uint64_t(1) << 63) | (uint64_t(1) << rng.Below(63));
    case 3: {
      const int p = rng.Below(64);
      return ((r | (uint64_t(1) << 63)) >> p << p) | (uint64_t(1) << p);
    }
    case 4: return (r | (uint64_t(1) << 63)) >> 1 << 1;
    default: return r | (uint64_t(1) << 63);
  }
}

inline uint16_t RandomSign(Rng& rng) { return (rng() & 1) ? ExtendedSignBit : 0; }

// One operand of any kind; normal exponents spread around `center`.
inline ExtendedBits Operand(Rng& rng, int center = ExtendedBias) {
  const uint16_t sign = RandomSign(rng);
  switch (rng.Below(20)) {
    case 0:
    case 1: return {rng(), uint16_t(rng())};
    case 2: return {Significand(rng) >> (1 + rng.Below(63)), sign};  // denormal
    case 3: return {Significand(rng), sign};                         // pseudo-denormal
    case 4: return {0, sign};                                        // zero
    case 5: return {ExtendedIntegerBit, uint16_t(sign | 0x7fff)};    // infinity
    case 6: {                                                        // NaN
      uint64_t payload = rng() >> rng.Below(64);
      if (rng() & 1) payload <<= rng.Below(62);
      payload &= ~(uint64_t(3) << 62);
      const uint64_t quiet = (rng() & 1) ? uint64_t(1) << 62 : 0;
      if (!quiet && !payload) payload = 1;
      return {ExtendedIntegerBit | quiet | payload, uint16_t(sign | 0x7fff)};
    }
    case 7: {  // unsupported
      const uint64_t s = Significand(rng) & ~ExtendedIntegerBit;
      const int e = rng.Below(3) ? 1 + rng.Below(0x7ffe) : 0x7fff;
      return {rng.Below(8) ? s : 0, uint16_t(sign | e)};
    }
    case 8: return {Significand(rng), uint16_t(sign | (1 + rng.Below(80)))};       // tiny
    case 9: return {Significand(rng), uint16_t(sign | (0x7ffe - rng.Below(80)))};  // huge
    case 10:
    case 11: return {Significand(rng), uint16_t(sign | (1 + rng.Below(0x7ffe)))};
    default: {
      int e = center + rng.Below(141) - 70;
      e = e < 1 ? 1 : e > 0x7ffe ? 0x7ffe : e;
      return {Significand(rng), uint16_t(sign | e)};
    }
  }
}

// A second operand near the first: close exponents (cancellation), an addend whose tail is
// exactly half an ulp, or a factor whose product with the first ends in a tie.
inline ExtendedBits Partner(Rng& rng, ExtendedBits a) {
  const int ea = a.SignExponent & 0x7fff;
  const uint16_t sign = RandomSign(rng);
  switch (rng.Below(6)) {
    case 0: {  // same magnitude, or one ulp apart
      const uint64_t s = a.Significand + uint64_t(rng.Below(5)) - 2;
      return {(s >> 63) ? s : a.Significand, uint16_t(sign | ea)};
    }
    case 1: {  // shifted by d, its last d bits 100..0: the aligned sum lies on a tie
      const int d = 1 + rng.Below(70);
      uint64_t s = Significand(rng) | ExtendedIntegerBit;
      if (d <= 64) s = (s >> (d - 1) << (d - 1)) | (uint64_t(1) << (d - 1));
      const int e = ea - d;
      return {e >= 1 ? s : s >> (1 - e < 64 ? 1 - e : 63), uint16_t(sign | (e >= 1 ? e : 0))};
    }
    case 2: {  // a * b = ...100..0 in the 64 bits below the top 64 (when the product fills 128)
      const uint64_t x = a.Significand;
      if (x == 0) break;
      const int s = __builtin_ctzll(x);
      const uint64_t odd = x >> s;
      uint64_t inv = odd;  // Newton: inverse of odd mod 2^64
      for (int i = 0; i < 6; ++i) inv *= 2 - odd * inv;
      if (s > 63) break;
      const int keep = 64 - s;  // b mod 2^(64-s) is fixed
      const uint64_t mask = keep == 64 ? ~uint64_t(0) : (uint64_t(1) << keep) - 1;
      const uint64_t low = (inv << (63 - s)) & mask;
      const uint64_t b = (rng() & ~mask) | low | ExtendedIntegerBit;
      if (((b & mask) != low)) break;
      const uint64_t nudge = uint64_t(rng.Below(3)) - 1;
      return {b + (rng.Below(2) ? 0 : nudge), uint16_t(sign | (ExtendedBias + rng.Below(41) - 20))};
    }
    case 3: {  // product or quotient near the denormal range or the overflow threshold
      const int target = rng.Below(2) ? rng.Below(80) - 70 : 0x7fff - 5 + rng.Below(10);
      const int e = rng.Below(2) ? target - ea + ExtendedBias : ea - target + ExtendedBias;
      if (e < 1 || e > 0x7ffe) break;
      return {Significand(rng), uint16_t(sign | e)};
    }
    default: break;
  }
  return Operand(rng, ea ? ea : 1);
}

// A value for the integer conversions: around 2^31, 2^63 and the halves.
inline ExtendedBits IntegerLike(Rng& rng) {
  if (rng.Below(4) == 0) return Operand(rng);
  const int k = rng.Below(68) - 3;  // value near 2^k
  return {Significand(rng), uint16_t(RandomSign(rng) | (ExtendedBias + k))};
}

// A value whose float or double rounding lies on or beside a tie: the round bit at a
// random place (the target's denormals move it), exponents across the target's range.
inline ExtendedBits NarrowingCase(Rng& rng, int targetBias, int targetBits) {
  if (rng.Below(5) == 0) return Operand(rng);
  const int range = targetBias + targetBits + 4;
  const int e = ExtendedBias + rng.Below(2 * range) - range;
  uint64_t s = Significand(rng);
  if (rng() & 1) {
    const int p = 63 - targetBits - rng.Below(4);
    const int q = rng.Below(3) ? (p > 0 ? p : 0) : rng.Below(64);
    s = (s >> q << q) | (uint64_t(1) << q);
    if (rng.Below(3) == 0) s += uint64_t(rng.Below(3)) - 1;
    s |= ExtendedIntegerBit;
  }
  return {s, uint16_t(RandomSign(rng) | e)};
}

enum class Op {
  Add,
  Sub,
  Mul,
  Div,
  Sqrt,
  Compare,
  FromFloat,
  FromDouble,
  FromInteger,
  ToFloat,
  ToDouble,
  ToInteger,
  Floor,
  NearbyInt,
  LRint,
  Classify,
  Frexp,
  Ldexp
};
constexpr const char* OpNames[] = {"Add",      "Sub",       "Mul",        "Div",         "Sqrt",
                                   "Compare",  "FromFloat", "FromDouble", "FromInteger", "ToFloat",
                                   "ToDouble", "ToInteger", "Floor",      "NearbyInt",   "LRint",
                                   "Classify", "Frexp",     "Ldexp"};
constexpr int OpCount = sizeof(OpNames) / sizeof(OpNames[0]);

struct Outcome {
  uint64_t Cases = 0;
  uint64_t Mismatches = 0;
  std::string First;  // the first mismatch, readable
};

inline std::string Show(ExtendedBits b) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.SignExponent,
                (unsigned long long)b.Significand);
  return text;
}

namespace detail {
inline void Record(Outcome& out, const std::string& what) {
  if (out.Mismatches++ == 0) out.First = what;
}
inline void CheckBits(Outcome& out, const char* op, ExtendedBits a, ExtendedBits b,
                      ExtendedBits soft, ExtendedBits hard) {
  if (soft == hard) return;
  Record(out, std::string(op) + "(" + Show(a) + ", " + Show(b) + "): soft " + Show(soft) +
                  ", x87 " + Show(hard));
}
inline void CheckInt(Outcome& out, const char* op, ExtendedBits a, long long soft, long long hard) {
  if (soft == hard) return;
  Record(out, std::string(op) + "(" + Show(a) + "): soft " + std::to_string(soft) + ", x87 " +
                  std::to_string(hard));
}
// Through volatile so that the compiler cannot fold or reorder the hardware's operations.
inline long double V(long double x) {
  volatile long double v = x;
  return v;
}
}  // namespace detail

// `count` cases of one operation from `seed`.
inline Outcome Check(Op op, uint64_t seed, uint64_t count) {
  using detail::CheckBits;
  using detail::CheckInt;
  using detail::V;
  Outcome out;
  Rng rng{seed * 0x2545F4914F6CDD1Dull + uint64_t(op)};
  for (uint64_t i = 0; i < count; ++i) {
    ++out.Cases;
    switch (op) {
      case Op::Add:
      case Op::Sub:
      case Op::Mul:
      case Op::Div: {
        ExtendedBits a = Operand(rng), b = Partner(rng, a);
        if (rng() & 1) std::swap(a, b);
        const SoftExtended sa = Soft(a), sb = Soft(b);
        const long double ha = V(X87(a)), hb = V(X87(b));
        ExtendedBits s, h;
        if (op == Op::Add)
          s = (sa + sb).Bits(), h = X87Bits(ha + hb);
        else if (op == Op::Sub)
          s = (sa - sb).Bits(), h = X87Bits(ha - hb);
        else if (op == Op::Mul)
          s = (sa * sb).Bits(), h = X87Bits(ha * hb);
        else
          s = (sa / sb).Bits(), h = X87Bits(ha / hb);
        CheckBits(out, OpNames[int(op)], a, b, s, h);
        break;
      }
      case Op::Sqrt: {
        ExtendedBits a = Operand(rng);
        if (rng.Below(4) == 0) {  // an exact square
          const uint64_t r = rng() >> rng.Below(64) | 1;
          const soft_extended::U128 sq = soft_extended::U128(r) * r;
          const int z = soft_extended::Clz128(sq);
          a = {uint64_t((sq << z) >> 64), uint16_t(ExtendedBias + rng.Below(200) - 100)};
          if (a.Significand == 0) a.Significand = ExtendedIntegerBit;
        }
        CheckBits(out, "Sqrt", a, {}, Sqrt(Soft(a)).Bits(), X87Bits(std::sqrt(V(X87(a)))));
        break;
      }
      case Op::Compare: {
        ExtendedBits a = Operand(rng), b = Partner(rng, a);
        if (rng.Below(8) == 0) b = a;
        if (rng.Below(8) == 0) b = {a.Significand, uint16_t(a.SignExponent ^ ExtendedSignBit)};
        const SoftExtended sa = Soft(a), sb = Soft(b);
        const long double ha = V(X87(a)), hb = V(X87(b));
        const int s = (sa == sb) | (sa != sb) << 1 | (sa < sb) << 2 | (sa > sb) << 3 |
                      (sa <= sb) << 4 | (sa >= sb) << 5;
        const int h = (ha == hb) | (ha != hb) << 1 | (ha < hb) << 2 | (ha > hb) << 3 |
                      (ha <= hb) << 4 | (ha >= hb) << 5;
        if (s != h)
          detail::Record(out, "Compare(" + Show(a) + ", " + Show(b) + "): soft " +
                                  std::to_string(s) + ", x87 " + std::to_string(h));
        break;
      }
      case Op::FromFloat: {
        // Every float pattern once over 2^32 cases, in a scrambled order otherwise.
        const uint32_t bits = count >= (uint64_t(1) << 32) ? uint32_t(i) : uint32_t(rng());
        float f;
        std::memcpy(&f, &bits, 4);
        CheckBits(out, "FromFloat", {bits, 0}, {}, SoftExtended(f).Bits(),
                  X87Bits((long double)*(volatile float*)&f));
        break;
      }
      case Op::FromDouble: {
        uint64_t bits = rng();
        if (rng.Below(4) == 0)
          bits = (bits & 0x800fffffffffffffull) | (rng.Below(2) ? 0 : 0x7ff0000000000000ull);
        if (rng.Below(8) == 0) bits >>= rng.Below(64);
        double d;
        std::memcpy(&d, &bits, 8);
        CheckBits(out, "FromDouble", {bits, 0}, {}, SoftExtended(d).Bits(),
                  X87Bits((long double)*(volatile double*)&d));
        break;
      }
      case Op::FromInteger: {
        const uint64_t u = rng() >> rng.Below(64);
        const long long l = (rng() & 1) ? (long long)u : -(long long)u;
        const int n = int(l);
        CheckBits(out, "FromLongLong", {u, 0}, {}, SoftExtended(l).Bits(),
                  X87Bits(V((long double)l)));
        CheckBits(out, "FromUnsignedLongLong", {u, 1}, {},
                  SoftExtended((unsigned long long)u).Bits(), X87Bits(V((long double)u)));
        CheckBits(out, "FromInt", {uint64_t(n), 2}, {}, SoftExtended(n).Bits(),
                  X87Bits(V((long double)n)));
        CheckBits(out, "FromUnsigned", {uint64_t(unsigned(n)), 3}, {},
                  SoftExtended(unsigned(n)).Bits(), X87Bits(V((long double)unsigned(n))));
        break;
      }
      case Op::ToFloat: {
        const ExtendedBits a = NarrowingCase(rng, 127, 24);
        const float s = float(Soft(a)), h = float(V(X87(a)));
        uint32_t sb, hb;
        std::memcpy(&sb, &s, 4);
        std::memcpy(&hb, &h, 4);
        CheckInt(out, "ToFloat", a, sb, hb);
        break;
      }
      case Op::ToDouble: {
        const ExtendedBits a = NarrowingCase(rng, 1023, 53);
        const double s = double(Soft(a)), h = double(V(X87(a)));
        uint64_t sb, hb;
        std::memcpy(&sb, &s, 8);
        std::memcpy(&hb, &h, 8);
        CheckInt(out, "ToDouble", a, (long long)sb, (long long)hb);
        break;
      }
      case Op::ToInteger: {
        const ExtendedBits a = IntegerLike(rng);
        const long double h = V(X87(a));
        CheckInt(out, "ToInt", a, int(Soft(a)), HardCast<int>(h));
        CheckInt(out, "ToLong", a, long(Soft(a)), HardCast<long>(h));
        CheckInt(out, "ToLongLong", a, (long long)(Soft(a)), HardCast<long long>(h));
        break;
      }
      case Op::Floor:
      case Op::NearbyInt: {
        const ExtendedBits a = IntegerLike(rng);
        const bool floor = op == Op::Floor;
        CheckBits(out, OpNames[int(op)], a, {},
                  (floor ? Floor(Soft(a)) : NearbyInt(Soft(a))).Bits(),
                  X87Bits(floor ? std::floor(V(X87(a))) : std::nearbyint(V(X87(a)))));
        break;
      }
      case Op::LRint: {
        const ExtendedBits a = IntegerLike(rng);
        CheckInt(out, "LRint", a, LRint(Soft(a)), std::lrint(V(X87(a))));
        CheckInt(out, "LLRint", a, LLRint(Soft(a)), std::llrint(V(X87(a))));
        break;
      }
      case Op::Classify: {
        const ExtendedBits a = Operand(rng);
        const long double h = V(X87(a));
        const int s = IsFinite(Soft(a)) | IsNan(Soft(a)) << 1 | IsInf(Soft(a)) << 2;
        const int hc = std::isfinite(h) | std::isnan(h) << 1 | std::isinf(h) << 2;
        CheckInt(out, "Classify", a, s, hc);
        CheckBits(out, "Fabs", a, {}, Fabs(Soft(a)).Bits(), X87Bits(std::fabs(h)));
        CheckBits(out, "Negate", a, {}, (-Soft(a)).Bits(), X87Bits(-h));
        break;
      }
      case Op::Frexp: {
        const ExtendedBits a = Operand(rng);
        int se = 0, he = 0;
        const ExtendedBits s = Frexp(Soft(a), &se).Bits();
        const ExtendedBits h = X87Bits(std::frexp(V(X87(a)), &he));
        CheckBits(out, "Frexp", a, {}, s, h);
        CheckInt(out, "FrexpExponent", a, se, he);
        break;
      }
      case Op::Ldexp: {
        const ExtendedBits a = rng.Below(2) ? Operand(rng) : NarrowingCase(rng, 16383, 64);
        const int n = rng.Below(16) == 0 ? int(rng()) >> rng.Below(32)
                      : rng.Below(2)     ? rng.Below(200) - 100
                                         : -(16383 + rng.Below(140) - 70);
        CheckBits(out, "Ldexp", a, {uint64_t(uint32_t(n)), 0}, Ldexp(Soft(a), n).Bits(),
                  X87Bits(std::ldexp(V(X87(a)), n)));
        break;
      }
    }
  }
  return out;
}

}  // namespace idealgas::oracle

#endif  // __x86_64__
