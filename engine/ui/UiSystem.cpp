/*
 * Turns mouse, touch and key input into clicks, slider moves and typed text, and paints the UI
 * into one draw list. At the start of a frame the layout is refreshed if a pointer is pressed or
 * held, the gestures are tested against it, and then keys go to the focused field. Held targets
 * and the focus are kept as Refs and checked before use, since listeners may destroy elements.
 */
#include "ui/UiSystem.h"

#include <algorithm>
#include <filesystem>

#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "input/Input.h"
#include "render/Screen.h"
#include "ui/UiButton.h"
#include "ui/UiHitTest.h"
#include "ui/UiInputField.h"
#include "ui/UiSlider.h"
#include "ui/UiToggle.h"

namespace shadeon {

// The world receives raw pointers to this object and its list, which the destructor withdraws, so
// the world must outlive it.
UiSystem::UiSystem(World& world, std::string fontPath)
    : world_(world), fontPath_(std::move(fontPath)), painter_(glyphs_) {
    world.provide<UiSystem>(this);
    world.provide<ScreenDrawList>(&list_);
    world.addSubsystem(this);
}

UiSystem::~UiSystem() {
    world_.removeSubsystem(this);
    world_.provide<ScreenDrawList>(nullptr);
    world_.provide<UiSystem>(nullptr);
}

void UiSystem::render(World&) {
    if (paintEachFrame_) paint();
}

std::string UiSystem::defaultFontPath() { return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"; }

std::string UiSystem::findFontPath(const std::string& contentDir) {
    std::error_code ec;
    for (const char* name : {"ui.ttf", "ui.ttc", "ui.otf"}) {
        const std::string path = contentDir + "/assets/fonts/" + name;
        // With the error code, a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return defaultFontPath();
}

Vec2 UiSystem::screenSize() const {
    if (const Screen* s = world_.tryService<Screen>())
        return {static_cast<float>(s->width()), static_cast<float>(s->height())};
    if (const Input* in = world_.tryService<Input>())
        return {static_cast<float>(in->screenWidth()), static_cast<float>(in->screenHeight())};
    return {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
}

const UiLayout& UiSystem::updateLayout() {
    layout_.update(world_, screenSize());
    return layout_;
}

const ScreenDrawList& UiSystem::paint() {
    if (!fontTried_) {
        // Set before opening, so a font that fails is tried and logged once, not on every paint.
        fontTried_ = true;
        std::string why;
        if (!glyphs_.openFont(fontPath_, &why))
            (log_ ? *log_ : world_.log()).error("UI font '" + fontPath_ + "': " + why + "; texts are drawn as boxes");
    }
    updateLayout();
    UiPointerLook look;
    look.focused = focused();
    look.time = world_.time().unscaledTime();
    // With several pointers down, the latest press whose target still exists gives the pressed
    // look.
    for (const Held& h : held_)
        if (SceneObject* o = h.target.get()) look.pressed = o;
    painter_.paint(layout_, look, list_);
    return list_;
}

// A field that is not interactable reads as no focus, yet focused_ keeps it, so typing resumes if
// it becomes interactable again.
UiInputField* UiSystem::focused() const {
    Component* c = focused_.get();
    auto* field = dynamic_cast<UiInputField*>(c);
    return field && field->isInteractable() ? field : nullptr;
}

UiSystem::Held* UiSystem::held(int pointer) {
    for (Held& h : held_)
        if (h.pointer == pointer) return &h;
    return nullptr;
}

// A box at x 100 with width 200 and a pointer at x 150 gives 0.25. Drags beyond the ends are
// clamped by setNormalizedValue().
void UiSystem::slideTo(SceneObject& target, Vec2 at) {
    UiSlider* slider = target.getComponent<UiSlider>();
    const UiBox* box = layout_.find(target);
    if (!slider || !box || !slider->isInteractable() || box->rect.width == 0) return;
    slider->setNormalizedValue((at.x - box->rect.x) / box->rect.width);
}

void UiSystem::press(int pointer, Vec2 at) {
    // Drops any earlier hold of this pointer, so held_ has at most one entry per pointer.
    cancel(pointer);
    SceneObject* target = hitTest(layout_, at);
    UiInputField* field = target ? target->getComponent<UiInputField>() : nullptr;
    // Done before the null check, so that a press on empty space also clears the focus.
    focused_.reset(field);
    if (!target) return;
    held_.push_back({pointer, Ref<SceneObject>(target)});
    slideTo(*target, at);
}

void UiSystem::drag(int pointer, Vec2 at) {
    if (Held* h = held(pointer); h && h->target) slideTo(*h->target, at);
}

void UiSystem::release(int pointer, Vec2 at) {
    Held* h = held(pointer);
    if (!h) return;
    // Copied because cancel() erases the entry h points to. The hold is gone before click or
    // toggle listeners run.
    const Ref<SceneObject> target = h->target;
    cancel(pointer);
    if (!target || hitTest(layout_, at) != target.get()) return;
    if (UiButton* b = target->getComponent<UiButton>()) {
        b->click();
    } else if (UiToggle* t = target->getComponent<UiToggle>(); t && t->isInteractable()) {
        t->toggle();
    }
}

void UiSystem::cancel(int pointer) {
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; }),
                held_.end());
}

namespace {

// The character a key types, or 0.
char typedChar(Key k, bool shift) {
    const int i = static_cast<int>(k);
    // Relies on the letter keys being consecutive: B with shift is 'A' + 1, giving 'B'.
    if (k >= Key::A && k <= Key::Z) return static_cast<char>((shift ? 'A' : 'a') + (i - static_cast<int>(Key::A)));
    if (k >= Key::Digit0 && k <= Key::Digit9) return static_cast<char>('0' + (i - static_cast<int>(Key::Digit0)));
    if (k >= Key::Keypad0 && k <= Key::Keypad9) return static_cast<char>('0' + (i - static_cast<int>(Key::Keypad0)));
    switch (k) {
        case Key::Space: return ' ';
        case Key::Period:
        case Key::KeypadPeriod: return '.';
        case Key::Minus:
        case Key::KeypadMinus: return shift ? '_' : '-';
        case Key::Comma: return ',';
        case Key::Slash: return '/';
        case Key::Semicolon: return shift ? ':' : ';';
        default: return 0;
    }
}

// `text` without its last code point.
std::string dropLast(std::string text) {
    // UTF-8 continuation bytes have the form 10xxxxxx. For "é" (C3 A9) the loop removes A9, goes
    // on, removes C3 and stops.
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;  // stop after the lead byte
    }
    return text;
}

// `text` without control characters (a typed tab or line feed does not belong in a one-line field).
std::string printable(const std::string& text) {
    std::string out;
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // get dropped.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

}  // namespace

void UiSystem::type(const Input& in) {
    const std::string& typed = in.raw().text;
    if (!typed.empty()) deviceTypesText_ = true;
    UiInputField* field = focused();
    if (!field) return;
    // setText() can run listeners that destroy the field, so self is checked before the field is
    // touched again.
    const Ref<Component> self(field);
    if (const std::string add = printable(typed); !add.empty()) {
        field->setText(field->text() + add);
        if (!self) return;  // a value-changed listener destroyed the field
    }
    const bool shift = in.key(Key::LeftShift) || in.key(Key::RightShift);
    for (int i = 0; i < kKeyCount && self; ++i) {
        const Key k = static_cast<Key>(i);
        if (!in.keyDown(k)) continue;
        if (k == Key::Return || k == Key::KeypadEnter) {
            // Focus ends before submit(), so a listener that moves the focus is not overruled.
            // Later keys of this frame are skipped.
            focused_.reset(nullptr);
            field->submit(field->text());
            return;
        }
        if (k == Key::Escape) {
            focused_.reset(nullptr);
            return;
        }
        if (k == Key::Backspace) {
            field->setText(dropLast(field->text()));
        } else if (const char c = deviceTypesText_ ? 0 : typedChar(k, shift)) {
            field->setText(field->text() + c);
        }
    }
}

void UiSystem::frameBegin(World& world) {
    const Input* in = world.tryService<Input>();
    if (!in) return;
    const bool mouse = !in->touchesPressMouse();
    const bool anyPress = (mouse && in->mouseButtonDown(0)) ||
                          std::any_of(in->touches().begin(), in->touches().end(),
                                      [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // Presses and drags need current boxes; idle frames skip the layout work.
    if (anyPress || !held_.empty()) updateLayout();
    if (mouse) {
        const Vec2 at = in->mousePosition();
        if (in->mouseButtonDown(0)) press(kMouse, at);
        else if (in->mouseButton(0)) drag(kMouse, at);
        // Tested separately from the press, so a button going down and up within one frame still
        // clicks.
        if (in->mouseButtonUp(0)) release(kMouse, at);
    }
    for (const Touch& t : in->touches()) {
        switch (t.phase) {
            case TouchPhase::Began: press(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: drag(t.fingerId, t.position); break;
            case TouchPhase::Ended: release(t.fingerId, t.position); break;
            case TouchPhase::Canceled: cancel(t.fingerId); break;
        }
    }
    // Typing follows the pointers, so keys go to a field focused in this same frame.
    type(*in);
}

void UiSystem::sceneUnloading(World&) {
    layout_.clear();
    // Forgets holds and focus, so no gesture begun in the old scene continues in the next.
    held_.clear();
    focused_.reset(nullptr);
}

}  // namespace shadeon
