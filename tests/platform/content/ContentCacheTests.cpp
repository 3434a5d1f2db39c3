/*
 * Installs packages from a download into a cache in a temporary folder and checks what is on disk
 * afterwards. An install takes the downloaded file, its expected SHA-256, and a name and version;
 * on success the files appear under a folder for that name and version, and after a refusal they
 * do not. In both outcomes the download is gone and the staging folder holds nothing. The
 * remaining tests cover clearing the cache, names that are not allowed, and how the default folder
 * follows the environment.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/content/ContentCache.h"
#include "platform/content/ContentPackage.h"
#include "platform/content/Sha256.h"
#include "platform/core/Log.h"
#include "tests/platform/content/PackageBytes.h"
#include "tests/platform/content/TempFolder.h"

namespace platform {
namespace {

using test::TempFolder;

// The member order matters: downloaded and cache are built from tmp, so tmp comes first and is
// destroyed last.
class ContentCacheTest : public testing::Test {
protected:
    // Writes a package as if it had just been downloaded and returns its SHA-256.
    std::string download(const std::vector<PackageEntry>& entries) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(ContentPackage::write(entries, downloaded));
        return *sha256OfFile(downloaded);
    }

    bool isEmptyFolder(const std::filesystem::path& folder) {
        // A missing folder counts as empty, so the tests do not depend on whether the cache
        // removes its staging folder or only what is in it.
        return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
    }

    TempFolder tmp;
    std::filesystem::path downloaded = tmp / "level2.gloampkg";
    ContentCache cache{tmp / "cache"};
};

TEST_F(ContentCacheTest, GoodPackageInstallsAndListsItsScenes) {
    const auto entries = test::samplePackage();
    const std::string sha = download(entries);
    EXPECT_FALSE(cache.isCached("level2", 1));

    LogCapture log;
    const InstallResult result = cache.install(downloaded, sha, "level2", 1);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(cache.isCached("level2", 1));
    // The version is part of the key: having version 1 must not make version 2 look installed.
    EXPECT_FALSE(cache.isCached("level2", 2));
    EXPECT_EQ(cache.path("level2", 1), tmp / "cache" / "level2" / "1");
    for (const auto& e : entries) EXPECT_EQ(test::readFile(cache.path("level2", 1) / e.path), e.data) << e.path;
    EXPECT_EQ(cache.scenesOf("level2", 1), (std::vector<std::string>{"scenes/Level2.json", "scenes/Level2b.json"}));
    EXPECT_FALSE(std::filesystem::exists(downloaded)) << "the download is consumed";
    EXPECT_TRUE(isEmptyFolder(tmp / "cache" / ".staging"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(ContentCacheTest, DigestsMatchInEitherCase) {
    std::string sha = download(test::samplePackage());
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : sha) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(cache.install(downloaded, sha, "level2", 1));
}

TEST_F(ContentCacheTest, WrongOrPartialFileNeverEntersTheCache) {
    struct Case {
        std::string what;
        std::size_t keepBytes;   // bytes of the real package left in the download
        std::string digestOf;    // empty: the real package's digest
        std::string reason;
    };
    const auto entries = test::samplePackage();
    ASSERT_TRUE(ContentPackage::write(entries, tmp / "real.gloampkg"));
    // Kept in memory because every refused install deletes the download, and each case has to
    // write it again.
    const std::string real = test::readFile(tmp / "real.gloampkg");
    const std::string realSha = sha256OfBytes(real);

    const std::vector<Case> cases = {
        {"partial download", real.size() / 2, "", "SHA-256 mismatch"},
        {"one byte short", real.size() - 1, "", "SHA-256 mismatch"},
        {"another file", real.size(), "something else", "SHA-256 mismatch"},
        {"malformed digest", real.size(), "not-a-digest", "is not 64 hex digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(downloaded, real.substr(0, c.keepBytes));
        // Picks one of three digests. An empty digestOf uses the real package's own, so only the
        // shortened bytes can cause the mismatch. "not-a-digest" is passed on as it stands to fail
        // the format check. Other text is hashed, which gives a well-formed digest that belongs to
        // different bytes.
        const std::string expected =
            c.digestOf.empty() ? realSha : (c.digestOf == "not-a-digest" ? c.digestOf : sha256OfBytes(c.digestOf));

        LogCapture log;
        const InstallResult result = cache.install(downloaded, expected, "level2", 1);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        EXPECT_TRUE(log.contains("the download was deleted", LogLevel::Error));
        EXPECT_FALSE(std::filesystem::exists(downloaded));
        EXPECT_FALSE(cache.isCached("level2", 1));
        // The version folder itself must be absent, not merely reported as not cached.
        EXPECT_FALSE(std::filesystem::exists(cache.path("level2", 1)));
        EXPECT_TRUE(isEmptyFolder(tmp / "cache" / ".staging"));
    }
}

TEST_F(ContentCacheTest, PublishedButBrokenPackageIsRefusedAndNothingStays) {
    struct Case {
        std::string bytes;
        std::string name;
        std::string reason;
    };
    // The manifest names level2 version 1, so installing the same bytes as level3 must fail on the
    // name. The "../up" case also has sound bytes and is refused for the requested name alone.
    const std::string manifest = test::manifestText("level2", 1, {"scenes/a.json"});
    const std::vector<Case> cases = {
        {test::rawPackage({{"manifest.json", manifest}, {"scenes/a.json", "{}"}, {"../escape", "x"}}), "level2",
         "'../escape'"},
        {test::rawPackage({{"scenes/a.json", "{}"}, {"manifest.json", manifest}}).substr(0, 60), "level2",
         "truncated"},
        {test::rawPackage({{"manifest.json", manifest}, {"scenes/a.json", "{}"}}), "level3",
         "manifest says it is 'level2' version 1"},
        {test::rawPackage({{"manifest.json", manifest}, {"scenes/a.json", "{}"}}), "../up", "name is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        test::writeFile(downloaded, c.bytes);
        // The digest is taken from the bad bytes themselves, so the checksum passes and the
        // refusal has to come from the package's contents or name. Even the package cut to 60
        // bytes gets this far.
        const InstallResult result = cache.install(downloaded, sha256OfBytes(c.bytes), c.name, 1);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        EXPECT_FALSE(std::filesystem::exists(downloaded));
        EXPECT_FALSE(cache.isCached(c.name, 1));
        EXPECT_TRUE(isEmptyFolder(tmp / "cache" / ".staging"));
        // An entry called '../escape' climbs out of the folder it is unpacked into, so the cache
        // folder and the one above it are checked as well as staging.
        EXPECT_FALSE(std::filesystem::exists(tmp / "cache" / "escape"));
        EXPECT_FALSE(std::filesystem::exists(tmp / "escape"));
    }
}

TEST_F(ContentCacheTest, InterruptedUnpackIsNeverTakenForAPackage) {
    // What a crash mid-unpack leaves: a staging folder with part of the files.
    test::writeFile(tmp / "cache/.staging/level2-1/manifest.json", test::manifestText("level2", 1, {}));
    // Cut off in the middle of the JSON, so this leftover can be told from the complete scene file
    // that the later install must produce.
    test::writeFile(tmp / "cache/.staging/level2-1/scenes/Level2.json", "{\"obj");
    EXPECT_FALSE(cache.isCached("level2", 1));
    EXPECT_TRUE(cache.scenesOf("level2", 1).empty());

    // The next install starts over from the download.
    ASSERT_TRUE(cache.install(downloaded, download(test::samplePackage()), "level2", 1));
    // The full text shows that the half-written file from the staging folder was not carried over.
    EXPECT_EQ(test::readFile(cache.path("level2", 1) / "scenes/Level2.json"), "{\"objects\": []}");
    EXPECT_TRUE(isEmptyFolder(tmp / "cache" / ".staging"));
}

TEST_F(ContentCacheTest, ReinstallReplacesTheEarlierCopyWhole) {
    // The download call is an argument, so the package is on disk before install starts.
    ASSERT_TRUE(cache.install(downloaded, download(test::samplePackage()), "level2", 1));
    // Same name and version as the first package but a different set of files, so anything left
    // from the first copy would show.
    const std::vector<PackageEntry> second = {{"manifest.json", test::manifestText("level2", 1, {"scenes/New.json"})},
                                              {"scenes/New.json", "{}"}};
    ASSERT_TRUE(cache.install(downloaded, download(second), "level2", 1));

    EXPECT_EQ(cache.scenesOf("level2", 1), std::vector<std::string>{"scenes/New.json"});
    // The first package brought this file and the second does not, so its absence proves a
    // replacement and not a merge.
    EXPECT_FALSE(std::filesystem::exists(cache.path("level2", 1) / "textures/wall.bin"));
    EXPECT_TRUE(isEmptyFolder(tmp / "cache" / ".staging"));
}

TEST_F(ContentCacheTest, ClearEmptiesTheCacheFolder) {
    ASSERT_TRUE(cache.install(downloaded, download(test::samplePackage("level2", 1)), "level2", 1));
    ASSERT_TRUE(cache.install(downloaded, download(test::samplePackage("level3", 4)), "level3", 4));
    // A file no install put there; clear has to remove it along with the two packages.
    test::writeFile(tmp / "cache/stray.txt", "x");

    EXPECT_TRUE(cache.clear());
    // The cache folder itself stays, and only its contents go.
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "cache"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "cache"));
    EXPECT_FALSE(cache.isCached("level2", 1));
    EXPECT_FALSE(cache.isCached("level3", 4));
    EXPECT_TRUE(std::filesystem::exists(tmp.path())) << "nothing above the cache folder is touched";

    EXPECT_TRUE(ContentCache(tmp / "never-made").clear()) << "an absent cache is already clear";
    LogCapture log;
    EXPECT_FALSE(ContentCache("").clear());
    EXPECT_TRUE(log.contains("refusing to clear", LogLevel::Error));
}

TEST_F(ContentCacheTest, NamesThatCouldLeaveTheCacheAreRefused) {
    LogCapture log;
    // Besides names with separators, "." would mean the cache folder itself and ".staging" the
    // place where unfinished unpacks lie. Lookups have to refuse these as well as install, since a
    // path handed out for them would point outside any package.
    for (const char* name : {"../up", "a/b", "", ".", "..", ".staging"}) {
        EXPECT_FALSE(cache.isCached(name, 1)) << name;
        EXPECT_TRUE(cache.path(name, 1).empty()) << name;
        EXPECT_TRUE(cache.scenesOf(name, 1).empty()) << name;
    }
    EXPECT_TRUE(log.contains("is not valid", LogLevel::Error));
}

// Sets or, for a null value, unsets an environment variable until the end of the scope, then
// restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Taken before the change and copied, since setenv may invalidate the returned pointer.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // An optional keeps a variable that was set to an empty text apart from one that was not set
    // at all.
    std::optional<std::string> old_;
};

TEST(ContentCacheFolder, FollowsTheXdgCacheFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // Only an absolute XDG folder is used. Unset, empty and relative values all fall back to
    // .cache below the home folder, and without a home folder the result is a relative path.
    const std::vector<Case> cases = {
        {"/x/cache", "/home/p", "/x/cache/gloam/content"},
        {nullptr, "/home/p", "/home/p/.cache/gloam/content"},
        {"", "/home/p", "/home/p/.cache/gloam/content"},
        {"relative/cache", "/home/p", "/home/p/.cache/gloam/content"},
        {nullptr, nullptr, ".cache/gloam/content"},
    };
    for (const Case& c : cases) {
        // Both variables are set for each case, so the result does not depend on the machine's own
        // environment, and both are restored before the next case starts.
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ContentCache::defaultFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace platform
