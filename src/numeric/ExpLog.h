// e^x and ln x of extended values, correctly rounded to nearest-even at 64 bits from
// enough internal precision, in integer arithmetic only (the same bits on every target).
#pragma once

#include "numeric/ExtendedBits.h"

namespace idealgas {

ExtendedBits ExpBits(ExtendedBits x);
ExtendedBits LogBits(ExtendedBits x);

}  // namespace idealgas
