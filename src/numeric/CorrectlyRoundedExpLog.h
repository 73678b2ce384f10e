// The reference: e^x and ln x of extended values correctly rounded to nearest-even at 64
// bits, in integer arithmetic only (the same bits on every target).  The program does
// not call them (it computes e^x and ln x as the x86-64 C library does, numeric/ExpLog.h);
// the tests measure the library's composition against them.  Special values as the
// x86-64 C library gives them: e^(+-0) = 1, e^+inf = +inf, e^-inf = +0, ln(+-0) = -inf,
// ln 1 = +0, ln +inf = +inf, ln of a negative number a positive quiet NaN; a NaN comes
// out quieted with its sign and payload.
#pragma once

#include "numeric/ExtendedBits.h"

namespace idealgas::correctly_rounded {

ExtendedBits ExpBits(ExtendedBits x);
ExtendedBits LogBits(ExtendedBits x);

// The same from a computation of `limbs` 64-bit limbs (4, 8 or 16) alone, with
// *undecided set when a rounding midpoint lies within its error bound (then the result
// is that computation's nearest guess).  ExpBits and LogBits go finer until decided.
ExtendedBits ExpBitsAt(int limbs, ExtendedBits x, bool* undecided);
ExtendedBits LogBitsAt(int limbs, ExtendedBits x, bool* undecided);

}  // namespace idealgas::correctly_rounded
