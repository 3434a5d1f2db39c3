#pragma once
// Reads a .gltf or .glb file into a ModelData. A file that does not hold a valid model is refused
// as a whole: the error names the file, the accessor, mesh, node, skin or animation at fault and
// why, and no part of the model is returned.

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/ModelData.h"

namespace platform {

std::optional<ModelData> loadModel(const std::string& path, std::string& error);

// A model held in memory, .glb or .gltf by its first bytes; `name` stands for the file in errors.
// It must be self-contained: buffers and images that name other files are refused.
std::optional<ModelData> loadModelFromMemory(std::string_view bytes, const std::string& name, std::string& error);

}  // namespace platform
