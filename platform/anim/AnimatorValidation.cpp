#include "platform/anim/AnimatorValidation.h"

#include <filesystem>

#include "platform/anim/AnimationEventBinding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/TextFile.h"
#include "platform/scene/Validator.h"

namespace platform {
namespace {

constexpr std::string_view kRefused = ": animator controller refused (";

// Splits "display: rest" into the issue's file and message.
SceneIssue issueOf(const std::string& display, const std::string& line) {
    SceneIssue i;
    i.file = display;
    i.message = line.rfind(display + ": ", 0) == 0 ? line.substr(display.size() + 2) : line;
    return i;
}

// By its full path, so that two content folders never share a cached model, and so that a
// relative content root is not applied twice.
std::shared_ptr<const ModelAsset> controllerModel(const AnimatorController& controller, std::string& error) {
    return ModelAssets::get(std::filesystem::absolute(contentPath(controller.model())).lexically_normal().string(), error);
}

void checkFile(const std::string& file, const std::string& display, std::vector<SceneIssue>& out) {
    for (const std::string& line : AnimatorValidation::problemsOf(file, display)) out.push_back(issueOf(display, line));
}

// What an Animator of a built object would report when it starts: the controller refused, or
// events that reach no component of the object (the only ones event dispatch calls).
void checkAnimator(const ValidatedScene& s, std::size_t object, const Animator& a, std::vector<SceneIssue>& out) {
    const std::string& path = a.controller.path;
    std::error_code ec;
    // A missing file is reported by the scene reader's asset check already.
    if (path.empty() || !std::filesystem::is_regular_file(contentPath(path), ec)) return;
    AnimatorController controller;
    const std::vector<std::string> problems = AnimatorValidation::problemsOf(contentPath(path), path, &controller);
    auto issue = [&](std::string message) { out.push_back(s.issueAt(object, "Animator.controller", std::move(message))); };
    if (!problems.empty()) {
        issue("animator controller '" + path + "' is refused, so this animator would play nothing: " +
              issueOf(path, problems.front()).message +
              (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""));
        return;
    }
    AnimationEventBinding binding;
    for (const AnimationEventBinding::Problem& p : binding.bind(controller, *s.built.objects[object]))
        issue("animator controller '" + path + "': " + AnimationEventBinding::describe(controller, p));
}

void checkAnimators(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    for (std::size_t i = 0; i < s.built.objects.size(); ++i)
        if (const GameObject* g = s.built.objects[i])
            for (const Animator* a : g->getComponents<Animator>()) checkAnimator(s, i, *a, out);
}

// A BoneFollower whose bone is no joint of the model its animator poses would never move.
void checkFollower(const ValidatedScene& s, std::size_t object, const BoneFollower& f, std::vector<SceneIssue>& out) {
    const Animator* a = f.animator.get();
    if (!a) return;
    const std::string& path = a->controller.path;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(contentPath(path), ec)) return;
    AnimatorController controller;
    // A refused controller or model is reported with its Animator.
    if (!AnimatorValidation::problemsOf(contentPath(path), path, &controller).empty() || controller.model().empty()) return;
    std::string error;
    const auto model = controllerModel(controller, error);
    if (!model || controller.jointFor(model->skeleton, f.bone) >= 0) return;
    out.push_back(s.issueAt(object, "BoneFollower.bone",
                            "bone '" + f.bone + "' is no joint of model '" + controller.model() + "' that the Animator of '" +
                                a->gameObject()->name() + "' poses, so this object would stay where it is"));
}

void checkFollowers(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    for (std::size_t i = 0; i < s.built.objects.size(); ++i)
        if (const GameObject* g = s.built.objects[i])
            for (const BoneFollower* f : g->getComponents<BoneFollower>()) checkFollower(s, i, *f, out);
}

const int kChecks[] = {Validator::addFolderCheck("animators", checkFile), Validator::addCheck(checkAnimators),
                       Validator::addCheck(checkFollowers)};

}  // namespace

std::vector<std::string> AnimatorValidation::problemsOf(const std::string& file, const std::string& display,
                                                        AnimatorController* parsed) {
    std::string text;
    if (const TextFileStatus read = readTextFile(file, text, kMaxSceneFileBytes); read != TextFileStatus::Read)
        return {display + ": " + describeTextFileProblem(read, "the animator controller file", file, kMaxSceneFileBytes)};
    LogCapture capture;
    AnimatorController local;
    AnimatorController& controller = parsed ? *parsed : local;
    std::vector<std::string> out;
    if (!controller.parse(text, display)) {
        for (const LogLine& l : capture.lines())
            if (l.level >= LogLevel::Error && l.text.find(kRefused) == std::string::npos) out.push_back(l.text);
        return out;
    }
    if (controller.model().empty()) return out;
    std::string error;
    auto model = controllerModel(controller, error);
    if (!model) return {display + ": field 'model': model '" + controller.model() + "' cannot be used: " + error};
    return controller.bindModel(std::move(model));
}

}  // namespace platform
