#include "nav/detail/SpanColumns.h"

#include <algorithm>
#include <cstdlib>

namespace shadeon::detail {

namespace {
// The open space above a column's top span reaches this height.
constexpr int kOpenTop = 0xffff;
constexpr int kDirX[4] = {-1, 0, 1, 0};
constexpr int kDirY[4] = {0, 1, 0, -1};
}  // namespace

void SpanColumns::reset(int width, int height) {
    width_ = width;
    height_ = height;
    head_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    links_.clear();
    free_ = -1;
    start_.clear();
    spans_.clear();
}

void SpanColumns::addSpan(int x, int y, uint16_t smin, uint16_t smax, uint8_t area, int mergeClimb) {
    int32_t* head = &head_[static_cast<std::size_t>(x + y * width_)];
    Span s{smin, smax, area};
    // Walk up the column: spans wholly below are passed, the ones touching or overlapping the new
    // span are taken into it and unlinked, the first one wholly above ends the walk.
    int32_t prev = -1;
    int32_t cur = *head;
    while (cur >= 0) {
        Link& c = links_[static_cast<std::size_t>(cur)];
        if (c.span.smin > s.smax) break;
        if (c.span.smax < s.smin) {
            prev = cur;
            cur = c.next;
            continue;
        }
        if (c.span.smin < s.smin) s.smin = c.span.smin;
        if (c.span.smax > s.smax) s.smax = c.span.smax;
        if (std::abs(static_cast<int>(s.smax) - static_cast<int>(c.span.smax)) <= mergeClimb)
            s.area = std::max(s.area, c.span.area);
        const int32_t next = c.next;
        c.next = free_;
        free_ = cur;
        if (prev >= 0)
            links_[static_cast<std::size_t>(prev)].next = next;
        else
            *head = next;
        cur = next;
    }
    int32_t at;
    if (free_ >= 0) {
        at = free_;
        free_ = links_[static_cast<std::size_t>(at)].next;
    } else {
        at = static_cast<int32_t>(links_.size());
        links_.push_back({});
    }
    Link& n = links_[static_cast<std::size_t>(at)];
    n.span = s;
    if (prev >= 0) {
        n.next = links_[static_cast<std::size_t>(prev)].next;
        links_[static_cast<std::size_t>(prev)].next = at;
    } else {
        n.next = *head;
        *head = at;
    }
}

void SpanColumns::seal() {
    const std::size_t columns = head_.size();
    start_.resize(columns + 1);
    spans_.clear();
    spans_.reserve(links_.size());
    for (std::size_t c = 0; c < columns; ++c) {
        start_[c] = static_cast<int32_t>(spans_.size());
        for (int32_t l = head_[c]; l >= 0; l = links_[static_cast<std::size_t>(l)].next)
            spans_.push_back(links_[static_cast<std::size_t>(l)].span);
    }
    start_[columns] = static_cast<int32_t>(spans_.size());
}

void SpanColumns::keepLowObstaclesWalkable(int climb) {
    const int columns = width_ * height_;
    for (int c = 0; c < columns; ++c) {
        bool belowWalkable = false;
        uint8_t belowArea = 0;
        int belowTop = 0;
        for (Span* s = columnBegin(c); s != columnEnd(c); ++s) {
            const bool walkable = s->area != 0;
            if (!walkable && belowWalkable && std::abs(static_cast<int>(s->smax) - belowTop) <= climb) s->area = belowArea;
            // The flag is the span's own, not what it was given, so it climbs no more than one span.
            belowWalkable = walkable;
            belowArea = s->area;
            belowTop = s->smax;
        }
    }
}

void SpanColumns::dropLedgesAndLowCeilings(int clearance, int climb) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const int c = x + y * width_;
            Span* const end = columnEnd(c);
            // Per side, the neighbour's spans (none when off the grid) and the first one whose
            // open space above may still leave room beside the span: spans go up the column, so
            // one left behind for a span is of no use to the spans above it either.
            const Span* first[4];
            const Span* from[4];
            const Span* last[4];
            bool inside[4];
            for (int dir = 0; dir < 4; ++dir) {
                const int nx = x + kDirX[dir], ny = y + kDirY[dir];
                inside[dir] = nx >= 0 && ny >= 0 && nx < width_ && ny < height_;
                const int n = inside[dir] ? nx + ny * width_ : c;
                first[dir] = from[dir] = columnBegin(n);
                last[dir] = columnEnd(n);
            }
            for (Span* s = columnBegin(c); s != end; ++s) {
                if (s->area == 0) continue;
                const int bot = s->smax;
                const int top = s + 1 != end ? static_cast<int>(s[1].smin) : kOpenTop;
                if (top - bot <= clearance) {
                    s->area = 0;
                    continue;
                }
                // The deepest drop to a neighbour's floor an agent fits above, and the spread of
                // the floors within a climb.
                bool ledge = false;
                int lowest = s->smax, highest = s->smax;
                for (int dir = 0; dir < 4 && !ledge; ++dir) {
                    if (!inside[dir]) {
                        ledge = -climb - bot < -climb;
                        continue;
                    }
                    const Span* const nend = last[dir];
                    // The space below the neighbour's first span counts as a floor far below.
                    const int firstTop = first[dir] != nend ? static_cast<int>(first[dir]->smin) : kOpenTop;
                    if (std::min(top, firstTop) - std::max(bot, -climb) > clearance && -climb - bot < -climb) {
                        ledge = true;
                        continue;
                    }
                    const Span*& ns0 = from[dir];
                    while (ns0 + 1 < nend && static_cast<int>(ns0[1].smin) - bot <= clearance) ++ns0;
                    for (const Span* ns = ns0; ns != nend; ++ns) {
                        const int nbot = ns->smax;
                        // Floors this high leave no room under the span's ceiling, nor do higher ones.
                        if (nbot >= top - clearance) break;
                        const int ntop = ns + 1 != nend ? static_cast<int>(ns[1].smin) : kOpenTop;
                        if (std::min(top, ntop) - std::max(bot, nbot) <= clearance) continue;
                        if (nbot - bot < -climb) {
                            ledge = true;
                            break;
                        }
                        if (std::abs(nbot - bot) <= climb) {
                            lowest = std::min(lowest, nbot);
                            highest = std::max(highest, nbot);
                        }
                    }
                }
                if (ledge || highest - lowest > climb) s->area = 0;
            }
        }
}

}  // namespace shadeon::detail
