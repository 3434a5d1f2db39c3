/*
 * Carries the game's requests to the program around it: some are only recorded for the main loop
 * to read, while web pages go to the URL opener and the sound pause to the audio service.
 */
#include "platform/app/Application.h"

#include <utility>

#include "platform/app/ProcessLauncher.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

Application::Application(World& world) : world_(world), urlOpener_(&launchProcess) {}

void Application::quit() {
    // Repeated requests are harmless, and only the first is logged.
    if (!quitRequested_) logInfo("Application: quit requested; the main loop ends after this frame");
    quitRequested_ = true;
}

bool Application::openUrl(std::string_view url) {
    // A bad address is refused with the same warning whether or not the run is headless.
    if (headless_ && UrlOpener::refusal(url).empty()) {
        logInfo("openUrl: headless run, \"", url, "\" was not opened");
        return false;
    }
    return urlOpener_.open(url);
}

// For an acceptable address a headless openUrl returns before the opener, so this launcher starts
// nothing until setHeadless(false).
void Application::setLauncher(UrlOpener::Launch launch) { urlOpener_ = UrlOpener(std::move(launch)); }

void Application::requestReview() {
    ++reviewRequests_;
    logInfo("Application: review prompt requested; this platform has none, nothing is shown");
}

bool Application::setVSyncCount(int count) {
    // A refused count keeps the old one: with 1 set, asking for 5 logs a warning and leaves 1.
    if (count < 0 || count > FrameRate::kMaxVSyncCount) {
        logWarning("Application: vsync count ", count, " is outside 0 to ", FrameRate::kMaxVSyncCount,
                   "; keeping ", frameRate_.vSyncCount);
        return false;
    }
    frameRate_.vSyncCount = count;
    return true;
}

void Application::setAudioPaused(bool paused) { world_.service<AudioService>().setPaused(paused); }

bool Application::audioPaused() const {
    // The lookup may give null, which reads as not paused.
    const AudioService* audio = world_.findService<AudioService>();
    return audio && audio->paused();
}

}  // namespace platform
