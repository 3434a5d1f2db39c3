#pragma once
// How the game is shown: a window of a size (or full screen), or an offscreen image of a size
// with no display at all, and where to save a screenshot. The executable reads these from its
// command line.

#include <string>

namespace platform {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool fullscreen = false;
    std::string screenshot;  // empty: none
};

enum class WindowFlag { NotMine, Taken, Bad };

// Reads argv[i] (and its value, moving i past it) when it is one of the window flags:
// --window WxH, --offscreen WxH, --fullscreen, --screenshot PATH. Bad values are reported on
// stderr.
WindowFlag parseWindowFlag(int argc, char** argv, int& i, WindowOptions& options);
// The flags' lines for the executable's usage text.
const char* windowUsage();

}  // namespace platform
