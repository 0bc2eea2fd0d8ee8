#pragma once
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/Subsystem.h"
#include "math/Vec2.h"
#include "render/ScreenDrawList.h"
#include "ui/GlyphCache.h"
#include "ui/UiLayout.h"
#include "ui/UiPainter.h"

namespace shadeon {

class Component;
class Input;
class Log;
class SceneObject;
class UiInputField;
class World;

// Joins the UI to a world: routes pointer presses (the left mouse button, and every touch) to
// the element under them, and lays out and paints the UI into a screen draw list when asked.
// Offered to the renderer and tests as a world service (world.service<UiSystem>()); its draw
// list is also the world's ScreenDrawList service, which a renderer draws over the cameras.
// With painting each frame on (off by default, so headless runs without pictures pay nothing),
// the render step of every frame paints it, showing the UI as the frame is drawn.
//
// Pointers are read in frameBegin, so the input system must be created first. A press on a
// button or toggle arms it and the release over the same element clicks or flips it; a press
// on a slider sets its value from the pointer's x and drags it until release; a press on an
// input field gives it the focus (the caret), a press anywhere else takes the focus away; keys
// pressed while a field has the focus type into it (letters, with shift in capitals, digits,
// space and . - , / ;), backspace takes the last character away, return confirms the text
// (its end-edit event) and, like escape, ends the focus. On a phone the mouse button only
// mirrors the first finger, so only the touches count there.
class UiSystem final : public Subsystem {
public:
    // `fontPath`: the UI font; opened on the first paint. A file that cannot be read is an
    // error in the log and texts are drawn as boxes.
    UiSystem(World& world, std::string fontPath = defaultFontPath());
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Lays out the UI as it is now and paints it. The list stays valid until the next call.
    const ScreenDrawList& paint();
    void setPaintEachFrame(bool on) { paintEachFrame_ = on; }
    // Where a font problem is reported; null (the default): the world's log.
    void setLog(Log* log) { log_ = log; }
    // The layout as of the last paint or pointer press.
    const UiLayout& layout() const { return layout_; }
    // Lays out the UI as it is now, for the current screen.
    const UiLayout& updateLayout();
    // [Unit: px] The screen the UI is laid out for: the Screen service's, else the input's.
    Vec2 screenSize() const;

    // Pointer gestures, as frameBegin feeds them; `pointer` names the finger (-1 the mouse).
    void press(int pointer, Vec2 at);
    void drag(int pointer, Vec2 at);
    void release(int pointer, Vec2 at);
    void cancel(int pointer);
    UiInputField* focused() const;

    void frameBegin(World& world) override;
    void render(World& world) override;
    void sceneUnloading(World& world) override;

    // The Debian font package's WenQuanYi Micro Hei (Latin and Chinese).
    static std::string defaultFontPath();
    // `<content>/assets/fonts/ui.ttf` (or .ttc, .otf) when the content folder has one, else
    // defaultFontPath().
    static std::string findFontPath(const std::string& contentDir);

    static constexpr int kMouse = -1;

private:
    struct Held {
        int pointer;
        Ref<SceneObject> target;
    };
    Held* held(int pointer);
    void type(const Input& input);
    void slideTo(SceneObject& target, Vec2 at);

    World& world_;
    std::string fontPath_;
    bool fontTried_ = false;
    bool paintEachFrame_ = false;
    Log* log_ = nullptr;
    GlyphCache glyphs_;
    UiLayout layout_;
    UiPainter painter_;
    ScreenDrawList list_;
    std::vector<Held> held_;
    Ref<Component> focused_;
    // Set once the device has sent typed text of its own (a real keyboard with its layout, an
    // on-screen keyboard, an input method): from then on characters come from that text, and
    // keys only edit (backspace) and end the entry. Scripts and tests that only press keys get
    // the keys' characters on a US layout.
    bool deviceTypesText_ = false;
};

}  // namespace shadeon
