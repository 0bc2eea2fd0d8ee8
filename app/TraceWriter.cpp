/*
 * Turns events of a running world into trace records, each one a JSON object or a readable line.
 * attach() registers the writer as subsystem, log sink and listener for scene loads and sounds;
 * detach() undoes that, and the destructor calls it. Records go through write(), which stamps them
 * with the frame and time last given to beginFrame(), so that call must come before the frame's
 * events. render() takes the activity and text changes the world has collected, while endFrame()
 * polls the watched objects and then the probes.
 */
#include "TraceWriter.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Probe.h"
#include "TargetLookup.h"
#include "audio/AudioSystem.h"
#include "audio/AudioSource.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::app {

using Json = nlohmann::json;

namespace {

// Rounded so traces stay short and equal across runs; -0 prints as 0.
double rounded(double v, double scale) {
    // With scale 1e4, 1.23456 becomes 12345.6, rounds to 12346 and returns as 1.2346.
    const double r = std::round(v * scale) / scale;
    // A small negative such as -0.00001 at scale 1e4 rounds to -0.0, which compares equal to 0 and
    // so returns as plain 0.0.
    return r == 0 ? 0.0 : r;
}

// Whole numbers print without a fraction ("3", not "3.0").
Json number(double v) {
    // The bound keeps the cast well inside int64_t and in the range where a double holds whole
    // numbers exactly. NaN and infinity fail the first test and stay doubles, which the JSON
    // library dumps as null.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) return Json(static_cast<int64_t>(v));
    return Json(v);
}

Json vec(Vec3 v) { return Json::array({number(rounded(v.x, 1e4)), number(rounded(v.y, 1e4)), number(rounded(v.z, 1e4))}); }

// Text that is not valid UTF-8 (a name or message quoting bad input) is written with U+FFFD in
// place of each bad byte: the trace stays valid JSON and the run goes on.
std::string jsonString(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string readableVec(Vec3 v) {
    return fmt::format("({:.4f}, {:.4f}, {:.4f})", rounded(v.x, 1e4), rounded(v.y, 1e4), rounded(v.z, 1e4));
}

}  // namespace

// watchWarned_ takes its size from the member watch_, not from the moved-from parameter. This
// relies on watch_ being declared before watchWarned_.
TraceWriter::TraceWriter(std::ostream& out, bool json, std::vector<std::string> watch, std::ostream& err)
    : out_(out), err_(err), json_(json), watch_(std::move(watch)), watchWarned_(watch_.size(), false) {}

TraceWriter::~TraceWriter() { detach(); }

// The callbacks capture this, so the handles returned here are kept for detach() to remove them
// before the writer goes away.
void TraceWriter::attach(World& world) {
    world_ = &world;
    world.setTrackChanges(true);
    world.addSubsystem(this);
    sink_ = world.log().addSink([this](const LogEntry& e) { logEntry(e); });
    listener_ = world.scenes().addLoadedListener([this](const std::string& name) {
        write("scene", "\"name\":" + jsonString(name), "scene " + name);
    });
    // Audio is optional: without the service audio_ stays null and no sound records are written.
    audio_ = world.tryService<AudioSystem>();
    if (audio_) {
        soundListener_ = audio_->addSoundStartListener([this](const AudioSource& source, const AudioClip& clip) {
            const std::string path = source.object().path();
            write("sound", "\"object\":" + jsonString(path) + ",\"clip\":" + jsonString(clip.name),
                  "sound " + path + " " + clip.name);
        });
        soundEndListener_ = audio_->addSoundEndListener([this](const AudioSource& source, const AudioClip& clip) {
            const std::string path = source.object().path();
            write("sound-end", "\"object\":" + jsonString(path) + ",\"clip\":" + jsonString(clip.name),
                  "sound-end " + path + " " + clip.name);
        });
    }
}

// Does nothing when not attached, so an explicit call followed by the destructor is fine. While
// attached, the world must still be alive here.
void TraceWriter::detach() {
    if (!world_) return;
    world_->log().removeSink(sink_);
    world_->scenes().removeLoadedListener(listener_);
    // The service is looked up again and compared by pointer before audio_ is used: if the world
    // has dropped or replaced it, the old pointer may no longer be valid and its listeners are
    // left alone.
    if (audio_ && world_->tryService<AudioSystem>() == audio_) {
        audio_->removeSoundStartListener(soundListener_);
        audio_->removeSoundEndListener(soundEndListener_);
    }
    audio_ = nullptr;
    world_->removeSubsystem(this);
    world_ = nullptr;
}

void TraceWriter::beginFrame(int64_t frame, double time) {
    frame_ = frame;
    time_ = time;
}

// jsonFields goes out as it is, so callers pass finished "key":value pairs without a leading comma
// and with strings already escaped by jsonString(). The event name is not escaped either.
void TraceWriter::write(const std::string& event, const std::string& jsonFields, const std::string& readable) {
    const double t = rounded(time_, 1e6);
    if (json_) {
        out_ << "{\"frame\":" << frame_ << ",\"time\":" << number(t).dump() << ",\"event\":\"" << event << "\"";
        if (!jsonFields.empty()) out_ << "," << jsonFields;
        out_ << "}\n";
    } else {
        // Frame 12 at 0.5 s gives "[    12     0.500s] quit"; the fixed widths keep the columns
        // aligned up to 999999 frames.
        out_ << fmt::format("[{:>6} {:>9.3f}s] {}\n", frame_, t, readable);
    }
}

void TraceWriter::logEntry(const LogEntry& e) {
    const char* level = e.level == LogLevel::Error ? "error" : "info";
    write("log", std::string("\"level\":\"") + level + "\",\"text\":" + jsonString(e.text),
          std::string(level) + ": " + e.text);
}

void TraceWriter::quit() { write("quit", "", "quit"); }

// The target is looked up anew on each call, so an object that appears later in the run is picked
// up then. Returns null while there is no match.
SceneObject* TraceWriter::resolveWatch(std::size_t index) {
    std::string problem;
    SceneObject* o = findTarget(*world_, watch_[index], &problem);
    // Only a problem asking for a path is printed, once per watch entry; other failures stay
    // silent. The test depends on the wording of findTarget()'s message, so the two must change
    // together.
    if (!o && problem.find("give a path") != std::string::npos && !watchWarned_[index]) {
        watchWarned_[index] = true;
        err_ << "shadeon: --watch " << watch_[index] << ": " << problem << "\n";
    }
    return o;
}

void TraceWriter::render(World&) {
    if (!world_) return;
    for (const World::ActiveChange& c : world_->takeActiveChanges()) {
        SceneObject* o = c.object.get();
        // Skips objects that are gone and those whose flag is back at its earlier value, so a
        // switch on and off again between two draws leaves no record.
        if (!o || o->activeSelf() == c.before) continue;
        const std::string v = o->activeSelf() ? "true" : "false";
        write("active", "\"object\":" + jsonString(o->path()) + ",\"tag\":" + jsonString(o->tag()) + ",\"value\":" + v,
              "active " + o->path() + " (" + o->tag() + ") " + v);
    }
    for (auto& [ref, text] : world_->takeTextChanges()) {
        Component* c = ref.get();
        if (!c) continue;
        // Slot 3 with generation 2 gives 0x300000002. The generation keeps a component in a reused
        // slot from being compared with its predecessor's text.
        const uint64_t key = (static_cast<uint64_t>(c->slotIndex()) << 32) | c->slotGeneration();
        auto it = lastTexts_.find(key);
        if (it != lastTexts_.end() && it->second == text) continue;
        lastTexts_[key] = text;
        const std::string path = c->object().path();
        write("text", "\"object\":" + jsonString(path) + ",\"text\":" + jsonString(text), "text " + path + " " + jsonString(text));
    }
}

void TraceWriter::endFrame() {
    if (!world_) return;
    for (std::size_t i = 0; i < watch_.size(); ++i) {
        SceneObject* o = resolveWatch(i);
        if (!o) continue;
        const Vec3 p = o->transform().position();
        const Vec3 e = o->transform().euler();
        // This is the state including the ancestors, unlike the "active" event in render(), which
        // reports the object's own flag.
        const std::string active = o->activeInHierarchy() ? "true" : "false";
        write("object",
              "\"object\":" + jsonString(o->path()) + ",\"active\":" + active + ",\"position\":" + vec(p).dump() +
                  ",\"euler\":" + vec(e).dump(),
              "object " + o->path() + " active=" + active + " position=" + readableVec(p) + " euler=" + readableVec(e));
    }
    // The vector belongs to the caller and must outlive the frames that report it. Probes write
    // through the same write(), so their JSON fields follow its rules.
    if (probes_)
        for (Probe& probe : *probes_)
            probe.report(*world_, [this](const std::string& event, const std::string& json, const std::string& readable) {
                write(event, json, readable);
            });
}

}  // namespace shadeon::app
