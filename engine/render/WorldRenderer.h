#pragma once
#include <memory>
#include <string>

#include "render/RenderQuality.h"

namespace shadeon {

class Display;
class Log;
class World;
class VideoFrameSource;
struct ScreenDrawList;

// What the last frame cost.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;      // every draw call: shadow map, cameras and screen quads
    int objectsDrawn = 0;   // instances drawn by the cameras
    int objectsCulled = 0;  // renderers outside a camera's view or culling mask
    int lights = 0;         // enabled lights in the world
    bool shadow = false;    // a spot light's shadow map was drawn
    int screenQuads = 0;
};

// Draws a world into a display: the shadow map of one spot light, then every enabled camera in
// depth order (each into its viewport with its clear, culling mask and projection), then the
// screen draw list on top. A forward renderer: each object takes its eight nearest lights;
// opaque objects are sorted by shader, texture and mesh and drawn instanced, transparent ones
// back to front. Drawing only reads the world.
//
// The screen draw list is the one handed to draw(), or else the world's ScreenDrawList service
// (world.provide<ScreenDrawList>(&list)), through which the UI layout hands over its quads each
// frame. Textures are read from assets/textures/ and pictures from assets/pictures/ under the
// world's content root.
class WorldRenderer {
public:
    // Builds the shaders on the display's context; throws std::runtime_error with the compiler's
    // message if they do not build.
    explicit WorldRenderer(Display& display);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    void draw(World& world);
    void draw(World& world, const ScreenDrawList* screen);

    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const;
    // Where pictures showing a video frame get their pixels (null: none; a stand-in is drawn).
    void setVideoFrames(VideoFrameSource* source);
    const FrameStats& stats() const;
    // Where the renderer reports problems (a missing texture, an unknown shader), once each;
    // null (the default): the drawn world's log.
    void setLog(Log* log);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shadeon
