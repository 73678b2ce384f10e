#include "numeric/Extended.h"

#include "numeric/ExpLog.h"

namespace idealgas {

#if IDEALGAS_SOFT_EXTENDED
Extended Exp(Extended x) { return ExtendedFromBits(ExpBits(BitsOf(x))); }
Extended Log(Extended x) { return ExtendedFromBits(LogBits(BitsOf(x))); }
#else
Extended Exp(Extended x) { return std::exp(x); }
Extended Log(Extended x) { return std::log(x); }
#endif

}  // namespace idealgas
