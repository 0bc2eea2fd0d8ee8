#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "render/ScreenDrawList.h"
#include "ui/Picture.h"

namespace shadeon {

class GlyphCache;
class SceneObject;
class UiInputField;
class UiLayout;
struct UiBox;

// What the pointers are doing, for the elements' looks.
struct UiPointerLook {
    const SceneObject* pressed = nullptr;  // a button or toggle held down
    const UiInputField* focused = nullptr; // the field with the caret
    double time = 0;                       // [Unit: s] unscaled, for the caret's blink
};

// Turns a laid-out UI into screen quads, back to front. Per element, in this order: its image
// (UiImage with fillAmount, filling from the left; flat colour without a picture) or raw image,
// slider track, fill and handle, toggle box and check (each from its picture, or flat), input
// field box, text and caret, then its UiText. A button's or toggle's image is darkened while
// pressed and faded while it is not interactable; without a picture it is the plain face (a
// dark box in a light frame, tinted by the image's colour). Colours are clamped to 0..1.
class UiPainter {
public:
    explicit UiPainter(GlyphCache& glyphs) : glyphs_(glyphs) {}

    void paint(const UiLayout& layout, const UiPointerLook& look, ScreenDrawList& out);

    // The look of the parts drawn without pictures.
    static constexpr Color kTrack{0.10f, 0.10f, 0.12f, 0.85f};
    static constexpr Color kFill{0.72f, 0.10f, 0.08f, 1};
    static constexpr Color kHandle{0.92f, 0.90f, 0.86f, 1};
    static constexpr Color kBox{0.08f, 0.08f, 0.09f, 0.9f};
    static constexpr Color kFrame{0.60f, 0.58f, 0.55f, 1};
    static constexpr Color kFieldText{0.92f, 0.90f, 0.86f, 1};

private:
    void paintBox(const UiBox& box, const UiPointerLook& look);
    void quad(const Rect& r, Color c, int texture = -1, Rect uv = {0, 0, 1, 1});
    void frame(const Rect& r, float thickness, Color c);
    int picture(const std::string& name, int frame);
    // A part drawn from its picture when it has one, else in its flat colour.
    void part(const Rect& r, Color flat, const PicturePtr& picture, Rect uv = {0, 0, 1, 1});
    void text(const std::string& content, Color color, int pixelSize, const Rect& box, int align, bool wrap,
              Rect* caret = nullptr);

    GlyphCache& glyphs_;
    ScreenDrawList* out_ = nullptr;
    int atlasTexture_ = -1;
    std::vector<std::size_t> atlasQuads_;  // quads whose uv is in atlas pixels until the end
    std::unordered_map<std::string, int> pictures_;
};

}  // namespace shadeon
