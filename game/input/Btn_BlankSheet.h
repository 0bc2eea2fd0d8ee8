#pragma once
#include <string>

#include "input/M_GenericButton.h"

namespace shadeon::game {

// The template for a new agent-dispatched button: every hook a button of the family overrides,
// each empty. Its lifecycle steps and mode switches keep the base's work.
class Btn_BlankSheet : public M_GenericButton {
public:
    void onEditorReset() override { M_GenericButton::onEditorReset(); }
    void onCreate() override { M_GenericButton::onCreate(); }
    void OnTouchDown(const Touch&) override {}
    void OnTouchHold(const Touch&) override {}
    void OnTouchUp(const Touch&) override {}
    void DownInformation(const Touch&) override {}
    void HoldInformation(const Touch&) override {}
    void UpInformation(const Touch&) override {}
    void DisableBtn() override {}
    void EnableBtn() override {}
    void OnKeyboardDown() override {}
    void OnKeyboardHold() override {}
    void OnKeyboardUp() override {}
    void KeyboardDownInfo(const std::string&) override {}
    void KeyboardHoldInfo(const std::string&) override {}
    void KeyboardUpInfo(const std::string&) override {}
    void MouseMoveInfo(Vec3) override {}
    void MouseClickDown(int) override {}
    void MouseClickHold(int) override {}
    void MouseClickUp(int) override {}
    void SwitchToComputerControlled() override { M_GenericButton::SwitchToComputerControlled(); }
    void SwitchToMobileControlled() override { M_GenericButton::SwitchToMobileControlled(); }

    static void describe(ClassBuilder<Btn_BlankSheet>& c) { c.name("Btn_BlankSheet").base<M_GenericButton>(); }
};

}  // namespace shadeon::game
