// The bake cache: a second load of the same level reads its tiles from disk, any change to the
// geometry or settings bakes anew, and a damaged file is baked over with a warning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "NavTestScenes.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::NavBakeResult;
using platform::NavInputGeometry;
using platform::NavMeshBuilder;
using platform::NavMeshSettings;
using platform::NavPath;
using platform::NavPathStatus;

// Bakes small levels through bakeOrLoad against a folder on disk and checks whether each mesh was
// baked or read back. The fixture gives a test its own folder, named after the process and the
// test and removed on both sides, so the first load finds nothing cached. A test then changes the
// input, the file or the folder and loads again. The result's fromCache and cacheFile, together
// with the captured log, tell which way the load went.
class NavBakeCacheTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("gloam-nav-" + std::to_string(::getpid()) + "-" + test->name());
        // Process ids are used again over time, so a run that stopped before TearDown could have
        // left a folder of this name.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    NavBakeResult load(const NavInputGeometry& geometry, const NavMeshSettings& settings = {}) {
        return NavMeshBuilder::bakeOrLoad(geometry, settings, folder_);
    }

    fs::path folder_;
};

// Reduces a mesh to one number that depends on its shape: the length of the walk from one side of
// the wall to the other. Two meshes of the same level can then be compared without looking at
// their polygons.
float aroundTheWall(const platform::NavMesh& mesh) {
    NavPath path;
    EXPECT_EQ(mesh.findPath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, path), NavPathStatus::Complete);
    return path.length();
}

TEST_F(NavBakeCacheTest, SecondLoadReadsTheCache) {
    const NavBakeResult first = load(navtest::floorWithWall());
    ASSERT_TRUE(first.mesh);
    EXPECT_FALSE(first.fromCache);
    ASSERT_TRUE(fs::exists(first.cacheFile));
    EXPECT_EQ(first.cacheFile.parent_path(), folder_);

    // Capturing starts after the first load, so the warning count covers the second load alone.
    LogCapture log;
    const NavBakeResult second = load(navtest::floorWithWall());
    ASSERT_TRUE(second.mesh);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.cacheFile, first.cacheFile);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(second.mesh->tiles().layers, first.mesh->tiles().layers);
    EXPECT_EQ(aroundTheWall(*second.mesh), aroundTheWall(*first.mesh));
    // The finished cache file has to be the only entry in the folder, so anything extra written on
    // the way shows up here.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path(), first.cacheFile) << "no temporary file is left behind";
}

TEST_F(NavBakeCacheTest, ChangedInputBakesAgain) {
    const NavBakeResult original = load(navtest::floorWithWall());
    ASSERT_FALSE(original.fromCache);

    NavInputGeometry moved = navtest::floorWithWall();
    for (glm::vec3& v : moved.vertices)
        if (v.y > 0.f) v.x += 2.f;  // the wall's top corners: it leans
    NavMeshSettings wider;
    wider.agentRadius = 0.8f;
    // This setting has to lead to a different cache file as well, just like the agent radius.
    NavMeshSettings ignoredByTheLayers;
    ignoredByTheLayers.detailSampleDistance = 3.f;
    struct Case {
        const char* name;
        NavInputGeometry geometry;
        NavMeshSettings settings;
    };
    const Case cases[] = {
        {"moved vertices", moved, {}},
        {"agent radius", navtest::floorWithWall(), wider},
        {"detail settings", navtest::floorWithWall(), ignoredByTheLayers},
    };
    // The first load of a changed input has to bake and store under another file name, and the
    // second has to find that file. The files lie side by side, which is why the original is still
    // found after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavBakeResult changed = load(c.geometry, c.settings);
        ASSERT_TRUE(changed.mesh);
        EXPECT_FALSE(changed.fromCache);
        EXPECT_NE(changed.cacheFile, original.cacheFile);
        EXPECT_TRUE(load(c.geometry, c.settings).fromCache);
    }
    EXPECT_TRUE(load(navtest::floorWithWall()).fromCache) << "the original's cache file is still there";
}

TEST_F(NavBakeCacheTest, DamagedFileIsBakedOverWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // The damages differ in what gives them away. The replaced start and the two changed bytes
    // keep the file's length, while the extra byte at the end leaves everything before it intact.
    // The flip lands three quarters in, at byte 750 of a 1000-byte file, and XOR with a nonzero
    // value is sure to change it.
    const Case cases[] = {
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"flipped byte", [](std::string& bytes) { bytes[bytes.size() * 3 / 4] ^= 0x5a; }},
        {"not a cache file", [](std::string& bytes) { bytes.replace(0, 8, "PNGIMAGE"); }},
        {"other key", [](std::string& bytes) { bytes[16] ^= 0x01; }},
        {"one byte too many", [](std::string& bytes) { bytes.push_back('x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        const NavBakeResult baked = load(navtest::floorWithWall());
        ASSERT_TRUE(baked.mesh);
        std::string bytes;
        {
            std::ifstream in(baked.cacheFile, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        c.damage(bytes);
        {
            // The inner block closes the stream, so the damaged bytes are on disk before the next
            // load reads them. Truncating keeps the old tail from surviving behind shorter
            // content.
            std::ofstream out(baked.cacheFile, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        LogCapture log;
        const NavBakeResult rebaked = load(navtest::floorWithWall());
        ASSERT_TRUE(rebaked.mesh);
        EXPECT_FALSE(rebaked.fromCache);
        EXPECT_TRUE(log.contains("is unusable", LogLevel::Warning));
        EXPECT_TRUE(log.contains(baked.cacheFile.string(), LogLevel::Warning));
        // A damaged file counts as a warning and not an error, because the load recovers by
        // baking.
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
        EXPECT_NEAR(aroundTheWall(*rebaked.mesh), aroundTheWall(*baked.mesh), 1e-4f);
        EXPECT_TRUE(load(navtest::floorWithWall()).fromCache) << "the re-bake was written back";
    }
}

// A plain file sits at the folder's path, so no folder can be made there and nothing can be
// written inside it. Losing the cache must not cost the caller the mesh.
TEST_F(NavBakeCacheTest, UnwritableFolderStillGivesAMesh) {
    {
        std::ofstream blocker(folder_);
        blocker << "a file where the folder should be";
    }
    LogCapture log;
    const NavBakeResult result = load(navtest::floorWithWall());
    ASSERT_TRUE(result.mesh);
    EXPECT_FALSE(result.fromCache);
    EXPECT_TRUE(log.contains("the bake is not cached", LogLevel::Warning));
    fs::remove(folder_);
}

TEST_F(NavBakeCacheTest, NoFolderBakesWithoutCaching) {
    // An empty path turns caching off. The builder is called directly because load() passes
    // folder_ each time.
    const NavBakeResult result = NavMeshBuilder::bakeOrLoad(navtest::floorWithWall(), {}, fs::path());
    ASSERT_TRUE(result.mesh);
    EXPECT_FALSE(result.fromCache);
    EXPECT_TRUE(result.cacheFile.empty());
}

}  // namespace
