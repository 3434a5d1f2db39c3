#pragma once
// The handle of a scene load in progress. progress() runs up to exactly 0.9 while the file is
// read and parsed, stays there while activation is held back, and becomes 1 when the scene's
// objects exist (at the start of a frame). Game code reads it from the main thread; the
// loader thread only moves the progress.

#include <atomic>
#include <string>
#include <utility>

namespace platform {

class AsyncSceneLoad {
public:
    static constexpr float kParsed = 0.9f;

    explicit AsyncSceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    // Done without a scene: the name was unknown or the data had errors (both logged).
    bool failed() const { return failed_.load(); }
    const std::string& sceneName() const { return sceneName_; }

    // While false, a parsed scene waits at 0.9 (and holds back loads requested after it).
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    void reportProgress(float p) {
        if (p > progress_.load() && p < kParsed) progress_.store(p);
    }
    void markParsed() { progress_.store(kParsed); }
    void finish(bool ok) {
        failed_.store(!ok);
        progress_.store(1.f);
        done_.store(true);
    }

    std::string sceneName_;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
};

}  // namespace platform
