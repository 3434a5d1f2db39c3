#pragma once
// What the game asks of the program around it: quitting, opening a web page, the review
// prompt, the frame rate, the global sound pause, and whether anyone is watching (headless).
// The main loop reads quitRequested() and frameRate() once per frame.

#include <string_view>

#include "platform/app/FrameRate.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/WorldService.h"

namespace platform {

class Application : public WorldService {
public:
    explicit Application(World& world);

    // The main loop ends after the frame in which this is called.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // A world runs headless until a window runner says otherwise. Headless runs open no
    // web pages: an autoplay pressing a link button must not start a browser.
    bool isHeadless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }

    // Opens an http or https address in the desktop's browser. False when it is refused
    // (logged), the run is headless, or the opener did not start.
    bool openUrl(std::string_view url);
    // Replaces how the opener program is started (tests record the argument vector instead).
    void setLauncher(UrlOpener::Launch launch);

    // The desktop has no in-app review prompt: the request is logged and counted only.
    void requestReview();
    int reviewRequests() const { return reviewRequests_; }

    const FrameRate& frameRate() const { return frameRate_; }
    int targetFrameRate() const { return frameRate_.targetFrameRate; }
    // 0 or less lifts the cap.
    void setTargetFrameRate(int framesPerSecond) { frameRate_.targetFrameRate = framesPerSecond; }
    int vSyncCount() const { return frameRate_.vSyncCount; }
    // False (logged, unchanged) outside 0..4.
    bool setVSyncCount(int count);

    // Pauses and resumes every sound of the game.
    void setAudioPaused(bool paused);
    bool audioPaused() const;

private:
    World& world_;
    UrlOpener urlOpener_;
    FrameRate frameRate_;
    int reviewRequests_ = 0;
    bool quitRequested_ = false;
    bool headless_ = true;
};

}  // namespace platform
