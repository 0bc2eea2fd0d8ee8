/*
 * Turns a recorded run, and the world as it stands when drawn, into a top-down raster picture.
 * storeyBands picks height slices from the paths and story triggers; drawRunMap stacks one panel
 * per slice it is given and paints in layers, so later ones cover earlier ones: nav mesh, volumes,
 * solid boxes, opened leaves, paths, markers. The panels share one ground extent and scale, so a
 * spot has the same x in all of them. World bounds choose which pixels to visit, and a test in the
 * collider's own space decides them. The world must still be alive, and unstepped since the run,
 * when this draws.
 */
#include "map/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "doors/DoorRotation.h"
#include "doors/DoorTrigger.h"
#include "horror/StoryTrigger.h"
#include "horror/duobi.h"
#include "nav/NavMesh.h"
#include "nav/NavSystem.h"
#include "physics/BoxCollider.h"
#include "ui/GlyphCache.h"

using namespace shadeon::game;

namespace shadeon::app::map {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The colours of the map and its legend.
constexpr Rgb kBackground{24, 24, 28};
// Ground of the panels, and also the middle of a story marker, which is what makes that marker
// look like a ring.
constexpr Rgb kPanel{44, 44, 50};
constexpr Rgb kNav{52, 84, 120};
constexpr Rgb kWall{200, 200, 200};
constexpr Rgb kStory{150, 90, 200};
constexpr Rgb kScare{230, 60, 60};
constexpr Rgb kDoorZone{60, 170, 90};
constexpr Rgb kRefuge{60, 200, 220};
constexpr Rgb kOtherVolume{120, 120, 90};
constexpr Rgb kDoorClosed{200, 120, 40};
constexpr Rgb kDoorOpen{250, 220, 60};
constexpr Rgb kText{230, 230, 230};
// Ghost paths index this with g % 4 and the legend stops at four names, so a change in the number
// of entries must be carried to both places.
constexpr Rgb kGhostColours[] = {{255, 80, 200}, {255, 140, 60}, {160, 255, 120}, {120, 160, 255}};

// The scare scripts; the other story triggers are drawn as story volumes.
bool isScare(const std::string& cls) {
    // Matched exactly, capitals included, against the class name. A new script missing from this
    // set is drawn in the story colour.
    static const std::set<std::string> scares = {"ghostscr", "chufasound", "ghostscary", "xinlikongju", "guizi",
                                                 "ghostwall", "xiaochunvgui", "MAINER"};
    return scares.count(cls) > 0;
}

Rgb timeColour(double t) {  // 0 blue, 0.5 green, 1 red
    t = std::clamp(t, 0.0, 1.0);
    // Clamping before the cast matters: a channel may come out at 1.5 or -0.5, and converting such
    // a product to uint8_t would not give a usable colour.
    const auto ramp = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255); };
    // Worked through: t = 0 gives red 0, green about 50, blue 255; t = 0.25 gives 0, 153, 255; t =
    // 0.5 gives 127, 255, 127; t = 1 gives 255, about 50, 0.
    return {ramp(2 * t - 0.5 + 0.5 * (t > 0.5)), ramp(1 - std::fabs(2 * t - 1) * 0.8), ramp(1.5 - 2 * t)};
}

class Canvas {
public:
    Canvas(int w, int h) : image(w, h) { fill(0, 0, w, h, kBackground); }
    void pixel(int x, int y, Rgb c, float alpha = 1) {
        // The other drawing methods end here, so shapes that reach past the picture are cut off
        // instead of writing outside the buffer.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        uint8_t* p = image.at(x, y);
        // Blends towards the new colour: alpha 0.45 of 150 over 44 gives 44 + 106 * 0.45, stored
        // as 91. Alpha 1 replaces the old value.
        p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * alpha);
        p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * alpha);
        p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * alpha);
        p[3] = 255;
    }
    // The end coordinates are exclusive, so x0 = 4 and x1 = 8 paint four columns, and an empty or
    // reversed range paints nothing.
    void fill(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1) {
        for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) pixel(x, y, c, alpha);
    }
    // A pixel belongs to the disc when its centre, at +0.5, lies within the radius. The loop
    // bounds are a little generous and the distance test trims them.
    void disc(float cx, float cy, float r, Rgb c) {
        for (int y = int(cy - r); y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r); x <= int(cx + r) + 1; ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) pixel(x, y, c);
    }
    // Stamps discs about half a pixel apart, so the stroke has no gaps and gets round ends. A 10
    // px line takes 20 steps and 21 discs; a zero-length line still takes one step, which avoids
    // dividing by zero and leaves a dot.
    void line(float x0, float y0, float x1, float y1, float width, Rgb c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        const int steps = std::max(1, int(len * 2));
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / steps;
            disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f, c);
        }
    }
    Image image;
};

// Text from the UI font's glyphs; a hollow box per character without a font.
class TextPen {
public:
    explicit TextPen(const std::string& font) { hasFont_ = !font.empty() && glyphs_.openFont(font, nullptr); }
    // Writes `text` with its baseline at y (pixels from the top); returns the end of the text.
    int write(Canvas& canvas, int x, int y, const std::string& text, int size = 14) {
        // Text is taken byte by byte. The unsigned type keeps bytes above 127 from becoming
        // negative glyph codes; a multi-byte UTF-8 character is looked up as several glyphs.
        for (unsigned char ch : text) {
            if (!hasFont_) {
                if (ch != ' ') {
                    canvas.fill(x, y - size * 2 / 3, x + size / 2, y - size * 2 / 3 + 1, kText);
                    canvas.fill(x, y - 1, x + size / 2, y, kText);
                }
                // Without a font the advance is fixed: at size 14 the marks are 7 px wide and the
                // pen moves 9, so layout that relies on the returned x still works.
                x += size * 2 / 3;
                continue;
            }
            const Glyph& g = glyphs_.glyph(ch, size, false);
            const AlphaBitmap& atlas = glyphs_.atlas();
            for (int gy = 0; gy < int(g.size.y); ++gy)
                for (int gx = 0; gx < int(g.size.x); ++gx) {
                    // Glyph rows count upwards while picture rows count downwards, hence the minus
                    // on gy below. With no offset, row 0 lands on y - 1, just above the baseline.
                    const int ax = int(g.atlas.x) + gx, ay = int(g.atlas.y) + gy;  // atlas rows from the bottom
                    const uint8_t a = atlas.pixels[static_cast<std::size_t>(ay) * atlas.width + ax];
                    if (a) canvas.pixel(x + int(g.offset.x) + gx, y - int(g.offset.y) - gy - 1, kText, a / 255.0f);
                }
            x += int(std::lround(g.advance));
        }
        return x;
    }

private:
    GlyphCache glyphs_;
    bool hasFont_ = false;
};

// A collider with its bounds, taken once so that the drawing passes need not transform corners
// again. The pointer does not own the collider.
struct Box {
    const BoxCollider* collider;
    Vec3 lo, hi;  // world bounds
};

// Sends the eight corners through the object's transform and keeps the extremes. The bits of i
// choose the signs: i = 5 is +x, -y, +z. For a turned box the result is larger than the box
// itself, so callers test again in local space.
Box boundsOf(const BoxCollider& c) {
    const Transform& t = c.object().transform();
    const Vec3 h = c.size() * 0.5f;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = c.center() + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        const Vec3 w = t.transformPoint(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {&c, lo, hi};
}

// Bringing the point into the collider's space lets rotation and scale drop out, leaving a plain
// comparison with half the size. Points on a face count as inside.
bool insideBox(const BoxCollider& c, Vec3 p) {
    const Vec3 local = c.object().transform().inverseTransformPoint(p) - c.center();
    const Vec3 h = c.size() * 0.5f;
    return std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
}

std::vector<Box> boxes(World& world) {
    std::vector<Box> out;
    for (BoxCollider* c : world.findComponents<BoxCollider>()) out.push_back(boundsOf(*c));
    return out;
}

// Where a volume belongs in the legend.
Rgb volumeColour(const SceneObject& o) {
    // The first component that matches settles the colour, so on an object with both a door
    // trigger and a story trigger their order decides.
    for (const auto& c : o.components()) {
        if (dynamic_cast<const DoorTrigger*>(c.get())) return kDoorZone;
        if (dynamic_cast<const duobi*>(c.get())) return kRefuge;
        if (dynamic_cast<const StoryTrigger*>(c.get())) return isScare(c->classInfo().name) ? kScare : kStory;
    }
    return kOtherVolume;
}

// Climbs from the object through its parents, so a collider on a child of the turning part also
// counts as door and not as wall.
bool isDoorLeaf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().getComponent<DoorRotation>()) return true;
    return false;
}

}  // namespace

// Finds a base height from the paths, sorts path points and story triggers into storeys above it,
// and returns the used storeys from the top down. Unused storeys get no band: with base 4 and
// height 4, storeys 0 and 2 give 12 to 16 and then 4 to 8.
std::vector<HeightBand> storeyBands(World& world, const RunRecord& run, float storeyHeight) {
    float lowest = std::numeric_limits<float>::max();
    std::set<int> used;
    auto mark = [&](float y) { lowest = std::min(lowest, y); };
    for (const TimedPoint& p : run.player.points) mark(p.p.y);
    for (const MapPath& g : run.ghosts)
        for (const TimedPoint& p : g.points) mark(p.p.y);
    // The untouched maximum means that no path has a point. Box tops then stand in for floors, and
    // with no boxes either, one band from 0 is returned.
    if (lowest == std::numeric_limits<float>::max()) {
        for (const Box& b : boxes(world)) mark(b.hi.y);
        if (lowest == std::numeric_limits<float>::max()) return {HeightBand{0, storeyHeight}};
    }
    // Rounds down to a multiple of the storey height, with a little slack for a point just under a
    // floor: 3.97 at height 4 gives 0.9925 + 0.01, so the base is 4 and not 0.
    const float base = std::floor(lowest / storeyHeight + 0.01f) * storeyHeight;
    // The slack is 0.02 of a storey, 8 cm at 4 m. With base 4, a height of 7.95 gives 0.9875 +
    // 0.02 and counts as storey 1.
    auto storeyOf = [&](float y) { return int(std::floor((y - base) / storeyHeight + 0.02f)); };
    for (const TimedPoint& p : run.player.points) used.insert(storeyOf(p.p.y));
    for (const MapPath& g : run.ghosts)
        for (const TimedPoint& p : g.points) used.insert(storeyOf(p.p.y));
    // Triggers can lie below the base, which came from the paths, and so give negative storeys;
    // the range check below drops those, as well as storeys from 64 up.
    for (StoryTrigger* s : world.findComponents<StoryTrigger>()) used.insert(storeyOf(s->object().transform().position().y));
    std::vector<HeightBand> bands;
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        if (*it >= 0 && *it < 64) bands.push_back({base + *it * storeyHeight, base + (*it + 1) * storeyHeight});
    return bands;
}

Image drawRunMap(World& world, const RunRecord& run, const std::vector<HeightBand>& bands, const MapStyle& style,
                 std::vector<MapPanel>* panels) {
    const std::vector<Box> all = boxes(world);
    // The level's extent on the ground: every box in a band and every path point.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    auto grow = [&](float x, float z) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    };
    for (const Box& b : all)
        if (std::any_of(bands.begin(), bands.end(), [&](const HeightBand& h) { return b.hi.y >= h.low && b.lo.y < h.high; }))
            grow(b.lo.x, b.lo.z), grow(b.hi.x, b.hi.z);
    for (const TimedPoint& p : run.player.points) grow(p.p.x, p.p.z);
    // Still reversed means that nothing widened the extent. A 10 m square takes its place, 12 m
    // after the border, so the sizes below stay positive.
    if (minX > maxX) minX = -5, maxX = 5, minZ = -5, maxZ = 5;
    minX -= 1, minZ -= 1, maxX += 1, maxZ += 1;
    const float ppm = style.pixelsPerMetre;
    const int margin = 8, title = 20, legendHeight = 70;
    // Rounded up so that the last part of a metre still gets a pixel. At 16 px per metre a 12 m
    // extent gives 192.
    const int panelW = int(std::ceil((maxX - minX) * ppm)), panelH = int(std::ceil((maxZ - minZ) * ppm));
    const int width = std::max(panelW + 2 * margin, 780);  // the legend's width at the least
    // Each band takes its title, panel and one margin. Two bands of 192 px need 2 * 220 + 8 + 70 =
    // 518 rows.
    const int height = int(bands.size()) * (panelH + title + margin) + margin + legendHeight;
    Canvas canvas(width, height);
    TextPen pen(style.fontPath);

    // Stays null when there is no navigation service or it holds no mesh; the nav layer is then
    // left out.
    const NavMesh* mesh = world.tryService<NavSystem>() ? world.tryService<NavSystem>()->mesh() : nullptr;
    for (std::size_t bi = 0; bi < bands.size(); ++bi) {
        const HeightBand& band = bands[bi];
        const int top = margin + int(bi) * (panelH + title + margin) + title;
        // Records the same origin and scale that px and py use, so a caller can place world points
        // on the picture. Entries are appended; what the vector already held stays.
        if (panels) panels->push_back({band, margin, top, panelW, panelH, minX, maxZ, ppm});
        auto px = [&](float x) { return margin + (x - minX) * ppm; };
        // World z grows up the page while rows grow down it, so z is measured back from maxZ.
        auto py = [&](float z) { return top + (maxZ - z) * ppm; };
        char label[96];
        std::snprintf(label, sizeof label, "y %.1f to %.1f m", band.low, band.high);
        pen.write(canvas, margin, top - 5, label);
        canvas.fill(margin, top, margin + panelW, top + panelH, kPanel);
        const float cut = band.low + 1.2f;
        // The navigation mesh, sampled on a grid of cells a quarter metre wide.
        if (mesh) {
            const float cell = 0.25f;
            for (float z = minZ + cell / 2; z < maxZ; z += cell)
                for (float x = minX + cell / 2; x < maxX; x += cell) {
                    Vec3 ground;
                    if (!mesh->nearestPoint({x, band.low + 1.0f, z}, ground)) continue;
                    // The nearest point may be far to the side, so a cell is painted only when
                    // that point lies within 0.125 m of its centre on the ground. Without this,
                    // cells off the mesh would be filled too.
                    if (std::hypot(ground.x - x, ground.z - z) > cell * 0.5f) continue;
                    // Rejects mesh found on another storey above or below the probe.
                    if (ground.y < band.low - 0.4f || ground.y > band.low + 2.0f) continue;
                    // Rounding outwards makes neighbouring cells meet without seams at scales
                    // where a cell is not a whole number of pixels.
                    canvas.fill(int(px(x - cell / 2)), int(py(z + cell / 2)), int(std::ceil(px(x + cell / 2))),
                                int(std::ceil(py(z - cell / 2))), kNav);
                }
        }
        // Boxes: volumes in the band (half see-through), walls crossing the cutting height, leaves.
        for (int pass = 0; pass < 2; ++pass)
            for (const Box& b : all) {
                const BoxCollider& c = *b.collider;
                const SceneObject& o = c.object();
                if (!o.activeInHierarchy()) continue;
                const bool volume = c.isTrigger();
                // The first pass takes triggers and the second solid boxes, so walls and doors are
                // painted over the tint of the volumes.
                if ((pass == 0) != volume) continue;
                // A volume needs only to overlap the band, but a solid box must reach the cutting
                // height: with the floor at 0, a box 0.8 m high stays off the map.
                if (volume ? (b.hi.y < band.low || b.lo.y >= band.high) : (b.lo.y > cut || b.hi.y < cut)) continue;
                Rgb colour = volume ? volumeColour(o) : kWall;
                if (!volume && isDoorLeaf(o)) colour = kDoorClosed;
                for (int y = std::max(top, int(py(b.hi.z))); y < std::min(top + panelH, int(std::ceil(py(b.lo.z)))); ++y)
                    for (int x = std::max(margin, int(px(b.lo.x))); x < std::min(margin + panelW, int(std::ceil(px(b.hi.x)))); ++x) {
                        // The inverse of px and py, taken at the pixel's centre.
                        const float wx = minX + (x + 0.5f - margin) / ppm, wz = maxZ - (y + 0.5f - top) / ppm;
                        // A volume may end below or begin above the cut, so the sample height is
                        // moved into its bounds.
                        const float wy = volume ? std::clamp(cut, b.lo.y, b.hi.y) : cut;
                        const Vec3 local = o.transform().inverseTransformPoint({wx, wy, wz}) - c.center();
                        const Vec3 h = c.size() * 0.5f;
                        // Trims the bounds to the real outline: an unscaled 4 by 0.2 m wall turned
                        // 45 degrees has bounds nearly 3 m square. Height is not tested here, as
                        // the check against the band has settled it.
                        if (std::fabs(local.x) > h.x || std::fabs(local.z) > h.z) continue;
                        canvas.pixel(x, y, colour, volume ? 0.45f : 1.0f);
                    }
            }
        // Door leaves that opened during the run, drawn over their closed colour.
        for (const MapEvent& e : run.events)
            if (e.kind == MapEvent::Kind::Door && e.where.y >= band.low - 0.5f && e.where.y < band.high - 0.5f) {
                // The event holds the leaf's path, looked up again here; a leaf that is no longer
                // found is skipped. Its colliders are measured where they stand now.
                if (SceneObject* leaf = world.find(e.what))
                    for (BoxCollider* c : leaf->getComponentsInChildren<BoxCollider>()) {
                        const Box b = boundsOf(*c);
                        for (int y = int(py(b.hi.z)); y < int(std::ceil(py(b.lo.z))); ++y)
                            for (int x = int(px(b.lo.x)); x < int(std::ceil(px(b.hi.x))); ++x) {
                                const float wx = minX + (x + 0.5f - margin) / ppm, wz = maxZ - (y + 0.5f - top) / ppm;
                                if (insideBox(*c, {wx, std::clamp(cut, b.lo.y, b.hi.y), wz})) canvas.pixel(x, y, kDoorOpen);
                            }
                    }
            }
        // The band is shifted down half a metre at both ends, so a point at 3.7 belongs to the
        // band from 4 and not to the one below. Touching bands never share a point.
        auto inBand = [&](Vec3 p) { return p.y >= band.low - 0.5f && p.y < band.high - 0.5f; };
        // A jump of more than 1.5 m in a frame (a respawn) is not a walk: no line across it.
        auto joined = [&](Vec3 a, Vec3 b) { return inBand(a) && inBand(b) && (a - b).length() < 1.5f; };
        // Paths: the ghosts', then the player's, coloured by time.
        for (std::size_t g = 0; g < run.ghosts.size(); ++g) {
            // Ghosts past the fourth reuse the colours from the start. A segment whose ends lie in
            // different bands is drawn in neither panel.
            const auto& pts = run.ghosts[g].points;
            for (std::size_t i = 1; i < pts.size(); ++i)
                if (joined(pts[i].p, pts[i - 1].p))
                    canvas.line(px(pts[i - 1].p.x), py(pts[i - 1].p.z), px(pts[i].p.x), py(pts[i].p.z), 2,
                                kGhostColours[g % 4]);
        }
        // Drawn after the ghosts and one pixel wider, so it stays visible where they cross. In a
        // 30 s run the segment ending at 15 s gets t = 0.5; a run of zero length uses 0 to avoid
        // the division.
        const auto& pts = run.player.points;
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (joined(pts[i].p, pts[i - 1].p))
                canvas.line(px(pts[i - 1].p.x), py(pts[i - 1].p.z), px(pts[i].p.x), py(pts[i].p.z), 3,
                            timeColour(run.seconds > 0 ? pts[i].time / run.seconds : 0));
        // Markers: a story volume entered (white ring), a door opened (yellow), a catch (red cross).
        for (const MapEvent& e : run.events) {
            if (!inBand(e.where)) continue;
            const float x = px(e.where.x), y = py(e.where.z);
            if (e.kind == MapEvent::Kind::Story) {
                canvas.disc(x, y, 5, kText);
                canvas.disc(x, y, 3, kPanel);
            } else if (e.kind == MapEvent::Kind::Door) {
                // The exclusive ends make this a 9 px square centred on the event.
                canvas.fill(int(x) - 4, int(y) - 4, int(x) + 5, int(y) + 5, kDoorOpen);
            } else {
                // Whatever is neither Story nor Door lands here, so a new event kind would be
                // drawn as a catch until it gets its own branch.
                canvas.line(x - 6, y - 6, x + 6, y + 6, 3, kScare);
                canvas.line(x - 6, y + 6, x + 6, y - 6, 3, kScare);
            }
        }
    }
    // The legend and the scale bar.
    const int legendTop = height - legendHeight + 6;
    struct Entry {
        Rgb colour;
        const char* text;
    };
    const Entry entries[] = {{kWall, "wall"},       {kNav, "nav mesh"},     {kStory, "story"},     {kScare, "scare"},
                             {kDoorZone, "door zone"}, {kRefuge, "refuge"}, {kOtherVolume, "other volume"}, {kDoorClosed, "door"},
                             {kDoorOpen, "door opened"}};
    int x = margin;
    for (const Entry& e : entries) {
        canvas.fill(x, legendTop, x + 12, legendTop + 12, e.colour);
        // write returns where the text ended, so entries follow one another at their real width
        // with either kind of lettering.
        x = pen.write(canvas, x + 16, legendTop + 11, e.text) + 12;
    }
    int y = legendTop + 30;
    x = margin;
    // Forty strips of 2 px; dividing by 39 makes the last one exactly t = 1.
    for (int i = 0; i < 40; ++i) canvas.fill(x + i * 2, y - 8, x + i * 2 + 2, y, timeColour(i / 39.0));
    x = pen.write(canvas, x + 86, y, "player 0 to " + std::to_string(int(std::lround(run.seconds))) + " s") + 12;
    for (std::size_t g = 0; g < run.ghosts.size() && g < 4; ++g) {
        canvas.fill(x, y - 8, x + 12, y, kGhostColours[g]);
        std::string name = run.ghosts[g].name;
        // Shows the last part of the path. Without a slash, npos + 1 wraps to 0 and the whole name
        // is kept.
        x = pen.write(canvas, x + 16, y, name.substr(name.rfind('/') + 1)) + 12;
    }
    y += 24;
    x = margin;
    // A longer bar for wide levels: 10 m is 160 px at 16 px per metre.
    const float barMetres = (maxX - minX) > 40 ? 10 : 5;
    canvas.fill(x, y - 6, x + int(barMetres * ppm), y - 2, kText);
    canvas.fill(x, y - 10, x + 2, y, kText);
    canvas.fill(x + int(barMetres * ppm) - 2, y - 10, x + int(barMetres * ppm), y, kText);
    x = pen.write(canvas, x + int(barMetres * ppm) + 8, y, std::to_string(int(barMetres)) + " m") + 16;
    // The ring's middle uses the background colour here because the legend lies outside the
    // panels.
    canvas.disc(x + 5, y - 5, 5, kText), canvas.disc(x + 5, y - 5, 3, kBackground);
    x = pen.write(canvas, x + 14, y, "volume entered") + 12;
    canvas.fill(x, y - 9, x + 9, y, kDoorOpen);
    x = pen.write(canvas, x + 14, y, "door opened") + 12;
    canvas.line(x, y - 10, x + 10, y, 3, kScare), canvas.line(x, y, x + 10, y - 10, 3, kScare);
    pen.write(canvas, x + 16, y, "caught");
    return canvas.image;
}

}  // namespace shadeon::app::map
