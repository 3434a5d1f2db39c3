#pragma once
// Layout of a content package file (all integers little-endian):
//   "GLOAMPKG"                      8 bytes
//   format version                  u32
//   entry count                     u32
//   per entry: path length          u32
//              path                 UTF-8, relative, '/'-separated
//              data length          u64
//              data                 raw bytes
// Nothing follows the last entry. One entry is manifest.json.

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr std::string_view packageMagic = "GLOAMPKG";
inline constexpr std::uint32_t packageFormatVersion = 1;
inline constexpr std::string_view packageManifestPath = "manifest.json";

// Ceilings that keep a corrupt header from asking for absurd work or memory.
inline constexpr std::uint32_t packageMaxEntries = 65536;
inline constexpr std::uint32_t packageMaxPathBytes = 1024;
inline constexpr std::uint64_t packageMaxManifestBytes = 1 << 20;

inline constexpr std::uint64_t packageHeaderBytes = 8 + 4 + 4;
inline constexpr std::uint64_t packageEntryHeaderBytes = 4 + 8;

}  // namespace platform
