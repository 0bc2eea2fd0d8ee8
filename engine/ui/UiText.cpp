/*
 * Stores new content and notes it with the world when different.
 */
#include "ui/UiText.h"

#include "core/World.h"

namespace shadeon {

void UiText::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    world().noteTextChange(*this, text_);
}

}  // namespace shadeon
