/*
 * Checks how raw samples and WAV files become clips in the mixer's format, and how the clip cache
 * treats files it cannot use. The clip tests build clips from vectors and inspect frames, length
 * and loudness. The cache tests ask for paths, some from the content folder and some written into
 * a temporary folder, and compare handles and log entries. A failed load still gives a usable
 * handle to a silent clip, which stays cached until the cache is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// The checkout's content folder: from GLOAM_SOURCE_DIR when the test runner sets it, else found
// from where this file sits in the tree (tests/platform/audio).
std::string contentRoot() {
    if (const char* source = std::getenv("GLOAM_SOURCE_DIR")) return std::string(source) + "/content";
    // Three levels up from this file's folder is the top of the tree. The dots are folded in the
    // text alone, without looking at the disk.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../content").lexically_normal().string();
}

// A file that cannot be opened gives an empty string, which is why callers check the size before
// they use the bytes.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The largest distance from zero over both channels. A clip without samples gives 0.
float peak(const AudioClip& clip) {
    float p = 0.0f;
    for (float s : clip.samples()) p = std::max(p, std::abs(s));
    return p;
}

// A folder of its own per test, removed afterwards.
class TempFolder {
public:
    // The process id and the test's name go into the folder name, so test programs running side by
    // side do not share a folder.
    TempFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("gloam_audio_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const auto file = path_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

TEST(AudioClip, SamplesInTheMixFormatAreKeptExactly) {
    const std::vector<float> stereo = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
    const AudioClipHandle clip = AudioClip::fromSamples("exact", stereo, 2, kAudioSampleRate);
    // Six interleaved samples in two channels make three frames.
    ASSERT_EQ(clip->frameCount(), 3u);
    EXPECT_TRUE(std::equal(stereo.begin(), stereo.end(), clip->samples().begin()));
    EXPECT_DOUBLE_EQ(clip->length(), 3.0 / kAudioSampleRate);
}

TEST(AudioClip, MonoAtAnotherRateBecomesStereoOfTheSameLength) {
    constexpr int rate = 22050;
    // Half of 22050 gives 11025 samples, which last 0.5 s at that rate. The clip must keep this
    // length although its own number of frames differs.
    std::vector<float> mono(rate / 2);  // 0.5 s of a 440 Hz tone
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * std::sin(6.2831853f * 440.0f * float(i) / rate);
    const AudioClipHandle clip = AudioClip::fromSamples("tone", mono, 1, rate);
    EXPECT_NEAR(clip->length(), 0.5, 0.005);
    const auto s = clip->samples();
    // Samples are interleaved, so frame f has its left value at 2f and its right at 2f + 1. Mono
    // input must fill both alike.
    for (std::size_t f = 0; f < clip->frameCount(); ++f) ASSERT_EQ(s[f * 2], s[f * 2 + 1]) << "frame " << f;
    EXPECT_NEAR(peak(*clip), 0.5f, 0.05f);
}

TEST(AudioClip, UnusableSampleParametersGiveASilentClip) {
    const std::vector<float> samples(100, 0.5f);
    // No channels, more channels than are supported, and a rate of zero that would make the length
    // a division by zero.
    for (auto [channels, rate] : {std::pair{0, 48000}, std::pair{9, 48000}, std::pair{2, 0}}) {
        LogCapture log;
        const AudioClipHandle clip = AudioClip::fromSamples("odd", samples, channels, rate);
        EXPECT_EQ(clip->frameCount(), 0u) << channels << " channels at " << rate;
        EXPECT_TRUE(log.contains("AudioClip 'odd'", LogLevel::Error));
    }
}

TEST(AudioClip, PlaceholderClipsLoadAsShortAudibleSounds) {
    AudioClips clips(contentRoot());
    LogCapture log;
    for (const char* name : {"laugh", "step", "hit", "shot", "door", "growl"}) {
        const AudioClipHandle clip = clips.get(std::string("audio/") + name + ".wav");
        EXPECT_GT(clip->length(), 0.1) << name;
        EXPECT_LT(clip->length(), 1.0) << name;
        EXPECT_GT(peak(*clip), 0.1f) << name;
    }
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
}

TEST(AudioClips, MissingFileIsSilentAndLoggedOnce) {
    AudioClips clips;
    LogCapture log;
    const AudioClipHandle first = clips.get("no/such/clip.wav");
    const AudioClipHandle again = clips.get("no/such/clip.wav");
    // Equal handles show that the second request came from the cache, and the single error shows
    // that the file was not tried again.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->length(), 0.0);
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("no/such/clip.wav", LogLevel::Error));
}

TEST(AudioClips, BadFilesGiveSilentClipsNamingThePath) {
    TempFolder folder;
    // The length is given because the header holds zero bytes, at which a plain C string would
    // end.
    const std::string riffOnly = std::string("RIFF\x24\x00\x00\x00WAVE", 12);
    std::string oneHertz = readFile(contentRoot() + "/audio/step.wav");
    ASSERT_GT(oneHertz.size(), 44u) << "content/audio/step.wav is missing; run tools/make_placeholder_audio.py";
    // The four bytes are a little-endian 1, so the file stays well formed except for a rate of 1
    // Hz.
    oneHertz.replace(24, 4, std::string("\x01\x00\x00\x00", 4));  // the fmt chunk's sample rate
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty.wav", ""},
                 {"text.wav", "this is not a sound"},
                 {"riff_only.wav", riffOnly},
                 {"one_hertz.wav", oneHertz}};
    AudioClips clips;
    for (const auto& c : cases) {
        LogCapture log;
        const std::string path = folder.write(c.name, c.bytes);
        EXPECT_EQ(clips.get(path)->frameCount(), 0u) << c.name;
        EXPECT_TRUE(log.contains(path, LogLevel::Error)) << c.name;
    }
}

TEST(AudioClips, TruncatedWavKeepsTheSamplesThatArrived) {
    const std::string whole = readFile(contentRoot() + "/audio/shot.wav");
    ASSERT_GT(whole.size(), 1000u) << "content/audio/shot.wav is missing; run tools/make_placeholder_audio.py";
    TempFolder folder;
    AudioClips clips;
    const double full = clips.get(contentRoot() + "/audio/shot.wav")->length();
    // The header still announces the full size while about half the bytes are there. The loader
    // must go by what it finds, and the bounds of 0.4 and 0.6 leave room for the header and a
    // sample cut in two.
    const double cut = clips.get(folder.write("cut.wav", whole.substr(0, whole.size() / 2 + 1)))->length();
    EXPECT_GT(cut, 0.4 * full);
    EXPECT_LT(cut, 0.6 * full);
}

TEST(AudioClips, RelativePathsResolveUnderTheRootAndClearReloads) {
    TempFolder folder;
    // The root given here ends in a slash, and the logged path must still come out the same as the
    // folder's own path for the file.
    AudioClips clips(folder.path(""));
    LogCapture log;
    const AudioClipHandle missing = clips.get("late.wav");
    EXPECT_EQ(missing->frameCount(), 0u);
    EXPECT_TRUE(log.contains(folder.path("late.wav"), LogLevel::Error));

    // The file now exists, yet the old silent handle comes back. Clearing the cache is what makes
    // the next request read the disk.
    std::filesystem::copy_file(contentRoot() + "/audio/step.wav", folder.path("late.wav"));
    EXPECT_EQ(clips.get("late.wav"), missing) << "a cached failure is not retried";
    clips.clear();
    EXPECT_EQ(clips.size(), 0u);
    EXPECT_GT(clips.get("late.wav")->frameCount(), 0u);
}

}  // namespace
}  // namespace platform
