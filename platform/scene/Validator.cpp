/*
 * Validates content files by parsing them and, for scenes and templates, building them in a
 * scratch world and running the registered checks on the result. validate() gathers the targets,
 * sends each to the folder check, settings, build list or scene path that fits it, and adds every
 * problem to one report. Exported and referenced names pile up in a shared Names while scenes are
 * read and are compared only at the end, because a scene may refer to a name from a file read
 * later. The check registries are process-wide and must be filled before validate() is called.
 */
#include "platform/scene/Validator.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/TextFile.h"

namespace platform {

// `object` indexes both the description's objects and the built ones, which run in parallel. A
// line of 0 means the object's own line, and an object that was not built is named from its
// description.
SceneIssue ValidatedScene::issueAt(std::size_t object, std::string field, std::string message, int line) const {
    const SceneObjectDesc& d = built.description->objects[object];
    SceneIssue issue;
    issue.file = built.description->file;
    issue.line = line ? line : d.line;
    issue.object = built.objects[object] ? built.objects[object]->name() : d.name;
    issue.id = d.id;
    issue.field = std::move(field);
    issue.message = std::move(message);
    return issue;
}
namespace fs = std::filesystem;
namespace {

// A function-local static exists from its first use, so checks can be registered during static
// initialisation of other files. The map is ordered by id, so checks run in the order they were
// added.
std::map<int, Validator::Check>& checks() {
    static std::map<int, Validator::Check> c;
    return c;
}

struct FolderCheck {
    std::string folder;
    Validator::FileCheck check;
};

std::map<int, FolderCheck>& folderChecks() {
    static std::map<int, FolderCheck> c;
    return c;
}

std::map<int, Validator::ContentCheck>& contentChecks() {
    static std::map<int, Validator::ContentCheck> c;
    return c;
}

// One counter serves all three registries, so an id is found in at most one of them and
// removeCheck() can try each without knowing the kind.
int nextCheckId() {
    static int next = 0;
    return ++next;
}

// The folder check that owns a file the report names `display`, if any.
const FolderCheck* folderCheckOf(const std::string& display) {
    // The added slash makes the match stop at a folder border: "tables" owns "tables/a.json" but
    // not "tables2/a.json".
    for (const auto& [id, c] : folderChecks())
        if (display.rfind(c.folder + "/", 0) == 0) return &c;
    return nullptr;
}

struct Target {
    std::string file;     // on disk
    std::string display;  // as the report names it: inside the root when it is there
};

std::string displayName(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path rel = fs::relative(file, root, ec);
    // A relative path that starts with ".." lies outside the root, so the file is then named by
    // the path it was given with.
    if (!ec && !rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

// Searches subfolders too. A folder that does not exist sets `ec` and adds nothing, which lets
// callers name optional folders freely.
void addJsonFiles(const fs::path& dir, const fs::path& root, std::vector<Target>& out) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path());
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(found.begin(), found.end());
    for (const fs::path& f : found) out.push_back({f.string(), displayName(f, root)});
}

void report(ValidationReport& r, const std::vector<SceneIssue>& issues) {
    for (const SceneIssue& i : issues) r.lines.push_back(i.text());
}

void problem(ValidationReport& r, const std::string& file, const std::string& message) {
    SceneIssue i;
    i.file = file;
    i.message = message;
    r.lines.push_back(i.text());
}

void validateBuildList(const Target& t, const std::string& root, ValidationReport& r) {
    std::string text;
    if (!readTextFile(t.file, text)) return problem(r, t.display, "cannot read the build list");
    std::vector<SceneIssue> issues;
    BuildList list;
    list.parse(text, t.display, issues, root);
    report(r, issues);
}

void validateSettings(const Target& t, ValidationReport& r) {
    std::string text;
    if (!readTextFile(t.file, text)) return problem(r, t.display, "cannot read the project settings");
    std::vector<SceneIssue> issues;
    ProjectSettings().parse(text, t.display, issues);
    report(r, issues);
}

// The names scenes export and the references to them, checked once every scene is read.
struct Names {
    std::map<std::string, std::string> exported;  // name -> where the first export is
    std::vector<std::pair<std::string, std::string>> used;  // name, where
    std::set<std::string> files;  // scenes whose exports are in
};

std::string placeOf(const SceneDescription& d, std::size_t object, int line, const std::string& field) {
    SceneIssue i;
    i.file = d.file;
    i.line = line;
    i.object = d.objects[object].name;
    i.id = d.objects[object].id;
    i.field = field;
    return i.place();
}

// Several files may export one name: each level scene has its own "Player", and only one level
// is loaded at a time (the loader warns when two loaded scenes export the same name; the parser
// refuses a name exported twice by one file).
void collectNames(const SceneDescription& d, Names& names, bool withUses) {
    // A scene can be a target twice, as a file and through its folder; taking it once keeps its
    // references from being reported twice.
    if (!names.files.insert(d.file).second) return;
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
        const SceneObjectDesc& o = d.objects[i];
        // emplace() keeps the first place when several scenes export the same name.
        if (!o.exportName.empty()) names.exported.emplace(o.exportName, placeOf(d, i, o.line, "export"));
    }
    if (withUses)
        for (const SceneImport& u : d.imports) names.used.emplace_back(u.name, placeOf(d, u.object, u.line, u.field));
}

// Each file gets its own World, so nothing built for one file is visible to the next. Parse errors
// end the work before building, and such a scene adds no names.
void validateScene(const Target& t, const std::string& root, bool isTemplate, Names& names, ValidationReport& r) {
    World world;
    SceneManager& scenes = world.service<SceneManager>();
    const SceneReader reader(scenes.settingsShared(), ContentRoots(root));
    const ParsedScene parsed =
        isTemplate ? reader.readTemplate({t.display, t.file, {}}) : reader.readFile(t.file, t.display);
    report(r, parsed.issues);
    if (!parsed.ok()) return;
    if (!isTemplate) collectNames(parsed.scene, names, true);

    // Whatever the build itself logs is a problem of this file too.
    LogCapture capture;
    SceneBuilder builder(world);
    builder.setBindEvents(false);
    BuiltScene built;
    if (isTemplate) {
        std::vector<BuiltScene> all = builder.buildTemplates(parsed.templates, 0);
        if (!all.empty()) built = std::move(all.front());
    } else {
        built = builder.build(parsed, world.createScene("(validation)"), 0, false);
    }
    for (const LogLine& l : capture.lines())
        if (l.level >= LogLevel::Warning) r.lines.push_back(l.text);
    // The checks and issueAt() read through the description, so a build that produced none stops
    // here.
    if (!built.description) return;
    std::vector<SceneIssue> found;
    for (const auto& [id, check] : checks()) check(ValidatedScene{world, built, isTemplate}, found);
    report(r, found);
}

// When only some files are validated, the exports of the other scenes are what their names
// may refer to; problems of those scenes are not theirs to report.
void collectOtherExports(const std::string& root, const std::vector<Target>& targets, Names& names) {
    std::vector<Target> others;
    addJsonFiles(fs::path(root) / "scenes", root, others);
    World world;
    const SceneReader reader(world.service<SceneManager>().settingsShared(), ContentRoots(root));
    for (const Target& t : others) {
        // Targets are skipped because validateScene() collects their names itself, together with
        // their references.
        if (std::any_of(targets.begin(), targets.end(), [&](const Target& v) { return v.display == t.display; })) continue;
        const ParsedScene parsed = reader.readFile(t.file, t.display);
        // Only exports are taken; parse issues of these scenes are dropped, and a scene with
        // errors contributes no names.
        if (parsed.ok()) collectNames(parsed.scene, names, false);
    }
}

// Every "@Name" must be exported by some scene of the content folder.
void checkNames(const Names& names, ValidationReport& r) {
    for (const auto& [name, at] : names.used)
        if (!names.exported.count(name))
            r.lines.push_back(at + ": '@" + name + "' is exported by no scene of the content folder (\"export\": \"" +
                              name + "\")");
}

}  // namespace

int Validator::addCheck(Check check) {
    const int id = nextCheckId();
    checks().emplace(id, std::move(check));
    return id;
}

int Validator::addFolderCheck(std::string folder, FileCheck check) {
    const int id = nextCheckId();
    folderChecks().emplace(id, FolderCheck{std::move(folder), std::move(check)});
    return id;
}

int Validator::addContentCheck(ContentCheck check) {
    const int id = nextCheckId();
    contentChecks().emplace(id, std::move(check));
    return id;
}

void Validator::removeCheck(int id) {
    checks().erase(id);
    folderChecks().erase(id);
    contentChecks().erase(id);
}

// With no paths the whole content folder is validated, otherwise just the files and folders given.
// The content root is shared state: it is switched to `root` for the run and put back before
// returning.
ValidationReport Validator::validate(const std::string& root, const std::vector<std::string>& paths) {
    ValidationReport r;
    const std::string previousRoot = platform::contentRoot();
    setContentRoot(root);
    std::vector<Target> targets;
    std::error_code ec;
    if (paths.empty()) {
        const fs::path base(root);
        // A missing build.json is reported, while a missing project.json is simply passed over.
        if (fs::is_regular_file(base / "build.json", ec)) targets.push_back({(base / "build.json").string(), "build.json"});
        else problem(r, "build.json", "missing: the game has no build order");
        if (fs::is_regular_file(base / "project.json", ec))
            targets.push_back({(base / "project.json").string(), "project.json"});
        addJsonFiles(base / "scenes", base, targets);
        addJsonFiles(base / "prefabs", base, targets);
        addJsonFiles(base / "templates", base, targets);
        for (const auto& [id, c] : folderChecks()) addJsonFiles(base / c.folder, base, targets);
    }
    for (const std::string& p : paths) {
        fs::path file(p);
        // The path as given wins; only when nothing exists there is it tried inside the root, so
        // "scenes/Level2.json" works from another working directory.
        if (!fs::exists(file, ec) && fs::exists(fs::path(root) / p, ec)) file = fs::path(root) / p;
        if (fs::is_directory(file, ec)) addJsonFiles(file, root, targets);
        else if (fs::is_regular_file(file, ec)) targets.push_back({file.string(), displayName(file, root)});
        else problem(r, p, "no such file or folder");
    }
    Names names;
    // A full run reads every scene under scenes/ as a target anyway, so the extra pass is needed
    // only for a partial one.
    if (!paths.empty()) collectOtherExports(root, targets, names);
    for (const Target& t : targets) {
        ++r.files;
        const std::string name = fs::path(t.file).filename().string();
        // An exception from one file becomes a line of the report, and the remaining files are
        // still validated.
        try {
            // Asked first, so a file in a check's folder goes to that check even when it is called
            // build.json or project.json.
            if (const FolderCheck* c = folderCheckOf(t.display)) {
                std::vector<SceneIssue> found;
                c->check(t.file, t.display, found);
                report(r, found);
            } else if (name == "build.json") validateBuildList(t, root, r);
            else if (name == "project.json") validateSettings(t, r);
            else validateScene(t, root, t.display.rfind("prefabs/", 0) == 0 || t.display.rfind("templates/", 0) == 0,
                               names, r);
        } catch (const std::exception& e) {
            problem(r, t.display, std::string("validation failed: ") + e.what());
        }
    }
    // Runs while the content root still points at `root`, which these checks may rely on.
    if (paths.empty())
        for (const auto& [id, check] : contentChecks()) check(r.lines);
    checkNames(names, r);
    setContentRoot(previousRoot);
    return r;
}

}  // namespace platform
