// The advance's kernel for 64-bit ARM: NEON, 2 doubles a vector, four coordinates a turn.
// It certifies each coordinate as CoordinateStep(const DoubleStep&, ...) does
// (dynamics/Execution.h: the bound StepBound is proved there); the uncertain ones take the
// extended step.  Every product and sum is its own rounding (-ffp-contract=off: no fused
// multiply-add), and the conversions to float round to nearest, as the FPCR is set.
#include "dynamics/AdvanceKernels.h"

#if defined(__aarch64__)
#include <arm_neon.h>

#include <algorithm>
#endif

namespace idealgas::kernels {

#if defined(__aarch64__)

namespace {

// The floats of sum -+ bound for two coordinates.
inline void NeonHalf(float64x2_t dt, float64x2_t x, float64x2_t v, float32x2_t& low,
                     float32x2_t& high) {
  const float64x2_t product = vmulq_f64(dt, v);
  const float64x2_t sum = vaddq_f64(product, x);
  const float64x2_t bound =
      vmulq_f64(vaddq_f64(vabsq_f64(product), vabsq_f64(sum)), vdupq_n_f64(0x1p-51));
  low = vcvt_f32_f64(vsubq_f64(sum, bound));
  high = vcvt_f32_f64(vaddq_f64(sum, bound));
}

void NeonStep(float* x, const float* v, int n, const DoubleStep& step, Extended Dt) {
  const float64x2_t dt = vdupq_n_f64(step.Dt);
  for (int e = 0; e < n; e += 4) {
    const float32x4_t xf = vld1q_f32(x + e), vf = vld1q_f32(v + e);
    float32x2_t low0, high0, low1, high1;
    NeonHalf(dt, vcvt_f64_f32(vget_low_f32(xf)), vcvt_f64_f32(vget_low_f32(vf)), low0, high0);
    NeonHalf(dt, vcvt_high_f64_f32(xf), vcvt_high_f64_f32(vf), low1, high1);
    const float32x4_t moved = vcombine_f32(low0, low1), high = vcombine_f32(high0, high1);
    const uint32x4_t certain = vandq_u32(vceqq_f32(moved, high), vmvnq_u32(vceqzq_f32(moved)));
    if (vminvq_u32(certain) == ~0u && e + 4 <= n) [[likely]] {
      vst1q_f32(x + e, moved);
      continue;
    }
    float m[4];
    uint32_t c[4];
    vst1q_f32(m, moved);
    vst1q_u32(c, certain);
    for (int j = 0; j < std::min(4, n - e); ++j)
      x[e + j] = c[j] != 0 ? m[j] : UncertainStep(Dt, v[e + j], x[e + j]);
  }
}

}  // namespace

ColumnStep NeonColumn() { return NeonStep; }

#else

ColumnStep NeonColumn() { return nullptr; }

#endif

}  // namespace idealgas::kernels
