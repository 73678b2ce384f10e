// e^x and ln x of extended values, correctly rounded to nearest-even at 64 bits from
// enough internal precision, in integer arithmetic only (the same bits on every target).
// Special values as the x86-64 C library gives them: e^(+-0) = 1, e^+inf = +inf,
// e^-inf = +0, ln(+-0) = -inf, ln 1 = +0, ln +inf = +inf, ln of a negative number a
// positive quiet NaN; a NaN comes out quieted with its sign and payload.
#pragma once

#include "numeric/ExtendedBits.h"

namespace idealgas {

ExtendedBits ExpBits(ExtendedBits x);
ExtendedBits LogBits(ExtendedBits x);

// expl and logl as the x86-64 C library computes them, each x87 transcendental
// instruction taken as correctly rounded (special values as that library gives them).
ExtendedBits LibraryExpBits(ExtendedBits x);
ExtendedBits LibraryLogBits(ExtendedBits x);

namespace detail {
// The same from a computation of `limbs` 64-bit limbs (4, 8 or 16) alone, with
// *undecided set when a rounding midpoint lies within its error bound (then the result
// is that computation's nearest guess).  ExpBits and LogBits go finer until decided.
ExtendedBits ExpBitsAt(int limbs, ExtendedBits x, bool* undecided);
ExtendedBits LogBitsAt(int limbs, ExtendedBits x, bool* undecided);

// The x87's transcendental instructions, each its exact value rounded to nearest-even
// at 64 bits (NaNs, zeros and infinities as the x87 gives them):
// fyl2x: y log2 x, for y finite and normal;
ExtendedBits Fyl2x(ExtendedBits x, ExtendedBits y);
// fyl2xp1: y log2(1 + t), for |t| <= 0.29 and y finite and normal;
ExtendedBits Fyl2xp1(ExtendedBits t, ExtendedBits y);
// f2xm1: 2^f - 1, for |f| <= 1 (the processor's result is undefined beyond).
ExtendedBits F2xm1(ExtendedBits f);
}  // namespace detail

}  // namespace idealgas
