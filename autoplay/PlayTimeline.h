#pragma once
// What happened during an autoplay run, one line per event with the run's clock:
// "[  12.4 s] door opened: Kitchen Door". Lines print as they come, so someone watching the
// window or a CI log sees the run unfold.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class PlayTimeline {
public:
    struct Entry {
        double time = 0.0;
        std::string text;
    };

    // `out` receives each line as it is recorded; nullptr keeps them only in memory.
    explicit PlayTimeline(std::FILE* out = stdout) : out_(out) {}

    void record(double time, std::string text);
    const std::vector<Entry>& entries() const { return entries_; }
    // True when some entry's text starts with `prefix` ("level clear", "door opened: Hall").
    bool has(std::string_view prefix) const;

    static std::string format(const Entry& entry);

private:
    std::FILE* out_;
    std::vector<Entry> entries_;
};

}  // namespace gloam
