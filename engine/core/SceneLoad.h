#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace shadeon {

class PreparedSceneWork;
struct SceneDescription;

// The handle of a scene loading in the background. Its progress runs from 0 while the file is
// read and prepared off the main thread; with activation held back it stops at 0.9 once the
// scene is ready; when activation is allowed the scene replaces the current one at the end of
// a frame and the handle is done (progress 1).
class SceneLoad {
public:
    ~SceneLoad();
    const std::string& sceneName() const { return name_; }
    float progress() const;
    bool isDone() const;
    // True when the scene could not be prepared or built; the current scene keeps running.
    bool failed() const;
    void setAllowActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneManager;
    enum State { Preparing, Ready, Failed, Done };
    explicit SceneLoad(std::string name);
    void settle() const;  // in step-locked mode: wait for the preparation to finish

    std::string name_;
    std::atomic<float> progress_{0};
    std::atomic<int> state_{Preparing};
    bool allowActivation_ = true;
    bool waitOnRead_ = false;
    bool errorReported_ = false;
    mutable std::thread worker_;
    std::shared_ptr<const SceneDescription> result_;
    std::vector<std::unique_ptr<PreparedSceneWork>> work_;  // the modules' shares, made with result_
    std::string error_;
};

}  // namespace shadeon
