// The advance's kernel for the page: WebAssembly's 128-bit vectors, 2 doubles a vector.
#include "dynamics/AdvanceKernels.h"

namespace idealgas::kernels {

ColumnStep Simd128Column() { return nullptr; }

}  // namespace idealgas::kernels
