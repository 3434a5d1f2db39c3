/*
 * Runs one cutscene at a time as an index into the list plus an elapsed time. Play() saves the
 * camera's pose and sorts the cues, and advance() then moves the camera, raises the cues that are
 * due and finishes the run. Event handlers may call Play() or Stop() from inside advance(), so
 * run_ changes with each start and stop to let advance() notice that its run is over.
 */
#include "platform/packages/cutscene/CutscenePlayer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"

namespace platform {

void describeRecord(RecordBuilder<CameraKey>& r) {
    r.field("time", &CameraKey::time);
    r.field("position", &CameraKey::position);
    r.field("rotation", &CameraKey::rotation);
}

void describeRecord(RecordBuilder<CutsceneCue>& r) {
    r.field("time", &CutsceneCue::time);
    r.field("action", &CutsceneCue::action);
}

void describeRecord(RecordBuilder<Cutscene>& r) {
    r.field("name", &Cutscene::name);
    r.field("camera", &Cutscene::camera);
    r.field("path", &Cutscene::path);
    r.field("cues", &Cutscene::cues);
    r.field("length", &Cutscene::length);
    r.field("onEnd", &Cutscene::onEnd);
}

GLOAM_COMPONENT(CutscenePlayer, Component) {
    t.field("cutscenes", &CutscenePlayer::cutscenes);
    t.method("Play", &CutscenePlayer::Play);
    t.method("Stop", &CutscenePlayer::Stop);
}

float Cutscene::end() const {
    float e = length;
    for (const CameraKey& k : path) e = std::max(e, k.time);
    for (const CutsceneCue& c : cues) e = std::max(e, c.time);
    return e;
}

const Cutscene* CutscenePlayer::find(std::string_view name) const {
    for (const Cutscene& c : cutscenes)
        if (c.name == name) return &c;
    return nullptr;
}

// The view points into the cutscene's own name, so it must not outlive a change to the list.
std::string_view CutscenePlayer::playing() const {
    return isPlaying() ? std::string_view(cutscenes[std::size_t(playing_)].name) : std::string_view();
}

void CutscenePlayer::Play(const std::string& name) {
    const Cutscene* c = find(name);
    if (!c) {
        logWarning("cutscene player '", gameObject()->name(), "': no cutscene named '", name,
                   "'; nothing is played");
        return;
    }
    // Comes after the lookup, so an unknown name leaves the running cutscene alone, and before the
    // pose is saved below, so that a shared camera is saved where it originally stood and not in
    // mid-flight.
    Stop();
    playing_ = int(c - cutscenes.data());
    elapsed_ = 0.f;
    nextCue_ = 0;
    cueOrder_.resize(c->cues.size());
    for (std::size_t i = 0; i < cueOrder_.size(); ++i) cueOrder_[i] = i;
    // Sorts indices and leaves the scene data as it is. Cues at 2, 0.5 and 0.5 give the order 1,
    // 2, 0; the stable sort keeps cues of equal time in their listed order.
    std::stable_sort(cueOrder_.begin(), cueOrder_.end(),
                     [c](std::size_t a, std::size_t b) { return c->cues[a].time < c->cues[b].time; });
    if (Transform* camera = c->camera.get()) {
        cameraPosition_ = camera->localPosition();
        cameraRotation_ = camera->localRotation();
    }
    ++run_;
    // Puts the camera on its path and raises the cues at time 0 at once, without waiting for the
    // next update.
    advance(0.f);
}

void CutscenePlayer::Stop() {
    if (!isPlaying()) return;
    giveBackCamera(cutscenes[std::size_t(playing_)]);
    playing_ = -1;
    ++run_;
}

void CutscenePlayer::update() {
    if (isPlaying()) advance(world().time().deltaTime());
}

void CutscenePlayer::advance(float dt) {
    const std::uint32_t run = run_;
    elapsed_ += dt;
    const Cutscene& c = cutscenes[std::size_t(playing_)];
    placeCamera(c);
    // A cue may play another cutscene or stop this one; then this run is over.
    while (nextCue_ < cueOrder_.size() && c.cues[cueOrder_[nextCue_]].time <= elapsed_ + float(kTimeEpsilon)) {
        // The cue is counted as fired before it is raised, since its handler may start another run
        // that resets nextCue_.
        const CutsceneCue& cue = c.cues[cueOrder_[nextCue_++]];
        cue.action.raise();
        if (run != run_) return;
    }
    // A step of 0 cannot end the run, so even a cutscene of length 0 lasts past Play() until an
    // update in which game time moves.
    if (dt <= 0.f || elapsed_ < c.end() - float(kTimeEpsilon)) return;
    giveBackCamera(c);
    // The run is cleared before onEnd is raised, so a handler that plays the next cutscene is not
    // undone here.
    playing_ = -1;
    ++run_;
    c.onEnd.raise();
}

void CutscenePlayer::placeCamera(const Cutscene& c) const {
    Transform* camera = c.camera.get();
    if (!camera || c.path.empty()) return;
    const auto after = std::find_if(c.path.begin(), c.path.end(), [&](const CameraKey& k) { return k.time > elapsed_; });
    if (after == c.path.begin() || after == c.path.end()) {
        const CameraKey& k = after == c.path.end() ? c.path.back() : c.path.front();
        camera->setPositionAndRotation(k.position, k.rotation);
        return;
    }
    const CameraKey& a = *(after - 1);
    const CameraKey& b = *after;
    // Here a.time <= elapsed_ < b.time, so the divisor is above 0. With keys at 1 and 3 and 1.5 s
    // elapsed, t is 0.25. Before the first key or from the last one on, the branch above holds
    // that key's pose.
    const float t = (elapsed_ - a.time) / (b.time - a.time);
    camera->setPositionAndRotation(glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t));
}

void CutscenePlayer::giveBackCamera(const Cutscene& c) {
    Transform* camera = c.camera.get();
    // Without a path the camera was not moved, so it is not reset either.
    if (!camera || c.path.empty()) return;
    camera->setLocalPosition(cameraPosition_);
    camera->setLocalRotation(cameraRotation_);
}

}  // namespace platform
