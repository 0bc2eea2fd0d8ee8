/*
 * Fills and checks a button's record and switches its mesh on and off. SetButtonInfoVariables()
 * does the component search, and the editor reset runs it; onCreate() only checks the references
 * the record already holds. Enabling and the computer or mobile mode are separate flags, yet both
 * act on the same mesh renderer.
 */
#include "input/M_GenericButton.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/BoxCollider.h"
#include "physics/Collider.h"
#include "player/M_GenericAgent.h"
#include "render/MeshRenderer.h"

namespace shadeon::game {

void M_GenericButton::ButtonInfo::describe(RecordBuilder<ButtonInfo>& r) {
    r.field("colBtn", &ButtonInfo::colBtn).field("fingerId", &ButtonInfo::fingerId);
    r.field("isEnabled", &ButtonInfo::isEnabled).field("agent", &ButtonInfo::agent);
    r.field("isComputerControlled", &ButtonInfo::isComputerControlled).field("buttonName", &ButtonInfo::buttonName);
    r.field("meshRend", &ButtonInfo::meshRend);
}

void M_GenericButton::SetButtonInfoVariables() {
    SceneObject& o = object();
    // The agent is looked up on the root object itself, not on parents in between.
    btnInfo.agent = transform().root().object().getComponent<M_GenericAgent>();
    // The search is by the base type, so a collider of another shape is kept. Adding comes before
    // the lookup below, which then finds the new box.
    if (!o.getComponent<Collider>()) o.addComponent<BoxCollider>();
    btnInfo.colBtn = o.getComponent<Collider>();
    btnInfo.meshRend = o.getComponent<MeshRenderer>();
}

void M_GenericButton::onEditorReset() { SetButtonInfoVariables(); }

void M_GenericButton::onCreate() {
    info_ = O_GeneralInfo(*this);
    // Only the flag changes here; the mesh stays as it was.
    if (!btnInfo.agent || !btnInfo.colBtn) {
        btnInfo.isEnabled = false;
        log().info("Button Disabled Because of Invalid Fields: " + object().name());
    }
}

void M_GenericButton::DisableBtn() {
    btnInfo.isEnabled = false;
    btnInfo.meshRend->setEnabled(false);
}

void M_GenericButton::EnableBtn() {
    btnInfo.isEnabled = true;
    btnInfo.meshRend->setEnabled(true);
}

// Leaves isEnabled alone, and unlike DisableBtn() it accepts a button without a mesh renderer.
void M_GenericButton::SwitchToComputerControlled() {
    btnInfo.isComputerControlled = true;
    if (MeshRenderer* r = btnInfo.meshRend.get()) r->setEnabled(false);
}

void M_GenericButton::SwitchToMobileControlled() {
    btnInfo.isComputerControlled = false;
    if (MeshRenderer* r = btnInfo.meshRend.get()) r->setEnabled(true);
}

}  // namespace shadeon::game
