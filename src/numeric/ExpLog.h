// e^x and ln x as the program computes them (Exp and Log of numeric/Extended.h): expl
// and logl as the x86-64 C library composes them, step by step in extended arithmetic,
// with each x87 transcendental instruction inside taken as its exact value correctly
// rounded (numeric/X87Instructions.h), so that every target gives the bits of x86-64.
// Special values as that library gives them: e^(+-0) = 1, e^+inf = +inf, e^-inf = +0,
// ln(+-0) = -inf, ln 1 = +0, ln +inf = +inf, ln of a negative number a positive quiet
// NaN; a NaN comes out quieted with its sign and payload.
//
// (The correctly rounded e^x and ln x that the tests measure these against are in
// numeric/CorrectlyRoundedExpLog.h.)
#pragma once

#include "numeric/ExtendedBits.h"

namespace idealgas {

ExtendedBits LibraryExpBits(ExtendedBits x);
ExtendedBits LibraryLogBits(ExtendedBits x);

}  // namespace idealgas
