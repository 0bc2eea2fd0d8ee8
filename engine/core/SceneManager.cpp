/*
 * Carries a scene from its name to the running world. Loading has two halves: preparation yields a
 * description plus the modules' work, on the calling thread or a worker, and activatePrepared()
 * turns both into the active scene. A SceneLoad passes the worker's results over through state_:
 * the worker fills the other fields first and stores the state last, and processEndOfFrame()
 * touches them only after seeing that state. That method also decides which waiting load takes
 * effect. Prefab templates are built through the same description and builder, but are cached
 * instead of attached.
 */
#include "core/SceneManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "core/ClassRegistry.h"
#include "core/SceneBuilder.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
#include "core/ScenePreparationStep.h"
#include "core/World.h"
#include "core/SceneBuildAccess.h"

namespace shadeon {

// ---- SceneLoad

SceneLoad::SceneLoad(std::string name) : name_(std::move(name)) {}

// The worker writes into this object through a plain pointer, and destroying a joinable
// std::thread terminates the program, so the destructor waits for it.
SceneLoad::~SceneLoad() {
    if (worker_.joinable()) worker_.join();
}

void SceneLoad::settle() const {
    if (waitOnRead_ && worker_.joinable()) worker_.join();
}

float SceneLoad::progress() const {
    settle();
    switch (state_.load(std::memory_order_acquire)) {
        case Done: return 1.0f;
        case Ready: return 0.9f;
        // The cap keeps 1 for a scene that is really active: a worker that has reported 1.0 but
        // isn't Ready yet still shows 0.9.
        default: return std::min(progress_.load(std::memory_order_relaxed), 0.9f);
    }
}

bool SceneLoad::isDone() const {
    settle();
    return state_.load(std::memory_order_acquire) == Done;
}

bool SceneLoad::failed() const {
    settle();
    return state_.load(std::memory_order_acquire) == Failed;
}

// ---- SceneManager

SceneManager::SceneManager(World& world) : world_(world), prefabs_(std::make_unique<PrefabFiles>()) {}

SceneManager::~SceneManager() { shutdown(); }

// Workers use prefabs_ by plain pointer, so they must end before the members go. A second call
// finds nothing left to join.
void SceneManager::shutdown() {
    for (auto& load : loads_)
        if (load->worker_.joinable()) load->worker_.join();
}

std::shared_ptr<const SceneDescription> SceneManager::prepare(const std::string& name, std::atomic<float>* progress) {
    const ClassRegistry& classes = ClassRegistry::global();
    return prepareScene(contentRoot_, name, classes, world_.layers(), *prefabs_, progress);
}

bool SceneManager::sceneExists(std::string_view name) const {
    const std::string n(name);
    if (!isSafeAssetName(n)) return false;
    std::error_code ec;
    // The error_code form makes a file system error count as "no such scene" instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(contentRoot_) / sceneFilePath(n), ec);
}

void SceneManager::reportFailure(const std::string& name, const std::string& error) {
    world_.log().error("Scene '" + name + "' cannot be loaded: " + error);
}

// Only notes the name; processEndOfFrame() does the work. A second call before then replaces the
// first.
void SceneManager::loadScene(std::string_view name) {
    requested_ = std::string(name);
    hasRequest_ = true;
}

void SceneManager::addPreparationStep(std::shared_ptr<const ScenePreparationStep> step) {
    if (step) steps_.push_back(std::move(step));
}

void SceneManager::removePreparationStep(const ScenePreparationStep* step) {
    // A worker already running holds its own shared copy of the list, so the step stays alive
    // until that load is finished with it.
    std::erase_if(steps_, [step](const auto& s) { return s.get() == step; });
}

// Takes the steps as a parameter so that a worker can pass its own copy. A step that returns null
// adds nothing.
SceneManager::PreparedWork SceneManager::runSteps(const Steps& steps, const SceneDescription& description) {
    PreparedWork work;
    for (const auto& step : steps)
        if (auto w = step->prepare(description)) work.push_back(std::move(w));
    return work;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    const std::string n(name);
    try {
        auto d = prepare(n, nullptr);
        activate(*d);
        return true;
    } catch (const std::exception& e) {
        reportFailure(n, e.what());
        return false;
    }
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneInBackground(std::string_view name) {
    auto load = std::shared_ptr<SceneLoad>(new SceneLoad(std::string(name)));
    load->waitOnRead_ = stepLocked_;
    // A plain pointer is enough because the destructor joins. A shared_ptr held by the worker
    // could end up running that destructor on the worker itself, which would then join its own
    // thread.
    SceneLoad* raw = load.get();
    // The worker gets its own copies of the settings: the main thread may change them meanwhile.
    load->worker_ = std::thread([raw, n = std::string(name), root = contentRoot_,
                                 classes = &ClassRegistry::global(), layers = world_.layers(),
                                 prefabs = prefabs_.get(), steps = steps_] {
        try {
            raw->result_ = prepareScene(root, n, *classes, layers, *prefabs, &raw->progress_);
            raw->work_ = runSteps(steps, *raw->result_);
            // Must come after result_ and work_ are written: the release store pairs with the
            // acquire load in processEndOfFrame(), which makes both visible there.
            raw->state_.store(SceneLoad::Ready, std::memory_order_release);
        } catch (const std::exception& e) {
            raw->error_ = e.what();
            raw->state_.store(SceneLoad::Failed, std::memory_order_release);
        }
    });
    loads_.push_back(load);
    return load;
}

void SceneManager::activateText(const std::string& text, const std::string& fileName) {
    const ClassRegistry& classes = ClassRegistry::global();
    activate(*prepareSceneText(text, fileName, contentRoot_, classes, world_.layers(), *prefabs_));
}

void SceneManager::activate(const SceneDescription& description) {
    PreparedWork work = runSteps(steps_, description);
    activatePrepared(description, work);
}

void SceneManager::activatePrepared(const SceneDescription& description, PreparedWork& work) {
    // Building comes before unloading, so bad data throws while the current scene is still whole.
    std::vector<SceneObject*> roots = buildScene(world_, description);
    SceneBuildAccess::unloadSceneObjects(world_);
    activeName_ = description.name;
    // The modules' work runs between the two scenes: the old objects have been unloaded and the
    // new roots are not attached yet. One failing share is logged and the others still run.
    for (auto& w : work) {
        try {
            w->activate(world_);
        } catch (const std::exception& e) {
            world_.log().error(std::string("Scene preparation failed: ") + e.what());
        }
    }
    SceneBuildAccess::attachRoots(world_, roots);
    // Iterates over a copy, so a listener may add or remove listeners. One removed during the
    // round is still called in it.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) {
        try {
            fn(activeName_);
        } catch (const std::exception& e) {
            world_.log().error(std::string("Scene-loaded listener failed: ") + e.what());
        }
    }
}

int SceneManager::addLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneManager::removeLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Takes at most one scene per call, in a fixed order: failures are reported, then a loadScene()
// request is served, then the oldest background load.
void SceneManager::processEndOfFrame() {
    if (stepLocked_)
        for (auto& load : loads_)
            if (load->worker_.joinable()) load->worker_.join();

    for (auto& load : loads_)
        if (load->state_.load(std::memory_order_acquire) == SceneLoad::Failed && !load->errorReported_) {
            if (load->worker_.joinable()) load->worker_.join();
            load->errorReported_ = true;
            reportFailure(load->name_, load->error_);
        }
    // Dropping reported failures keeps them from blocking the front of the list. A handle the
    // caller still holds goes on answering failed().
    std::erase_if(loads_, [](const auto& l) { return l->state_.load() == SceneLoad::Failed && l->errorReported_; });

    if (hasRequest_) {
        // Cleared before loading, so a loadScene() call made by a listener during activation
        // survives as the request for the next call.
        hasRequest_ = false;
        loadSceneNow(requested_);
        return;
    }
    if (loads_.empty()) return;
    // Only the front is looked at: a second load that is Ready waits while the first is still
    // preparing or held back.
    std::shared_ptr<SceneLoad> front = loads_.front();
    if (front->state_.load(std::memory_order_acquire) != SceneLoad::Ready || !front->allowActivation_) return;
    if (front->worker_.joinable()) front->worker_.join();
    loads_.erase(loads_.begin());
    try {
        activatePrepared(*front->result_, front->work_);
        front->state_.store(SceneLoad::Done, std::memory_order_release);
    } catch (const std::exception& e) {
        front->error_ = e.what();
        front->errorReported_ = true;
        front->state_.store(SceneLoad::Failed, std::memory_order_release);
        reportFailure(front->name_, front->error_);
    }
    // Frees the description and the work now, as the caller may keep the handle for long.
    front->result_.reset();
    front->work_.clear();
}

SceneObject* SceneManager::prefabTemplate(std::string_view name) {
    const std::string n(name);
    if (auto it = templates_.find(n); it != templates_.end())
        if (SceneObject* t = it->second.get()) return t;
    // The list holds the prefabs being built right now. If A refers to B and B to "prefab:A", the
    // inner request for A finds it here and returns null, which makes resolve() throw instead of
    // recursing without end.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), n) != loadingTemplates_.end()) {
        world_.log().error("Prefab '" + n + "' refers to itself");
        return nullptr;
    }
    loadingTemplates_.push_back(n);
    SceneObject* result = nullptr;
    try {
        const ClassRegistry& classes = ClassRegistry::global();
        auto d = preparePrefab(contentRoot_, n, classes, world_.layers(), *prefabs_);
        std::vector<SceneObject*> roots = buildScene(world_, *d);
        result = roots.front();
        SceneBuildAccess::markTemplate(world_, *result);
        templates_[n] = Ref<SceneObject>(result);
    } catch (const std::exception& e) {
        world_.log().error("Prefab '" + n + "' cannot be loaded: " + e.what());
    }
    // Runs after success and failure alike, so a prefab that failed can be tried again later.
    loadingTemplates_.pop_back();
    return result;
}

}  // namespace shadeon
