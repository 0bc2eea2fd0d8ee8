/*
 * Builds a small class tree that carries types rather than behaviour: each describe() only
 * registers a name and a direct base. Most of the tree hangs from FPS_Root, while FPS_Interfaces,
 * FPS_Button and FPS_GUI derive straight from Behaviour, and I_Shoot is a plain interface outside
 * it.
 */
#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Empty classes that give the controls kit's components a common family tree.

class FPS_Root : public shadeon::Behaviour {
public:
    // The base is stated twice, in the class head and here, so moving a class in the tree means
    // changing both.
    static void describe(shadeon::ClassBuilder<FPS_Root>& c) { c.name("FPS_Root").base<shadeon::Behaviour>(); }
};

// Placeholder for a future callback registry; its operations do nothing.
class FPS_Callback : public FPS_Root {
public:
    struct DelegateObjects {
        enum class DelegateTypes { OnInputMovementVector = 0 };
    };
    // Being inline and static, this is one pointer shared by the whole program, and it starts out
    // null.
    static inline std::vector<DelegateObjects>* delegateList = nullptr;  // never created
    void EnterList() {}
    // Shares its name with the hub's event, but nothing here subscribes it; the vector is ignored.
    void OnInputMovementVector(shadeon::Vec3) {}
    static void describe(shadeon::ClassBuilder<FPS_Callback>& c) { c.name("FPS_Callback").base<FPS_Root>(); }
};

class FPS_Reflection : public FPS_Root {
public:
    void OnClass() {}
    static void describe(shadeon::ClassBuilder<FPS_Reflection>& c) { c.name("FPS_Reflection").base<FPS_Root>(); }
};

class FPS_Player : public FPS_Root {
public:
    static void describe(shadeon::ClassBuilder<FPS_Player>& c) { c.name("FPS_Player").base<FPS_Root>(); }
};

class FPS_Auxiliary : public FPS_Player {
public:
    static void describe(shadeon::ClassBuilder<FPS_Auxiliary>& c) { c.name("FPS_Auxiliary").base<FPS_Player>(); }
};

class FPS_PopOut : public FPS_Player {
public:
    static void describe(shadeon::ClassBuilder<FPS_PopOut>& c) { c.name("FPS_PopOut").base<FPS_Player>(); }
};

// An FPS_Agent is through this class also an FPS_Auxiliary, an FPS_Player and an FPS_Root.
class FPS_PlayerControlled : public FPS_Auxiliary {
public:
    static void describe(shadeon::ClassBuilder<FPS_PlayerControlled>& c) {
        c.name("FPS_PlayerControlled").base<FPS_Auxiliary>();
    }
};

class FPS_Agent : public FPS_PlayerControlled {
public:
    static void describe(shadeon::ClassBuilder<FPS_Agent>& c) { c.name("FPS_Agent").base<FPS_PlayerControlled>(); }
};

// Branches off beside FPS_PlayerControlled, so cameras and agents have FPS_Auxiliary as their
// nearest common base.
class FPS_CameraHandler : public FPS_Auxiliary {
public:
    static void describe(shadeon::ClassBuilder<FPS_CameraHandler>& c) { c.name("FPS_CameraHandler").base<FPS_Auxiliary>(); }
};

class FPS_Camera : public FPS_CameraHandler {
public:
    static void describe(shadeon::ClassBuilder<FPS_Camera>& c) { c.name("FPS_Camera").base<FPS_CameraHandler>(); }
};

class FPS_Gun : public FPS_Auxiliary {
public:
    static void describe(shadeon::ClassBuilder<FPS_Gun>& c) { c.name("FPS_Gun").base<FPS_Auxiliary>(); }
};

// Not an FPS_Root, so code that takes an FPS_Root pointer cannot accept it.
class FPS_Interfaces : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<FPS_Interfaces>& c) { c.name("FPS_Interfaces").base<shadeon::Behaviour>(); }
};

// Its per-frame and start steps do nothing, so it stays off the engine's step lists.
class FPS_Button : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<FPS_Button>& c) { c.name("FPS_Button").base<shadeon::Behaviour>(); }
};

class FPS_GUI : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<FPS_GUI>& c) { c.name("FPS_GUI").base<shadeon::Behaviour>(); }
};

// Something that can shoot once.
class I_Shoot {
public:
    // Virtual so that an implementer can be deleted through an I_Shoot pointer.
    virtual ~I_Shoot() = default;
    virtual void Shoot() = 0;
};

}  // namespace shadeon::game
