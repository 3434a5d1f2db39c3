// gloam: the game's executable. It plays in a window, draws offscreen for screenshots, or runs a
// world headless for a number of frames with a fixed frame time, starting from a scene of the
// build order; the headless run is what CI and the smoke runs build on. With --autoplay it plays
// a route file through the player's inputs, headless or in a window someone can watch, and
// exits 0 only when the route passes. `gloam validate` checks the content data.

#include <SDL.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayDriver.h"
#include "autoplay/Route.h"
#include "autoplay/PlayTimeline.h"
#include "autoplay/WorldWatcher.h"
#include "platform/app/Application.h"
#include "platform/app/NumberArgument.h"
#include "platform/app/StoreUpkeep.h"
#include "platform/app/window/WindowOptions.h"
#include "platform/app/window/WindowRunner.h"
#include "platform/audio/AudioService.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Validator.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/UiService.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 600;
    float dt = 1.f / 60.f;
    std::uint64_t seed = 1;
    std::string scene;    // name or build index; empty: the main menu (index 0)
    std::string content;  // empty: found from the executable's folder
    std::string prefs;    // the preferences store's file; empty: its default place
    bool autoplay = false;
    std::string route;    // empty: content/routes/Level2.json
    platform::WindowOptions window;
};

// An autoplay run ends by itself when its route does; this caps a route that never would.
constexpr double kAutoplayCapSeconds = 600.0;
// Interface taps land where a 1280x720 screen would show the widget, whatever the machine.
constexpr float kAutoplayScreenWidth = 1280.f;
constexpr float kAutoplayScreenHeight = 720.f;

void usage() {
    std::fprintf(stderr,
                 "usage: gloam [--headless] [--scene NAME|INDEX] [--frames N] [--dt SECONDS] [--seed N]\n"
                 "             [--content PATH] [--prefs PATH] [--autoplay] [--route PATH]\n"
                 "       gloam validate [--content PATH] [FILE|FOLDER...]\n"
                 "  --headless   run without a window\n"
                 "  --scene S    scene of the build order to start in, by name or index (default 0)\n"
                 "  --frames N   frames to run (default 600)\n"
                 "  --dt S       fixed frame time in seconds (default 1/60)\n"
                 "  --content P  content folder (default: the one above the executable with build.json)\n"
                 "  --prefs P    preferences file (with --autoplay the default is a fresh one, removed after)\n"
                 "  --autoplay   play a route through the player's inputs, printing a timeline; exit 0\n"
                 "               when it passes, 1 when a step fails or 600 s of game time run out\n"
                 "  --route P    the route file to play (implies --autoplay; default\n"
                 "               CONTENT/routes/Level2.json)\n"
                 "  validate     check scenes, templates and build.json (default: all of content/);\n"
                 "               prints one line per problem, exit status 0 only when there is none\n");
    std::fputs(platform::windowUsage(), stderr);
}

std::string executablePath(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

bool isIndex(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "gloam: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            const auto n = platform::parseWholeNumber(v);
            if (!n || *n > std::numeric_limits<int>::max()) {
                std::fprintf(stderr, "gloam: --frames wants a whole number of frames, not '%s'; nothing is run\n", v);
                return false;
            }
            o.frames = int(*n);
        } else if (a == "--dt") {
            const char* v = value("--dt");
            if (!v) return false;
            const auto s = platform::parseDecimalNumber(v);
            if (!s || !(*s > 0) || !(float(*s) > 0)) {
                std::fprintf(stderr, "gloam: --dt wants a frame time in seconds above 0, not '%s'; nothing is run\n",
                             v);
                return false;
            }
            o.dt = float(*s);
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            const auto n = platform::parseWholeNumber(v);
            if (!n) {
                std::fprintf(stderr, "gloam: --seed wants a whole number, not '%s'; nothing is run\n", v);
                return false;
            }
            o.seed = std::uint64_t(*n);
        } else if (a == "--scene" || a == "--content" || a == "--prefs" || a == "--route") {
            const char* v = value(argv[i]);
            if (!v) return false;
            (a == "--scene" ? o.scene : a == "--content" ? o.content : a == "--prefs" ? o.prefs : o.route) = v;
            if (a == "--route") o.autoplay = true;
        } else if (const auto flag = platform::parseWindowFlag(argc, argv, i, o.window);
                   flag != platform::WindowFlag::NotMine) {
            if (flag == platform::WindowFlag::Bad) return false;
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "gloam: unknown option '%s'\n", argv[i]);
            usage();
            return false;
        }
    }
    if (o.autoplay && !o.scene.empty()) {
        std::fprintf(stderr, "gloam: --scene does not go with --autoplay: the route says where it starts\n");
        return false;
    }
    return true;
}

int validate(int argc, char** argv) {
    std::string content;
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (a.size() > 1 && a.front() == '-') {
            std::fprintf(stderr, "gloam validate: unknown option '%s'\n", argv[i]);
            usage();
            return 2;
        } else {
            paths.emplace_back(a);
        }
    }
    const auto root = platform::ContentRoots::locate(content, executablePath(argv[0]));
    if (!root) {
        std::fprintf(stderr, "gloam validate: no content folder found%s%s; give one with --content PATH\n",
                     content.empty() ? "" : " at ", content.c_str());
        return 2;
    }
    // Every problem is in the report; the log would only say each one twice.
    platform::setLogToStderr(false);
    const platform::ValidationReport report = platform::validateContent(*root, paths);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    std::printf("gloam validate: %d files, %zu problems\n", report.files, report.lines.size());
    return report.clean() ? 0 : 1;
}

// The store and the log file live in the player's XDG folders unless told otherwise.
void openUserFiles(const Options& o) {
    std::error_code ec;
    std::filesystem::create_directories(platform::stateHome(), ec);
    if (!ec) platform::setLogFile(platform::stateHome() + "/gloam.log");
    // An autoplay run never touches the player's store, even when it got no scratch file.
    if (o.autoplay && o.prefs.empty()) return;
    const std::string prefs = o.prefs.empty() ? platform::StoredPreferences::defaultPath() : o.prefs;
    // The store logs what it cannot read or write, and keeps trying.
    platform::StoredPreferences::shared().open(prefs);
}

// Closes the shared store once the world is gone: what it could not save gets a last try, and
// what still does not land is logged.
class StoreCloser {
public:
    StoreCloser() = default;
    ~StoreCloser() { platform::StoredPreferences::shared().close(); }
    StoreCloser(const StoreCloser&) = delete;
    StoreCloser& operator=(const StoreCloser&) = delete;
};

// A visible window plays with the sound device; offscreen runs stay silent and headless.
void prepareWindow(const Options& o) {
    if (!o.headless && !o.window.offscreen) platform::AudioService::setUseDevice(true);
}

int runWindowed(platform::World& world, const Options& o, const std::string& started) {
    if (!o.window.offscreen) world.service<platform::Application>().setHeadless(false);
    platform::WindowRunner runner(o.window);
    if (!runner.open(world)) return 1;
    // Keyboard, mouse, touches and game controllers reach the game through the input layer,
    // which also hands touches and the mouse to the interface.
    auto& input = world.service<platform::Input>();
    runner.setRoutesPointer(false);
    if (!o.window.offscreen && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        platform::logWarning("game controllers are not available (", SDL_GetError(), "); keyboard and mouse still work");
    runner.addEventListener([&input](const SDL_Event& e) { input.handleEvent(e); });
    const int status = runner.run(world, o.frames, o.dt);
    std::printf("gloam: ran %lld frames %s from %s; game time %.3f s\n", static_cast<long long>(world.time().frameCount()),
                o.window.offscreen ? "offscreen" : "in a window", started.c_str(), world.time().time());
    return status;
}

// The store of an autoplay run: a fresh file in a folder of its own, never the player's,
// removed with the folder when the run ends.
class ScratchPrefs {
public:
    ScratchPrefs() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "gloam-autoplay-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) {
            folder_ = pattern;
            return;
        }
        const std::string why = ec ? "(no temporary folder: " + ec.message() + ")"
                                   : pattern + " (" + std::strerror(errno) + ")";
        platform::logWarning("the autoplay run could not make its scratch preferences folder ", why,
                             "; this run keeps settings in memory");
    }
    ~ScratchPrefs() {
        if (folder_.empty()) return;
        platform::StoredPreferences::shared().close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ScratchPrefs(const ScratchPrefs&) = delete;
    ScratchPrefs& operator=(const ScratchPrefs&) = delete;

    // Empty when no folder could be made (the store then lives in memory only).
    std::string file() const { return folder_.empty() ? std::string() : folder_ + "/prefs.db"; }

private:
    std::string folder_;
};

int runAutoplay(platform::World& world, const Options& o, const std::string& started, gloam::Route route) {
    gloam::PlayTimeline timeline(stdout);
    world.addService(typeid(gloam::WorldWatcher), std::make_unique<gloam::WorldWatcher>(world, timeline));
    auto owned = std::make_unique<gloam::AutoplayDriver>(world, std::move(route), timeline);
    gloam::AutoplayDriver& driver = *owned;
    world.addService(typeid(gloam::AutoplayDriver), std::move(owned));
    driver.setTimeCap(kAutoplayCapSeconds);
    if (o.headless) {
        world.service<platform::UiService>().setScreenSize({kAutoplayScreenWidth, kAutoplayScreenHeight});
        // The driver ends the run at its cap; the bound only guards against a clock that stands.
        const long long bound = (long long)(std::ceil(kAutoplayCapSeconds / o.dt)) + 2;
        for (long long i = 0; i < bound && !driver.finished(); ++i) world.tick(o.dt);
    } else {
        Options windowed = o;
        windowed.frames = int(std::ceil(kAutoplayCapSeconds / o.dt)) + 2;
        const int status = runWindowed(world, windowed, started);
        if (status != 0) driver.abort("the window could not be opened");
    }
    driver.abort("the run ended before the route did (the window was closed or the game quit)");
    std::printf("%s\n", driver.resultLine().c_str());
    return driver.status() == gloam::AutoplayDriver::Status::Passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "validate") return validate(argc, argv);
    Options o;
    if (!parse(argc, argv, o)) return 2;
    // Declared before the world so that the world is gone before its folder is removed.
    std::optional<ScratchPrefs> scratch;
    if (o.autoplay && o.prefs.empty()) {
        scratch.emplace();
        o.prefs = scratch->file();
    }
    openUserFiles(o);
    prepareWindow(o);
    const StoreCloser closeStoreAtQuit;
    platform::World world(o.seed);
    world.service<platform::StoreUpkeep>();
    const auto root = platform::ContentRoots::locate(o.content, executablePath(argv[0]));
    std::optional<gloam::Route> route;
    if (o.autoplay) {
        if (!root) {
            std::fprintf(stderr, "gloam: --autoplay needs a content folder%s%s\n", o.content.empty() ? "" : "; none at ",
                         o.content.c_str());
            return 2;
        }
        route = gloam::Route::load(o.route.empty() ? *root + "/routes/Level2.json" : o.route);
        if (!route) return 2;
        o.scene = route->start == gloam::Route::Start::Scene ? route->scene : "0";
    }
    std::string started = "an empty world";
    if (root) {
        auto& scenes = world.service<platform::SceneManager>();
        scenes.setContentRoot(*root);
        // Fixed frame times only repeat a run when loads complete on the same frame every time.
        scenes.setWaitForParsing(true);
        const std::string which = o.scene.empty() ? "0" : o.scene;
        const bool loaded = isIndex(which) ? scenes.loadScene(std::atoi(which.c_str())) : scenes.loadScene(which);
        if (!loaded) return 1;
        started = "scene '" + (isIndex(which) ? scenes.sceneNameAt(std::atoi(which.c_str())) : which) + "'";
    } else if (!o.content.empty() || !o.scene.empty()) {
        std::fprintf(stderr, "gloam: no content folder found%s%s\n", o.content.empty() ? "" : " at ", o.content.c_str());
        return 2;
    }
    if (route) return runAutoplay(world, o, started, std::move(*route));
    if (!o.headless) return runWindowed(world, o, started);
    world.runFrames(o.frames, o.dt);
    std::printf("gloam: ran %d frames of %.4f s headless from %s; game time %.3f s, %zu objects\n", o.frames, o.dt,
                started.c_str(), world.time().time(), world.objects().size());
    return 0;
}
