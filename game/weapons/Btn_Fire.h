#pragma once
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "input/HubButton.h"
#include "render/MeshRenderer.h"

namespace shadeon::game {

// The fire button: while a finger holds it, or on a computer while "Fire1" is held, it asks the
// current weapon of the weapon list to fire every frame (the gun limits its own rate).
class Btn_Fire : public HubButton {
public:
    struct FireButtonProperties {
        Ref<MeshRenderer> meshRend;
        float dragDivider = 2.5f;  // not read

        static void describe(RecordBuilder<FireButtonProperties>& r) {
            r.field("meshRend", &FireButtonProperties::meshRend).field("dragDivider", &FireButtonProperties::dragDivider);
        }
    };

    Ref<SceneObject> information;  // not read
    FireButtonProperties fireBtn;

    void onEditorReset() override;

    static void describe(ClassBuilder<Btn_Fire>& c) {
        c.name("Btn_Fire").base<HubButton>();
        c.field("information", &Btn_Fire::information).field("fireBtn", &Btn_Fire::fireBtn);
    }

protected:
    void onTouchDown(const Touch& touch) override;
    void onTouchHold(const Touch& touch) override;
    void onTouchUp(const Touch& touch) override;
    void computerFrame() override;

private:
    static void fire();
};

}  // namespace shadeon::game
