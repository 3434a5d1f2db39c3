#include "platform/anim/AnimatorValidation.h"

#include <filesystem>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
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

void checkFile(const std::string& file, const std::string& display, std::vector<SceneIssue>& out) {
    for (const std::string& line : AnimatorValidation::problemsOf(file, display)) out.push_back(issueOf(display, line));
}

void checkAnimators(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    for (std::size_t i = 0; i < s.built.objects.size(); ++i) {
        const GameObject* g = s.built.objects[i];
        if (!g) continue;
        for (const Animator* a : g->getComponents<Animator>()) {
            const std::string& path = a->controller.path;
            std::error_code ec;
            // A missing file is reported by the scene reader's asset check already.
            if (path.empty() || !std::filesystem::is_regular_file(contentPath(path), ec)) continue;
            const std::vector<std::string> problems = AnimatorValidation::problemsOf(contentPath(path), path);
            if (problems.empty()) continue;
            const SceneObjectDesc& d = s.built.description->objects[i];
            SceneIssue issue;
            issue.file = s.built.description->file;
            issue.line = d.line;
            issue.object = g->name();
            issue.id = d.id;
            issue.field = "Animator.controller";
            issue.message = "animator controller '" + path + "' is refused, so this animator would play nothing: " +
                            issueOf(path, problems.front()).message +
                            (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "");
            out.push_back(std::move(issue));
        }
    }
}

const int kChecks[] = {Validator::addFolderCheck("animators", checkFile), Validator::addCheck(checkAnimators)};

}  // namespace

std::vector<std::string> AnimatorValidation::problemsOf(const std::string& file, const std::string& display) {
    std::string text;
    if (const TextFileStatus read = readTextFile(file, text, kMaxSceneFileBytes); read != TextFileStatus::Read)
        return {display + ": " + describeTextFileProblem(read, "the animator controller file", file, kMaxSceneFileBytes)};
    LogCapture capture;
    AnimatorController controller;
    std::vector<std::string> out;
    if (controller.parse(text, display)) return out;
    for (const LogLine& l : capture.lines())
        if (l.level >= LogLevel::Error && l.text.find(kRefused) == std::string::npos) out.push_back(l.text);
    return out;
}

}  // namespace platform
