// The advance's kernel for 64-bit ARM: NEON, 2 doubles a vector.
#include "dynamics/AdvanceKernels.h"

namespace idealgas::kernels {

ColumnStep NeonColumn() { return nullptr; }

}  // namespace idealgas::kernels
