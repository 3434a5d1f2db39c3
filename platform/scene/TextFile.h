#pragma once
// Reads a whole file into memory: the loaders' one way in from the disk.

#include <string>

namespace platform {

// False when the file cannot be opened or read; `out` is then empty.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace platform
