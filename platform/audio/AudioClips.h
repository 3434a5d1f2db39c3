#pragma once
// The clip cache: each path is loaded once and shared. A path that fails to load is cached as
// a silent clip too, so its error is logged once, not on every play. Main thread only.

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioClips {
public:
    // Relative paths are looked up under `root` (e.g. the content folder); empty: as given.
    explicit AudioClips(std::string root = {});

    // Never null: a missing or bad file gives a silent clip of length 0.
    AudioClipHandle get(const std::string& path);
    // Forgets every cached clip; clips still held by callers or voices stay valid.
    void clear();
    std::size_t size() const { return clips_.size(); }

private:
    std::string resolve(const std::string& path) const;

    std::string root_;
    std::unordered_map<std::string, AudioClipHandle> clips_;
};

}  // namespace platform
