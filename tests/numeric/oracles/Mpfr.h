// Extended values in MPFR: 64-bit significands in the extended format's exponent range,
// so that MPFR's round to nearest gives what the x87 format holds, denormals rounded
// once and overflow to infinity.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "numeric/ExtendedBits.h"

namespace idealgas::test {

static_assert(sizeof(unsigned long) == 8, "the significand goes to MPFR as one unsigned long");

inline std::string Show(ExtendedBits b) {
  char s[32];
  std::snprintf(s, sizeof s, "%04x.%016llx", b.SignExponent, (unsigned long long)b.Significand);
  return s;
}

// An MPFR number of `precision` bits, cleared when it goes.
struct Mpfr {
  explicit Mpfr(mpfr_prec_t precision = 64) { mpfr_init2(v, precision); }
  ~Mpfr() { mpfr_clear(v); }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  operator mpfr_ptr() { return v; }
  mpfr_t v;
};

// The exact value of a finite extended value (any precision of at least 64 bits).
inline void SetExtended(mpfr_ptr r, ExtendedBits x) {
  const int field = x.SignExponent & ExtendedExponentMask;
  mpfr_set_ui_2exp(r, x.Significand, (field ? field : 1) - ExtendedBias - 63, MPFR_RNDN);
  if (x.SignExponent & ExtendedSignBit) mpfr_neg(r, r, MPFR_RNDN);
}

// The extended value nearest to what f(result, rounding) computes, f an MPFR function
// correctly rounded at the result's precision: evaluated at 64 bits in the extended
// format's range (the least denormal 2^-16445 is 0.5 * 2^-16444 to MPFR, the largest
// finite value below 2^16384).
template <class F>
ExtendedBits Nearest(F f) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-16444);
  mpfr_set_emax(16384);
  Mpfr y(64);
  int ternary = f(y, MPFR_RNDN);
  ternary = mpfr_check_range(y, ternary, MPFR_RNDN);
  mpfr_subnormalize(y, ternary, MPFR_RNDN);
  const uint16_t sign = mpfr_signbit(y) ? ExtendedSignBit : 0;
  ExtendedBits r{0, sign};
  if (mpfr_inf_p(y)) {
    r = {ExtendedIntegerBit, uint16_t(sign | ExtendedExponentMask)};
  } else if (!mpfr_zero_p(y)) {
    // |y| = m 2^(e - 64), m in [2^63, 2^64).
    const mpfr_exp_t e = mpfr_get_exp(y);
    Mpfr m(64);
    mpfr_abs(m, y, MPFR_RNDN);
    mpfr_mul_2si(m, m, 64 - e, MPFR_RNDN);  // exact
    const uint64_t significand = mpfr_get_ui(m, MPFR_RNDN);
    const long field = e - 1 + ExtendedBias;
    if (field >= 1)
      r = {significand, uint16_t(sign | field)};
    else
      r = {significand >> (1 - field), sign};  // exact: y was rounded to the denormal's bits
  }
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return r;
}

}  // namespace idealgas::test
