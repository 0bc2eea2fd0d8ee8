#pragma once
#include <cstdint>
#include <vector>

namespace shadeon::detail {

// A tile's solid voxels: for every column of the grid, the spans of solid space in it, from the
// bottom up, each with the area id of its top. Triangles are added span by span; spans that
// touch or overlap merge. `seal()` then lays each column's spans out side by side for the
// filters and the walkable-space pass that read whole columns and their neighbours.
class SpanColumns {
public:
    struct Span {
        uint16_t smin = 0, smax = 0;
        uint8_t area = 0;
    };

    // Empties the grid and sizes it to width x height columns (keeps its memory for reuse).
    void reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Adds the span [smin, smax] to column (x, y). Where it touches or overlaps spans there,
    // they become one; when the tops lie within `mergeClimb` of each other, the higher area id
    // of the two is kept.
    void addSpan(int x, int y, uint16_t smin, uint16_t smax, uint8_t area, int mergeClimb);

    // Lays the columns out side by side; after this, column() and the filters may be used.
    void seal();
    // Column c's spans (c = x + y * width), from the bottom up: [first, last).
    Span* columnBegin(int c) { return spans_.data() + start_[c]; }
    Span* columnEnd(int c) { return spans_.data() + start_[c + 1]; }
    const Span* columnBegin(int c) const { return spans_.data() + start_[c]; }
    const Span* columnEnd(int c) const { return spans_.data() + start_[c + 1]; }
    int spanCount() const { return static_cast<int>(spans_.size()); }

    // The filters on walkable spans (after seal()), in the order a build runs them:
    // a non-walkable span just above a walkable one, within `climb`, becomes walkable (kerbs, stairs);
    void keepLowObstaclesWalkable(int climb);
    // a walkable span beside a drop deeper than `climb`, or among neighbours whose heights spread
    // more than `climb`, and a span with less than `clearance` room above it, becomes not walkable.
    void dropLedgesAndLowCeilings(int clearance, int climb);

private:
    struct Link {
        Span span;
        int32_t next;
    };
    int width_ = 0, height_ = 0;
    std::vector<int32_t> head_;  // per column, its lowest link or -1 (while adding)
    std::vector<Link> links_;
    int32_t free_ = -1;
    std::vector<int32_t> start_;  // per column, its first span in spans_ (after seal), plus the end
    std::vector<Span> spans_;
};

}  // namespace shadeon::detail
