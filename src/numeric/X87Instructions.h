// The x87's transcendental instructions that the x86-64 C library's expl and logl are
// built from, each as its exact value rounded to nearest-even at 64 bits, in integer
// arithmetic (the same bits on every target).  NaNs, zeros, infinities and the
// encodings the x87 refuses give what the x87 gives.
#pragma once

#include "numeric/ExtendedBits.h"

namespace idealgas::x87 {

// fyl2x: y log2 x, for y finite and normal.
ExtendedBits Fyl2x(ExtendedBits x, ExtendedBits y);
// fyl2xp1: y log2(1 + t), for |t| <= 0.29 and y finite and normal.
ExtendedBits Fyl2xp1(ExtendedBits t, ExtendedBits y);
// f2xm1: 2^f - 1, for |f| <= 1 (the processor's result is undefined beyond).
ExtendedBits F2xm1(ExtendedBits f);

}  // namespace idealgas::x87
