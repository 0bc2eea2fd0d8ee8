#include "nav/detail/VelocitySampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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

// The penalty of one sample, or `minPenalty` as soon as it cannot beat that.
float VelocitySampler::penalty(const float* vcand, const float* vel, const float* dvel, float minPenalty) const {
    const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
    const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);
    // The impact time below which the sample loses whatever else it scores.
    const float minPen = minPenalty - vpen - vcpen;
    const float tThreshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
    if (tThreshold - params_.horizTime > -FLT_EPSILON) return minPenalty;

    float tmin = params_.horizTime;
    float side = 0;
    // Relative velocity as reciprocal velocity obstacles take it: each side does half.
    const float vab0 = vcand[0] * 2 - vel[0], vab2 = vcand[2] * 2 - vel[2];
    for (int i = 0; i < ncircles_; ++i) {
        const float v0 = vab0 - cvel_[i][0], v2 = vab2 - cvel_[i][2];
        side += std::clamp(std::min((cdp_[i][0] * v0 + cdp_[i][2] * v2) * 0.5f + 0.5f, (cnp_[i][0] * v0 + cnp_[i][1] * v2) * 2),
                           0.0f, 1.0f);
        // Sweep: when the agent, moving at the relative velocity, enters and leaves the circle.
        float a = v0 * v0 + v2 * v2;
        if (a < 0.0001f) continue;  // not moving
        const float b = v0 * cs_[i][0] + v2 * cs_[i][1];
        const float d = b * b - a * cc_[i];
        if (d < 0.0f) continue;  // never meets
        a = 1.0f / a;
        const float rd = std::sqrt(d);
        float htmin = (b - rd) * a;
        const float htmax = (b + rd) * a;
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;  // overlapping: avoid more
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }
    for (int i = 0; i < nsegments_; ++i) {
        float htmin = 0;
        if (touch_[i]) {
            // Right at the wall: only velocities away from it are free.
            if (snorm_[i][0] * vcand[0] + snorm_[i][1] * vcand[2] < 0.0f) continue;
        } else {
            // Where along the sample (over one second) it crosses the segment, if it does.
            float d = vcand[2] * sv_[i][0] - vcand[0] * sv_[i][1];
            if (std::fabs(d) < 1e-6f) continue;
            d = 1.0f / d;
            htmin = svw_[i] * d;
            if (htmin < 0 || htmin > 1) continue;
            const float s = (vcand[2] * sw_[i][0] - vcand[0] * sw_[i][1]) * d;
            if (s < 0 || s > 1) continue;
        }
        htmin *= 2.0f;  // walls count less than agents
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }
    if (ncircles_) side /= static_cast<float>(ncircles_);
    const float spen = params_.weightSide * side;
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
    return vpen + vcpen + spen + tpen;
}

void VelocitySampler::sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                             float* nvel) {
    // What stays fixed over the samples.
    for (int i = 0; i < ncircles_; ++i) {
        dtVsub(cdp_[i], cp_[i], pos);
        dtVnormalize(cdp_[i]);
        float dv[3];
        dtVsub(dv, cdvel_[i], dvel);
        const float orig[3] = {0, 0, 0};
        // Pass on the side the neighbour's desired motion leaves free.
        if (dtTriArea2D(orig, cdp_[i], dv) < 0.01f) {
            cnp_[i][0] = -cdp_[i][2];
            cnp_[i][1] = cdp_[i][0];
        } else {
            cnp_[i][0] = cdp_[i][2];
            cnp_[i][1] = -cdp_[i][0];
        }
        cs_[i][0] = cp_[i][0] - pos[0];
        cs_[i][1] = cp_[i][2] - pos[2];
        const float r = radius + crad_[i];
        cc_[i] = (cs_[i][0] * cs_[i][0] + cs_[i][1] * cs_[i][1]) - r * r;
    }
    for (int i = 0; i < nsegments_; ++i) {
        float t;
        touch_[i] = dtDistancePtSegSqr2D(pos, sp_[i], sq_[i], t) < dtSqr(0.01f);
        const float dx = sq_[i][0] - sp_[i][0], dz = sq_[i][2] - sp_[i][2];
        snorm_[i][0] = -dz;
        snorm_[i][1] = dx;
        sv_[i][0] = dx;
        sv_[i][1] = dz;
        sw_[i][0] = pos[0] - sp_[i][0];
        sw_[i][1] = pos[2] - sp_[i][2];
        svw_[i] = sv_[i][1] * sw_[i][0] - sv_[i][0] * sw_[i][1];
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
