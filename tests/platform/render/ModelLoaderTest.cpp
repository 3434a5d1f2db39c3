// glTF models written by the tests themselves: a skinned strip with two joints and a two-key clip
// that loads with its values, and broken copies of it that are each refused naming the place.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/render/ModelLoader.h"

using nlohmann::json;
using platform::ModelChannelPath;
using platform::ModelInterpolation;

namespace {

// Byte offsets of the fixture's data in its one buffer.
enum Offset : size_t {
    // Each block starts where the one before it ends: four positions of three floats take 48
    // bytes, so normals begin at 48, and the last block ends at 384 + 24 = 408. The buffer views
    // in skinnedStrip repeat these lengths, so a changed block must be changed in both places.
    kPositions = 0, kNormals = 48, kUvs = 96, kJoints = 128, kWeights = 144, kIndices = 208,
    kBindMatrices = 216, kTimes = 344, kRotations = 352, kTranslations = 384, kBufferSize = 408,
};

// The JSON and the bytes stay apart until a writer joins them, so a bad case can spoil either one.
struct Fixture {
    json gltf;
    std::vector<std::uint8_t> bin;

    // The element type is named at the call, so that whole numbers in the braces are stored as
    // floats, bytes or shorts as needed. Nothing checks the range: the buffer must already be
    // large enough for the offset plus the values.
    template <class T>
    void put(size_t offset, std::initializer_list<T> values) {
        std::memcpy(bin.data() + offset, std::data(values), values.size() * sizeof(T));
    }
};

// Four vertices in a strip (two triangles) on joints 0 and 1 of skin 0, whose joints are nodes 1
// and 2; clip 0 turns node 2 (linear) and moves node 1 (step) over one second.
Fixture skinnedStrip() {
    Fixture f;
    // The buffer gets its full size first, because put copies into it and never makes it grow.
    f.bin.assign(kBufferSize, 0);
    f.put<float>(kPositions, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    f.put<float>(kNormals, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    f.put<float>(kUvs, {0, 0, 1, 0, 0, 1, 1, 1});
    // Four joint slots for each vertex. Vertex 1 uses joints 0 and 1, and the weights below give
    // it half of each; the other vertices follow a single joint.
    f.put<std::uint8_t>(kJoints, {0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    f.put<float>(kWeights, {1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // Read as a strip, these give triangles 0 1 2 and 2 1 3. Turned round by the loader they
    // become 0 2 1 and 2 3 1, the order the loading test expects.
    f.put<std::uint16_t>(kIndices, {0, 1, 2, 3});
    // glTF stores matrices column by column, so the second one's last four numbers are its
    // translation, -1 in y.
    f.put<float>(kBindMatrices, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
    f.put<float>(kTimes, {0, 1});
    // Quaternions in x, y, z, w order: no turn, then a quarter turn about z, as 0.7071 is the sine
    // and cosine of 45 degrees.
    f.put<float>(kRotations, {0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f});
    f.put<float>(kTranslations, {0, 0, 0, 0, 2, 0});

    auto view = [](size_t offset, size_t length) { return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}}; };
    auto accessor = [](int view, int componentType, int count, const char* type) {
        return json{{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    };
    // Everything here refers to other parts by position in their lists. Accessor n reads buffer
    // view n, which is why the bad cases can name either by the same number. In this JSON library,
    // braces holding only pairs that start with a string become an object and other braces an
    // array, hence the extra layer around lists with one entry.
    f.gltf = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", kBufferSize}, {"uri", "strip.bin"}}}},
        {"bufferViews", {view(kPositions, 48), view(kNormals, 48), view(kUvs, 32), view(kJoints, 16), view(kWeights, 64),
                         view(kIndices, 8), view(kBindMatrices, 128), view(kTimes, 8), view(kRotations, 32),
                         view(kTranslations, 24)}},
        {"accessors", {accessor(0, 5126, 4, "VEC3"), accessor(1, 5126, 4, "VEC3"), accessor(2, 5126, 4, "VEC2"),
                       accessor(3, 5121, 4, "VEC4"), accessor(4, 5126, 4, "VEC4"), accessor(5, 5123, 4, "SCALAR"),
                       accessor(6, 5126, 2, "MAT4"), accessor(7, 5126, 2, "SCALAR"), accessor(8, 5126, 2, "VEC4"),
                       accessor(9, 5126, 2, "VEC3")}},
        {"materials", {{{"name", "Skin"},
                        {"emissiveFactor", {1.0, 0.5, 0.0}},
                        {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 4.0}}}}},
                        {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 0.125, 1.0}}, {"baseColorTexture", {{"index", 0}}}}}}}},
        {"textures", {{{"source", 0}}}},
        // One opaque red pixel, embedded as a PNG.
        {"images", {{{"uri", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="}}}},
        {"meshes", {{{"name", "Strip"},
                     {"primitives", {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}, {"JOINTS_0", 3},
                                                      {"WEIGHTS_0", 4}}},
                                      {"indices", 5}, {"mode", 5}, {"material", 0}}}}}}},
        {"skins", {{{"joints", {1, 2}}, {"inverseBindMatrices", 6}}}},
        {"nodes", {{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                   {{"name", "Hips"}, {"children", {2}}, {"translation", {0.25, 0.5, 0}}},
                   {{"name", "Spine"}, {"translation", {0, 1, 0}}, {"rotation", {0, 0, 0, 1}}}}},
        {"scenes", {{{"nodes", {0, 1}}}}},
        {"scene", 0},
        {"animations", {{{"name", "Sway"},
                         {"samplers", {{{"input", 7}, {"output", 8}, {"interpolation", "LINEAR"}},
                                       {{"input", 7}, {"output", 9}, {"interpolation", "STEP"}}}},
                         {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                                       {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}}},
    };
    return f;
}

// Each test gets an empty folder of its own, made before it runs and removed after it, so files
// left by one test can't help another to pass.
class ModelLoaderTest : public ::testing::Test {
protected:
    ModelLoaderTest() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test contains a slash, as in
        // IsRefusedNamingFileAndPlace/NodeCycle, which would otherwise split the folder name in
        // two.
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() / ("gloam-model-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ModelLoaderTest() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps the bytes as they are. The stream is a temporary that closes at the end of
    // the statement, so the file is complete when a test goes on to load it.
    static void writeBytes(const std::filesystem::path& path, const void* data, size_t size) {
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
    }

    // A .gltf beside its strip.bin.
    std::string writeGltf(const Fixture& f) {
        const std::string text = f.gltf.dump();
        writeBytes(dir / "strip.gltf", text.data(), text.size());
        // The JSON names strip.bin by a relative path, so the two files must lie in the same
        // folder.
        writeBytes(dir / "strip.bin", f.bin.data(), f.bin.size());
        return (dir / "strip.gltf").string();
    }

    // The same model as one .glb: header, JSON chunk padded with spaces, BIN chunk padded with zeros.
    std::string writeGlb(Fixture f) {
        // In a .glb the first buffer has no uri and takes its bytes from the BIN chunk. The
        // fixture is passed by value, so the caller's copy keeps its uri.
        f.gltf["buffers"][0].erase("uri");
        std::string text = f.gltf.dump();
        // Chunk lengths must be multiples of 4: a text of 10 bytes becomes (10 + 3) / 4 * 4 = 12.
        // This has to happen before the lengths below are written, as they count the padding.
        text.resize((text.size() + 3) / 4 * 4, ' ');
        std::vector<std::uint8_t> bin = f.bin;
        bin.resize((bin.size() + 3) / 4 * 4, 0);
        std::vector<std::uint8_t> out;
        // Lowest byte first, as the format wants, whatever the byte order of the machine.
        auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
        u32(0x46546C67);
        u32(2);
        // The length covers the whole file: 12 bytes of header, then for each chunk 8 bytes of
        // length and type followed by its data.
        u32(std::uint32_t(12 + 8 + text.size() + 8 + bin.size()));
        u32(std::uint32_t(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(std::uint32_t(bin.size()));
        u32(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
        writeBytes(dir / "strip.glb", out.data(), out.size());
        return (dir / "strip.glb").string();
    }

    std::filesystem::path dir;
};

TEST_F(ModelLoaderTest, SkinnedStripLoadsFromGltfAndGlbAlike) {
    const Fixture f = skinnedStrip();
    // Both files are written before the first is loaded, and the same expectations then apply to
    // each.
    for (const std::string& path : {writeGltf(f), writeGlb(f)}) {
        SCOPED_TRACE(path);
        std::string error;
        const auto model = platform::loadModel(path, error);
        ASSERT_TRUE(model) << error;

        ASSERT_EQ(model->meshes.size(), 1u);
        const auto& prim = model->meshes[0].primitives.at(0);
        ASSERT_EQ(prim.vertices.size(), 4u);
        EXPECT_TRUE(prim.skinned);
        // The strip's second triangle has its first corners swapped so both face +z, and both are
        // turned round with the mirror into the engine's axes.
        EXPECT_THAT(prim.indices, ::testing::ElementsAre(0, 2, 1, 2, 3, 1));
        EXPECT_EQ(prim.vertices[3].position, glm::vec3(-1, 1, 0)) << "x mirrored";
        EXPECT_EQ(prim.vertices[2].uv, glm::vec2(0, 1));
        EXPECT_EQ(prim.vertices[1].joints, glm::u16vec4(0, 1, 0, 0));
        EXPECT_EQ(prim.vertices[1].weights, glm::vec4(0.5f, 0.5f, 0, 0));
        // The fixture has no vertex colours, so they must default to white, which changes nothing
        // when multiplied.
        EXPECT_EQ(prim.vertices[0].color, glm::vec4(1.f));
        EXPECT_EQ(prim.material, 0);
        EXPECT_EQ(model->materials.at(0).baseColor, glm::vec4(0.5f, 0.25f, 0.125f, 1.f));
        // The material names texture 0, whose source is image 0. The loaded material holds the
        // image's index, with the texture step already resolved.
        EXPECT_EQ(model->materials.at(0).baseColorImage, 0);
        EXPECT_EQ(model->materials.at(0).emissive, glm::vec3(4.f, 2.f, 0.f)) << "factor times strength";
        const auto& image = model->images.at(0);
        EXPECT_EQ(image.width, 1);
        // A single pixel with one byte for each component.
        EXPECT_EQ(image.pixels.size(), size_t(image.components));

        ASSERT_EQ(model->nodes.size(), 3u);
        EXPECT_EQ(model->nodes[2].name, "Spine");
        // The file lists only children. The parent is worked out from node 1 naming node 2, which
        // also keeps node 2 out of the roots.
        EXPECT_EQ(model->nodes[2].parent, 1);
        EXPECT_EQ(model->nodes[1].translation, glm::vec3(-0.25f, 0.5f, 0));
        EXPECT_THAT(model->roots, ::testing::ElementsAre(0, 1));

        ASSERT_EQ(model->skins.size(), 1u);
        EXPECT_THAT(model->skins[0].joints, ::testing::ElementsAre(1, 2));
        // Column 3 is the translation. Its x is 0, so mirroring leaves it as it was in the file.
        EXPECT_EQ(model->skins[0].inverseBindMatrices.at(1)[3], glm::vec4(0, -1, 0, 1));

        ASSERT_EQ(model->clips.size(), 1u);
        const auto& clip = model->clips[0];
        EXPECT_EQ(clip.name, "Sway");
        EXPECT_FLOAT_EQ(clip.duration, 1.f);
        ASSERT_EQ(clip.channels.size(), 2u);
        EXPECT_EQ(clip.channels[0].node, 2);
        EXPECT_EQ(clip.channels[0].path, ModelChannelPath::Rotation);
        EXPECT_EQ(clip.channels[1].path, ModelChannelPath::Translation);
        const auto& turn = clip.samplers.at(0);
        EXPECT_EQ(turn.interpolation, ModelInterpolation::Linear);
        EXPECT_THAT(turn.times, ::testing::ElementsAre(0.f, 1.f));
        // Mirroring x reverses a turn about z, so the quaternion's z changes sign while w stays.
        EXPECT_EQ(turn.values.at(1), glm::vec4(0, 0, -0.70710678f, 0.70710678f)) << "a turn about z, mirrored";
        EXPECT_EQ(clip.samplers.at(1).interpolation, ModelInterpolation::Step);
        // Sampler values are all four wide, so a translation leaves the last number 0.
        EXPECT_EQ(clip.samplers.at(1).values.at(1), glm::vec4(0, 2, 0, 0));
    }
}

TEST_F(ModelLoaderTest, ModelInMemoryLoadsOnlyWhenSelfContained) {
    const Fixture f = skinnedStrip();
    std::ifstream in(writeGlb(f), std::ios::binary);
    const std::string glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // The path given here matches no file the test wrote. It serves as the model's name in errors.
    const auto model = platform::loadModelFromMemory(glb, "pack/strip.glb", error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->meshes.at(0).primitives.at(0).indices.size(), 6u);
    EXPECT_EQ(model->clips.at(0).samplers.at(1).values.at(1), glm::vec4(0, 2, 0, 0));

    // Even with strip.bin at hand in the working folder, the model in memory may not read it.
    writeGltf(f);
    const auto cwd = std::filesystem::current_path();
    // The working folder belongs to the whole process. The result is stored and the folder put
    // back before anything is checked, so a failed check can't leave later tests in a folder about
    // to be removed.
    std::filesystem::current_path(dir);
    const bool loaded = bool(platform::loadModelFromMemory(f.gltf.dump(), "pack/strip.gltf", error));
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(loaded);
    EXPECT_THAT(error, ::testing::HasSubstr("pack/strip.gltf: not a readable glTF file"));
    EXPECT_THAT(error, ::testing::HasSubstr("strip.bin"));
}

// One way to break the good strip. The spoil function makes the change on a new fixture, so the
// error can only come from that change, and both texts must occur in it.
struct BadCase {
    const char* name;
    std::function<void(Fixture&)> spoil;
    const char* place;   // where the error must point
    const char* reason;  // and a word of why
};

// Found by GoogleTest when it prints a parameter. Without it the raw bytes of the struct would be
// printed, addresses included.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The range cases miss by plain arithmetic. A view of 48 bytes moved to 400 ends at 448, past the
// buffer's 408. Five uvs need 40 bytes of a 32-byte view. A stride of 16 puts the end of the
// fourth position at 3 * 16 + 12 = 60, past 48. Indices starting at 8 begin where their view ends.
// Further down, kIndices + 6 is the fourth index, since each takes two bytes, and 4 is one more
// than the last vertex.
const BadCase kBadCases[] = {
    {"AccessorIndexOutOfRange", [](Fixture& f) { f.gltf["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 42; },
     "mesh 0 primitive 0 NORMAL", "accessor 42 does not exist"},
    {"ViewPastBuffer", [](Fixture& f) { f.gltf["bufferViews"][1]["byteOffset"] = 400; },
     "accessor 1 (buffer view 1)", "past the end of buffer 0"},
    {"CountPastView", [](Fixture& f) { f.gltf["accessors"][2]["count"] = 5; },
     "accessor 2", "do not fit in buffer view 2"},
    {"StridePastView", [](Fixture& f) { f.gltf["bufferViews"][0]["byteStride"] = 16; },
     "accessor 0", "do not fit in buffer view 0"},
    {"OffsetPastView", [](Fixture& f) { f.gltf["accessors"][5]["byteOffset"] = 8; },
     "indices: accessor 5", "do not fit in buffer view 5"},
    {"TruncatedBuffer", [](Fixture& f) { f.bin.resize(200); }, "strip", "not a readable glTF file"},
    {"PositionsAsBytes", [](Fixture& f) { f.gltf["accessors"][0]["componentType"] = 5121; },
     "mesh 0 primitive 0 POSITION: accessor 0", "component type 5121"},
    {"JointsAsFloats", [](Fixture& f) { f.gltf["accessors"][3]["componentType"] = 5126; },
     "JOINTS_0: accessor 3", "component type 5126"},
    {"WeightsWithoutJoints", [](Fixture& f) { f.gltf["meshes"][0]["primitives"][0]["attributes"].erase("JOINTS_0"); },
     "mesh 0 primitive 0", "WEIGHTS_0 without JOINTS_0"},
    {"IndexPastVertices", [](Fixture& f) { f.put<std::uint16_t>(kIndices + 6, {4}); },
     "mesh 0 primitive 0 indices: accessor 5", "index 4 at 3"},
    {"TooManyJoints",
     [](Fixture& f) {
         // The fixture's three nodes and 127 more make 130, so every joint number from 1 to 129
         // below names a real node and only their count is wrong.
         for (int i = 0; i < 127; ++i) f.gltf["nodes"].push_back({{"name", "Extra"}});
         // The bind matrix accessor still holds just two matrices, so the limit on joints has to
         // be checked before the matrix count for the expected error to appear.
         f.gltf["skins"][0]["joints"] = json::array();
         for (int i = 1; i < 130; ++i) f.gltf["skins"][0]["joints"].push_back(i);
     },
     "skin 0", "129 joints; at most 128"},
    {"JointIndexPastSkin", [](Fixture& f) { f.put<std::uint8_t>(kJoints + 8, {2}); },
     "node 0 mesh 0 primitive 0", "vertex 2 uses joint 2 of skin 0, which has 2"},
    {"BindMatricesShort", [](Fixture& f) { f.gltf["skins"][0]["joints"] = {1, 2, 0}; },
     "skin 0 inverse bind matrices: accessor 6", "2 matrices for 3 joints"},
    {"JointNodeMissing", [](Fixture& f) { f.gltf["skins"][0]["joints"] = {1, 7}; }, "skin 0", "joint node 7"},
    {"TimesDecrease", [](Fixture& f) { f.put<float>(kTimes, {1, 0}); },
     "animation 0 sampler 0 input: accessor 7", "time 1 does not come after"},
    {"CubicSpline", [](Fixture& f) { f.gltf["animations"][0]["samplers"][1]["interpolation"] = "CUBICSPLINE"; },
     "animation 0 sampler 1", "CUBICSPLINE"},
    {"ChannelNodeMissing", [](Fixture& f) { f.gltf["animations"][0]["channels"][1]["target"]["node"] = 9; },
     "animation 0 channel 1", "node 9"},
    {"RotationAsVec3", [](Fixture& f) { f.gltf["animations"][0]["channels"][0]["sampler"] = 1; f.gltf["animations"][0]["channels"][1]["sampler"] = 0; },
     "animation 0 channel 0 output: accessor 9", "VEC3"},
    {"TextureMissing", [](Fixture& f) { f.gltf["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 3; },
     "material 0", "texture 3"},
    {"EmissiveNegative", [](Fixture& f) { f.gltf["materials"][0]["emissiveFactor"] = {0.5, -1.0, 0.0}; },
     "material 0", "emissive colour"},
    {"NodeCycle", [](Fixture& f) { f.gltf["nodes"][2]["children"] = {1}; }, "node 1", "own ancestor"},
    {"NodeMeshMissing", [](Fixture& f) { f.gltf["nodes"][0]["mesh"] = 3; }, "node 0", "mesh 3"},
};

// Combines the folder and file writers with one BadCase for each run.
class BadModelTest : public ModelLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadModelTest, IsRefusedNamingFileAndPlace) {
    // Built anew for each case, then spoiled, then written; a change made after writing would
    // never reach the loader. The truncated case relies on the JSON still promising 408 bytes when
    // only 200 are written. The rotation case swaps the samplers of both channels, and channel 0
    // is the one expected to be named.
    Fixture f = skinnedStrip();
    GetParam().spoil(f);
    const std::string path = writeGltf(f);
    std::string error;
    EXPECT_FALSE(platform::loadModel(path, error));
    EXPECT_THAT(error, ::testing::HasSubstr(path));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().place));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().reason));
}

// Test names take the case's own name instead of a number. GoogleTest requires these to be unique
// and made of letters, digits and underscores, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, BadModelTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One error string serves all three calls. Each expected text contains that call's own path, so a
// message left from an earlier call can't satisfy it.
TEST_F(ModelLoaderTest, FilesThatAreNoModelsAreRefused) {
    std::string error;
    const std::string missing = (dir / "absent.glb").string();
    EXPECT_FALSE(platform::loadModel(missing, error));
    EXPECT_THAT(error, ::testing::HasSubstr(missing + ": no such model file"));

    const std::string text = (dir / "text.gltf").string();
    writeBytes(text, "not json at all", 15);
    EXPECT_FALSE(platform::loadModel(text, error));
    EXPECT_THAT(error, ::testing::HasSubstr(text + ": not a readable glTF file"));

    const std::string glb = (dir / "text.glb").string();
    // A correct first four bytes and nothing more: the file ends before the rest of its 12-byte
    // header.
    writeBytes(glb, "glTF", 4);
    EXPECT_FALSE(platform::loadModel(glb, error));
    EXPECT_THAT(error, ::testing::HasSubstr(glb + ": not a readable glTF file"));
}

}  // namespace
