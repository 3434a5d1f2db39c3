// Feeds arbitrary bytes to the scene parser and, when they parse, to the builder of a scratch
// World; the scene's objects then wake, get a frame and have their events raised. Nothing may
// crash, leak or read out of bounds. Templates resolve inside tests/fixtures/.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"
#include "tests/platform/scene/SceneTestTypes.h"

namespace {

std::shared_ptr<const platform::ProjectSettings> settings;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setLogToStderr(false);
    std::vector<platform::SceneIssue> issues;
    settings = std::make_shared<const platform::ProjectSettings>(
        platform::ProjectSettings::load(GLOAM_FUZZ_CONTENT "/project.json", "project.json", issues));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::SceneReader reader(settings, platform::ContentRoots(GLOAM_FUZZ_CONTENT));
    const platform::ParsedScene parsed = reader.readText(text, "fuzz.json");
    if (!parsed.ok()) return 0;
    platform::World world;
    const platform::BuiltScene built =
        platform::SceneBuilder(world).build(parsed, world.createScene("fuzz"), 0, true);
    world.tick(0.02f);
    std::vector<platform::Ref<scene_test::Probe>> probes;
    for (platform::GameObject* g : built.objects)
        for (scene_test::Probe* p : g->getComponents<scene_test::Probe>()) probes.emplace_back(p);
    for (const auto& p : probes)
        if (p) p->onDeath.raise(1);
    world.tick(0.02f);
    scene_test::journal().clear();
    return 0;
}
