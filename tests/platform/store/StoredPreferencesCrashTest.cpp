// A writer process is killed at random moments; every write it acknowledged must be on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/StoredPreferences.h"
#include "tests/platform/store/TempFolder.h"

using platform::StoredPreferences;

namespace {

// Write number `seq` goes to one of a few keys, whose type is fixed by the key, so later writes
// overwrite earlier ones of every type.
constexpr int kKeys = 12;

std::string keyOf(std::int32_t seq) { return "key" + std::to_string(seq % kKeys); }

void writeSeq(StoredPreferences& store, std::int32_t seq) {
    const std::string key = keyOf(seq);
    switch (seq % kKeys % 3) {
        case 0: store.setInt(key, seq); break;
        case 1: store.setFloat(key, float(seq)); break;  // exact below 2^24
        default: store.setString(key, "v" + std::to_string(seq)); break;
    }
}

// Which write the stored value of `key` came from, or -1 when it holds none of ours.
std::int32_t storedSeq(const StoredPreferences& store, std::int32_t keyIndex) {
    const std::string key = "key" + std::to_string(keyIndex);
    if (!store.hasKey(key)) return -1;
    switch (keyIndex % 3) {
        case 0: return store.getInt(key);
        case 1: return std::int32_t(store.getFloat(key));
        default: {
            const std::string& text = store.getString(key);
            return text.size() > 1 && text[0] == 'v' ? std::stoi(text.substr(1)) : -1;
        }
    }
}

[[noreturn]] void runWriter(const std::string& path, std::int32_t firstSeq, int ackFd) {
    StoredPreferences store;
    if (!store.open(path)) _exit(3);
    for (std::int32_t seq = firstSeq; seq < firstSeq + 1'000'000; ++seq) {
        writeSeq(store, seq);
        if (write(ackFd, &seq, sizeof seq) != ssize_t(sizeof seq)) _exit(4);
    }
    _exit(0);
}

}  // namespace

TEST(StoredPreferencesCrash, killedWriterLosesNoAcknowledgedWrite) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    std::mt19937 rng(20240611);
    std::map<std::int32_t, std::int32_t> expected;  // key index -> seq of its last acknowledged write
    std::int32_t nextSeq = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            runWriter(path, nextSeq, pipeFds[1]);
        }
        close(pipeFds[1]);

        // The child keeps writing while the parent reads, so the kill lands anywhere in a write.
        const int killAfter = std::uniform_int_distribution<int>(1, 400)(rng);
        std::int32_t lastAcked = -1;
        int acks = 0;
        std::int32_t seq = 0;
        ssize_t got = 0;
        while ((got = read(pipeFds[0], &seq, sizeof seq)) == ssize_t(sizeof seq) || (got < 0 && errno == EINTR)) {
            if (got < 0) continue;
            expected[seq % kKeys] = seq;
            lastAcked = seq;
            if (++acks == killAfter) kill(child, SIGKILL);
        }
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended with status " << status;
        ASSERT_GE(lastAcked, 0) << "writer acknowledged nothing";

        platform::LogCapture log;
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(log.count(platform::LogLevel::Warning) + log.count(platform::LogLevel::Error), 0u);
        // The one write in flight at the kill may or may not have landed.
        const std::int32_t inFlight = lastAcked + 1;
        for (std::int32_t key = 0; key < kKeys; ++key) {
            const std::int32_t found = storedSeq(store, key);
            const auto want = expected.find(key);
            if (found == inFlight && inFlight % kKeys == key) {
                expected[key] = inFlight;
            } else if (want == expected.end()) {
                EXPECT_EQ(found, -1) << "key" << key;
            } else {
                EXPECT_EQ(found, want->second) << "key" << key << " lost an acknowledged write";
            }
        }
        nextSeq = inFlight + 1;
    }
}
