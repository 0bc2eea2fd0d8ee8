#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"

namespace shadeon::game {

// A pool owned by one user for one template: hands out the first inactive copy, activated, and
// remembers the copy handed out last as the current one. Copies are made in the state the
// template's copy comes out in (active for an active template).
template <class T>
class O_ObjectSpawner {
public:
    std::vector<Ref<Transform>> list;
    std::vector<Ref<SceneObject>> gList;
    std::vector<Ref<T>> altList;
    int counter = 0;
    Ref<Transform> templ;  // the template

    O_ObjectSpawner() = default;
    O_ObjectSpawner(Transform* obj, int howMany) {
        if (!obj) return;
        templ = obj;
        for (int i = 0; i < howMany; ++i) makeCopy();
        counter = 0;
    }

    Transform* GetNext() {
        for (std::size_t i = 0; i < gList.size(); ++i) {
            SceneObject* o = gList[i];
            if (o && !o->activeSelf()) {
                o->setActive(true);
                counter = static_cast<int>(i);
                return list[i];
            }
        }
        return makeCopy();
    }

    T* GetComponent() const { return at(altList); }
    Transform* GetTransform() const { return at(list); }
    SceneObject* GetObject() const { return at(gList); }
    void FillTemplate(Transform* newTemplate) { templ = newTemplate; }
    void Despawn(float) {}

private:
    template <class R>
    static auto* atIndex(const std::vector<Ref<R>>& v, int i) {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get() : nullptr;
    }
    template <class R>
    R* at(const std::vector<Ref<R>>& v) const {
        return atIndex(v, counter);
    }

    Transform* makeCopy() {
        SceneObject& made = templ->object().world().instantiate(templ->object());
        list.emplace_back(&made.transform());
        gList.emplace_back(&made);
        if constexpr (std::is_same_v<T, Transform>) altList.emplace_back(&made.transform());
        else altList.emplace_back(made.getComponent<T>());
        counter = static_cast<int>(list.size()) - 1;
        return &made.transform();
    }

    void despawn(Transform* tranT) {
        if (tranT) tranT->object().setActive(false);
    }
};

}  // namespace shadeon::game
