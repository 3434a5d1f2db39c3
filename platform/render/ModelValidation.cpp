// The renderers' part of `gloam validate`: every model a MeshRenderer or SkinnedMeshRenderer of a
// scene or template names (its own field or an override of a placed template) must load. A
// model that does not load leaves a shape or nothing in its place, so it is a content error.

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/Validator.h"

namespace platform {
namespace {

// The loader's verdict on a file, kept while the file stays as it was: a level names one model
// on many objects.
std::string loadError(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::filesystem::file_time_type, std::string>> verdicts;
    const std::string file = contentPath(path);
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const std::lock_guard<std::mutex> lock(mutex);
    if (!ec)
        if (auto it = verdicts.find(file); it != verdicts.end() && it->second.first == stamp) return it->second.second;
    std::string error;
    if (!loadModel(file, error) && error.empty()) error = file + ": not loaded";
    if (!ec) verdicts[file] = {stamp, error};
    return error;
}

void checkModels(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    for (std::size_t i = 0; i < s.built.objects.size(); ++i) {
        const GameObject* g = s.built.objects[i];
        if (!g) continue;
        const auto check = [&](const char* field, const std::string& path, bool required) {
            std::string problem;
            if (path.empty()) {
                if (required) problem = "no model is named, so this renderer draws nothing";
            } else if (const std::string error = loadError(path); !error.empty()) {
                problem = "model '" + path + "' cannot be loaded, so " +
                          (required ? "this renderer draws nothing: " : "this renderer draws its mesh instead: ") + error;
            }
            if (problem.empty()) return;
            out.push_back(s.issueAt(i, field, std::move(problem)));
        };
        for (const MeshRenderer* r : g->getComponents<MeshRenderer>()) check("MeshRenderer.model", r->model.path, false);
        for (const SkinnedMeshRenderer* r : g->getComponents<SkinnedMeshRenderer>())
            check("SkinnedMeshRenderer.model", r->model.path, true);
    }
}

const int kCheck = Validator::addCheck(checkModels);

}  // namespace
}  // namespace platform
