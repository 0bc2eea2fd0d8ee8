/*
 * Stores the field's text and notifies two separate events, value-changed from setText and
 * end-edit from submit. Listeners run in the middle of these methods and may change or destroy the
 * field, so each method works on copies and submit checks that the field still exists.
 */
#include "ui/UiInputField.h"

#include "core/Ref.h"

namespace shadeon {

void UiInputField::setText(std::string text) {
    // Also ends feedback loops: text_ is stored before listeners run, so one that writes the same
    // text back stops here.
    if (text == text_) return;
    text_ = std::move(text);
    const std::string now = text_;  // listeners may change the field again
    fire(valueChanged_, onValueChanged_, HandlerArg(now), now);
}

void UiInputField::submit(std::string text) {
    const Ref<Component> self(this);
    setText(std::move(text));
    if (!self) return;  // a value-changed listener destroyed the field
    // Read again after setText, as a listener may have replaced the text. If "abc" is typed and a
    // listener sets "ABC", end-edit reports "ABC".
    const std::string now = text_;
    fire(endEdit_, onEndEdit_, HandlerArg(now), now);
}

int UiInputField::addValueChangedListener(std::function<void(const std::string&)> listener) {
    const int id = nextListenerId();
    valueChanged_.add(id, std::move(listener));
    return id;
}

int UiInputField::addEndEditListener(std::function<void(const std::string&)> listener) {
    const int id = nextListenerId();
    endEdit_.add(id, std::move(listener));
    return id;
}

// The second list is searched only when the first does not hold the id.
bool UiInputField::removeListener(int id) { return valueChanged_.remove(id) || endEdit_.remove(id); }

}  // namespace shadeon
