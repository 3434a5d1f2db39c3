// Feeds arbitrary bytes to the package reader. Besides the sanitizers' checks, a package the
// reader accepts must obey the rules it claims to enforce.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/ContentPackage.h"
#include "platform/content/EntryPath.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto package = platform::ContentPackage::parse(bytes, "fuzz");
    if (!package) return 0;
    std::size_t total = 0;
    for (const auto& entry : package->entries()) {
        if (platform::entryPathProblem(entry.path)) __builtin_trap();
        total += entry.data.size();
    }
    for (const auto& scene : package->manifest().scenes) {
        if (!package->find(scene)) __builtin_trap();
    }
    if (!package->find("manifest.json") || total > size) __builtin_trap();
    return 0;
}
