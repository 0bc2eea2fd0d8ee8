#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "ui/UiBinding.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace shadeon {

// A one-line text entry.
class UiInputField : public UiSelectable {
public:
    const std::string& text() const { return text_; }
    // When the text changes, calls the value-changed listeners, then the onValueChanged
    // bindings (Value passes the new text as a string).
    void setText(std::string text);
    void setTextWithoutNotify(std::string text) { text_ = std::move(text); }
    // A player typing the whole text and confirming it: setText (value-changed when the text
    // differs), then always end-edit with the final text.
    void submit(std::string text);

    // Return ids for removeListener, which serves both events.
    int addValueChangedListener(std::function<void(const std::string&)> listener);
    int addEndEditListener(std::function<void(const std::string&)> listener);
    bool removeListener(int id);

    std::vector<UiBinding>& onValueChanged() { return onValueChanged_; }
    std::vector<UiBinding>& onEndEdit() { return onEndEdit_; }

    static void describe(ClassBuilder<UiInputField>& c) {
        c.name("UiInputField").base<UiSelectable>();
        c.field("text", &UiInputField::text_).field("onValueChanged", &UiInputField::onValueChanged_);
        c.field("onEndEdit", &UiInputField::onEndEdit_);
        c.handler("SetText", &UiInputField::setText);
    }

private:
    std::string text_;
    std::vector<UiBinding> onValueChanged_;
    std::vector<UiBinding> onEndEdit_;
    UiListeners<const std::string&> valueChanged_;
    UiListeners<const std::string&> endEdit_;
};

}  // namespace shadeon
