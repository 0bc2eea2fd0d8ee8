/*
 * Turns the JSON text of a scene or prefab into a SceneDescription: flat lists of objects,
 * components, field layers and scopes, linked by index. The text is read and parsed, then one
 * Preparer expands it recursively, pulling placed prefabs in through the PrefabFiles cache and
 * merging what each placement changes. Only when the whole tree stands does a second pass record
 * ids per scope, since a placement can still set an id after its prefab is expanded. Bad data
 * anywhere ends the run with a SceneDataError that names the file and, where known, the object and
 * key.
 */
#include "core/ScenePreparer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/ClassRegistry.h"
#include "core/DataDocument.h"
#include "core/Layers.h"
#include "core/SceneDescription.h"

namespace shadeon {

// Slashes inside a name are allowed, so "levels/intro" passes and reaches a subfolder, while
// "/intro", ".intro", "a/../b" and names with a backslash are refused.
bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.front() == '.') return false;
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there, and
    // names with UTF-8 letters would be refused as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::string sceneFilePath(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }
std::string prefabFilePath(const std::string& prefabName) { return "scenes/prefabs/" + prefabName + ".json"; }

namespace {

// Puts exactly one slash between the parts when root does not end in several: "data" and "data/"
// both give "data/scenes/a.json". An empty root leaves the path relative to the working directory.
std::string joinPath(const std::string& root, const std::string& rel) {
    if (root.empty()) return rel;
    return root.back() == '/' ? root + rel : root + "/" + rel;
}

// Parses a data file, refusing a key given twice in one object (only one could be kept).
std::shared_ptr<const DataDocument> parseData(std::string_view text, const std::string& file) {
    // Syntax errors become SceneDataError with the file's name in front, so callers handle bad
    // syntax and bad content in the same way.
    try {
        return DataDocument::parse(text);
    } catch (const DataSyntaxError& e) {
        throw SceneDataError(file + ": " + e.what());
    }
}

// Reads and parses one file below contentRoot. The missing text completes the error when the file
// cannot be opened. Progress may be null, as it is for prefabs; otherwise it reaches 0.1 after
// reading and 0.4 after parsing, where sceneFile() takes over.
std::shared_ptr<const DataDocument> readDataFile(const std::string& contentRoot, const std::string& rel,
                                                 const char* missing, std::atomic<float>* progress) {
    // Opening at the end lets tellg() report the size, so the text is allocated once; the seek
    // back to the start must come before the read.
    std::ifstream in(joinPath(contentRoot, rel), std::ios::binary | std::ios::ate);
    if (!in) throw SceneDataError(rel + ": " + missing);
    std::string text;
    const std::streamoff size = in.tellg();
    if (size >= 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
        // Keeps only the bytes that really arrived, so a file that shrank since it was measured
        // leaves no tail of zero bytes for the parser.
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {  // not a plain file: read what it gives
        in.clear();
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (progress) progress->store(0.1f);
    auto doc = parseData(text, rel);
    if (progress) progress->store(0.4f);
    return doc;
}

// The reference points into the document, so the caller must keep the document alive while using
// it.
const DataValue& rootOf(const DataDocument& doc) { return *dataValueOf(doc.root()); }

// Expands one file instance into object descriptions.
class Preparer {
public:
    // Everything passed in is kept by reference or pointer, so it must outlive the Preparer. One
    // Preparer fills one description.
    Preparer(const std::string& contentRoot, const ClassRegistry& classes, const Layers& layers, PrefabFiles& prefabs,
             SceneDescription& out, std::atomic<float>* progress)
        : root_(contentRoot), classes_(classes), layers_(layers), prefabs_(prefabs), out_(out), progress_(progress) {}

    // Entry point for a scene. Besides "objects" only "description" is accepted, and its value is
    // ignored; any other key is an error, so a misspelt key does not vanish silently.
    void sceneFile(const DataValue& doc, const std::string& file) {
        if (doc.kind != DataValue::Object) fail(file, "", "", "a scene file is an object with \"objects\"");
        for (std::size_t i = 0; i < doc.size; ++i)
            if (doc.memberKey(i) != "objects" && doc.memberKey(i) != "description")
                fail(file, "", "", "unknown key \"" + std::string(doc.memberKey(i)) + "\"");
        const DataValue* objects = doc.find("objects");
        if (!objects || objects->kind != DataValue::Array) fail(file, "", "", "\"objects\" must be a list of objects");
        totalTop_ = objects->size;
        // This must be the first scope made: it gets index 0, and indexScene() takes scope 0 to be
        // the scene's own.
        const int scope = newScope(file, false);
        out_.roots.reserve(totalTop_);
        for (std::size_t i = 0; i < objects->size; ++i) {
            // Progress moves from 0.4 to 0.9 by top-level objects, whatever their size: after 2 of
            // 4 it stands at 0.4 + 0.5 * 2 / 4 = 0.65.
            out_.roots.push_back(object(*objects->item(i), file, scope, "", i));
            if (progress_ && totalTop_ > 0)
                progress_->store(0.4f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(totalTop_),
                                 std::memory_order_relaxed);
        }
    }

    // Entry point for a prefab on its own. With a null placement nothing is overridden, and the
    // parent scope 0 passed here goes unused; the prefab's own scope is created inside and is the
    // first one.
    void prefabFile(const std::string& name) {
        out_.roots.push_back(prefabInstance(name, nullptr, "", 0, "", 0));
    }

    // Must run after sceneFile(), when the links between objects and their final ids are settled.
    void buildScopes() {
        for (uint32_t r : out_.roots) indexScene(r);
    }

    // Hands out an index instead of a reference, because nested prefabs add more scopes while the
    // caller still needs this one.
    int newScope(const std::string& file, bool prefab) {
        out_.scopes.push_back({});
        out_.scopes.back().file = file;
        out_.scopes.back().prefab = prefab;
        return static_cast<int>(out_.scopes.size()) - 1;
    }

private:
    // Leaves out empty parts. A full message reads: scenes/a.json: object "Room/Lamp": "tag":
    // expected a string, got ... Being noreturn, it lets callers use the checked value right after
    // the test.
    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& key,
                                  const std::string& problem) {
        std::string msg = file;
        if (!where.empty()) msg += ": object \"" + where + "\"";
        if (!key.empty()) msg += ": " + key;
        msg += ": " + problem;
        throw SceneDataError(msg);
    }

    static std::string describe(const DataValue& j) { return describeDataValue(&j); }

    // How deeply objects may nest, counting those that placed prefabs bring.
    static constexpr int kMaxObjectDepth = 1000;

    // Adding an object can move the list, so a reference from here must not be held across
    // object(), children() or prefabInstance(); keep the index and ask again.
    ObjectDesc& obj(uint32_t index) { return out_.objects[index]; }

    // The range is tested as a double, before narrowing: 1e39 is a finite double but does not fit
    // a float, and converting it first would be undefined.
    static float toFloat(const DataValue& n, const std::string& file, const std::string& where, const char* key) {
        const double d = numberOf(n);
        if (!std::isfinite(d) || std::abs(d) > FLT_MAX)
            fail(file, where, std::string("\"") + key + "\"", "number " + describe(n) + " out of range for a float");
        return static_cast<float>(d);
    }

    Vec3 vec3(const DataValue& j, const std::string& file, const std::string& where, const char* key) {
        if (j.kind != DataValue::Array || j.size != 3 || !isNumberValue(*j.item(0)) || !isNumberValue(*j.item(1)) ||
            !isNumberValue(*j.item(2)))
            fail(file, where, std::string("\"") + key + "\"", "expected [x, y, z], got " + describe(j));
        return Vec3{toFloat(*j.item(0), file, where, key), toFloat(*j.item(1), file, where, key),
                    toFloat(*j.item(2), file, where, key)};
    }

    // The slash is reserved because names are joined with it into paths, which applyOverrides()
    // splits again to find an object.
    static void checkName(std::string_view name, const std::string& file, const std::string& where) {
        if (name.find('/') != std::string_view::npos)
            fail(file, where, "\"name\"", "a name cannot contain \"/\", got \"" + std::string(name) + "\"");
    }

    static bool isNonEmptyString(const DataValue& v) { return v.kind == DataValue::String && v.size > 0; }

    // Applies the keys an object and a prefab placement share. Returns false for other keys.
    bool commonKey(std::string_view key, const DataValue& v, ObjectDesc& d, const std::string& file) {
        if (key == "name") {
            if (!isNonEmptyString(v)) fail(file, d.where, "\"name\"", "expected a non-empty string, got " + describe(v));
            checkName(v.text(), file, d.where);
            d.name = v.text();
        } else if (key == "tag") {
            if (v.kind != DataValue::String) fail(file, d.where, "\"tag\"", "expected a string, got " + describe(v));
            d.tag = v.text();
        } else if (key == "layer") {
            // A layer is a whole number from 0 to kCount - 1, in either integer kind, or a name
            // that layers_ knows. Everything else, an out-of-range number included, ends in the
            // error below.
            if (v.kind == DataValue::Unsigned && v.whole < static_cast<uint64_t>(Layers::kCount)) {
                d.layer = static_cast<int>(v.whole);
            } else if (v.kind == DataValue::Integer && v.integer >= 0 && v.integer < Layers::kCount) {
                d.layer = static_cast<int>(v.integer);
            } else if (v.kind == DataValue::String && layers_.layerOf(v.text()) >= 0) {
                d.layer = layers_.layerOf(v.text());
            } else {
                fail(file, d.where, "\"layer\"", "unknown layer " + describe(v));
            }
        } else if (key == "active") {
            if (v.kind != DataValue::Bool) fail(file, d.where, "\"active\"", "expected true or false, got " + describe(v));
            d.active = v.boolean;
        } else if (key == "position") {
            d.position = vec3(v, file, d.where, "position");
        } else if (key == "euler") {
            // "euler" and "rotation" write the same member, so if an object gives both, the one
            // later in the file wins.
            Vec3 e = vec3(v, file, d.where, "euler");
            d.rotation = Quat::euler(e);
        } else if (key == "rotation") {
            if (v.kind != DataValue::Array || v.size != 4)
                fail(file, d.where, "\"rotation\"", "expected a quaternion [x, y, z, w], got " + describe(v));
            for (std::size_t i = 0; i < 4; ++i)
                if (!isNumberValue(*v.item(i))) fail(file, d.where, "\"rotation\"", "expected numbers, got " + describe(v));
            Quat q{toFloat(*v.item(0), file, d.where, "rotation"), toFloat(*v.item(1), file, d.where, "rotation"),
                   toFloat(*v.item(2), file, d.where, "rotation"), toFloat(*v.item(3), file, d.where, "rotation")};
            // The dot product is the squared length, so this refuses lengths below about 0.000001,
            // which cannot be normalized sensibly. Other lengths are accepted and scaled: [0, 0,
            // 0, 2] becomes [0, 0, 0, 1].
            if (Quat::dot(q, q) < 1e-12f) fail(file, d.where, "\"rotation\"", "quaternion of zero length");
            d.rotation = q.normalized();
        } else if (key == "scale") {
            d.scale = vec3(v, file, d.where, "scale");
        } else if (key == "id") {
            if (!isNonEmptyString(v)) fail(file, d.where, "\"id\"", "expected a non-empty string, got " + describe(v));
            d.id = v.text();
        } else {
            return false;
        }
        return true;
    }

    // Adds a "components" list to an object. Without merge each entry makes a new component, so a
    // class may occur twice. With merge, used for placements and overrides, an entry changes the
    // object's first component of the same class and adds one only if there is none.
    void components(const DataValue& list, uint32_t object, const std::string& file, int scope, bool merge) {
        ObjectDesc& d = obj(object);  // no objects are added below
        if (list.kind != DataValue::Array) fail(file, d.where, "\"components\"", "expected a list, got " + describe(list));
        for (std::size_t i = 0; i < list.size; ++i) {
            const DataValue& c = *list.item(i);
            auto at = [i] { return "components[" + std::to_string(i) + "]"; };
            if (c.kind != DataValue::Object) fail(file, d.where, at(), "expected {\"type\": ..., \"fields\": {...}}");
            const ClassInfo* cls = nullptr;
            const DataValue* fields = nullptr;
            // enabledSet tells a missing "enabled" from an explicit true, which matters when
            // merging.
            bool enabled = true, enabledSet = false;
            for (std::size_t m = 0; m < c.size; ++m) {
                const std::string_view key = c.memberKey(m);
                const DataValue& v = *c.memberValue(m);
                if (key == "type") {
                    if (v.kind != DataValue::String) fail(file, d.where, at() + ".type", "expected a class name");
                    cls = classes_.find(v.text());
                    if (!cls) fail(file, d.where, at(), "unknown component type \"" + std::string(v.text()) + "\"");
                    // A class without a create function can be looked up but not instantiated, so
                    // it is refused here instead of when the scene is built.
                    if (!cls->create) fail(file, d.where, at(), "component type \"" + cls->name + "\" is abstract");
                } else if (key == "enabled") {
                    if (v.kind != DataValue::Bool) fail(file, d.where, at() + ".enabled", "expected true or false");
                    enabled = v.boolean;
                    enabledSet = true;
                } else if (key == "fields") {
                    if (v.kind != DataValue::Object)
                        fail(file, d.where, at() + ".fields", "expected an object of field values");
                    fields = &v;
                } else {
                    fail(file, d.where, at(), "unknown key \"" + std::string(key) + "\"");
                }
            }
            // Checked after the loop because keys come in any order; for the same reason "fields"
            // is only remembered above and resolved below, once the class is known.
            if (!cls) fail(file, d.where, at(), "missing \"type\"");
            // The entry's values are appended in one unbroken run, so its layer needs only this
            // start and a count. Nothing else may add to fieldValues in between.
            const std::size_t firstValue = out_.fieldValues.size();
            if (fields)
                for (std::size_t m = 0; m < fields->size; ++m) {
                    FieldValue fv;
                    fv.name = fields->memberKey(m);
                    fv.field = cls->findField(fv.name, &fv.owner);
                    if (!fv.field)
                        fail(file, d.where, "component " + cls->name,
                             "field \"" + std::string(fv.name) + "\": unknown field of " + cls->name);
                    fv.value = DataNode(fields->memberValue(m));
                    out_.fieldValues.push_back(fv);
                }
            // Example: a prefab object has a Light. A placement listing Light gets that component
            // as target and adds a layer to it; a placement listing a class the object lacks falls
            // through and appends a component.
            uint32_t target = kNoDesc;
            if (merge)
                for (uint32_t k = d.firstComponent; k != kNoDesc; k = out_.components[k].next)
                    if (out_.components[k].cls == cls) {
                        target = k;
                        break;
                    }
            if (target == kNoDesc) {
                target = static_cast<uint32_t>(out_.components.size());
                out_.components.push_back({});
                out_.components.back().cls = cls;
                // Components form a singly linked list by index, in file order, ended by kNoDesc;
                // the last index is kept so that appending needs no walk.
                if (d.lastComponent == kNoDesc) d.firstComponent = target;
                else out_.components[d.lastComponent].next = target;
                d.lastComponent = target;
                ++d.componentCount;
            }
            ComponentDesc& t = out_.components[target];
            // A merged entry that does not mention "enabled" leaves the component's state alone;
            // otherwise changing one field would switch a disabled component back on.
            if (enabledSet || !merge) t.enabled = enabled;
            // Layers stack instead of replacing each other: the prefab's values come first, later
            // placements and overrides follow in the chain. Each layer keeps the scope of the file
            // that wrote it, so ids in its values can be told apart from equal ids in other files.
            if (fields) {
                const uint32_t layer = static_cast<uint32_t>(out_.layers.size());
                out_.layers.push_back({static_cast<uint32_t>(firstValue),
                                       static_cast<uint32_t>(out_.fieldValues.size() - firstValue), scope, kNoDesc});
                if (t.lastLayer == kNoDesc) t.firstLayer = layer;
                else out_.layers[t.lastLayer].next = layer;
                t.lastLayer = layer;
            }
        }
    }

    // Expands a list of children and links them after those the parent already has, so children
    // added by a placement follow the prefab's own.
    void children(const DataValue& list, uint32_t parent, const std::string& file, int scope) {
        if (list.kind != DataValue::Array)
            fail(file, obj(parent).where, "\"children\"", "expected a list, got " + describe(list));
        const std::string where = obj(parent).where;  // the list of objects grows below
        for (std::size_t i = 0; i < list.size; ++i) {
            const uint32_t child = object(*list.item(i), file, scope, where, i);
            // Fetched anew in each round, since expanding the child may have moved the object
            // list.
            ObjectDesc& p = obj(parent);
            if (p.lastChild == kNoDesc) p.firstChild = child;
            else obj(p.lastChild).nextSibling = child;
            p.lastChild = child;
        }
    }

    // Expands one entry with everything below it and returns the index of its object. An entry
    // with "prefab" is handed to prefabInstance(), which calls back here for the prefab's root;
    // that root may itself place another prefab.
    uint32_t object(const DataValue& j, const std::string& file, int scope, const std::string& parentWhere,
                    std::size_t index) {
        if (j.kind != DataValue::Object)
            fail(file, parentWhere, "", "object #" + std::to_string(index) + ": expected an object, got " + describe(j));
        // A placement counts twice, once for its entry and once for the prefab's root, and
        // likewise takes two levels of depth. The limit also stops prefabs that multiply each
        // other from filling memory.
        if (++out_.objectCount > 2000000) fail(file, parentWhere, "", "too many objects");
        // Placed prefabs nest too, so the file's own nesting limit alone does not bound this.
        if (depth_ >= kMaxObjectDepth)
            fail(file, "", "", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        ++depth_;
        // Restores the depth on each way out: the prefab return, the normal return and a thrown
        // error.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        if (const DataValue* p = j.find("prefab")) {
            if (p->kind != DataValue::String) fail(file, parentWhere, "\"prefab\"", "expected a prefab name");
            return prefabInstance(std::string(p->text()), &j, file, scope, parentWhere, index);
        }
        // The name is looked up before the other keys because their error messages need the
        // object's path; a nameless object can only be reported by its position.
        const DataValue* n = j.find("name");
        if (!n || !isNonEmptyString(*n))
            fail(file, parentWhere, "", "object #" + std::to_string(index) + " needs a \"name\"");
        checkName(n->text(), file, parentWhere);
        const uint32_t index_ = static_cast<uint32_t>(out_.objects.size());
        out_.objects.emplace_back();
        // Components and children are set aside until all other keys are applied. Children add
        // objects and would invalidate d, which is why d lives in its own block.
        const DataValue* comps = nullptr;
        const DataValue* kids = nullptr;
        {
            ObjectDesc& d = obj(index_);
            d.name = n->text();
            d.where = parentWhere.empty() ? std::string(d.name) : parentWhere + "/" + std::string(d.name);
            d.scope = scope;
            for (std::size_t m = 0; m < j.size; ++m) {
                const std::string_view key = j.memberKey(m);
                const DataValue& v = *j.memberValue(m);
                if (commonKey(key, v, d, file)) continue;
                if (key == "components") comps = &v;
                else if (key == "children") kids = &v;
                else fail(file, d.where, "", "unknown key \"" + std::string(key) + "\"");
            }
            // An id belongs to the scope of the file that gives it; prefabInstance() changes this
            // when the placement sets the id.
            if (!d.id.empty()) d.idScope = scope;
        }
        if (comps) components(*comps, index_, file, scope, false);
        if (kids) children(*kids, index_, file, scope);
        return index_;
    }

    // Expands the prefab afresh for each placement, with a scope of its own, so two copies can
    // hold the same ids. The placement is then applied on top of the finished tree.
    uint32_t prefabInstance(const std::string& prefab, const DataValue* placement, const std::string& file,
                            int parentScope, const std::string& parentWhere, std::size_t index) {
        (void)index;
        if (!isSafeAssetName(prefab)) fail(file, parentWhere, "\"prefab\"", "bad prefab name \"" + prefab + "\"");
        // prefabStack_ holds the prefabs being expanded right now, so A placing B placing A is
        // caught, while placing A twice side by side is fine.
        for (const std::string& open : prefabStack_)
            if (open == prefab) fail(file, parentWhere, "\"prefab\"", "prefab \"" + prefab + "\" contains itself");
        // The test comes before the push, so 33 prefabs can be open at once and the next is
        // refused.
        if (prefabStack_.size() > 32) fail(file, parentWhere, "\"prefab\"", "prefabs nested too deeply");
        const std::string prefabFile = prefabFilePath(prefab);
        std::shared_ptr<const DataDocument> doc;
        try {
            doc = prefabs_.get(root_, prefab);
        } catch (const SceneDataError& e) {
            if (!placement) throw;  // a prefab read on its own: the message names its file already
            fail(file, parentWhere, "\"prefab\"", e.what());
        }
        // Shares ownership, so the parsed file lives as long as the description even after
        // PrefabFiles::clear(). Only back-to-back repeats are skipped; A, B, A is listed three
        // times, which costs just a pointer.
        if (out_.documents.empty() || out_.documents.back() != doc) out_.documents.push_back(doc);
        prefabStack_.push_back(prefab);
        const int scope = newScope(prefabFile, true);
        const uint32_t root = object(rootOf(*doc), prefabFile, scope, parentWhere, 0);
        prefabStack_.pop_back();
        if (!placement) return root;

        // The placement: keys that override the prefab's root, extra components and children,
        // and overrides of objects inside the prefab.
        const DataValue* comps = nullptr;
        const DataValue* kids = nullptr;
        const DataValue* overrides = nullptr;
        {
            // Safe to hold within this block only: commonKey() adds no objects, but children()
            // below does.
            ObjectDesc& d = obj(root);
            for (std::size_t m = 0; m < placement->size; ++m) {
                const std::string_view key = placement->memberKey(m);
                const DataValue& v = *placement->memberValue(m);
                if (key == "prefab") continue;
                if (key == "components") comps = &v;
                else if (key == "children") kids = &v;
                else if (key == "overrides") overrides = &v;
                else if (!commonKey(key, v, d, file)) fail(file, d.where, "", "unknown key \"" + std::string(key) + "\"");
                // An id on the placement is written in the surrounding file, so it must be found
                // there and not in the prefab's scope.
                if (key == "id") d.idScope = parentScope;
            }
            // Built again because the placement may have renamed the root.
            d.where = parentWhere.empty() ? std::string(d.name) : parentWhere + "/" + std::string(d.name);
        }
        // Overrides go last, so they can also reach children added by this placement, and their
        // values land in layers after those of "components".
        if (comps) components(*comps, root, file, parentScope, true);
        if (kids) children(*kids, root, file, parentScope);
        if (overrides) applyOverrides(*overrides, root, file, parentScope);
        return root;
    }

    void applyOverrides(const DataValue& list, uint32_t root, const std::string& file, int scope) {
        const std::string& rootWhere = obj(root).where;  // no objects are added below
        if (list.kind != DataValue::Array) fail(file, rootWhere, "\"overrides\"", "expected a list");
        for (std::size_t i = 0; i < list.size; ++i) {
            const DataValue& o = *list.item(i);
            auto at = [i] { return "overrides[" + std::to_string(i) + "]"; };
            if (o.kind != DataValue::Object) fail(file, rootWhere, at(), "expected an object");
            std::string_view path;
            if (const DataValue* p = o.find("object")) {
                if (p->kind != DataValue::String) fail(file, rootWhere, at() + ".object", "expected a path inside the prefab");
                path = p->text();
            }
            // A missing, empty or "." path means the prefab's root itself.
            uint32_t target = root;
            std::string_view rest = path == "." ? std::string_view() : path;
            // Walks down one name at a time: "Body/Lamp" finds the child Body, then Lamp below it.
            // Among siblings with equal names the first is taken.
            while (!rest.empty()) {
                const std::size_t slash = rest.find('/');
                const std::string_view name = rest.substr(0, slash);
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
                uint32_t next = kNoDesc;
                for (uint32_t c = obj(target).firstChild; c != kNoDesc; c = obj(c).nextSibling)
                    if (obj(c).name == name) {
                        next = c;
                        break;
                    }
                if (next == kNoDesc) fail(file, rootWhere, at(), "no object \"" + std::string(path) + "\" in the prefab");
                target = next;
            }
            for (std::size_t m = 0; m < o.size; ++m) {
                const std::string_view key = o.memberKey(m);
                const DataValue& v = *o.memberValue(m);
                if (key == "object") continue;
                // commonKey() applies the key as it tests it. "name" and "id" are ruled out before
                // that call, so they are refused without changing the object, and "children" is
                // refused because commonKey() does not know it.
                if (key == "components") components(v, target, file, scope, true);
                else if (key == "name" || key == "id" || !commonKey(key, v, obj(target), file))
                    fail(file, rootWhere, at(), "cannot override \"" + std::string(key) + "\"");
            }
        }
    }

    // Ids name one object in their scope.
    void addId(ReferenceScope& s, uint32_t object) {
        const ObjectDesc& d = obj(object);
        // emplace() keeps the existing entry when the id is taken, so the message can name both
        // objects.
        auto [it, added] = s.byId.emplace(d.id, object);
        if (!added)
            fail(s.file, d.where, "\"id\"",
                 "id \"" + std::string(d.id) + "\" is already used by object \"" + obj(it->second).where + "\"");
    }

    // A scope's root stays kNoDesc until indexPrefab() sets it, which doubles as the mark that it
    // is not indexed yet. The first object met from such a scope, going down from the top, is
    // taken as its root. besides is the scope now being walked, never a new one.
    bool unindexedPrefabRoot(const ObjectDesc& d, int besides) {
        if (d.scope == besides) return false;
        const ReferenceScope& s = out_.scopes[static_cast<std::size_t>(d.scope)];
        return s.prefab && s.root == kNoDesc;
    }

    // Walks the whole tree, prefab contents included, because a placement can hang objects of the
    // scene file below a prefab's objects. Recursion depth is bounded by kMaxObjectDepth.
    void indexScene(uint32_t object) {
        const ObjectDesc& d = obj(object);
        if (!d.id.empty() && d.idScope == 0) addId(out_.scopes[0], object);
        if (unindexedPrefabRoot(d, 0)) indexPrefab(object, d.scope);
        for (uint32_t c = d.firstChild; c != kNoDesc; c = obj(c).nextSibling) indexScene(c);
    }

    // Indexes a prefab instance's subtree in its own scope.
    void indexPrefab(uint32_t root, int scopeIndex) {
        ReferenceScope& s = out_.scopes[static_cast<std::size_t>(scopeIndex)];
        // Set before going down, so that objects of the same scope found below are not mistaken
        // for another root.
        s.root = root;
        const ObjectDesc& r = obj(root);
        if (!r.id.empty() && r.idScope == scopeIndex) addId(s, root);
        indexPrefabBelow(root, scopeIndex);
    }
    void indexPrefabBelow(uint32_t parent, int scopeIndex) {
        for (uint32_t c = obj(parent).firstChild; c != kNoDesc; c = obj(c).nextSibling) {
            const ObjectDesc& d = obj(c);
            // The walk passes through nested prefabs too; idScope picks the ids that belong here,
            // such as one that this prefab gave to a prefab it places.
            if (!d.id.empty() && d.idScope == scopeIndex) addId(out_.scopes[static_cast<std::size_t>(scopeIndex)], c);
            if (unindexedPrefabRoot(d, scopeIndex)) indexPrefab(c, d.scope);
            indexPrefabBelow(c, scopeIndex);
        }
    }

public:
    // For a prefab prepared on its own the root's scope is the prefab scope.
    void buildPrefabScopes() {
        // Replaces buildScopes() in this case: there is no scene scope, so scope 0 must be indexed
        // as a prefab.
        for (uint32_t r : out_.roots) indexPrefab(r, obj(r).scope);
    }

private:
    const std::string& root_;
    const ClassRegistry& classes_;
    const Layers& layers_;
    PrefabFiles& prefabs_;
    SceneDescription& out_;
    std::atomic<float>* progress_;
    std::vector<std::string> prefabStack_;
    int depth_ = 0;  // objects open in object()
    // The number of top-level objects, used only to scale progress.
    std::size_t totalTop_ = 0;
};

}  // namespace

// Returns the cached document or reads it. The lock is not held while reading, so threads can load
// different prefabs at once. If two read the same one, emplace() keeps the first and both get that
// document. A failed read throws before anything is stored, so a later call tries again. The key
// is the name alone, without contentRoot.
std::shared_ptr<const DataDocument> PrefabFiles::get(const std::string& contentRoot, const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        auto it = files_.find(name);
        if (it != files_.end()) return it->second;
    }
    auto doc = readDataFile(contentRoot, prefabFilePath(name), "no such prefab", nullptr);
    std::lock_guard lock(mutex_);
    return files_.emplace(name, doc).first->second;
}

// Drops only the cache's share: descriptions that use a document keep it alive, and the next get()
// reads the file again.
void PrefabFiles::clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
}

namespace {
// The part common to scenes from files and from text: expand first, then index the ids. The result
// is shared as const, so it no longer changes once returned.
std::shared_ptr<const SceneDescription> prepareDoc(std::shared_ptr<const DataDocument> doc, const std::string& name,
                                                   const std::string& file, const std::string& contentRoot,
                                                   const ClassRegistry& classes, const Layers& layers,
                                                   PrefabFiles& prefabs, std::atomic<float>* progress) {
    auto out = std::make_shared<SceneDescription>();
    out->name = name;
    out->file = file;
    out->documents.push_back(doc);
    // Room by the size of the file (an object, a component and a field value take at least this
    // many values of it), so the lists seldom grow.
    const std::size_t values = doc->valueCount();
    // For a document of 2400 values this reserves 101 objects, 201 components and layers, and 601
    // field values. Prefab contents are not counted, so the lists can still grow.
    out->objects.reserve(values / 24 + 1);
    out->components.reserve(values / 12 + 1);
    out->layers.reserve(values / 12 + 1);
    out->fieldValues.reserve(values / 4 + 1);
    Preparer p(contentRoot, classes, layers, prefabs, *out, progress);
    p.sceneFile(rootOf(*doc), file);
    p.buildScopes();
    if (progress) progress->store(0.9f);
    return out;
}
}  // namespace

// The name is checked before a path is built from it. Progress ends at 0.9, leaving the rest to
// the caller.
std::shared_ptr<const SceneDescription> prepareScene(const std::string& contentRoot, const std::string& sceneName,
                                                     const ClassRegistry& classes, const Layers& layers,
                                                     PrefabFiles& prefabs, std::atomic<float>* progress) {
    if (!isSafeAssetName(sceneName)) throw SceneDataError("bad scene name \"" + sceneName + "\"");
    const std::string file = sceneFilePath(sceneName);
    auto doc = readDataFile(contentRoot, file, "no such scene", progress);
    return prepareDoc(doc, sceneName, file, contentRoot, classes, layers, prefabs, progress);
}

// Takes the scene from memory: fileName is not opened, it only serves as the scene's name and as
// the label in errors. Placed prefabs are still read below contentRoot.
std::shared_ptr<const SceneDescription> prepareSceneText(const std::string& text, const std::string& fileName,
                                                         const std::string& contentRoot, const ClassRegistry& classes,
                                                         const Layers& layers, PrefabFiles& prefabs) {
    std::shared_ptr<const DataDocument> doc = parseData(text, fileName);
    return prepareDoc(doc, fileName, fileName, contentRoot, classes, layers, prefabs, nullptr);
}

// Neither checks the name nor records a document here, since prefabInstance() does both. The
// description has one root, the prefab's own.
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
