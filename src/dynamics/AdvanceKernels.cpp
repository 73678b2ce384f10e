// The choice of the advance's kernel and the kernels that need no vectors of their own.
#include "dynamics/AdvanceKernels.h"

#include <cstdlib>

#include "dynamics/Execution.h"

namespace idealgas {

namespace kernels {

[[gnu::noinline, gnu::cold]] float UncertainStep(Extended Dt, float v, float x) {
  return CoordinateStep(Dt, v, x);
}

}  // namespace kernels

namespace {

kernels::ColumnStep ColumnOf(AdvanceKernel kernel) {
  switch (kernel) {
    case AdvanceKernel::Sse2: return kernels::Sse2Column();
    case AdvanceKernel::Avx2: return kernels::Avx2Column();
    case AdvanceKernel::Avx512: return kernels::Avx512Column();
    case AdvanceKernel::Neon: return kernels::NeonColumn();
    case AdvanceKernel::Simd128: return kernels::Simd128Column();
    default: return nullptr;
  }
}

// Whether the processor runs the instructions of a kernel built in.
bool ProcessorHas(AdvanceKernel kernel) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (kernel == AdvanceKernel::Avx2) return __builtin_cpu_supports("avx2");
  if (kernel == AdvanceKernel::Avx512)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#endif
  (void)kernel;
  return true;  // SSE2 on every x86-64, NEON on every 64-bit ARM, SIMD128 where the page runs
}

AdvanceKernel ChooseKernel() {
  if (const char* name = std::getenv("IDEALGAS_ADVANCE"))
    for (const AdvanceKernel k : AdvanceKernels)
      if (AdvanceKernelName(k) == name && AdvanceKernelAvailable(k)) return k;
  for (const AdvanceKernel k :
       {AdvanceKernel::Avx512, AdvanceKernel::Avx2, AdvanceKernel::Neon, AdvanceKernel::Simd128})
    if (AdvanceKernelAvailable(k)) return k;
  // The x87 does the extended step faster than two lanes of doubles and their check.
  if (!IDEALGAS_SOFT_EXTENDED) return AdvanceKernel::X87;
  return AdvanceKernelAvailable(AdvanceKernel::Sse2) ? AdvanceKernel::Sse2 : AdvanceKernel::Doubles;
}

}  // namespace

std::string_view AdvanceKernelName(AdvanceKernel kernel) {
  switch (kernel) {
    case AdvanceKernel::X87: return "x87";
    case AdvanceKernel::Doubles: return "doubles";
    case AdvanceKernel::Sse2: return "sse2";
    case AdvanceKernel::Avx2: return "avx2";
    case AdvanceKernel::Avx512: return "avx512";
    case AdvanceKernel::Neon: return "neon";
    case AdvanceKernel::Simd128: return "simd128";
  }
  return "?";
}

bool AdvanceKernelAvailable(AdvanceKernel kernel) {
  if (kernel == AdvanceKernel::X87 || kernel == AdvanceKernel::Doubles) return true;
  return ColumnOf(kernel) != nullptr && ProcessorHas(kernel);
}

AdvanceKernel ChosenAdvanceKernel() {
  // Chosen once: the processor does not change while the program runs.
  static const AdvanceKernel chosen = ChooseKernel();
  return chosen;
}

void AdvanceWith(AdvanceKernel kernel, GasState& gs, Extended Dt) {
  if (kernel == AdvanceKernel::Doubles) {
    AdvanceParticlesInDoubles(gs, Dt);
    return;
  }
  const int n = gs.ParticleCount;
  const kernels::ColumnStep column = ColumnOf(kernel);
  const DoubleStep step = column != nullptr ? PrepareDoubleStep(Dt) : DoubleStep{};
  for (int k = 0; k < 3; ++k) {
    float* x = gs.Particles.Pos(k);
    const float* v = gs.Particles.Vel(k);
    if (step.Usable) {
      column(x, v, n, step, Dt);
    } else {
      for (int e = 0; e < n; ++e) x[e] = CoordinateStep(Dt, v[e], x[e]);
    }
  }
}

}  // namespace idealgas
