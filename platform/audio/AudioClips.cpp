/*
 * Looks clips up by the path exactly as given and loads them on a miss, so two spellings of one
 * file make two entries.
 */
#include "platform/audio/AudioClips.h"

#include <filesystem>
#include <utility>

namespace platform {

AudioClips::AudioClips(std::string root) : root_(std::move(root)) {}

AudioClipHandle AudioClips::get(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end()) return found->second;
    AudioClipHandle clip = AudioClip::loadWav(resolve(path));
    clips_.emplace(path, clip);
    return clip;
}

void AudioClips::clear() { clips_.clear(); }

std::string AudioClips::resolve(const std::string& path) const {
    const std::filesystem::path p(path);
    // An absolute path skips the root, and an empty root leaves every path as it is.
    if (root_.empty() || p.is_absolute()) return path;
    return (std::filesystem::path(root_) / p).string();
}

}  // namespace platform
