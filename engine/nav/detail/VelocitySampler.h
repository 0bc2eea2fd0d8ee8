#pragma once
// Picks a safe velocity for one agent among samples around its desired velocity, weighing how far
// each strays from the desired and current velocities, which side it passes its neighbours on,
// and how soon it would hit a neighbour or a wall. The maths of Detour's adaptive obstacle
// avoidance (same samples, same penalties, same result to the bit), with what stays fixed for an
// agent worked out once instead of for every sample. Used by NavCrowd.
namespace shadeon::detail {

class VelocitySampler {
public:
    struct Params {
        float velBias = 0.4f;       // how far the samples' centre lies towards the desired velocity
        float weightDesVel = 2.0f;  // penalty weights: straying from the desired velocity,
        float weightCurVel = 0.75f; // from the current one,
        float weightSide = 0.75f;   // passing a neighbour on its wrong side,
        float weightToi = 2.5f;     // and an early time of impact
        float horizTime = 2.5f;     // [Unit: s] impacts later than this do not count
        int divs = 7, rings = 2, depth = 5;  // the sample pattern: directions, rings, refinements
    };
    static constexpr int kMaxCircles = 6;
    static constexpr int kMaxSegments = 8;

    // How each sample meets the obstacles: four at a time on the vector unit (SSE2, NEON), or
    // one at a time. Both choose the same velocity to the bit; one at a time is what runs where
    // there is no vector unit, or everywhere when SHADEON_SCALAR_SAMPLER is defined.
    enum class Sweep { Vector, Scalar };
    static bool hasVectorSweep();
    static Sweep defaultSweep();

    explicit VelocitySampler(const Params& params, Sweep sweep = defaultSweep());

    // Starts a new agent's obstacles; beyond the maximum, more are ignored.
    void reset();
    void addCircle(const float* pos, float radius, const float* vel, const float* dvel);
    void addSegment(const float* p, const float* q);

    // The chosen velocity, into `nvel`, for the agent at `pos` of `radius`, top speed `vmax`,
    // velocity `vel` and desired velocity `dvel` (x, y, z; y is left out of everything).
    void sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel, float* nvel);

private:
    static constexpr int kMaxDivs = 32, kMaxRings = 4;
    static constexpr int kMaxPattern = kMaxDivs * kMaxRings + 1;

    // The phases of one agent: its obstacles' lanes, the pattern of sample directions (returns
    // how many), then the rounds of sampling around the best so far.
    void prepareCircles(const float* pos, float radius, const float* dvel);
    void prepareSegments(const float* pos);
    int buildPattern(const float* dvel, float (*pat)[2]) const;
    void refine(const float (*pat)[2], int npat, float vmax, const float* vel, const float* dvel, float* nvel) const;

    // One sample's penalty, and its sweeps: the earliest impact with any circle (filling the
    // side each is passed on, one per lane) and with any wall.
    float penalty(const float* vcand, const float* vel, const float* dvel, float minPenalty) const;
    float sweepCircles(float vab0, float vab2, float* sides) const;
    float sweepWalls(const float* vcand) const;
    float sweepCirclesOneByOne(float vab0, float vab2, float* sides) const;
    float sweepWallsOneByOne(const float* vcand) const;

    Params params_;
    Sweep sweep_;
    float invHorizTime_;
    float cosDiv_, sinDiv_, cosHalfDiv_, sinHalfDiv_;  // rotations by one and half a direction step
    float invVmax_ = 0;

    // Circles as added: centre, radius, velocity, desired velocity.
    int ncircles_ = 0;
    float cp_[kMaxCircles][3], crad_[kMaxCircles], cvel_[kMaxCircles][3], cdvel_[kMaxCircles][3];
    // Segments as added: end points.
    int nsegments_ = 0;
    float sp_[kMaxSegments][3], sq_[kMaxSegments][3];
    // Per agent, one lane per obstacle (unused lanes never hit): for circles their velocity,
    // the direction to them (dp), the side to pass them on (np), the offset from the agent (s)
    // and the squared gap (c); for segments whether they touch the agent, the normal used then
    // (n), their direction (v), the offset of the agent from their start (w) and v x w.
    static constexpr int kLanes = 8;
    struct alignas(16) Lanes {
        float cvx[kLanes], cvz[kLanes], dpx[kLanes], dpz[kLanes], npx[kLanes], npz[kLanes], sx[kLanes], sz[kLanes],
            c[kLanes];
        float touch[kLanes], nx[kLanes], nz[kLanes], vx[kLanes], vz[kLanes], wx[kLanes], wz[kLanes], vw[kLanes];
    } lanes_{};
};

}  // namespace shadeon::detail
