#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/ClassRegistry.h"
#include "core/Layers.h"
#include "core/SceneDescription.h"

namespace shadeon {

using Json = nlohmann::json;

bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.front() == '.') return false;
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::string sceneFilePath(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }
std::string prefabFilePath(const std::string& prefabName) { return "scenes/prefabs/" + prefabName + ".json"; }

namespace {

std::string joinPath(const std::string& root, const std::string& rel) {
    if (root.empty()) return rel;
    return root.back() == '/' ? root + rel : root + "/" + rel;
}

// Parses a data file, refusing a key given twice in one object (the parser would keep only one).
std::shared_ptr<const Json> parseJson(const std::string& text, const std::string& file) {
    std::vector<std::vector<std::string>> open;  // the keys of each object being read
    auto check = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            open.pop_back();
        } else if (event == Json::parse_event_t::key && !open.empty()) {
            std::vector<std::string>& keys = open.back();
            const std::string& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), key) != keys.end())
                throw SceneDataError(file + ": duplicate key \"" + key + "\"");
            keys.push_back(key);
        }
        return true;
    };
    try {
        return std::make_shared<Json>(Json::parse(text, check));
    } catch (const Json::parse_error& e) {
        throw SceneDataError(file + ": not valid JSON: " + e.what());
    }
}

std::shared_ptr<const Json> readJsonFile(const std::string& contentRoot, const std::string& rel, const char* missing,
                                         std::atomic<float>* progress) {
    std::ifstream in(joinPath(contentRoot, rel), std::ios::binary);
    if (!in) throw SceneDataError(rel + ": " + missing);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (progress) progress->store(0.1f);
    auto doc = parseJson(buffer.str(), rel);
    if (progress) progress->store(0.4f);
    return doc;
}

// Expands one file instance into object descriptions.
class Preparer {
public:
    Preparer(const std::string& contentRoot, const ClassRegistry& classes, const Layers& layers, PrefabFiles& prefabs,
             SceneDescription& out, std::atomic<float>* progress)
        : root_(contentRoot), classes_(classes), layers_(layers), prefabs_(prefabs), out_(out), progress_(progress) {}

    void sceneFile(const Json& doc, const std::string& file) {
        if (!doc.is_object()) fail(file, "", "", "a scene file is an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "description")
                fail(file, "", "", "unknown key \"" + it.key() + "\"");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) fail(file, "", "", "\"objects\" must be a list of objects");
        totalTop_ = objects->size();
        const int scope = newScope(file, false);
        for (std::size_t i = 0; i < objects->size(); ++i) {
            out_.roots.push_back(object((*objects)[i], file, scope, "", i));
            if (progress_ && totalTop_ > 0)
                progress_->store(0.4f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(totalTop_));
        }
    }

    void prefabFile(const std::string& name) {
        out_.roots.push_back(prefabInstance(name, nullptr, "", 0, "", 0));
    }

    void buildScopes() {
        for (const ObjectDesc& r : out_.roots) indexScene(r, r.name);
    }

    int newScope(const std::string& file, bool prefab) {
        out_.scopes.push_back({});
        out_.scopes.back().file = file;
        out_.scopes.back().prefab = prefab;
        return static_cast<int>(out_.scopes.size()) - 1;
    }

private:
    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& key,
                                  const std::string& problem) {
        std::string msg = file;
        if (!where.empty()) msg += ": object \"" + where + "\"";
        if (!key.empty()) msg += ": " + key;
        msg += ": " + problem;
        throw SceneDataError(msg);
    }

    static std::string describe(const Json& j) {
        std::string s = j.dump();
        return s.size() > 60 ? s.substr(0, 57) + "..." : s;
    }

    static float toFloat(const Json& n, const std::string& file, const std::string& where, const char* key) {
        const double d = n.get<double>();
        if (!std::isfinite(d) || std::abs(d) > FLT_MAX)
            fail(file, where, std::string("\"") + key + "\"", "number " + describe(n) + " out of range for a float");
        return static_cast<float>(d);
    }

    Vec3 vec3(const Json& j, const std::string& file, const std::string& where, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            fail(file, where, std::string("\"") + key + "\"", "expected [x, y, z], got " + describe(j));
        return Vec3{toFloat(j[0], file, where, key), toFloat(j[1], file, where, key), toFloat(j[2], file, where, key)};
    }

    static void checkName(const std::string& name, const std::string& file, const std::string& where) {
        if (name.find('/') != std::string::npos)
            fail(file, where, "\"name\"", "a name cannot contain \"/\", got \"" + name + "\"");
    }

    // Applies the keys an object and a prefab placement share. Returns false for other keys.
    bool commonKey(const std::string& key, const Json& v, ObjectDesc& d, const std::string& file) {
        if (key == "name") {
            if (!v.is_string() || v.get<std::string>().empty())
                fail(file, d.where, "\"name\"", "expected a non-empty string, got " + describe(v));
            checkName(v.get<std::string>(), file, d.where);
            d.name = v.get<std::string>();
        } else if (key == "tag") {
            if (!v.is_string()) fail(file, d.where, "\"tag\"", "expected a string, got " + describe(v));
            d.tag = v.get<std::string>();
        } else if (key == "layer") {
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < Layers::kCount) {
                d.layer = static_cast<int>(v.get<int64_t>());
            } else if (v.is_string() && layers_.layerOf(v.get<std::string>()) >= 0) {
                d.layer = layers_.layerOf(v.get<std::string>());
            } else {
                fail(file, d.where, "\"layer\"", "unknown layer " + describe(v));
            }
        } else if (key == "active") {
            if (!v.is_boolean()) fail(file, d.where, "\"active\"", "expected true or false, got " + describe(v));
            d.active = v.get<bool>();
        } else if (key == "position") {
            d.position = vec3(v, file, d.where, "position");
        } else if (key == "euler") {
            Vec3 e = vec3(v, file, d.where, "euler");
            d.rotation = Quat::euler(e);
        } else if (key == "rotation") {
            if (!v.is_array() || v.size() != 4)
                fail(file, d.where, "\"rotation\"", "expected a quaternion [x, y, z, w], got " + describe(v));
            for (const Json& n : v)
                if (!n.is_number()) fail(file, d.where, "\"rotation\"", "expected numbers, got " + describe(v));
            Quat q{toFloat(v[0], file, d.where, "rotation"), toFloat(v[1], file, d.where, "rotation"),
                   toFloat(v[2], file, d.where, "rotation"), toFloat(v[3], file, d.where, "rotation")};
            if (Quat::dot(q, q) < 1e-12f) fail(file, d.where, "\"rotation\"", "quaternion of zero length");
            d.rotation = q.normalized();
        } else if (key == "scale") {
            d.scale = vec3(v, file, d.where, "scale");
        } else if (key == "id") {
            if (!v.is_string() || v.get<std::string>().empty())
                fail(file, d.where, "\"id\"", "expected a non-empty string, got " + describe(v));
            d.id = v.get<std::string>();
        } else {
            return false;
        }
        return true;
    }

    void components(const Json& list, ObjectDesc& d, const std::string& file, int scope, bool merge) {
        if (!list.is_array()) fail(file, d.where, "\"components\"", "expected a list, got " + describe(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            const std::string at = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) fail(file, d.where, at, "expected {\"type\": ..., \"fields\": {...}}");
            const ClassInfo* cls = nullptr;
            const Json* fields = nullptr;
            bool enabled = true, enabledSet = false;
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") {
                    if (!it->is_string()) fail(file, d.where, at + ".type", "expected a class name");
                    cls = classes_.find(it->get<std::string>());
                    if (!cls) fail(file, d.where, at, "unknown component type \"" + it->get<std::string>() + "\"");
                    if (!cls->create) fail(file, d.where, at, "component type \"" + cls->name + "\" is abstract");
                } else if (it.key() == "enabled") {
                    if (!it->is_boolean()) fail(file, d.where, at + ".enabled", "expected true or false");
                    enabled = it->get<bool>();
                    enabledSet = true;
                } else if (it.key() == "fields") {
                    if (!it->is_object()) fail(file, d.where, at + ".fields", "expected an object of field values");
                    fields = &*it;
                } else {
                    fail(file, d.where, at, "unknown key \"" + it.key() + "\"");
                }
            }
            if (!cls) fail(file, d.where, at, "missing \"type\"");
            if (fields)
                for (auto it = fields->begin(); it != fields->end(); ++it)
                    if (!cls->findField(it.key()))
                        fail(file, d.where, "component " + cls->name,
                             "field \"" + it.key() + "\": unknown field of " + cls->name);
            ComponentDesc* target = nullptr;
            if (merge)
                for (ComponentDesc& existing : d.components)
                    if (existing.cls == cls) {
                        target = &existing;
                        break;
                    }
            if (!target) {
                d.components.push_back({});
                target = &d.components.back();
                target->cls = cls;
            }
            if (enabledSet || !merge) target->enabled = enabled;
            if (fields) target->layers.push_back({fields, scope, file});
        }
    }

    void children(const Json& list, ObjectDesc& d, const std::string& file, int scope) {
        if (!list.is_array()) fail(file, d.where, "\"children\"", "expected a list, got " + describe(list));
        for (std::size_t i = 0; i < list.size(); ++i) d.children.push_back(object(list[i], file, scope, d.where, i));
    }

    ObjectDesc object(const Json& j, const std::string& file, int scope, const std::string& parentWhere, std::size_t index) {
        if (!j.is_object())
            fail(file, parentWhere, "", "object #" + std::to_string(index) + ": expected an object, got " + describe(j));
        if (++out_.objectCount > 2000000) fail(file, parentWhere, "", "too many objects");
        if (auto p = j.find("prefab"); p != j.end()) {
            if (!p->is_string()) fail(file, parentWhere, "\"prefab\"", "expected a prefab name");
            return prefabInstance(p->get<std::string>(), &j, file, scope, parentWhere, index);
        }
        ObjectDesc d;
        auto n = j.find("name");
        if (n == j.end() || !n->is_string() || n->get<std::string>().empty())
            fail(file, parentWhere, "", "object #" + std::to_string(index) + " needs a \"name\"");
        d.name = n->get<std::string>();
        checkName(d.name, file, parentWhere);
        d.where = parentWhere.empty() ? d.name : parentWhere + "/" + d.name;
        d.scope = scope;
        d.file = file;
        const Json* comps = nullptr;
        const Json* kids = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (commonKey(it.key(), *it, d, file)) continue;
            if (it.key() == "components") comps = &*it;
            else if (it.key() == "children") kids = &*it;
            else fail(file, d.where, "", "unknown key \"" + it.key() + "\"");
        }
        if (!d.id.empty()) d.idScope = scope;
        if (comps) components(*comps, d, file, scope, false);
        if (kids) children(*kids, d, file, scope);
        return d;
    }

    ObjectDesc prefabInstance(const std::string& prefab, const Json* placement, const std::string& file, int parentScope,
                              const std::string& parentWhere, std::size_t index) {
        (void)index;
        if (!isSafeAssetName(prefab)) fail(file, parentWhere, "\"prefab\"", "bad prefab name \"" + prefab + "\"");
        for (const std::string& open : prefabStack_)
            if (open == prefab) fail(file, parentWhere, "\"prefab\"", "prefab \"" + prefab + "\" contains itself");
        if (prefabStack_.size() > 32) fail(file, parentWhere, "\"prefab\"", "prefabs nested too deeply");
        const std::string prefabFile = prefabFilePath(prefab);
        std::shared_ptr<const Json> doc;
        try {
            doc = prefabs_.get(root_, prefab);
        } catch (const SceneDataError& e) {
            if (!placement) throw;  // a prefab read on its own: the message names its file already
            fail(file, parentWhere, "\"prefab\"", e.what());
        }
        out_.documents.push_back(doc);
        prefabStack_.push_back(prefab);
        const int scope = newScope(prefabFile, true);
        ObjectDesc d = object(*doc, prefabFile, scope, parentWhere, 0);
        prefabStack_.pop_back();
        if (!placement) return d;

        // The placement: keys that override the prefab's root, extra components and children,
        // and overrides of objects inside the prefab.
        const Json* comps = nullptr;
        const Json* kids = nullptr;
        const Json* overrides = nullptr;
        for (auto it = placement->begin(); it != placement->end(); ++it) {
            if (it.key() == "prefab") continue;
            if (it.key() == "components") comps = &*it;
            else if (it.key() == "children") kids = &*it;
            else if (it.key() == "overrides") overrides = &*it;
            else if (!commonKey(it.key(), *it, d, file)) fail(file, d.where, "", "unknown key \"" + it.key() + "\"");
            if (it.key() == "id") d.idScope = parentScope;
        }
        d.where = parentWhere.empty() ? d.name : parentWhere + "/" + d.name;
        if (comps) components(*comps, d, file, parentScope, true);
        if (kids) children(*kids, d, file, parentScope);
        if (overrides) applyOverrides(*overrides, d, file, parentScope);
        return d;
    }

    void applyOverrides(const Json& list, ObjectDesc& root, const std::string& file, int scope) {
        if (!list.is_array()) fail(file, root.where, "\"overrides\"", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            const std::string at = "overrides[" + std::to_string(i) + "]";
            if (!o.is_object()) fail(file, root.where, at, "expected an object");
            std::string path;
            if (auto p = o.find("object"); p != o.end()) {
                if (!p->is_string()) fail(file, root.where, at + ".object", "expected a path inside the prefab");
                path = p->get<std::string>();
            }
            ObjectDesc* target = &root;
            std::string rest = path == "." ? "" : path;
            while (!rest.empty()) {
                const std::size_t slash = rest.find('/');
                const std::string name = rest.substr(0, slash);
                rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
                ObjectDesc* next = nullptr;
                for (ObjectDesc& c : target->children)
                    if (c.name == name) {
                        next = &c;
                        break;
                    }
                if (!next) fail(file, root.where, at, "no object \"" + path + "\" in the prefab");
                target = next;
            }
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (it.key() == "object") continue;
                if (it.key() == "components") components(*it, *target, file, scope, true);
                else if (it.key() == "name" || it.key() == "id" || !commonKey(it.key(), *it, *target, file))
                    fail(file, root.where, at, "cannot override \"" + it.key() + "\"");
            }
        }
    }

    // Ids name one object in their scope; a path several objects share cannot be referenced.
    void addId(ReferenceScope& s, const ObjectDesc& d) {
        auto [it, added] = s.byId.emplace(d.id, &d);
        if (!added)
            fail(s.file, d.where, "\"id\"",
                 "id \"" + d.id + "\" is already used by object \"" + it->second->where + "\"");
    }
    static void addPath(ReferenceScope& s, const std::string& path, const ObjectDesc& d) {
        if (!s.byPath.emplace(path, &d).second) s.ambiguous.insert(path);
    }

    void indexScene(const ObjectDesc& d, const std::string& path) {
        ReferenceScope& scene = out_.scopes[0];
        addPath(scene, path, d);
        if (!d.id.empty() && d.idScope == 0) addId(scene, d);
        if (d.scope != 0 && out_.scopes[static_cast<std::size_t>(d.scope)].prefab &&
            !out_.scopes[static_cast<std::size_t>(d.scope)].root)
            indexPrefab(d, d.scope);
        for (const ObjectDesc& c : d.children) indexScene(c, path + "/" + c.name);
    }

    // Indexes a prefab instance's subtree in its own scope (paths relative to its root).
    void indexPrefab(const ObjectDesc& root, int scopeIndex) {
        ReferenceScope& s = out_.scopes[static_cast<std::size_t>(scopeIndex)];
        s.root = &root;
        s.byPath.emplace("", &root);
        s.byPath.emplace(".", &root);
        std::vector<std::pair<const ObjectDesc*, std::string>> stack;
        if (!root.id.empty() && root.idScope == scopeIndex) addId(s, root);
        for (const ObjectDesc& c : root.children) stack.emplace_back(&c, c.name);
        while (!stack.empty()) {
            auto [d, path] = stack.back();
            stack.pop_back();
            addPath(s, path, *d);
            if (!d->id.empty() && d->idScope == scopeIndex) addId(s, *d);
            if (d->scope != scopeIndex && out_.scopes[static_cast<std::size_t>(d->scope)].prefab &&
                !out_.scopes[static_cast<std::size_t>(d->scope)].root)
                indexPrefab(*d, d->scope);
            for (auto it = d->children.rbegin(); it != d->children.rend(); ++it)
                stack.emplace_back(&*it, path + "/" + it->name);
        }
    }

public:
    // For a prefab prepared on its own the root's scope is the prefab scope.
    void buildPrefabScopes() {
        for (const ObjectDesc& r : out_.roots) indexPrefab(r, r.scope);
    }

private:
    const std::string& root_;
    const ClassRegistry& classes_;
    const Layers& layers_;
    PrefabFiles& prefabs_;
    SceneDescription& out_;
    std::atomic<float>* progress_;
    std::vector<std::string> prefabStack_;
    std::size_t totalTop_ = 0;
};

}  // namespace

std::shared_ptr<const Json> PrefabFiles::get(const std::string& contentRoot, const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        auto it = files_.find(name);
        if (it != files_.end()) return it->second;
    }
    auto doc = readJsonFile(contentRoot, prefabFilePath(name), "no such prefab", nullptr);
    std::lock_guard lock(mutex_);
    return files_.emplace(name, doc).first->second;
}

void PrefabFiles::clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
}

namespace {
std::shared_ptr<const SceneDescription> prepareDoc(std::shared_ptr<const Json> doc, const std::string& name,
                                                   const std::string& file, const std::string& contentRoot,
                                                   const ClassRegistry& classes, const Layers& layers,
                                                   PrefabFiles& prefabs, std::atomic<float>* progress) {
    auto out = std::make_shared<SceneDescription>();
    out->name = name;
    out->file = file;
    out->documents.push_back(doc);
    Preparer p(contentRoot, classes, layers, prefabs, *out, progress);
    p.sceneFile(*doc, file);
    p.buildScopes();
    if (progress) progress->store(0.9f);
    return out;
}
}  // namespace

std::shared_ptr<const SceneDescription> prepareScene(const std::string& contentRoot, const std::string& sceneName,
                                                     const ClassRegistry& classes, const Layers& layers,
                                                     PrefabFiles& prefabs, std::atomic<float>* progress) {
    if (!isSafeAssetName(sceneName)) throw SceneDataError("bad scene name \"" + sceneName + "\"");
    const std::string file = sceneFilePath(sceneName);
    auto doc = readJsonFile(contentRoot, file, "no such scene", progress);
    return prepareDoc(doc, sceneName, file, contentRoot, classes, layers, prefabs, progress);
}

std::shared_ptr<const SceneDescription> prepareSceneText(const std::string& text, const std::string& fileName,
                                                         const std::string& contentRoot, const ClassRegistry& classes,
                                                         const Layers& layers, PrefabFiles& prefabs) {
    std::shared_ptr<const Json> doc = parseJson(text, fileName);
    return prepareDoc(doc, fileName, fileName, contentRoot, classes, layers, prefabs, nullptr);
}

std::shared_ptr<const SceneDescription> preparePrefab(const std::string& contentRoot, const std::string& prefabName,
                                                      const ClassRegistry& classes, const Layers& layers,
                                                      PrefabFiles& prefabs) {
    auto out = std::make_shared<SceneDescription>();
    out->name = prefabName;
    out->file = prefabFilePath(prefabName);
    Preparer p(contentRoot, classes, layers, prefabs, *out, nullptr);
    p.prefabFile(prefabName);
    p.buildPrefabScopes();
    return out;
}

}  // namespace shadeon
