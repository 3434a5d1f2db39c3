#pragma once
// Reads a whole file into memory: the loaders' one way in from the disk.

#include <cstdint>
#include <string>

namespace platform {

// The largest scene or template file the loaders take: a hundred times the biggest level, so a
// file over it is a mistake (or not a scene at all) and is refused before it fills the memory.
constexpr std::uintmax_t kMaxSceneFileBytes = 16u << 20;

enum class TextFileStatus { Read, CannotRead, TooLarge };

// False when the file cannot be opened or read; `out` is then empty.
bool readTextFile(const std::string& path, std::string& out);
// As above, but a file of more than `maxBytes` is not read (TooLarge; `out` stays empty).
TextFileStatus readTextFile(const std::string& path, std::string& out, std::uintmax_t maxBytes);
// "the scene file 'P' cannot be read" or "... is over the limit of 16 MiB" for a failed read.
std::string describeTextFileProblem(TextFileStatus status, const std::string& what, const std::string& path,
                                    std::uintmax_t maxBytes);

}  // namespace platform
