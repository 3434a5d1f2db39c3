/*
 * Builds the paths for content and for the user's files from environment variables, where an empty
 * variable counts as unset.
 */
#include "platform/core/Paths.h"

#include <cstdlib>

namespace platform {
namespace {

std::string& root() {
    // The environment is read once, on first use; later changes to it have no effect, but
    // setContentRoot replaces the stored value.
    static std::string r = [] {
        if (const char* c = std::getenv("GLOAM_CONTENT"); c && *c) return std::string(c);
        if (const char* s = std::getenv("GLOAM_SOURCE_DIR"); s && *s) return std::string(s) + "/content";
        return std::string("content");
    }();
    return r;
}

// With neither the variable nor HOME set, cacheHome gives ./.cache/gloam, relative to the working
// directory.
std::string xdg(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return std::string(v) + "/gloam";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback + "/gloam";
}

}  // namespace

const std::string& contentRoot() { return root(); }

void setContentRoot(std::string r) { root() = std::move(r); }

std::string contentPath(const std::string& relative) {
    if (!relative.empty() && relative.front() == '/') return relative;
    return root() + "/" + relative;
}

std::string dataHome() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::string cacheHome() { return xdg("XDG_CACHE_HOME", ".cache"); }
std::string stateHome() { return xdg("XDG_STATE_HOME", ".local/state"); }

}  // namespace platform
