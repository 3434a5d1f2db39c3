/*
 * Turns a scene file, scene text or a single template use into a ParsedScene, which gathers the
 * description, the templates it needs and the issues found. A scene is parsed first, and its
 * template list then seeds a queue that grows as each parsed template names more. Problems reading
 * files and standard exceptions during parsing become issues in the result. The methods are const
 * and change no member.
 */
#include "platform/scene/SceneReader.h"

#include <exception>
#include <utility>

#include "platform/scene/SceneParser.h"
#include "platform/scene/TextFile.h"

namespace platform {
namespace {

void addError(ParsedScene& out, const std::string& file, std::string message) {
    SceneIssue i;
    i.file = file;
    i.message = std::move(message);
    out.issues.push_back(std::move(i));
}

}  // namespace

// Null settings are replaced by default ones, so settings_ can be dereferenced without a check.
SceneReader::SceneReader(std::shared_ptr<const ProjectSettings> settings, ContentRoots roots,
                         std::unordered_set<std::string> loaded)
    : settings_(settings ? std::move(settings) : std::make_shared<const ProjectSettings>()),
      roots_(std::move(roots)),
      loaded_(std::move(loaded)) {}

ParsedScene SceneReader::readFile(const std::string& path, const std::string& file, const Progress& progress) const {
    std::string text;
    if (const TextFileStatus read = readTextFile(path, text, kMaxSceneFileBytes); read != TextFileStatus::Read) {
        ParsedScene out;
        out.scene.file = file;
        addError(out, file, describeTextFileProblem(read, "the scene file", path, kMaxSceneFileBytes));
        return out;
    }
    if (progress) progress(0.1f);
    return readText(text, file, progress);
}

ParsedScene SceneReader::readText(std::string_view text, const std::string& file, const Progress& progress) const {
    ParsedScene out;
    try {
        out.scene = SceneParser(*settings_, roots_).parse(text, file, false, out.issues);
        if (progress) progress(0.6f);
        // Templates are read only if the scene itself parsed ok; otherwise the result carries just
        // its issues.
        if (out.ok()) readTemplates(out.scene.templates, out, progress);
    } catch (const std::exception& e) {
        addError(out, file, std::string("the loader failed: ") + e.what());
    }
    return out;
}

ParsedScene SceneReader::readTemplate(const TemplateUse& use) const {
    ParsedScene out;
    try {
        readTemplates({use}, out, {});
    } catch (const std::exception& e) {
        addError(out, use.key, std::string("the loader failed: ") + e.what());
    }
    return out;
}

// The queue is taken by value because the loop appends to it, and `seen` starts as a copy of
// loaded_, so keys already loaded are skipped.
void SceneReader::readTemplates(std::vector<TemplateUse> queue, ParsedScene& out, const Progress& progress) const {
    std::unordered_set<std::string> seen = loaded_;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // Copied, since push_back below may reallocate the queue and leave a reference dangling.
        const TemplateUse use = queue[next];
        // The key is marked before reading, so templates that name each other end the loop and a
        // failed one is reported once.
        if (!seen.insert(use.key).second) continue;
        std::string text;
        if (const TextFileStatus read = readTextFile(use.file, text, kMaxSceneFileBytes); read != TextFileStatus::Read) {
            addError(out, use.key, describeTextFileProblem(read, "the template file", use.file, kMaxSceneFileBytes));
            continue;
        }
        // The game's own templates resolve their paths in the game's folder, never a package's.
        const ContentRoots roots = use.package.empty() ? roots_.gameOnly() : roots_;
        TemplateSource t{use.key, use.package, SceneParser(*settings_, roots).parse(text, use.key, true, out.issues)};
        for (const TemplateUse& more : t.description.templates) queue.push_back(more);
        out.templates.push_back(std::move(t));
        // With one of four queued entries done this reports 0.6 + 0.29 * 1/4 = 0.6725; the last
        // entry gives 0.89.
        if (progress) progress(0.6f + 0.29f * float(next + 1) / float(queue.size()));
    }
}

}  // namespace platform
