#include "nav/detail/VelocitySampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "nav/detail/Float4.h"

#include <recastnavigation/DetourCommon.h>

namespace shadeon::detail {

namespace {
// Pi as Detour's sampler spells it, so the directions come out the same.
constexpr float kPi = 3.14159265f;
}  // namespace

bool VelocitySampler::hasVectorSweep() {
#ifdef SHADEON_FLOAT4
    return true;
#else
    return false;
#endif
}

VelocitySampler::Sweep VelocitySampler::defaultSweep() {
#ifdef SHADEON_SCALAR_SAMPLER
    return Sweep::Scalar;
#else
    return hasVectorSweep() ? Sweep::Vector : Sweep::Scalar;
#endif
}

VelocitySampler::VelocitySampler(const Params& params, Sweep sweep)
    : params_(params), sweep_(hasVectorSweep() ? sweep : Sweep::Scalar), invHorizTime_(1.0f / params.horizTime) {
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
// the same answer, since the hit times only ever lower the running minimum.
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
    const bool vector = sweep_ == Sweep::Vector;
    const float circleHit = vector ? sweepCircles(vab0, vab2, sides) : sweepCirclesOneByOne(vab0, vab2, sides);
    const float wallHit = vector ? sweepWalls(vcand) : sweepWallsOneByOne(vcand);
    if (circleHit < tThreshold || wallHit < tThreshold) return minPenalty;

    const float tmin = std::min(params_.horizTime, std::min(circleHit, wallHit));
    float side = 0;
    for (int i = 0; i < ncircles_; ++i) side += sides[i];
    if (ncircles_) side /= static_cast<float>(ncircles_);
    const float spen = params_.weightSide * side;
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
    return vpen + vcpen + spen + tpen;
}

float VelocitySampler::sweepCirclesOneByOne(float vab0, float vab2, float* sides) const {
    float hit = INFINITY;
    for (int i = 0; i < ncircles_; ++i) {
        const float v0 = vab0 - lanes_.cvx[i], v2 = vab2 - lanes_.cvz[i];
        // Side: clamp(min(dp . v * 0.5 + 0.5, np . v * 2), 0, 1).
        sides[i] = std::clamp(std::min((lanes_.dpx[i] * v0 + lanes_.dpz[i] * v2) * 0.5f + 0.5f,
                                       (lanes_.npx[i] * v0 + lanes_.npz[i] * v2) * 2),
                              0.0f, 1.0f);
        // Sweep: when the agent, moving at the relative velocity, enters and leaves the circle.
        float a = v0 * v0 + v2 * v2;
        if (a < 0.0001f) continue;  // not moving
        const float b = v0 * lanes_.sx[i] + v2 * lanes_.sz[i];
        const float d = b * b - a * lanes_.c[i];
        if (d < 0.0f) continue;  // never meets
        a = 1.0f / a;
        const float rd = std::sqrt(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;  // overlapping: avoid more
        if (htmin >= 0.0f) hit = std::min(hit, htmin);
    }
    return hit;
}

float VelocitySampler::sweepWallsOneByOne(const float* vcand) const {
    float hit = INFINITY;
    for (int i = 0; i < nsegments_; ++i) {
        float htmin = 0;
        if (lanes_.touch[i] != 0) {
            // Right at the wall: only velocities away from it are free, and those hit at once.
            if (lanes_.nx[i] * vcand[0] + lanes_.nz[i] * vcand[2] < 0.0f) continue;
        } else {
            // Otherwise where along the sample (over one second) it crosses the segment, if it does.
            float d = vcand[2] * lanes_.vx[i] - vcand[0] * lanes_.vz[i];
            if (std::fabs(d) < 1e-6f) continue;
            d = 1.0f / d;
            htmin = lanes_.vw[i] * d;
            if (htmin < 0 || htmin > 1) continue;
            const float u = (vcand[2] * lanes_.wx[i] - vcand[0] * lanes_.wz[i]) * d;
            if (u < 0 || u > 1) continue;
        }
        hit = std::min(hit, htmin * 2.0f);  // walls count less than agents
    }
    return hit;
}

#ifdef SHADEON_FLOAT4
// The same sums as one by one, four obstacles to a lane set; a lane that would `continue` there
// offers no hit (infinity) here.
float VelocitySampler::sweepCircles(float vab0, float vab2, float* sides) const {
    using namespace f4;
    const F4 zero = splat(0.0f), one = splat(1.0f), half = splat(0.5f), never = splat(INFINITY);
    F4 hits = never;
    for (int i = 0; i < ncircles_; i += 4) {
        const F4 v0 = splat(vab0) - load(lanes_.cvx + i);
        const F4 v2 = splat(vab2) - load(lanes_.cvz + i);
        const F4 along = (load(lanes_.dpx + i) * v0 + load(lanes_.dpz + i) * v2) * half + half;
        const F4 across = (load(lanes_.npx + i) * v0 + load(lanes_.npz + i) * v2) * splat(2.0f);
        F4 side = min(along, across);
        side = select(greater(side, one), one, side);
        side = zeroWhere(less(side, zero), side);
        store(sides + i, side);

        F4 a = v0 * v0 + v2 * v2;
        const F4 b = v0 * load(lanes_.sx + i) + v2 * load(lanes_.sz + i);
        const F4 d = b * b - a * load(lanes_.c + i);
        const M4 meets = notLess(a, splat(0.0001f)) & notLess(d, zero);
        a = one / a;
        const F4 rd = sqrt(d);
        F4 htmin = (b - rd) * a;
        const F4 htmax = (b + rd) * a;
        const M4 overlap = less(htmin, zero) & greater(htmax, zero);
        htmin = select(overlap, negate(htmin) * half, htmin);
        hits = min(hits, select(meets & greaterEqual(htmin, zero), htmin, never));
    }
    return minLane(hits);
}

float VelocitySampler::sweepWalls(const float* vcand) const {
    using namespace f4;
    const F4 zero = splat(0.0f), one = splat(1.0f), never = splat(INFINITY);
    const F4 c0 = splat(vcand[0]), c2 = splat(vcand[2]);
    F4 hits = never;
    for (int i = 0; i < nsegments_; i += 4) {
        const M4 away = notLess(load(lanes_.nx + i) * c0 + load(lanes_.nz + i) * c2, zero);
        F4 d = c2 * load(lanes_.vx + i) - c0 * load(lanes_.vz + i);
        M4 crosses = notLess(abs(d), splat(1e-6f));
        d = one / d;
        const F4 t = load(lanes_.vw + i) * d;
        const F4 u = (c2 * load(lanes_.wx + i) - c0 * load(lanes_.wz + i)) * d;
        const M4 outside = (less(t, zero) | greater(t, one)) | (less(u, zero) | greater(u, one));
        crosses = andNot(outside, crosses);
        const M4 touch = loadMask(lanes_.touch + i);
        const M4 hit = select(touch, away, crosses);
        const F4 htmin = zeroWhere(touch, t) * splat(2.0f);
        hits = min(hits, select(hit, htmin, never));
    }
    return minLane(hits);
}
#else
float VelocitySampler::sweepCircles(float vab0, float vab2, float* sides) const {
    return sweepCirclesOneByOne(vab0, vab2, sides);
}

float VelocitySampler::sweepWalls(const float* vcand) const { return sweepWallsOneByOne(vcand); }
#endif

void VelocitySampler::sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                             float* nvel) {
    prepareCircles(pos, radius, dvel);
    prepareSegments(pos);
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
    // One slot more than the pattern holds: an even direction count writes one past its last
    // direction (see buildPattern); zeroed, so the slot it counts instead is the same every time.
    float pat[kMaxPattern + 1][2] = {};
    const int npat = buildPattern(dvel, pat);
    refine(pat, npat, vmax, vel, dvel, nvel);
}

// What stays fixed over the samples, per circle. Unused lanes never hit: no gap (c) to close.
void VelocitySampler::prepareCircles(const float* pos, float radius, const float* dvel) {
    Lanes& l = lanes_;
    for (int i = ncircles_; i < kLanes; ++i) {
        l.cvx[i] = l.cvz[i] = l.dpx[i] = l.dpz[i] = l.npx[i] = l.npz[i] = l.sx[i] = l.sz[i] = 0;
        l.c[i] = INFINITY;
    }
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
}

// Per segment. Unused lanes never hit: no direction to cross.
void VelocitySampler::prepareSegments(const float* pos) {
    Lanes& l = lanes_;
    for (int i = nsegments_; i < kLanes; ++i) l.touch[i] = l.nx[i] = l.nz[i] = l.vx[i] = l.vz[i] = l.wx[i] = l.wz[i] = l.vw[i] = 0;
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
}

// The pattern: the centre, then rings of directions, the first along the desired velocity,
// every other ring turned by half a step.
int VelocitySampler::buildPattern(const float* dvel, float (*pat)[2]) const {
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
    return npat;
}

// Sample the pattern around the best so far, at half the spread each round.
void VelocitySampler::refine(const float (*pat)[2], int npat, float vmax, const float* vel, const float* dvel,
                             float* nvel) const {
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
