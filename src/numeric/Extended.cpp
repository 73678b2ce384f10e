#include "numeric/Extended.h"

#include "numeric/ExpLog.h"

namespace idealgas {

// As the x86-64 C library computes them, on every target and with either extended type.
Extended Exp(Extended x) { return ExtendedFromBits(LibraryExpBits(BitsOf(x))); }
Extended Log(Extended x) { return ExtendedFromBits(LibraryLogBits(BitsOf(x))); }

}  // namespace idealgas
