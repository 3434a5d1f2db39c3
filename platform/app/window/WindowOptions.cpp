/*
 * Handles one argument per call: a flag that is not ours comes back as NotMine with i and the
 * options untouched, so another reader can try it. A flag with a value moves i onto that value,
 * not beyond it. parseSize writes its results only when both numbers pass, so a bad size leaves
 * the options as they were.
 */
#include "platform/app/window/WindowOptions.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// "1280x720" into width and height of 1 to 16384 pixels each.
bool parseSize(std::string_view text, int& width, int& height) {
    // "1280x720x2" splits at the first x and fails on the second, which is not a digit.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return false;
    int parts[2] = {0, 0};
    const std::string_view pieces[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int k = 0; k < 2; ++k) {
        // Five digits reach at most 99999, so the sum below cannot overflow an int before the
        // range check.
        if (pieces[k].size() > 5) return false;
        for (char c : pieces[k]) {
            if (c < '0' || c > '9') return false;
            parts[k] = parts[k] * 10 + (c - '0');
        }
        if (parts[k] < 1 || parts[k] > 16384) return false;
    }
    width = parts[0];
    height = parts[1];
    return true;
}

}  // namespace

WindowFlag parseWindowFlag(int argc, char** argv, int& i, WindowOptions& options) {
    const std::string_view flag = argv[i];
    if (flag == "--fullscreen") {
        options.fullscreen = true;
        return WindowFlag::Taken;
    }
    const bool sized = flag == "--window" || flag == "--offscreen";
    if (!sized && flag != "--screenshot") return WindowFlag::NotMine;
    if (i + 1 >= argc) {
        std::fprintf(stderr, "gloam: %s needs a value\n", argv[i]);
        return WindowFlag::Bad;
    }
    const char* value = argv[++i];
    if (!sized) {
        options.screenshot = value;
        return WindowFlag::Taken;
    }
    if (!parseSize(value, options.width, options.height)) {
        std::fprintf(stderr, "gloam: %s takes WIDTHxHEIGHT in pixels (like 1280x720), not '%s'\n", flag.data(), value);
        return WindowFlag::Bad;
    }
    // Assigned both ways, so of several --window and --offscreen flags the last one decides.
    options.offscreen = flag == "--offscreen";
    return WindowFlag::Taken;
}

const char* windowUsage() {
    return "  --window WxH      window size in pixels (default 1280x720); F11 toggles full screen\n"
           "  --fullscreen      start full screen\n"
           "  --offscreen WxH   draw into an image of that size with no display; runs --frames frames\n"
           "  --screenshot P    save the last frame as a PNG at P after --frames frames, then quit\n";
}

}  // namespace platform
