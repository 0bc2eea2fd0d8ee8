/*
 * Turns the laid-out boxes into a flat list of coloured and textured quads, back to front. Within
 * one box the image, raw image, slider, toggle, input field and label are drawn in that order,
 * each over the last. Everything passes through quad(), which drops what would not show. Pictures
 * and the glyph atlas join the draw list's textures at their first use in a frame. The output
 * pointer, texture indices and list of atlas quads serve a single paint() call, so the drawing
 * helpers work only while it runs.
 */
#include "ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "ui/GlyphCache.h"
#include "ui/RichText.h"
#include "ui/TextLayout.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiLayout.h"
#include "ui/UiRawImage.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace shadeon {

namespace {

Color clamped(Color c) {
    // NaN needs its own test because std::clamp would return it unchanged.
    auto f = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// The selectable that gives the object's image its state tint.
const UiSelectable* stateOf(const SceneObject& o) {
    // A button wins over a toggle. Sliders and input fields give null, so an image on them keeps
    // its own colour.
    if (const UiButton* b = o.getComponent<UiButton>()) return b;
    if (const UiToggle* t = o.getComponent<UiToggle>()) return t;
    return nullptr;
}

Rect inset(const Rect& r, float by) {
    return {r.xMin() + by, r.yMin() + by, std::max(0.0f, r.xMax() - r.xMin() - 2 * by),
            std::max(0.0f, r.yMax() - r.yMin() - 2 * by)};
}

}  // namespace

void UiPainter::paint(const UiLayout& layout, const UiPointerLook& look, ScreenDrawList& out) {
    out.clear();
    out.width = static_cast<int>(layout.screen().x);
    out.height = static_cast<int>(layout.screen().y);
    out_ = &out;
    // Texture and quad indices belong to the list being filled, so those of the previous frame
    // have to go before painting starts.
    atlasTexture_ = -1;
    atlasQuads_.clear();
    pictures_.clear();
    glyphs_.beginFrame();
    for (const UiBox& box : layout.boxes()) paintBox(box, look);
    // The atlas may have grown while the frame was painted: texture coordinates are fixed last.
    const AlphaBitmap& atlas = glyphs_.atlas();
    const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
    // Glyph quads hold atlas pixels until here. With a 512 pixel wide atlas, x 128 becomes 0.25;
    // dividing while painting would leave early glyphs wrong if the atlas grew later.
    for (std::size_t q : atlasQuads_) {
        Rect& uv = out.quads[q].uv;
        uv = {uv.x / w, uv.y / h, uv.width / w, uv.height / h};
    }
    out_ = nullptr;
}

void UiPainter::quad(const Rect& r, Color c, int texture, Rect uv) {
    c = clamped(c);
    // Only a size of exactly zero is dropped; a negative one still makes a quad. Callers must not
    // assume that a quad was added.
    if (c.a <= 0 || r.width == 0 || r.height == 0) return;
    out_->quads.push_back({r, uv, c, texture, {}});
}

void UiPainter::frame(const Rect& r, float t, Color c) {
    const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    // The thickness is held to half the shorter side. A 100 x 40 frame with t 2 gets two bars of
    // 100 x 2 and two sides of 2 x 36, which leave the corners out so a translucent colour is not
    // laid twice. With t 30 it becomes 20, and the sides shrink to nothing.
    t = std::min({t, (x1 - x0) / 2, (y1 - y0) / 2});
    if (t <= 0) return;
    quad({x0, y0, x1 - x0, t}, c);
    quad({x0, y1 - t, x1 - x0, t}, c);
    quad({x0, y0 + t, t, y1 - y0 - 2 * t}, c);
    quad({x1 - t, y0 + t, t, y1 - y0 - 2 * t}, c);
}

// A picture is drawn in white, untinted, and `flat` is used only without one. `uv` matters only
// for a picture.
void UiPainter::part(const Rect& r, Color flat, const PicturePtr& pic, Rect uv) {
    if (pic) quad(r, Color::white(), picture(pic->name, pic->frame), uv);
    else quad(r, flat);
}

int UiPainter::picture(const std::string& name, int frame) {
    // The frame is part of the key, so two frames of one picture get separate textures while
    // repeated uses share one index.
    const std::string key = name + '#' + std::to_string(frame);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    ScreenTexture t;
    t.kind = ScreenTexture::Kind::Picture;
    t.picture = name;
    t.frame = frame;
    const int index = out_->addTexture(std::move(t));
    pictures_.emplace(key, index);
    return index;
}

void UiPainter::text(const std::string& content, Color color, int pixelSize, const Rect& box, int align, bool wrap,
                     Rect* caret) {
    const std::vector<RichChar> chars = parseRichText(content, color);
    const TextLayoutResult laid = layoutText(glyphs_, chars, pixelSize, box, static_cast<UiTextAlign>(align), wrap);
    // Set before the early return, so an empty input field still gets a caret.
    if (caret) *caret = laid.caret;
    if (laid.glyphs.empty()) return;
    if (atlasTexture_ < 0) {
        ScreenTexture t;
        t.kind = ScreenTexture::Kind::Alpha;
        t.alpha = &glyphs_.atlas();
        atlasTexture_ = out_->addTexture(std::move(t));
    }
    for (const PlacedGlyph& g : laid.glyphs) {
        const std::size_t before = out_->quads.size();
        quad(g.rect, g.color, atlasTexture_, g.atlas);
        // quad() may have dropped the glyph, for instance a fully transparent one. Recording the
        // index anyway would make paint() rescale the coordinates of whichever quad came next.
        if (out_->quads.size() > before) atlasQuads_.push_back(before);
    }
}

void UiPainter::paintBox(const UiBox& box, const UiPointerLook& look) {
    const SceneObject& o = *box.object;
    const Rect& r = box.rect;
    const float s = box.scale;

    if (const UiImage* image = o.getComponent<UiImage>(); image && image->enabled()) {
        Color c = image->color();
        if (const UiSelectable* sel = stateOf(o)) {
            // The non-interactable tint takes precedence, so such an element never looks pressed.
            if (!sel->isInteractable()) c = c * Color{0.55f, 0.55f, 0.55f, 0.6f};
            else if (look.pressed == &o) c = c * Color{0.7f, 0.7f, 0.7f, 1};
        }
        const float fill = image->fillAmount();
        // The fill cuts the image from its left edge, and the texture width is cut alike, so a
        // picture is cropped rather than squeezed: fill 0.25 on a 200 pixel image shows its left
        // quarter in 50 pixels.
        const Rect shown{r.x, r.y, r.width * fill, r.height};
        if (image->picture()) {
            quad(shown, c, picture(image->picture()->name, image->picture()->frame), {0, 0, fill, 1});
        } else if (stateOf(o)) {
            // A button without a picture gets the plain face, so a light label stays readable.
            quad(shown, kBox * c);
            // The line grows with the canvas scale but keeps at least one pixel; at scale 0.2 the
            // rounded width would be 0.
            frame(shown, std::max(1.0f, std::round(2 * s)), kFrame * c);
        } else {
            quad(shown, c);
        }
    }
    if (const UiRawImage* raw = o.getComponent<UiRawImage>(); raw && raw->enabled()) {
        const int tex = raw->picture() ? picture(raw->picture()->name, raw->picture()->frame) : -1;
        quad(r, raw->color(), tex);
    }
    if (const UiSlider* slider = o.getComponent<UiSlider>(); slider && slider->enabled()) {
        const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        const float h = std::abs(r.height);
        part(r, kTrack, slider->trackPicture);
        part({r.x, r.y, r.width * t, r.height}, kFill, slider->fillPicture, {0, 0, t, 1});
        if (slider->interactable()) {
            // The handle is centred on the end of the fill and stands out above and below the
            // track. For a 600 x 32 track at 0.25 the fill ends at 150 and the 48 pixel handle
            // spans 126 to 174; at either end half of it lies outside.
            const float side = h * 1.5f;
            part({r.x + r.width * t - side / 2, r.center().y - side / 2, side, side}, kHandle, slider->handlePicture);
        }
    }
    if (const UiToggle* toggle = o.getComponent<UiToggle>(); toggle && toggle->enabled()) {
        // The box is a square of the shorter side at the left edge, so a 200 x 48 toggle gets a 48
        // pixel box, with a 24 pixel check mark when on.
        const float side = std::min(std::abs(r.width), std::abs(r.height));
        const Rect boxRect{r.xMin(), r.center().y - side / 2, side, side};
        if (toggle->boxPicture) {
            part(boxRect, kBox, toggle->boxPicture);
        } else {
            quad(boxRect, kBox);
            frame(boxRect, std::max(1.0f, std::round(3 * s)), kFrame);
        }
        if (toggle->isOn()) part(inset(boxRect, side * 0.25f), kFill, toggle->checkPicture);
    }
    if (const UiInputField* field = o.getComponent<UiInputField>(); field && field->enabled()) {
        quad(r, kBox);
        frame(r, std::max(1.0f, std::round(2 * s)), look.focused == field ? kHandle : kFrame);
        const float h = std::abs(r.height);
        // Margin and text size follow the field's height, not a font setting: a height of 72 gives
        // a margin of 14.4 and 36 pixel text.
        const Rect inner = inset(r, h * 0.2f);
        Rect caret;
        const int px = std::max(1, static_cast<int>(std::round(h * 0.5f)));
        text(field->text(), kFieldText, px, inner, static_cast<int>(UiTextAlign::Left), false, &caret);
        // The caret blinks twice a second while the field has the focus.
        if (look.focused == field && std::fmod(look.time, 1.0) < 0.5) quad(caret, kFieldText);
    }
    if (const UiText* label = o.getComponent<UiText>(); label && label->enabled()) {
        const int px = static_cast<int>(std::round(static_cast<float>(label->fontSize()) * s));
        // A font size that rounds to zero pixels on a small screen draws nothing, unlike the input
        // field's text, which is held to at least one pixel.
        if (px > 0 && !label->text().empty())
            text(label->text(), label->color(), px, r, static_cast<int>(label->alignment()), label->wrap());
    }
}

}  // namespace shadeon
