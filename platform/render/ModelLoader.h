#pragma once
// Reads a .gltf or .glb file into a ModelData. A file that does not hold a valid model is refused
// as a whole: the error names the file, the accessor, mesh, node, skin or animation at fault and
// why, and no part of the model is returned.

#include <optional>
#include <string>

#include "platform/render/ModelData.h"

namespace platform {

std::optional<ModelData> loadModel(const std::string& path, std::string& error);

}  // namespace platform
