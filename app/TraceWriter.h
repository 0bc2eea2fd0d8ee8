#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "core/Subsystem.h"

namespace shadeon {
class AudioSystem;
class SceneObject;
class World;
}  // namespace shadeon

namespace shadeon::app {

class Probe;

// Writes the run's trace: one JSON object per line (frame, time, event), or the same events as
// readable lines. Log entries, scene switches and sound starts and ends are written as they
// happen; object activity and text changes as the frame is drawn (what a player sees in that
// frame); watched objects and probes at the end of each frame.
class TraceWriter final : public Subsystem {
public:
    TraceWriter(std::ostream& out, bool json, std::vector<std::string> watch, std::ostream& err);
    ~TraceWriter() override;

    void attach(World& world);
    void detach();
    // The frame that is about to run and its unscaled start time. [Unit: s]
    void beginFrame(int64_t frame, double time);
    void endFrame();
    void quit();
    // Probes reported at the end of every frame from now on, after the watched objects.
    void setProbes(std::vector<Probe>* probes) { probes_ = probes; }
    void render(World& world) override;

private:
    void write(const std::string& event, const std::string& jsonFields, const std::string& readable);
    void logEntry(const LogEntry& entry);
    SceneObject* resolveWatch(std::size_t index);

    std::ostream& out_;
    std::ostream& err_;
    bool json_;
    std::vector<std::string> watch_;
    std::vector<bool> watchWarned_;
    World* world_ = nullptr;
    int sink_ = 0;
    int listener_ = 0;
    AudioSystem* audio_ = nullptr;
    int soundListener_ = 0;
    int soundEndListener_ = 0;
    std::vector<Probe>* probes_ = nullptr;
    int64_t frame_ = 0;
    double time_ = 0;
    std::unordered_map<uint64_t, std::string> lastTexts_;  // by component slot and generation
};

}  // namespace shadeon::app
