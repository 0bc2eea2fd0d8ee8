#pragma once
#include <string>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"

namespace shadeon {

// Where a text's lines sit in its rectangle: vertically top / middle / bottom, each line
// horizontally left / centre / right.
enum class UiTextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text on the UI. Rich-text tags (<color=red>...</color>, <b>...</b>) stay in the content as
// written and are interpreted when the text is drawn.
class UiText : public Component {
public:
    const std::string& text() const { return text_; }
    // A different content is reported to the world's text journal (what the trace shows); the
    // designer's text from data is the initial look and is not reported.
    void setText(std::string text);

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // [Unit: reference units of the canvas] the em size; drawn at fontSize x canvas scale pixels.
    int fontSize() const { return fontSize_; }
    UiTextAlign alignment() const { return alignment_; }
    // Long lines break at spaces (and between CJK characters) to fit the rectangle's width;
    // without wrapping only line breaks in the text start new lines.
    bool wrap() const { return wrap_; }

    static void describe(ClassBuilder<UiText>& c) {
        c.name("UiText");
        c.field("text", &UiText::text_).field("color", &UiText::color_).field("fontSize", &UiText::fontSize_);
        c.field("alignment", &UiText::alignment_).field("wrap", &UiText::wrap_);
        c.handler("SetText", &UiText::setText);
    }

private:
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 36;  // reference units: readable on a 1920 x 1080 canvas
    UiTextAlign alignment_ = UiTextAlign::Center;
    bool wrap_ = true;
};

}  // namespace shadeon

SHADEON_ENUM(shadeon::UiTextAlign, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom",
             "BottomRight");
