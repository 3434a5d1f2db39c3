#pragma once
// Sample packages for the tests: a valid one built through the writer, and raw bytes in the
// package layout for inputs the writer would refuse to produce.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentPackage.h"

namespace platform::test {

// Package "level2" version 1 with two scenes, a binary file bigger than one read buffer and an
// empty file.
std::vector<PackageEntry> samplePackage(const std::string& name = "level2", std::uint32_t version = 1);
std::string manifestText(const std::string& name, std::uint32_t version, const std::vector<std::string>& scenes);

std::string u32le(std::uint32_t v);
std::string u64le(std::uint64_t v);
// The bytes of a package holding exactly these entries, whatever they are.
std::string rawPackage(const std::vector<std::pair<std::string, std::string>>& entries, std::uint32_t version = 1);

}  // namespace platform::test
