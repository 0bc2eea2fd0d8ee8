#include "core/SceneBuilder.h"

#include <exception>

#include "core/ClassBuilder.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {

namespace {

class Builder final : public ReadContext {
public:
    Builder(World& world, const SceneDescription& d) : world_(world), d_(d) {}

    std::vector<SceneObject*> run() {
        try {
            for (const ObjectDesc& r : d_.roots) make(r, nullptr);
            for (auto& [comp, desc] : components_) editorReset(*comp);
            for (auto& [comp, desc] : components_) applyFields(*comp, *desc.first, *desc.second);
            for (Pending& p : pending_) resolve(p);
        } catch (...) {
            for (SceneObject* r : roots_) world_.destroyDetached(*r);
            throw;
        }
        return roots_;
    }

    void deferReference(std::string text, std::function<void(SceneObject&)> assign) override {
        pending_.push_back({std::move(text), std::move(assign), scope_,
                            *curFile_ + ": object \"" + curObject_->where + "\": component " + curComponent_->cls->name +
                                ": field \"" + fieldPath(curField_, subPath()) + "\""});
    }

private:
    struct Pending {
        std::string text;
        std::function<void(SceneObject&)> assign;
        int scope;
        std::string location;
    };

    SceneObject& make(const ObjectDesc& d, SceneObject* parent) {
        SceneObject& o = world_.newDetachedObject(d.name);
        if (!parent) roots_.push_back(&o);  // from here on a failure discards it with its subtree
        made_.emplace(&d, &o);
        o.setTag(d.tag);
        o.setLayer(d.layer);
        Transform& t = o.transform();
        t.setLocalPosition(d.position);
        t.setLocalRotation(d.rotation);
        t.setLocalScale(d.scale);
        if (parent) t.setParent(&parent->transform(), false);
        if (!d.active) world_.setInitialActive(o, false);
        for (const ComponentDesc& c : d.components) {
            Component* made = nullptr;
            try {
                made = &o.addComponent(*c.cls);  // detached: no lifecycle step runs
            } catch (const std::exception& e) {
                throw SceneDataError(d.file + ": object \"" + d.where + "\": component " + c.cls->name +
                                     " cannot be made: " + e.what());
            }
            Component& comp = *made;
            comp.setEnabled(c.enabled);
            components_.emplace_back(&comp, std::make_pair(&d, &c));
        }
        for (const ObjectDesc& child : d.children) make(child, &o);
        return o;
    }

    void editorReset(Component& c) {
        try {
            c.onEditorReset();
        } catch (const std::exception& e) {
            world_.logCallbackError(c, "editor reset", e.what());
        }
    }

    void applyFields(Component& c, const ObjectDesc& od, const ComponentDesc& cd) {
        for (const FieldLayer& layer : cd.layers) {
            scope_ = layer.scope;
            curFile_ = &layer.file;
            curObject_ = &od;
            curComponent_ = &cd;
            for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it) {
                curField_ = it.key();
                const ClassInfo* owner = nullptr;
                const FieldInfo* f = cd.cls->findField(it.key(), &owner);
                if (!f) throw SceneDataError(layer.file + ": object \"" + od.where + "\": unknown field \"" + it.key() + "\"");
                try {
                    f->codec->read(f->address(owner->self(&c)), DataNode(&it.value()), *this);
                } catch (const DataError& e) {
                    throw SceneDataError(fieldLocation(layer.file, od.where, cd.cls->name, it.key(), e) + ": " + e.problem());
                }
            }
        }
    }

    // "points" and "[1].marker" make "points[1].marker".
    static std::string fieldPath(std::string_view field, const std::string& below) {
        std::string path(field);
        if (!below.empty()) path += below[0] == '[' ? below : "." + below;
        return path;
    }

    static std::string fieldLocation(const std::string& file, const std::string& where, const std::string& cls,
                                     const std::string& field, const DataError& e) {
        return file + ": object \"" + where + "\": component " + cls + ": field \"" + fieldPath(field, e.fieldPath()) +
               "\"";
    }

    void resolve(Pending& p) {
        SceneObject* target = nullptr;
        if (p.text.rfind("prefab:", 0) == 0) {
            const std::string name = p.text.substr(7);
            target = world_.scenes().prefabTemplate(name);
            if (!target) throw SceneDataError(p.location + ": prefab \"" + name + "\" cannot be loaded");
        } else {
            const ReferenceScope& s = d_.scopes[static_cast<std::size_t>(p.scope)];
            const ObjectDesc* found = nullptr;
            if (!p.text.empty() && p.text[0] == '#') {
                auto it = s.byId.find(p.text.substr(1));
                if (it != s.byId.end()) found = it->second;
            } else {
                if (s.ambiguous.count(p.text))
                    throw SceneDataError(p.location + ": \"" + p.text + "\" names more than one object in " + s.file);
                auto it = s.byPath.find(p.text);
                if (it != s.byPath.end()) found = it->second;
            }
            if (!found) throw SceneDataError(p.location + ": no object \"" + p.text + "\" in " + s.file);
            target = made_.at(found);
        }
        try {
            p.assign(*target);
        } catch (const DataError& e) {
            throw SceneDataError(p.location + ": " + e.problem());
        }
    }

    World& world_;
    const SceneDescription& d_;
    std::vector<SceneObject*> roots_;
    std::unordered_map<const ObjectDesc*, SceneObject*> made_;
    std::vector<std::pair<Component*, std::pair<const ObjectDesc*, const ComponentDesc*>>> components_;
    std::vector<Pending> pending_;
    int scope_ = 0;
    const std::string* curFile_ = nullptr;
    const ObjectDesc* curObject_ = nullptr;
    const ComponentDesc* curComponent_ = nullptr;
    std::string_view curField_;
};

}  // namespace

std::vector<SceneObject*> buildScene(World& world, const SceneDescription& description) {
    return Builder(world, description).run();
}

}  // namespace shadeon
