#include "numeric/Extended.h"

#include "numeric/ExpLog.h"

namespace idealgas {

Extended Exp(Extended x) { return ExtendedFromBits(ExpBits(BitsOf(x))); }
Extended Log(Extended x) { return ExtendedFromBits(LogBits(BitsOf(x))); }

}  // namespace idealgas
