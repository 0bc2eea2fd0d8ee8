/*
 * Builds objects from a scene or prefab description in three passes over one shared list. make()
 * walks the object tree and records each object in made_ and each component in components_; run()
 * then resets those components, and last has applyFields() read their field layers. A codec that
 * meets a reference calls back into deferReference(), which resolves it at once in the scope of
 * the layer being read, so the passes can't be merged: made_ must be full before the first field
 * is read. Errors in the data leave as SceneDataError with file, object, component and, for field
 * values, the field.
 */
#include "core/SceneBuilder.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/ClassBuilder.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "core/SceneBuildAccess.h"

namespace shadeon {

namespace {

// Serves a single build. It keeps only references to the world and the description, and its
// records point into the description's vectors, so both must stay in place until run() returns.
class Builder final : public ReadContext {
public:
    Builder(World& world, const SceneDescription& d) : world_(world), d_(d) {}

    std::vector<SceneObject*> run() {
        try {
            // Indexed like d_.objects, so the index found for a reference leads straight to the
            // object made from it.
            made_.assign(d_.objects.size(), nullptr);
            components_.reserve(d_.components.size());
            roots_.reserve(d_.roots.size());
            for (uint32_t r : d_.roots) make(r, nullptr);
            // The resets come first so that what they set acts as defaults; a reset run after
            // applyFields() could overwrite loaded values.
            for (const Made& m : components_) editorReset(*m.component);
            for (const Made& m : components_) applyFields(*m.component, *m.object, *m.desc);
        } catch (...) {
            // Destroying the roots is enough, since make() links each child to its parent before
            // going on to components and children.
            for (SceneObject* r : roots_) SceneBuildAccess::destroyDetached(world_, *r);
            throw;
        }
        return roots_;
    }

    // Every object and component exists before any field is read, so a reference is resolved as
    // it is read: a later layer (a placement over its prefab) that replaces the field's value frees
    // the storage the reference was written into, and a write after that would corrupt memory.
    void deferReference(std::string text, std::function<void(SceneObject&)> assign) override {
        // scope_ and the cur fields still describe the value that applyFields() is reading, and
        // subPath() adds the place inside it.
        Pending p{std::move(text), std::move(assign), scope_, curObject_, curComponent_, curField_, subPath()};
        resolve(p);
    }
    World* world() const override { return &world_; }

private:
    struct Made {
        Component* component;
        const ObjectDesc* object;
        const ComponentDesc* desc;
    };
    // A reference read from a field; the rest says where it was written, for messages.
    struct Pending {
        // One of three forms: "prefab:NAME", "#id" or an object path.
        std::string text;
        std::function<void(SceneObject&)> assign;
        int scope;
        const ObjectDesc* object;
        const ComponentDesc* component;
        std::string_view field;
        std::string below;
    };
    // The paths a file instance can name, made when a reference first needs them.
    struct PathIndex {
        // Holds the first object found at a path; further ones only mark the path in ambiguous.
        std::unordered_map<std::string, uint32_t> byPath;
        std::unordered_set<std::string> ambiguous;  // paths shared by several objects
    };

    const ObjectDesc& object(uint32_t index) const { return d_.objects[index]; }

    // Makes the object, its components and then its children, depth first in sibling order.
    // components_ is filled in that same order, which is also the order of the resets and field
    // reads.
    SceneObject& make(uint32_t index, SceneObject* parent) {
        const ObjectDesc& d = object(index);
        SceneObject& o = SceneBuildAccess::newDetachedObject(world_, std::string(d.name), d.componentCount + 1);
        if (!parent) roots_.push_back(&o);  // from here on a failure discards it with its subtree
        made_[index] = &o;
        o.setTag(std::string(d.tag));
        o.setLayer(d.layer);
        Transform& t = o.transform();
        t.setLocalPosition(d.position);
        t.setLocalRotation(d.rotation);
        t.setLocalScale(d.scale);
        if (parent) t.setParent(&parent->transform(), false);
        if (!d.active) SceneBuildAccess::setInitialActive(world_, o, false);
        for (uint32_t k = d.firstComponent; k != kNoDesc; k = d_.components[k].next) {
            const ComponentDesc& c = d_.components[k];
            Component* made = nullptr;
            try {
                made = &o.addComponent(*c.cls);  // detached: no lifecycle step runs
            } catch (const std::exception& e) {
                // Covers, for example, the logic_error that addComponent() throws for a class
                // without a create function.
                throw SceneDataError(d_.fileOf(d.scope) + ": object \"" + d.where + "\": component " + c.cls->name +
                                     " cannot be made: " + e.what());
            }
            made->setEnabled(c.enabled);
            components_.push_back({made, &d, &c});
        }
        for (uint32_t child = d.firstChild; child != kNoDesc; child = object(child).nextSibling) make(child, &o);
        return o;
    }

    // A throwing reset is logged and the build goes on, whereas a bad field value ends the build.
    void editorReset(Component& c) {
        try {
            c.onEditorReset();
        } catch (const std::exception& e) {
            world_.logCallbackError(c, "editor reset", e.what());
        }
    }

    // Reads the layers in chain order, so a later one wins: with a prefab value of 1 and an
    // override of 3 for the same number, 1 is read first and then 3 into the same place.
    void applyFields(Component& c, const ObjectDesc& od, const ComponentDesc& cd) {
        curObject_ = &od;
        curComponent_ = &cd;
        for (uint32_t l = cd.firstLayer; l != kNoDesc; l = d_.layers[l].next) {
            const FieldLayer& layer = d_.layers[l];
            scope_ = layer.scope;
            // A layer's values are one contiguous run: firstValue 4 and valueCount 3 read entries
            // 4, 5 and 6.
            for (uint32_t i = layer.firstValue; i < layer.firstValue + layer.valueCount; ++i) {
                const FieldValue& v = d_.fieldValues[i];
                curField_ = v.name;
                try {
                    v.field->codec->read(v.field->address(v.owner->self(&c)), v.value, *this);
                } catch (const DataError& e) {
                    // Only DataError is caught here. A SceneDataError from resolve() is not one,
                    // so it passes through with the location it already has.
                    throw SceneDataError(location(layer.scope, od, cd, v.name, e.fieldPath()) + ": " + e.problem());
                }
            }
        }
    }

    // "points" and "[1].marker" make "points[1].marker".
    static std::string fieldPath(std::string_view field, const std::string& below) {
        std::string path(field);
        // A part that doesn't start with a bracket is joined by a dot: "spawn" and "marker" make
        // "spawn.marker".
        if (!below.empty()) path += below[0] == '[' ? below : "." + below;
        return path;
    }

    std::string location(int scope, const ObjectDesc& od, const ComponentDesc& cd, std::string_view field,
                         const std::string& below) const {
        return d_.fileOf(scope) + ": object \"" + od.where + "\": component " + cd.cls->name + ": field \"" +
               fieldPath(field, below) + "\"";
    }
    std::string location(const Pending& p) const { return location(p.scope, *p.object, *p.component, p.field, p.below); }

    const PathIndex& paths(int scope) {
        // The index is built once per scope and kept for the rest of the build. The map holds it
        // by pointer, so the returned reference stays valid when other scopes are added.
        auto& slot = paths_[scope];
        if (slot) return *slot;
        slot = std::make_unique<PathIndex>();
        PathIndex& index = *slot;
        const ReferenceScope& s = d_.scopes[static_cast<std::size_t>(scope)];
        if (s.prefab) {
            // Paths in a prefab leave out the root's own name: a child is "Turret" and its child
            // "Turret/Barrel".
            index.byPath.emplace("", s.root);
            index.byPath.emplace(".", s.root);
            addPathsBelow(index, s.root, "");
        } else {
            // In a scene file the paths start with the root's name, as in "Tank/Turret".
            for (uint32_t r : d_.roots) {
                std::string path(object(r).name);
                addPath(index, path, r);
                addPathsBelow(index, r, path);
            }
        }
        return index;
    }
    static void addPath(PathIndex& index, const std::string& path, uint32_t object) {
        // With two roots named "Lamp" the second emplace fails and "Lamp" becomes ambiguous. This
        // is no error until a reference uses that path, which resolve() then refuses.
        if (!index.byPath.emplace(path, object).second) index.ambiguous.insert(path);
    }
    void addPathsBelow(PathIndex& index, uint32_t parent, const std::string& prefix) {
        for (uint32_t c = object(parent).firstChild; c != kNoDesc; c = object(c).nextSibling) {
            std::string path = prefix.empty() ? std::string(object(c).name) : prefix + "/" + std::string(object(c).name);
            addPath(index, path, c);
            addPathsBelow(index, c, path);
        }
    }

    void resolve(Pending& p) {
        SceneObject* target = nullptr;
        if (p.text.rfind("prefab:", 0) == 0) {
            const std::string name = p.text.substr(7);
            // Loading the template may run another build inside this one. That build has its own
            // Builder, so the state of this one is untouched.
            target = world_.scenes().prefabTemplate(name);
            if (!target) throw SceneDataError(location(p) + ": prefab \"" + name + "\" cannot be loaded");
        } else {
            const ReferenceScope& s = d_.scopes[static_cast<std::size_t>(p.scope)];
            uint32_t found = kNoDesc;
            if (!p.text.empty() && p.text[0] == '#') {
                // Ids are keyed without the mark: "#7" is looked up as "7".
                auto it = s.byId.find(std::string_view(p.text).substr(1));
                if (it != s.byId.end()) found = it->second;
            } else {
                const PathIndex& index = paths(p.scope);
                if (index.ambiguous.count(p.text))
                    throw SceneDataError(location(p) + ": \"" + p.text + "\" names more than one object in " + s.file);
                auto it = index.byPath.find(p.text);
                if (it != index.byPath.end()) found = it->second;
            }
            if (found == kNoDesc) throw SceneDataError(location(p) + ": no object \"" + p.text + "\" in " + s.file);
            target = made_[found];
        }
        try {
            // The target may be refused here with a DataError, which then gets the location of the
            // reference.
            p.assign(*target);
        } catch (const DataError& e) {
            throw SceneDataError(location(p) + ": " + e.problem());
        }
    }

    World& world_;
    const SceneDescription& d_;
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> made_;  // by object index
    std::vector<Made> components_;
    std::unordered_map<int, std::unique_ptr<PathIndex>> paths_;
    int scope_ = 0;
    const ObjectDesc* curObject_ = nullptr;
    const ComponentDesc* curComponent_ = nullptr;
    std::string_view curField_;
};

}  // namespace

// The caller takes over the detached roots and has to attach them or mark them as a template, as
// SceneManager does.
std::vector<SceneObject*> buildScene(World& world, const SceneDescription& description) {
    return Builder(world, description).run();
}

}  // namespace shadeon
