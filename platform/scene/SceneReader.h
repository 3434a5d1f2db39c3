#pragma once
// Reads a scene file and, transitively, every template it refers to that is not loaded yet:
// the whole parse of one scene load, runnable on a loader thread. Templates that refer to
// each other (or to themselves) are read once each.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/scene/ContentRoots.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/SceneIssue.h"

namespace platform {

struct TemplateSource {
    std::string key;
    std::string package;
    SceneDescription description;
};

struct ParsedScene {
    SceneDescription scene;
    // Templates to build before the scene, each one not loaded before the read.
    std::vector<TemplateSource> templates;
    std::vector<SceneIssue> issues;
    bool ok() const { return !hasErrors(issues); }
};

class SceneReader {
public:
    // Receives values below 0.9 as the read goes on.
    using Progress = std::function<void(float)>;

    // `loaded`: cache keys of templates already built, which are not read again.
    SceneReader(std::shared_ptr<const ProjectSettings> settings, ContentRoots roots,
                std::unordered_set<std::string> loaded = {});

    // `file` is how messages name the scene.
    ParsedScene readFile(const std::string& path, const std::string& file, const Progress& progress = {}) const;
    ParsedScene readText(std::string_view text, const std::string& file, const Progress& progress = {}) const;
    // A template on its own (Templates::load): it comes first in `templates`; `scene` stays empty.
    ParsedScene readTemplate(const TemplateUse& use) const;

private:
    void readTemplates(std::vector<TemplateUse> queue, ParsedScene& out, const Progress& progress) const;

    std::shared_ptr<const ProjectSettings> settings_;
    ContentRoots roots_;
    std::unordered_set<std::string> loaded_;
};

}  // namespace platform
