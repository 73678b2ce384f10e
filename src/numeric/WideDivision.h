// Division of 128-bit integers by 64-bit divisions only: Knuth's algorithm D in base 2^32
// for a 128-bit dividend and a 64-bit divisor, and the doubleword reduction for a 128-bit
// divisor (Warren, Hacker's Delight, 2nd ed., 9-4 and 9-5).  Exact: the quotient and
// remainder of the language's own division, bit for bit, on every target.
//
// Why not the language's own: a 128-bit division is a call into the compiler's runtime
// (compiler-rt's __udivmodti4 in the page), whose code one browser engine's baseline
// WebAssembly compiler has been seen to miscompute now and then.  These routines use the
// processor's (or WebAssembly's) 64-bit division and 128-bit shifts, products and sums.
#pragma once

#include <bit>
#include <cstdint>

namespace idealgas::wide {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

// floor((hi 2^64 + lo) / d) and its remainder, for hi < d (so that the quotient has 64 bits).
constexpr uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
  constexpr uint64_t Base = uint64_t(1) << 32;
  // Normalised: d's top bit set, the dividend shifted alike (hi < d keeps it in 128 bits).
  const int s = std::countl_zero(d);
  d <<= s;
  const uint64_t d1 = d >> 32, d0 = d & (Base - 1);
  const uint64_t n32 = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
  const uint64_t n10 = lo << s;
  const uint64_t n1 = n10 >> 32, n0 = n10 & (Base - 1);
  // Each digit from the top two of the partial remainder over d1, at most 2 too large.
  auto digit = [&](uint64_t top, uint64_t next) {
    uint64_t q = top / d1, r = top - q * d1;
    while (q >= Base || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if (r >= Base) break;
    }
    return q;
  };
  const uint64_t q1 = digit(n32, n1);
  const uint64_t n21 = (n32 << 32) + n1 - q1 * d;  // < d: exact modulo 2^64
  const uint64_t q0 = digit(n21, n0);
  rem = ((n21 << 32) + n0 - q0 * d) >> s;
  return (q1 << 32) | q0;
}

// floor(n / d) and n mod d, d > 0.
constexpr U128 DivMod(U128 n, U128 d, U128& rem) {
  const uint64_t nh = uint64_t(n >> 64), nl = uint64_t(n);
  const uint64_t dh = uint64_t(d >> 64), dl = uint64_t(d);
  if (dh == 0) {
    uint64_t r = 0;
    const uint64_t ql = Div128By64(nh % dl, nl, dl, r);
    rem = r;
    return (U128(nh / dl) << 64) | ql;
  }
  // d >= 2^64, the quotient below 2^64.  Its estimate from n / 2 over d's top 64 bits
  // (normalised) is the quotient or one above it once shifted back and lowered by one,
  // so that one correction step at most remains.
  const int s = std::countl_zero(dh);
  const uint64_t top = uint64_t((d << s) >> 64);
  const U128 half = n >> 1;  // its high word < 2^63 <= top
  uint64_t unused = 0;
  const uint64_t q1 = Div128By64(uint64_t(half >> 64), uint64_t(half), top, unused);
  uint64_t q = uint64_t((U128(q1) << s) >> 63);
  if (q != 0) --q;
  U128 r = n - U128(q) * d;
  if (r >= d) {
    ++q;
    r -= d;
  }
  rem = r;
  return q;
}

constexpr U128 Div(U128 n, U128 d) {
  U128 r = 0;
  return DivMod(n, d, r);
}

// floor(n / d) for d > 0, rounding towards minus infinity.
constexpr I128 FloorDiv(I128 n, I128 d) {
  U128 r = 0;
  if (n >= 0) return I128(DivMod(U128(n), U128(d), r));
  const U128 q = DivMod(U128(0) - U128(n), U128(d), r);  // |n| / d
  return -I128(q) - (r != 0);
}

}  // namespace idealgas::wide
