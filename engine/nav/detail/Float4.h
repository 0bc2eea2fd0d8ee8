#pragma once
// Four floats side by side on the vector unit: SSE2 on x86, NEON on 64-bit ARM. Each operation
// rounds as the one-float operation does, and `min` and the comparisons treat NaN the way SSE2
// does on both, so code written on these gives the same bits on either machine. Masks are lanes
// of all ones or all zeros. SHADEON_FLOAT4 is defined where there is such a unit.
#if defined(__SSE2__)
#include <emmintrin.h>
#define SHADEON_FLOAT4 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define SHADEON_FLOAT4 1
#endif

#ifdef SHADEON_FLOAT4
namespace shadeon::detail::f4 {

#if defined(__SSE2__)
struct F4 {
    __m128 v;
};
struct M4 {
    __m128 v;
};
inline F4 splat(float x) { return {_mm_set1_ps(x)}; }
inline F4 load(const float* p) { return {_mm_load_ps(p)}; }  // 16-byte aligned
inline void store(float* p, F4 a) { _mm_storeu_ps(p, a.v); }
inline M4 loadMask(const float* p) { return {_mm_load_ps(p)}; }
inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
inline F4 sqrt(F4 a) { return {_mm_sqrt_ps(a.v)}; }
inline F4 negate(F4 a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
inline F4 abs(F4 a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
// a < b ? a : b, lane by lane: b when either is NaN.
inline F4 min(F4 a, F4 b) { return {_mm_min_ps(a.v, b.v)}; }
inline M4 less(F4 a, F4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline M4 greater(F4 a, F4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline M4 greaterEqual(F4 a, F4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline M4 notLess(F4 a, F4 b) { return {_mm_cmpnlt_ps(a.v, b.v)}; }  // also where either is NaN
inline M4 operator&(M4 a, M4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline M4 operator|(M4 a, M4 b) { return {_mm_or_ps(a.v, b.v)}; }
inline M4 andNot(M4 a, M4 b) { return {_mm_andnot_ps(a.v, b.v)}; }  // b and not a
inline F4 zeroWhere(M4 m, F4 a) { return {_mm_andnot_ps(m.v, a.v)}; }
inline F4 select(M4 m, F4 a, F4 b) { return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))}; }
inline M4 select(M4 m, M4 a, M4 b) { return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))}; }
// The smallest lane, taken pairwise as min(min(x0, x2), min(x1, x3)) under the rule of `min`.
inline float minLane(F4 a) {
    const __m128 v = _mm_min_ps(a.v, _mm_movehl_ps(a.v, a.v));
    return _mm_cvtss_f32(_mm_min_ss(v, _mm_shuffle_ps(v, v, 1)));
}
#else
struct F4 {
    float32x4_t v;
};
struct M4 {
    uint32x4_t v;
};
inline F4 splat(float x) { return {vdupq_n_f32(x)}; }
inline F4 load(const float* p) { return {vld1q_f32(p)}; }
inline void store(float* p, F4 a) { vst1q_f32(p, a.v); }
inline M4 loadMask(const float* p) { return {vreinterpretq_u32_f32(vld1q_f32(p))}; }
inline F4 operator+(F4 a, F4 b) { return {vaddq_f32(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {vsubq_f32(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {vmulq_f32(a.v, b.v)}; }
inline F4 operator/(F4 a, F4 b) { return {vdivq_f32(a.v, b.v)}; }
inline F4 sqrt(F4 a) { return {vsqrtq_f32(a.v)}; }
inline F4 negate(F4 a) { return {vnegq_f32(a.v)}; }
inline F4 abs(F4 a) { return {vabsq_f32(a.v)}; }
// NEON's own minimum returns NaN for a NaN in either lane; this one picks as SSE2 does.
inline F4 min(F4 a, F4 b) { return {vbslq_f32(vcltq_f32(a.v, b.v), a.v, b.v)}; }
inline M4 less(F4 a, F4 b) { return {vcltq_f32(a.v, b.v)}; }
inline M4 greater(F4 a, F4 b) { return {vcgtq_f32(a.v, b.v)}; }
inline M4 greaterEqual(F4 a, F4 b) { return {vcgeq_f32(a.v, b.v)}; }
inline M4 notLess(F4 a, F4 b) { return {vmvnq_u32(vcltq_f32(a.v, b.v))}; }
inline M4 operator&(M4 a, M4 b) { return {vandq_u32(a.v, b.v)}; }
inline M4 operator|(M4 a, M4 b) { return {vorrq_u32(a.v, b.v)}; }
inline M4 andNot(M4 a, M4 b) { return {vbicq_u32(b.v, a.v)}; }
inline F4 zeroWhere(M4 m, F4 a) { return {vreinterpretq_f32_u32(vbicq_u32(vreinterpretq_u32_f32(a.v), m.v))}; }
inline F4 select(M4 m, F4 a, F4 b) { return {vbslq_f32(m.v, a.v, b.v)}; }
inline M4 select(M4 m, M4 a, M4 b) { return {vbslq_u32(m.v, a.v, b.v)}; }
inline float minLane(F4 a) {
    const F4 v = min(a, F4{vcombine_f32(vget_high_f32(a.v), vget_high_f32(a.v))});
    const float x0 = vgetq_lane_f32(v.v, 0), x1 = vgetq_lane_f32(v.v, 1);
    return x0 < x1 ? x0 : x1;
}
#endif

}  // namespace shadeon::detail::f4
#endif
