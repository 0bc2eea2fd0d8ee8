#pragma once
#include <string>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"

namespace shadeon {

// A text on the UI. Rich-text tags (<color=red>...</color>, <b>...</b>) stay in the content as
// written; drawing them is the renderer's business.
class UiText : public Component {
public:
    const std::string& text() const { return text_; }
    // A different content is reported to the world's text journal (what the trace shows); the
    // designer's text from data is the initial look and is not reported.
    void setText(std::string text);

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // [Unit: px]
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }

    static void describe(ClassBuilder<UiText>& c) {
        c.name("UiText");
        c.field("text", &UiText::text_).field("color", &UiText::color_).field("fontSize", &UiText::fontSize_);
        c.handler("SetText", &UiText::setText);
    }

private:
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 14;
};

}  // namespace shadeon
