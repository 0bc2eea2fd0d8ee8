#include "nav/detail/VelocitySampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
// SSE2 takes four obstacles at a time; elsewhere (or with SHADEON_SCALAR_SAMPLER defined, to
// check that path against Detour too) a plain loop does the same sums one by one.
#if defined(__SSE2__) && !defined(SHADEON_SCALAR_SAMPLER)
#include <emmintrin.h>
#endif

#include <recastnavigation/DetourCommon.h>

namespace shadeon::detail {

namespace {
// Pi as Detour's sampler spells it, so the directions come out the same.
constexpr float kPi = 3.14159265f;
}  // namespace

VelocitySampler::VelocitySampler(const Params& params) : params_(params), invHorizTime_(1.0f / params.horizTime) {
    const int nd = std::clamp(params_.divs, 1, kMaxDivs);
    const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
    cosDiv_ = std::cos(da);
    sinDiv_ = std::sin(da);
    cosHalfDiv_ = std::cos(da * 0.5f);
    sinHalfDiv_ = std::sin(da * 0.5f);
}

void VelocitySampler::reset() {
    ncircles_ = 0;
    nsegments_ = 0;
}

void VelocitySampler::addCircle(const float* pos, float radius, const float* vel, const float* dvel) {
    if (ncircles_ >= kMaxCircles) return;
    const int i = ncircles_++;
    dtVcopy(cp_[i], pos);
    crad_[i] = radius;
    dtVcopy(cvel_[i], vel);
    dtVcopy(cdvel_[i], dvel);
}

void VelocitySampler::addSegment(const float* p, const float* q) {
    if (nsegments_ >= kMaxSegments) return;
    const int i = nsegments_++;
    dtVcopy(sp_[i], p);
    dtVcopy(sq_[i], q);
}

// The penalty of one sample, or `minPenalty` as soon as it cannot beat that. Detour stops at
// the first obstacle hit sooner than the threshold; taking the earliest hit of all first gives
// the same answer, since the hit times only ever lower the running minimum. So the obstacles are
// taken four at a time, each lane with the very operations Detour does for one.
float VelocitySampler::penalty(const float* vcand, const float* vel, const float* dvel, float minPenalty) const {
    const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
    const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);
    // The impact time below which the sample loses whatever else it scores.
    const float minPen = minPenalty - vpen - vcpen;
    const float tThreshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
    if (tThreshold - params_.horizTime > -FLT_EPSILON) return minPenalty;

    // Relative velocity as reciprocal velocity obstacles take it: each side does half.
    const float vab0 = vcand[0] * 2 - vel[0], vab2 = vcand[2] * 2 - vel[2];
    float sides[kLanes];
    float circleHit, wallHit;  // the earliest impact with any circle, any wall
#if defined(__SSE2__) && !defined(SHADEON_SCALAR_SAMPLER)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 never = _mm_set1_ps(INFINITY), sign = _mm_set1_ps(-0.0f);
    auto hmin = [](__m128 v) {
        v = _mm_min_ps(v, _mm_movehl_ps(v, v));
        return _mm_cvtss_f32(_mm_min_ss(v, _mm_shuffle_ps(v, v, 1)));
    };
    auto select = [](__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); };
    __m128 hits = never;
    for (int i = 0; i < ncircles_; i += 4) {
        const __m128 v0 = _mm_sub_ps(_mm_set1_ps(vab0), _mm_load_ps(lanes_.cvx + i));
        const __m128 v2 = _mm_sub_ps(_mm_set1_ps(vab2), _mm_load_ps(lanes_.cvz + i));
        // Side: clamp(min(dp . v * 0.5 + 0.5, np . v * 2), 0, 1).
        const __m128 along = _mm_add_ps(
            _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(lanes_.dpx + i), v0), _mm_mul_ps(_mm_load_ps(lanes_.dpz + i), v2)), half),
            half);
        const __m128 across = _mm_mul_ps(
            _mm_add_ps(_mm_mul_ps(_mm_load_ps(lanes_.npx + i), v0), _mm_mul_ps(_mm_load_ps(lanes_.npz + i), v2)), _mm_set1_ps(2.0f));
        __m128 side = _mm_min_ps(along, across);
        side = select(_mm_cmpgt_ps(side, one), one, side);
        side = _mm_andnot_ps(_mm_cmplt_ps(side, zero), side);
        _mm_storeu_ps(sides + i, side);
        // Sweep: when the agent, moving at the relative velocity, enters and leaves the circle.
        __m128 a = _mm_add_ps(_mm_mul_ps(v0, v0), _mm_mul_ps(v2, v2));
        const __m128 b = _mm_add_ps(_mm_mul_ps(v0, _mm_load_ps(lanes_.sx + i)), _mm_mul_ps(v2, _mm_load_ps(lanes_.sz + i)));
        const __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, _mm_load_ps(lanes_.c + i)));
        // Moving (a not below 0.0001) and meeting (d not below 0).
        const __m128 meets = _mm_and_ps(_mm_cmpnlt_ps(a, _mm_set1_ps(0.0001f)), _mm_cmpnlt_ps(d, zero));
        a = _mm_div_ps(one, a);
        const __m128 rd = _mm_sqrt_ps(d);
        __m128 htmin = _mm_mul_ps(_mm_sub_ps(b, rd), a);
        const __m128 htmax = _mm_mul_ps(_mm_add_ps(b, rd), a);
        // Overlapping: avoid more.
        const __m128 overlap = _mm_and_ps(_mm_cmplt_ps(htmin, zero), _mm_cmpgt_ps(htmax, zero));
        htmin = select(overlap, _mm_mul_ps(_mm_xor_ps(htmin, sign), half), htmin);
        hits = _mm_min_ps(hits, select(_mm_and_ps(meets, _mm_cmpge_ps(htmin, zero)), htmin, never));
    }
    circleHit = hmin(hits);
    hits = never;
    const __m128 c0 = _mm_set1_ps(vcand[0]), c2 = _mm_set1_ps(vcand[2]);
    for (int i = 0; i < nsegments_; i += 4) {
        // Right at the wall: only velocities away from it are free, and those hit at once.
        const __m128 away = _mm_cmpnlt_ps(
            _mm_add_ps(_mm_mul_ps(_mm_load_ps(lanes_.nx + i), c0), _mm_mul_ps(_mm_load_ps(lanes_.nz + i), c2)), zero);
        // Otherwise where along the sample (over one second) it crosses the segment, if it does.
        __m128 d = _mm_sub_ps(_mm_mul_ps(c2, _mm_load_ps(lanes_.vx + i)), _mm_mul_ps(c0, _mm_load_ps(lanes_.vz + i)));
        __m128 crosses = _mm_cmpnlt_ps(_mm_andnot_ps(sign, d), _mm_set1_ps(1e-6f));
        d = _mm_div_ps(one, d);
        const __m128 t = _mm_mul_ps(_mm_load_ps(lanes_.vw + i), d);
        const __m128 u = _mm_mul_ps(
            _mm_sub_ps(_mm_mul_ps(c2, _mm_load_ps(lanes_.wx + i)), _mm_mul_ps(c0, _mm_load_ps(lanes_.wz + i))), d);
        const __m128 outside = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(t, zero), _mm_cmpgt_ps(t, one)),
                                         _mm_or_ps(_mm_cmplt_ps(u, zero), _mm_cmpgt_ps(u, one)));
        crosses = _mm_andnot_ps(outside, crosses);
        const __m128 touch = _mm_load_ps(lanes_.touch + i);
        const __m128 hit = select(touch, away, crosses);
        // Walls count less than agents.
        const __m128 htmin = _mm_mul_ps(_mm_andnot_ps(touch, t), _mm_set1_ps(2.0f));
        hits = _mm_min_ps(hits, select(hit, htmin, never));
    }
    wallHit = hmin(hits);
#else
    circleHit = wallHit = INFINITY;
    for (int i = 0; i < ncircles_; ++i) {
        const float v0 = vab0 - lanes_.cvx[i], v2 = vab2 - lanes_.cvz[i];
        sides[i] = std::clamp(std::min((lanes_.dpx[i] * v0 + lanes_.dpz[i] * v2) * 0.5f + 0.5f,
                                       (lanes_.npx[i] * v0 + lanes_.npz[i] * v2) * 2),
                              0.0f, 1.0f);
        float a = v0 * v0 + v2 * v2;
        if (a < 0.0001f) continue;  // not moving
        const float b = v0 * lanes_.sx[i] + v2 * lanes_.sz[i];
        const float d = b * b - a * lanes_.c[i];
        if (d < 0.0f) continue;  // never meets
        a = 1.0f / a;
        const float rd = std::sqrt(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
        if (htmin >= 0.0f) circleHit = std::min(circleHit, htmin);
    }
    for (int i = 0; i < nsegments_; ++i) {
        float htmin = 0;
        if (lanes_.touch[i] != 0) {
            if (lanes_.nx[i] * vcand[0] + lanes_.nz[i] * vcand[2] < 0.0f) continue;
        } else {
            float d = vcand[2] * lanes_.vx[i] - vcand[0] * lanes_.vz[i];
            if (std::fabs(d) < 1e-6f) continue;
            d = 1.0f / d;
            htmin = lanes_.vw[i] * d;
            if (htmin < 0 || htmin > 1) continue;
            const float u = (vcand[2] * lanes_.wx[i] - vcand[0] * lanes_.wz[i]) * d;
            if (u < 0 || u > 1) continue;
        }
        wallHit = std::min(wallHit, htmin * 2.0f);
    }
#endif
    if (circleHit < tThreshold || wallHit < tThreshold) return minPenalty;
    const float tmin = std::min(params_.horizTime, std::min(circleHit, wallHit));
    float side = 0;
    for (int i = 0; i < ncircles_; ++i) side += sides[i];
    if (ncircles_) side /= static_cast<float>(ncircles_);
    const float spen = params_.weightSide * side;
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
    return vpen + vcpen + spen + tpen;
}

void VelocitySampler::sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                             float* nvel) {
    // What stays fixed over the samples. Unused lanes never hit: no gap (c) to close, no
    // direction to cross.
    Lanes& l = lanes_;
    for (int i = ncircles_; i < kLanes; ++i) {
        l.cvx[i] = l.cvz[i] = l.dpx[i] = l.dpz[i] = l.npx[i] = l.npz[i] = l.sx[i] = l.sz[i] = 0;
        l.c[i] = INFINITY;
    }
    for (int i = nsegments_; i < kLanes; ++i) l.touch[i] = l.nx[i] = l.nz[i] = l.vx[i] = l.vz[i] = l.wx[i] = l.wz[i] = l.vw[i] = 0;
    for (int i = 0; i < ncircles_; ++i) {
        float dp[3], dv[3];
        dtVsub(dp, cp_[i], pos);
        dtVnormalize(dp);
        dtVsub(dv, cdvel_[i], dvel);
        const float orig[3] = {0, 0, 0};
        l.dpx[i] = dp[0];
        l.dpz[i] = dp[2];
        // Pass on the side the neighbour's desired motion leaves free.
        const bool left = dtTriArea2D(orig, dp, dv) < 0.01f;
        l.npx[i] = left ? -dp[2] : dp[2];
        l.npz[i] = left ? dp[0] : -dp[0];
        l.cvx[i] = cvel_[i][0];
        l.cvz[i] = cvel_[i][2];
        l.sx[i] = cp_[i][0] - pos[0];
        l.sz[i] = cp_[i][2] - pos[2];
        const float r = radius + crad_[i];
        l.c[i] = (l.sx[i] * l.sx[i] + l.sz[i] * l.sz[i]) - r * r;
    }
    for (int i = 0; i < nsegments_; ++i) {
        const float dx = sq_[i][0] - sp_[i][0], dz = sq_[i][2] - sp_[i][2];
        // Touching: within 1 cm of the segment (Detour's point-to-segment distance, inline).
        const float px = pos[0] - sp_[i][0], pz = pos[2] - sp_[i][2];
        const float len = dx * dx + dz * dz;
        float t = dx * px + dz * pz;
        if (len > 0) t /= len;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const float ex = sp_[i][0] + t * dx - pos[0], ez = sp_[i][2] + t * dz - pos[2];
        const bool touch = ex * ex + ez * ez < dtSqr(0.01f);
        std::uint32_t bits = touch ? ~0u : 0u;
        std::memcpy(&l.touch[i], &bits, sizeof bits);  // a lane mask
        l.nx[i] = -dz;
        l.nz[i] = dx;
        l.vx[i] = dx;
        l.vz[i] = dz;
        l.wx[i] = pos[0] - sp_[i][0];
        l.wz[i] = pos[2] - sp_[i][2];
        l.vw[i] = l.vz[i] * l.wx[i] - l.vx[i] * l.wz[i];
    }
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;

    // The pattern: the centre, then rings of directions, the first along the desired velocity,
    // every other ring turned by half a step.
    const int nd = std::clamp(params_.divs, 1, kMaxDivs);
    const int nr = std::clamp(params_.rings, 1, kMaxRings);
    float ddir[2][2];
    {
        float x = dvel[0], z = dvel[2];
        const float len = std::sqrt(x * x + z * z);
        if (len != 0) {
            const float inv = 1.0f / len;
            x *= inv;
            z *= inv;
        }
        ddir[0][0] = x;
        ddir[0][1] = z;
        ddir[1][0] = x * cosHalfDiv_ - z * sinHalfDiv_;
        ddir[1][1] = x * sinHalfDiv_ + z * cosHalfDiv_;
    }
    float pat[kMaxDivs * kMaxRings + 1][2];
    int npat = 0;
    pat[npat][0] = 0;
    pat[npat][1] = 0;
    ++npat;
    for (int j = 0; j < nr; ++j) {
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        pat[npat][0] = ddir[j % 2][0] * r;
        pat[npat][1] = ddir[j % 2][1] * r;
        int last1 = npat, last2 = npat;
        ++npat;
        for (int i = 1; i < nd - 1; i += 2) {
            // One step clockwise and one counter-clockwise from the last pair.
            pat[npat][0] = pat[last1][0] * cosDiv_ + pat[last1][1] * sinDiv_;
            pat[npat][1] = -pat[last1][0] * sinDiv_ + pat[last1][1] * cosDiv_;
            pat[npat + 1][0] = pat[last2][0] * cosDiv_ - pat[last2][1] * sinDiv_;
            pat[npat + 1][1] = pat[last2][0] * sinDiv_ + pat[last2][1] * cosDiv_;
            last1 = npat;
            last2 = npat + 1;
            npat += 2;
        }
        if ((nd & 1) == 0) {
            // Detour writes this one past the end and counts one: the slot counted keeps what
            // it held. Even direction counts are not used here.
            pat[npat + 1][0] = pat[last2][0] * cosDiv_ - pat[last2][1] * sinDiv_;
            pat[npat + 1][1] = pat[last2][0] * sinDiv_ + pat[last2][1] * cosDiv_;
            ++npat;
        }
    }

    // Sample the pattern around the best so far, at half the spread each round.
    float cr = vmax * (1.0f - params_.velBias);
    float res[3] = {dvel[0] * params_.velBias, 0, dvel[2] * params_.velBias};
    const float reach = dtSqr(vmax + 0.001f);
    for (int k = 0; k < params_.depth; ++k) {
        float minPenalty = FLT_MAX;
        float best[3] = {0, 0, 0};
        for (int i = 0; i < npat; ++i) {
            const float vcand[3] = {res[0] + pat[i][0] * cr, 0, res[2] + pat[i][1] * cr};
            if (dtSqr(vcand[0]) + dtSqr(vcand[2]) > reach) continue;
            const float p = penalty(vcand, vel, dvel, minPenalty);
            if (p < minPenalty) {
                minPenalty = p;
                dtVcopy(best, vcand);
            }
        }
        dtVcopy(res, best);
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
}

}  // namespace shadeon::detail
