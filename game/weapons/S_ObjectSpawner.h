#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Quat.h"
#include "math/Vec3.h"
#include "weapons/PooledCopy.h"

namespace shadeon::game {

// Makes sure the hidden spawner object exists in `world` (it empties the pool registries on
// every scene load). Defined with M_SpawnerHelper.
void ensureSpawnerHelper(World& world);

// Class-wide pools of inactive copies of template objects, for one component type T1 (the
// transform, in the guns and impacts), keyed by the template's name; S_ObjectSpawner<T1, T2>
// also keeps each copy's T2 component (the bullet script of a bullet copy).
//
// A copy is given exactly its template's name, so spawning "through" a copy finds its
// template's pool. Deactivating a copy returns it. Two different templates that share a name
// get a pool each under that name: a template is told apart from a copy by being the pool's
// template or one of its copies, and an object with the name that is neither starts a pool of
// its own (so a wrongly named template still hands out copies of itself).
//
// The registry holds weak references only. A copy that went with its scene is replaced when its
// pool walks past it, and a pool whose template is gone is dropped at its next use; the spawner
// object also empties the registry on every scene load, so no pool outlives the scene its
// copies were made in.
template <class T1, class T2 = void>
class S_ObjectSpawner {
    static constexpr bool kSaved = !std::is_void_v<T2>;
    using Saved = std::conditional_t<kSaved, T2, Component>;

public:
    class ObjectSpawner {
    public:
        std::vector<Ref<T1>> aList;    // the copies, in creation order
        std::vector<Ref<Saved>> sList;  // each copy's T2 component (two-type pools)
        Ref<T1> obj;                    // the template
        // Copies before this one were busy when last looked at; each copy lowers it as it goes off.
        std::shared_ptr<PoolHint> hint = std::make_shared<PoolHint>();

        // The first inactive copy (left inactive), or a new one when every copy is busy.
        T1* Next() {
            // From the hint first; what lies before it is looked at again before growing, for a
            // copy that went off without telling (it was under a switched-off parent then).
            const std::size_t from = std::min(hint->firstMaybeFree, aList.size());
            if (T1* found = scan(from, aList.size())) return found;
            if (T1* found = scan(0, std::min(from, aList.size()))) return found;
            ensureSpawnerHelper(obj->object().world());
            return AddToList();
        }

        T1* AddToList() {
            SceneObject& source = obj->object();
            SceneObject& made = source.world().instantiate(source);
            made.setActive(false);
            made.setName(source.name());
            T1* copy = componentOf(made);
            PooledCopy& member = made.addComponent<PooledCopy>();
            member.hint = hint;
            member.index = aList.size();
            aList.emplace_back(copy);
            if constexpr (kSaved) sList.emplace_back(made.getComponent<T2>());
            hint->firstMaybeFree = aList.size() - 1;
            return copy;
        }

        T1* scan(std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                T1* copy = aList[i];
                if (!copy) {
                    // Gone with its scene: make a new copy in its place.
                    aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(i));
                    if constexpr (kSaved) sList.erase(sList.begin() + static_cast<std::ptrdiff_t>(i));
                    renumber();
                    return AddToList();
                }
                if (!copy->object().activeSelf()) {
                    hint->firstMaybeFree = i;
                    return copy;
                }
            }
            hint->firstMaybeFree = std::max(hint->firstMaybeFree, to);
            return nullptr;
        }

        void renumber() {
            for (std::size_t i = 0; i < aList.size(); ++i)
                if (T1* copy = aList[i])
                    if (PooledCopy* member = copy->object().template getComponent<PooledCopy>()) member->index = i;
            hint->firstMaybeFree = 0;
        }

        bool holds(const T1* candidate) const {
            if (obj.get() == candidate) return true;
            for (const Ref<T1>& r : aList)
                if (r.get() == candidate) return true;
            return false;
        }
    };

    static std::unordered_map<std::string, std::vector<ObjectSpawner>>& spawnedObjs() {
        static std::unordered_map<std::string, std::vector<ObjectSpawner>> map;
        static const bool registered = registerStaticResetOnce(&map, [] { map.clear(); });
        (void)registered;
        return map;
    }

    // A copy of `obj`'s template, activated.
    static T1* SpawnObject(T1& obj) {
        T1* copy = ReturnObj(obj);
        copy->object().setActive(true);
        return copy;
    }

    // A copy placed at a world position and rotation, then activated.
    static T1* SpawnObject(T1& obj, Vec3 position, Quat rotation) {
        T1* copy = ReturnObj(obj);
        copy->object().transform().setPositionAndRotation(position, rotation);
        copy->object().setActive(true);
        return copy;
    }

    static void DespawnObject(T1& obj) { obj.object().setActive(false); }

    // A pool of max(howMany, 1) copies for `obj`, unless it has one already.
    static void MakeList(T1& obj, int howMany) {
        if (find(obj)) return;
        auto& pools = spawnedObjs()[obj.object().name()];
        ObjectSpawner& pool = pools.emplace_back();
        pool.obj = &obj;
        for (int i = 0; i < std::max(howMany, 1); ++i) pool.AddToList();
        ensureSpawnerHelper(obj.object().world());
    }

    static void ClearOutDictionary() { spawnedObjs().clear(); }

    // The cached T2 component of copy `obj`, or null (logged) when it is not a pooled copy.
    static Saved* GetSavedComp(T1& obj) {
        static_assert(kSaved, "GetSavedComp needs a second component type");
        Log& log = obj.object().world().log();
        auto it = spawnedObjs().find(obj.object().name());
        if (it == spawnedObjs().end()) {
            log.info("No such saved object; " + obj.object().name());
            return nullptr;
        }
        for (ObjectSpawner& pool : it->second)
            for (std::size_t i = 0; i < pool.aList.size(); ++i)
                if (pool.aList[i].get() == &obj) return pool.sList[i];
        log.info("No such saved comp; " + obj.object().name());
        return nullptr;
    }

    // The pool that `obj` is the template or a copy of, or null.
    static ObjectSpawner* find(const T1& obj) {
        auto it = spawnedObjs().find(obj.object().name());
        if (it == spawnedObjs().end()) return nullptr;
        std::erase_if(it->second, [](const ObjectSpawner& p) { return !p.obj; });
        for (ObjectSpawner& pool : it->second)
            if (pool.holds(&obj)) return &pool;
        return nullptr;
    }

private:
    static T1* componentOf(SceneObject& o) {
        if constexpr (std::is_same_v<T1, Transform>) return &o.transform();
        else return o.getComponent<T1>();
    }

    static T1* ReturnObj(T1& obj) {
        if (ObjectSpawner* pool = find(obj)) {
            if (typeid(*pool->obj.get()) != typeid(T1))
                obj.object().world().log().info("Wrong Type Called For; " + pool->obj->classInfo().name +
                                                " :converting now to; " + classInfoOf<T1>().name);
            return pool->Next();
        }
        MakeList(obj, 1);
        return find(obj)->Next();
    }
};

}  // namespace shadeon::game
