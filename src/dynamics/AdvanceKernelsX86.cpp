// The advance's kernels for x86-64: SSE2 (2 doubles a vector), AVX2 (4) and AVX-512 (8),
// each compiled for its own instructions by a target attribute and run only where
// ChosenAdvanceKernel found them.  Each certifies every coordinate as
// CoordinateStep(const DoubleStep&, ...) does (dynamics/Execution.h: the double product
// and sum, the bound StepBound proved there, the floats of sum -+ bound the same and
// nonzero), with the products, sums and bounds of several coordinates in one vector;
// the uncertain ones take the extended step.  No fused multiply-add: the project builds
// with -ffp-contract=off, and every product and sum is its own rounding.
#include "dynamics/AdvanceKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#endif

namespace idealgas::kernels {

#if defined(__x86_64__)

namespace {

// Lanes e..e+w-1 of the column once their floats are in moved: the certain lanes (bits
// of `certain`) keep them, the others take the extended step; nothing from n on.
inline void Finish(float* x, const float* v, int e, int n, int w, unsigned certain,
                   const float* moved, Extended Dt) {
  const int lanes = std::min(w, n - e);
  for (int j = 0; j < lanes; ++j)
    x[e + j] = (certain >> j & 1) ? moved[j] : UncertainStep(Dt, v[e + j], x[e + j]);
}

// SSE2: four coordinates a turn, two doubles at a time.
[[gnu::target("sse2")]] inline void Sse2Half(__m128d dt, __m128d x, __m128d v, __m128& low,
                                             __m128& high) {
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d product = _mm_mul_pd(dt, v);
  const __m128d sum = _mm_add_pd(product, x);
  const __m128d bound = _mm_mul_pd(
      _mm_add_pd(_mm_and_pd(product, magnitude), _mm_and_pd(sum, magnitude)), _mm_set1_pd(0x1p-51));
  low = _mm_cvtpd_ps(_mm_sub_pd(sum, bound));
  high = _mm_cvtpd_ps(_mm_add_pd(sum, bound));
}

[[gnu::target("sse2")]] void Sse2Step(float* x, const float* v, int n, const DoubleStep& step,
                                      Extended Dt) {
  const __m128d dt = _mm_set1_pd(step.Dt);
  for (int e = 0; e < n; e += 4) {
    const __m128 xf = _mm_load_ps(x + e), vf = _mm_load_ps(v + e);
    __m128 low0, high0, low1, high1;
    Sse2Half(dt, _mm_cvtps_pd(xf), _mm_cvtps_pd(vf), low0, high0);
    Sse2Half(dt, _mm_cvtps_pd(_mm_movehl_ps(xf, xf)), _mm_cvtps_pd(_mm_movehl_ps(vf, vf)), low1,
             high1);
    const __m128 moved = _mm_movelh_ps(low0, low1), high = _mm_movelh_ps(high0, high1);
    const auto certain = unsigned(_mm_movemask_ps(
        _mm_and_ps(_mm_cmpeq_ps(moved, high), _mm_cmpneq_ps(moved, _mm_setzero_ps()))));
    if (certain == 0xf && e + 4 <= n) [[likely]] {
      _mm_store_ps(x + e, moved);
      continue;
    }
    alignas(16) float m[4];
    _mm_store_ps(m, moved);
    Finish(x, v, e, n, 4, certain, m, Dt);
  }
}

// AVX2: eight coordinates a turn, four doubles at a time.
[[gnu::target("avx2")]] inline __m128 Avx2Half(__m256d dt, __m128 xf, __m128 vf,
                                               unsigned& certain) {
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d product = _mm256_mul_pd(dt, _mm256_cvtps_pd(vf));
  const __m256d sum = _mm256_add_pd(product, _mm256_cvtps_pd(xf));
  const __m256d bound =
      _mm256_mul_pd(_mm256_add_pd(_mm256_and_pd(product, magnitude), _mm256_and_pd(sum, magnitude)),
                    _mm256_set1_pd(0x1p-51));
  const __m128 low = _mm256_cvtpd_ps(_mm256_sub_pd(sum, bound));
  const __m128 high = _mm256_cvtpd_ps(_mm256_add_pd(sum, bound));
  certain = unsigned(
      _mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(low, high), _mm_cmpneq_ps(low, _mm_setzero_ps()))));
  return low;
}

[[gnu::target("avx2")]] void Avx2Step(float* x, const float* v, int n, const DoubleStep& step,
                                      Extended Dt) {
  const __m256d dt = _mm256_set1_pd(step.Dt);
  for (int e = 0; e < n; e += 8) {
    unsigned certain0, certain1;
    const __m128 low0 = Avx2Half(dt, _mm_load_ps(x + e), _mm_load_ps(v + e), certain0);
    const __m128 low1 = Avx2Half(dt, _mm_load_ps(x + e + 4), _mm_load_ps(v + e + 4), certain1);
    const __m256 moved = _mm256_set_m128(low1, low0);
    const unsigned certain = certain0 | certain1 << 4;
    if (certain == 0xff && e + 8 <= n) [[likely]] {
      _mm256_store_ps(x + e, moved);
      continue;
    }
    alignas(32) float m[8];
    _mm256_store_ps(m, moved);
    Finish(x, v, e, n, 8, certain, m, Dt);
  }
}

// GCC 12 finds the undefined source lane of the AVX-512 conversions "maybe uninitialized"
// inside its own header; every lane is written.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// AVX-512: sixteen coordinates a turn, eight doubles at a time; where a lane is uncertain
// or out of use, the lanes' masks store the certain floats of the coordinates in use.
[[gnu::target("avx512f,avx512vl")]] inline __m256 Avx512Half(__m512d dt, __m256 xf, __m256 vf,
                                                             __mmask8& certain) {
  const __m512d product = _mm512_mul_pd(dt, _mm512_cvtps_pd(vf));
  const __m512d sum = _mm512_add_pd(product, _mm512_cvtps_pd(xf));
  const __m512d bound = _mm512_mul_pd(_mm512_add_pd(_mm512_abs_pd(product), _mm512_abs_pd(sum)),
                                      _mm512_set1_pd(0x1p-51));
  const __m256 low = _mm512_cvtpd_ps(_mm512_sub_pd(sum, bound));
  const __m256 high = _mm512_cvtpd_ps(_mm512_add_pd(sum, bound));
  certain = _mm256_cmp_ps_mask(low, high, _CMP_EQ_OQ) &
            _mm256_cmp_ps_mask(low, _mm256_setzero_ps(), _CMP_NEQ_OQ);
  return low;
}

[[gnu::target("avx512f,avx512vl")]] void Avx512Step(float* x, const float* v, int n,
                                                    const DoubleStep& step, Extended Dt) {
  const __m512d dt = _mm512_set1_pd(step.Dt);
  for (int e = 0; e < n; e += 16) {
    __mmask8 certain0, certain1;
    const __m256 low0 = Avx512Half(dt, _mm256_load_ps(x + e), _mm256_load_ps(v + e), certain0);
    const __m256 low1 =
        Avx512Half(dt, _mm256_load_ps(x + e + 8), _mm256_load_ps(v + e + 8), certain1);
    if ((certain0 & certain1) == 0xff && e + 16 <= n) [[likely]] {
      _mm256_store_ps(x + e, low0);
      _mm256_store_ps(x + e + 8, low1);
      continue;
    }
    const unsigned inUse = n - e >= 16 ? 0xffffu : (1u << (n - e)) - 1;
    const unsigned certain = (unsigned(certain0) | unsigned(certain1) << 8) & inUse;
    _mm256_mask_store_ps(x + e, __mmask8(certain), low0);
    _mm256_mask_store_ps(x + e + 8, __mmask8(certain >> 8), low1);
    for (unsigned rest = inUse & ~certain; rest != 0; rest &= rest - 1) [[unlikely]] {
        const int j = e + __builtin_ctz(rest);
        x[j] = UncertainStep(Dt, v[j], x[j]);
      }
  }
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

ColumnStep Sse2Column() { return Sse2Step; }
ColumnStep Avx2Column() { return Avx2Step; }
ColumnStep Avx512Column() { return Avx512Step; }

#else

ColumnStep Sse2Column() { return nullptr; }
ColumnStep Avx2Column() { return nullptr; }
ColumnStep Avx512Column() { return nullptr; }

#endif

}  // namespace idealgas::kernels
