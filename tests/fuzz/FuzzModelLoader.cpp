// Feeds arbitrary bytes to the model loader. Besides the sanitizers' checks, a model the loader
// accepts must hold only indices that point into its own arrays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/ModelLoader.h"

namespace {

// Accepts 0 to size - 1, and also -1 when optional is set, the mark for a link that is not there:
// with size 3, 2 passes while 3 and -2 fail.
bool inRange(int index, size_t size, bool optional) { return (optional && index == -1) || (index >= 0 && size_t(index) < size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto model =
        platform::loadModelFromMemory(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!model) {
        // rfind from position 0 can match only at the very start, so a refusal must carry a
        // message that begins with the name passed in; an empty message traps as well.
        if (error.rfind("fuzz: ", 0) != 0) __builtin_trap();
        return 0;
    }
    for (const auto& mesh : model->meshes)
        for (const auto& prim : mesh.primitives) {
            // Indices come in whole triangles; an empty list also passes.
            if (prim.indices.size() % 3 || !inRange(prim.material, model->materials.size(), true)) __builtin_trap();
            for (auto i : prim.indices)
                if (i >= prim.vertices.size()) __builtin_trap();
        }
    for (const auto& node : model->nodes)
        if (!inRange(node.mesh, model->meshes.size(), true) || !inRange(node.skin, model->skins.size(), true) ||
            !inRange(node.parent, model->nodes.size(), true))
            __builtin_trap();
    for (const auto& skin : model->skins)
        if (skin.joints.size() > size_t(platform::kModelMaxJoints) || skin.inverseBindMatrices.size() != skin.joints.size())
            __builtin_trap();
    for (const auto& clip : model->clips)
        for (const auto& channel : clip.channels) {
            // A channel has no -1 case, and its sampler must pass here before it serves as a
            // subscript below.
            if (!inRange(channel.node, model->nodes.size(), false) || !inRange(channel.sampler, clip.samplers.size(), false))
                __builtin_trap();
            const auto& sampler = clip.samplers[size_t(channel.sampler)];
            if (sampler.values.size() != sampler.times.size()) __builtin_trap();
        }
    return 0;
}
