/*
 * Keeps events in the order they are recorded and, given an output, writes each as a formatted
 * line.
 */
#include "autoplay/PlayTimeline.h"

namespace gloam {

void PlayTimeline::record(double time, std::string text) {
    entries_.push_back({time, std::move(text)});
    if (out_) {
        std::fprintf(out_, "%s\n", format(entries_.back()).c_str());
        // Flushed per line, so output appears at once even when buffered through a pipe.
        std::fflush(out_);
    }
}

bool PlayTimeline::has(std::string_view prefix) const {
    for (const Entry& e : entries_)
        if (std::string_view(e.text).substr(0, prefix.size()) == prefix) return true;
    return false;
}

std::string PlayTimeline::format(const Entry& entry) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%6.1f s] ", entry.time);
    return stamp + entry.text;
}

}  // namespace gloam
