// The advance's kernel for the page: WebAssembly's 128-bit vectors (the web build compiles
// with -msimd128), 2 doubles a vector, four coordinates a turn.  It certifies each
// coordinate as CoordinateStep(const DoubleStep&, ...) does (dynamics/Execution.h: the
// bound StepBound is proved there); the uncertain ones take the extended step.  WebAssembly
// rounds every product, sum and conversion to nearest and fuses none.
#include "dynamics/AdvanceKernels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include <algorithm>
#endif

namespace idealgas::kernels {

#if defined(__wasm_simd128__)

namespace {

// The floats of sum -+ bound for two coordinates, in lanes 0 and 1.
inline void Simd128Half(v128_t dt, v128_t x, v128_t v, v128_t& low, v128_t& high) {
  const v128_t product = wasm_f64x2_mul(dt, v);
  const v128_t sum = wasm_f64x2_add(product, x);
  const v128_t bound = wasm_f64x2_mul(wasm_f64x2_add(wasm_f64x2_abs(product), wasm_f64x2_abs(sum)),
                                      wasm_f64x2_splat(0x1p-51));
  low = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_sub(sum, bound));
  high = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_add(sum, bound));
}

void Simd128Step(float* x, const float* v, int n, const DoubleStep& step, Extended Dt) {
  const v128_t dt = wasm_f64x2_splat(step.Dt);
  for (int e = 0; e < n; e += 4) {
    const v128_t xf = wasm_v128_load(x + e), vf = wasm_v128_load(v + e);
    v128_t low0, high0, low1, high1;
    Simd128Half(dt, wasm_f64x2_promote_low_f32x4(xf), wasm_f64x2_promote_low_f32x4(vf), low0,
                high0);
    Simd128Half(dt, wasm_f64x2_promote_low_f32x4(wasm_i32x4_shuffle(xf, xf, 2, 3, 0, 1)),
                wasm_f64x2_promote_low_f32x4(wasm_i32x4_shuffle(vf, vf, 2, 3, 0, 1)), low1, high1);
    const v128_t moved = wasm_i32x4_shuffle(low0, low1, 0, 1, 4, 5);
    const v128_t high = wasm_i32x4_shuffle(high0, high1, 0, 1, 4, 5);
    const auto certain = unsigned(wasm_i32x4_bitmask(
        wasm_v128_and(wasm_f32x4_eq(moved, high), wasm_f32x4_ne(moved, wasm_f32x4_splat(0)))));
    if (certain == 0xf && e + 4 <= n) [[likely]] {
      wasm_v128_store(x + e, moved);
      continue;
    }
    float m[4];
    wasm_v128_store(m, moved);
    for (int j = 0; j < std::min(4, n - e); ++j)
      x[e + j] = (certain >> j & 1) ? m[j] : UncertainStep(Dt, v[e + j], x[e + j]);
  }
}

}  // namespace

ColumnStep Simd128Column() { return Simd128Step; }

#else

ColumnStep Simd128Column() { return nullptr; }

#endif

}  // namespace idealgas::kernels
