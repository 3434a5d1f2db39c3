// A downloaded level package end to end on the engine side: built from a folder, verified into
// the cache, one of its scenes loaded beside the running level, then unloaded together with
// every object made from it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentCache.h"
#include "platform/content/PackageBuilder.h"
#include "platform/content/Sha256.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/SceneTestTypes.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Drives a package through its whole path: SetUp writes a one-scene source folder, a test packs it
// into an archive, and the cache installs that archive against a SHA-256 digest. The scene is then
// loaded from the cache path, not from the source folder, so the loading steps depend on a
// successful install. Each test works under a temporary folder named after the process id, which
// is removed before and after use.
class ContentPackageSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gloam-package-scene-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "src/scenes");
        // The temporary stream closes at the end of this statement, so the scene is complete on
        // disk before a test packs the folder.
        std::ofstream(root / "src/scenes/Extra.json") << R"({ "format": 1, "objects": [
            { "id": 1, "name": "crypt", "components": [ { "type": "Marker" } ] },
            { "id": 2, "name": "lamp", "parent": 1 } ] })";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(ContentPackageSceneTest, VerifiedPackageSceneLoadsBesideTheLevelAndUnloadsWithItsCopies) {
    PackageManifest manifest{"crypt", 1, {"scenes/Extra.json"}};
    const fs::path archive = root / "crypt.gloampkg";
    ASSERT_TRUE(buildPackageFromFolder(root / "src", manifest, archive));
    const std::string sha = sha256OfFile(archive).value_or("");
    ContentCache cache(root / "cache");
    ASSERT_TRUE(cache.install(archive, sha, "crypt", 1).ok);
    ASSERT_EQ(cache.scenesOf("crypt", 1), std::vector<std::string>{"scenes/Extra.json"});

    World world;
    SceneManager& scenes = world.service<SceneManager>();
    scenes.setWaitForParsing(true);
    GameObject* level = world.createObject("level");
    const fs::path scene = cache.path("crypt", 1) / "scenes/Extra.json";
    ASSERT_TRUE(scenes.loadSceneFile(scene.string(), LoadMode::Additive, "crypt", 7));
    world.tick(0.02f);
    GameObject* crypt = world.find("crypt");
    ASSERT_NE(crypt, nullptr);
    EXPECT_EQ(crypt->origin(), 7u);
    GameObject* copy = world.instantiate(*crypt);
    EXPECT_EQ(copy->origin(), 7u) << "copies keep where they came from";
    // The raw pointers may dangle after the unload; a Ref can still be asked, and tests false once
    // its object is gone.
    Ref<GameObject> levelRef(level), cryptRef(crypt), copyRef(copy);

    scenes.unloadPackage("crypt");
    world.runFrames(2, 0.02f);
    EXPECT_TRUE(levelRef);
    EXPECT_FALSE(cryptRef);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(world.find("lamp"), nullptr);
}

TEST_F(ContentPackageSceneTest, MismatchingDownloadNeverEntersTheCache) {
    PackageManifest manifest{"crypt", 1, {"scenes/Extra.json"}};
    const fs::path archive = root / "crypt.gloampkg";
    ASSERT_TRUE(buildPackageFromFolder(root / "src", manifest, archive));
    ContentCache cache(root / "cache");
    // The digest has the length of a SHA-256 in hex, so the refusal comes from comparing contents,
    // not from a malformed argument.
    EXPECT_FALSE(cache.install(archive, std::string(64, '0'), "crypt", 1).ok);
    EXPECT_FALSE(cache.isCached("crypt", 1));
    // A refused install also deletes the downloaded archive.
    EXPECT_FALSE(fs::exists(archive));
}

}  // namespace
