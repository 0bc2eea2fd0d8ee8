#include "TraceWriter.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::app {

using Json = nlohmann::json;

namespace {

// Rounded so traces stay short and equal across runs; -0 prints as 0.
double rounded(double v, double scale) {
    const double r = std::round(v * scale) / scale;
    return r == 0 ? 0.0 : r;
}

// Whole numbers print without a fraction ("3", not "3.0").
Json number(double v) {
    if (std::fabs(v) < 1e15 && v == std::floor(v)) return Json(static_cast<int64_t>(v));
    return Json(v);
}

Json vec(Vec3 v) { return Json::array({number(rounded(v.x, 1e4)), number(rounded(v.y, 1e4)), number(rounded(v.z, 1e4))}); }

std::string jsonString(const std::string& s) { return Json(s).dump(); }

std::string readableVec(Vec3 v) {
    return fmt::format("({:.4f}, {:.4f}, {:.4f})", rounded(v.x, 1e4), rounded(v.y, 1e4), rounded(v.z, 1e4));
}

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->object(), out);
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, bool json, std::vector<std::string> watch, std::ostream& err)
    : out_(out), err_(err), json_(json), watch_(std::move(watch)), watchWarned_(watch_.size(), false) {}

TraceWriter::~TraceWriter() { detach(); }

void TraceWriter::attach(World& world) {
    world_ = &world;
    world.setTrackChanges(true);
    sink_ = world.log().addSink([this](const LogEntry& e) { logEntry(e); });
    listener_ = world.scenes().addLoadedListener([this](const std::string& name) {
        write("scene", "\"name\":" + jsonString(name), "scene " + name);
    });
}

void TraceWriter::detach() {
    if (!world_) return;
    world_->log().removeSink(sink_);
    world_->scenes().removeLoadedListener(listener_);
    world_ = nullptr;
}

void TraceWriter::beginFrame(int64_t frame, double time) {
    frame_ = frame;
    time_ = time;
}

void TraceWriter::write(const std::string& event, const std::string& jsonFields, const std::string& readable) {
    const double t = rounded(time_, 1e6);
    if (json_) {
        out_ << "{\"frame\":" << frame_ << ",\"time\":" << number(t).dump() << ",\"event\":\"" << event << "\"";
        if (!jsonFields.empty()) out_ << "," << jsonFields;
        out_ << "}\n";
    } else {
        out_ << fmt::format("[{:>6} {:>9.3f}s] {}\n", frame_, t, readable);
    }
}

void TraceWriter::logEntry(const LogEntry& e) {
    const char* level = e.level == LogLevel::Error ? "error" : "info";
    write("log", std::string("\"level\":\"") + level + "\",\"text\":" + jsonString(e.text),
          std::string(level) + ": " + e.text);
}

void TraceWriter::quit() { write("quit", "", "quit"); }

SceneObject* TraceWriter::resolveWatch(const std::string& target) {
    std::vector<SceneObject*> all;
    for (const auto* roots : {&world_->sceneRoots(), &world_->persistentRoots()})
        for (SceneObject* r : *roots) collect(*r, all);
    if (target.rfind("tag:", 0) == 0) {
        const std::string tag = target.substr(4);
        for (SceneObject* o : all)
            if (o->tag() == tag) return o;
        return nullptr;
    }
    if (target.find('/') != std::string::npos) {
        for (SceneObject* o : all)
            if (o->path() == target) return o;
        return nullptr;
    }
    SceneObject* found = nullptr;
    int count = 0;
    for (SceneObject* o : all)
        if (o->name() == target) {
            found = o;
            ++count;
        }
    if (count > 1) {
        const std::size_t i = static_cast<std::size_t>(&target - watch_.data());
        if (i < watchWarned_.size() && !watchWarned_[i]) {
            watchWarned_[i] = true;
            err_ << "shadeon: --watch " << target << ": " << count << " objects have that name; give its path\n";
        }
        return nullptr;
    }
    return found;
}

void TraceWriter::endFrame() {
    if (!world_) return;
    for (const World::ActiveChange& c : world_->takeActiveChanges()) {
        SceneObject* o = c.object.get();
        if (!o || o->activeSelf() == c.before) continue;
        const std::string v = o->activeSelf() ? "true" : "false";
        write("active", "\"object\":" + jsonString(o->path()) + ",\"tag\":" + jsonString(o->tag()) + ",\"value\":" + v,
              "active " + o->path() + " (" + o->tag() + ") " + v);
    }
    for (auto& [ref, text] : world_->takeTextChanges()) {
        Component* c = ref.get();
        if (!c) continue;
        const uint64_t key = (static_cast<uint64_t>(c->slotIndex()) << 32) | c->slotGeneration();
        auto it = lastTexts_.find(key);
        if (it != lastTexts_.end() && it->second == text) continue;
        lastTexts_[key] = text;
        const std::string path = c->object().path();
        write("text", "\"object\":" + jsonString(path) + ",\"text\":" + jsonString(text), "text " + path + " " + jsonString(text));
    }
    for (const std::string& target : watch_) {
        SceneObject* o = resolveWatch(target);
        if (!o) continue;
        const Vec3 p = o->transform().position();
        const Vec3 e = o->transform().euler();
        const std::string active = o->activeInHierarchy() ? "true" : "false";
        write("object",
              "\"object\":" + jsonString(o->path()) + ",\"active\":" + active + ",\"position\":" + vec(p).dump() +
                  ",\"euler\":" + vec(e).dump(),
              "object " + o->path() + " active=" + active + " position=" + readableVec(p) + " euler=" + readableVec(e));
    }
}

}  // namespace shadeon::app
