// The advance's kernels: one column of coordinates moved by Dt, x[e] = CoordinateStep(Dt,
// v[e], x[e]) for e = 0..n-1, as vector code of the processor the program runs on.
//
// Every vector kernel takes each coordinate's double step (dt v + x in doubles, its
// error bound StepBound and the two roundings of sum -+ bound, as CoordinateStep(const
// DoubleStep&, ...) in dynamics/Execution.h, where the bound is proved) and keeps its
// float where both ends round to the same nonzero float; the uncertain coordinates (in
// real runs the one that lands on the wall at 0 at a wall event, whose float is zero: one
// coordinate in 19,000 at 2600 molecules and 100000 Pa) and every coordinate of a step
// that PrepareDoubleStep finds unusable take the extended step.  So
// each kernel gives the extended step's bits, which the x87 kernel computes directly.
//
// The kernel is chosen once, at the first advance, and is a constant of the process:
// the widest the processor has (on x86-64 with the hardware extended type, the x87
// where it has neither AVX2 nor AVX-512, which are faster than it), or the one the
// environment variable IDEALGAS_ADVANCE names (x87, doubles, sse2, avx2, avx512, neon,
// simd128) if the processor has it.
#pragma once

#include <string_view>

#include "dynamics/Execution.h"

namespace idealgas {

enum class AdvanceKernel {
  X87,      // the extended step itself (the software type where the x87 is not the type)
  Doubles,  // two lanes of the compiler's own vectors (AdvanceParticlesInDoubles)
  Sse2,     // x86-64: 2 doubles a vector
  Avx2,     // x86-64: 4 doubles a vector
  Avx512,   // x86-64 with AVX-512 F and VL: 8 doubles a vector
  Neon,     // 64-bit ARM: 2 doubles a vector
  Simd128,  // WebAssembly's 128-bit vectors: 2 doubles a vector
};
constexpr AdvanceKernel AdvanceKernels[] = {
    AdvanceKernel::X87,    AdvanceKernel::Doubles, AdvanceKernel::Sse2,   AdvanceKernel::Avx2,
    AdvanceKernel::Avx512, AdvanceKernel::Neon,    AdvanceKernel::Simd128};

std::string_view AdvanceKernelName(AdvanceKernel kernel);
// Whether the kernel is built into this program and the processor can run it.
bool AdvanceKernelAvailable(AdvanceKernel kernel);
// The kernel of AdvanceParticles, chosen at its first call.
AdvanceKernel ChosenAdvanceKernel();
// Every particle in use moved by Dt with the given kernel (one that is available).
void AdvanceWith(AdvanceKernel kernel, GasState& gs, Extended Dt);

namespace kernels {

// One column: x[e] moved for Dt at v[e], e = 0..n-1, with step = PrepareDoubleStep(Dt)
// usable.  x and v are 64-byte aligned and readable up to ParticleColumnLength; no entry
// from n on is written.
using ColumnStep = void (*)(float* x, const float* v, int n, const DoubleStep& step, Extended Dt);

// The extended step of one uncertain coordinate, out of the kernels' way.
float UncertainStep(Extended Dt, float v, float x);

// The x86-64 kernels (AdvanceKernelsX86.cpp), the ARM one (AdvanceKernelsNeon.cpp) and the
// page's (AdvanceKernelsSimd128.cpp); null where not built.
ColumnStep Sse2Column();
ColumnStep Avx2Column();
ColumnStep Avx512Column();
ColumnStep NeonColumn();
ColumnStep Simd128Column();

}  // namespace kernels

}  // namespace idealgas
