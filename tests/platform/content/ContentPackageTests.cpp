/*
 * Checks that packages read back exactly as written and that a damaged or hostile one is refused
 * whole, with a reason for the caller and an error in the log. Good packages go through write,
 * read and extract; bad ones are put together byte by byte with rawPackage, because write refuses
 * to produce them. The reasons are matched by fragments of the error text, so rewording a message
 * means changing the tables here. The last two tests build packages from folders on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/ContentPackage.h"
#include "platform/content/PackageBuilder.h"
#include "platform/core/Log.h"
#include "tests/platform/content/PackageBytes.h"
#include "tests/platform/content/TempFolder.h"

namespace platform {
namespace {

using test::rawPackage;
using test::TempFolder;

// Lists scenes/a.json, so a package that uses this manifest needs that entry too. Without it the
// package would be refused for the missing scene and not for the fault being tested.
const std::string goodManifest = test::manifestText("level2", 1, {"scenes/a.json"});

// Every file under `folder`, as sorted '/'-paths.
std::vector<std::string> filesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    // The directory iterator throws on a missing folder, so that case is answered with an empty
    // list first.
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(folder).generic_string());
    // Directories are walked in no fixed order, so the list is sorted to be comparable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ContentPackage, RoundTripKeepsEveryEntryInOrder) {
    TempFolder tmp;
    const auto entries = test::samplePackage();
    ASSERT_TRUE(ContentPackage::write(entries, tmp / "level2.gloampkg"));

    const auto package = ContentPackage::read(tmp / "level2.gloampkg");
    ASSERT_TRUE(package);
    ASSERT_EQ(package->entries().size(), entries.size());
    // Compared by index and not by path, so an entry that moved would fail even with its data
    // intact.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(package->entries()[i].path, entries[i].path);
        EXPECT_EQ(package->entries()[i].data, entries[i].data) << entries[i].path;
    }
    EXPECT_EQ(package->manifest().name, "level2");
    EXPECT_EQ(package->manifest().version, 1u);
    EXPECT_EQ(package->manifest().scenes, (std::vector<std::string>{"scenes/Level2.json", "scenes/Level2b.json"}));
    // A missing path gives a null pointer, which callers have to check before using the entry.
    ASSERT_NE(package->find("textures/wall.bin"), nullptr);
    EXPECT_EQ(package->find("textures/missing.bin"), nullptr);
}

TEST(ContentPackage, ExtractWritesEveryEntryBelowTheFolder) {
    TempFolder tmp;
    const auto entries = test::samplePackage();
    ASSERT_TRUE(ContentPackage::write(entries, tmp / "p.gloampkg"));

    const auto manifest = ContentPackage::extract(tmp / "p.gloampkg", tmp / "out");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->scenes.size(), 2u);
    for (const auto& e : entries) EXPECT_EQ(test::readFile(tmp / "out" / e.path), e.data) << e.path;
    // Together with the content check above, an equal count shows that nothing extra was written.
    EXPECT_EQ(filesUnder(tmp / "out").size(), entries.size());

    LogCapture log;
    // Extract wants to create its target itself, so a second run into the same folder is refused
    // and not merged with the first.
    EXPECT_FALSE(ContentPackage::extract(tmp / "p.gloampkg", tmp / "out")) << "the folder exists already";
    EXPECT_TRUE(log.contains("already exists", LogLevel::Error));
}

struct BadPath {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    std::string label;
    std::string path;
    // A fragment the error must contain, which shows that the path was refused for the intended
    // rule.
    std::string reason;
};

class RefusedEntry : public testing::TestWithParam<BadPath> {};

TEST_P(RefusedEntry, RefusesTheWholePackageAndNamesTheEntry) {
    const BadPath& bad = GetParam();
    TempFolder tmp;
    // The first two entries are valid and the bad one comes third. Entries are counted from zero,
    // so the error has to say "entry 2".
    const std::string bytes =
        rawPackage({{"manifest.json", goodManifest}, {"scenes/a.json", "{}"}, {bad.path, "evil"}});

    LogCapture log;
    std::string error;
    // Parse works on bytes in memory; the name given here serves to identify the package in
    // messages.
    EXPECT_FALSE(ContentPackage::parse(bytes, "evil.gloampkg", &error));
    EXPECT_NE(error.find("entry 2"), std::string::npos) << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    EXPECT_TRUE(log.contains("content package 'evil.gloampkg'", LogLevel::Error));

    // Unpacking refuses it too and leaves nothing behind, inside the folder or beside it.
    test::writeFile(tmp / "evil.gloampkg", bytes);
    // Placed three levels down so that a path climbing out by one or two steps still lands inside
    // the temporary folder, where the next listing would find it.
    const auto target = tmp / "deep" / "deeper" / "out";
    EXPECT_FALSE(ContentPackage::extract(tmp / "evil.gloampkg", target));
    EXPECT_FALSE(std::filesystem::exists(target));
    // Only regular files are listed, so this says nothing about empty parent folders that may
    // remain.
    EXPECT_EQ(filesUnder(tmp.path()), std::vector<std::string>{"evil.gloampkg"});

    // And the writer will not produce such a package.
    EXPECT_FALSE(ContentPackage::write({{"manifest.json", goodManifest}, {"scenes/a.json", "{}"}, {bad.path, "x"}},
                                       tmp / "w.gloampkg"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "w.gloampkg"));
}

// Some values need care in C++. The NUL case passes its length, or the string would end at "a". In
// the overlong case the bytes C0 AF would decode to 2F, a slash, if a lenient decoder accepted
// them, hiding a separator from the path checks. The longest path has 1025 bytes, while a length
// of 900 passes the limit in a later test, so the limit lies between them.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedEntry,
    testing::Values(BadPath{"ParentFirst", "../x", "'..'"}, BadPath{"Absolute", "/abs", "absolute"},
                    BadPath{"ParentInside", "a/../../b", "'..'"}, BadPath{"Backslash", "a\\b", "backslash"},
                    BadPath{"Empty", "", "empty"}, BadPath{"DoubleSlash", "a//b", "empty component"},
                    BadPath{"TrailingSlash", "a/", "empty component"}, BadPath{"Dot", "./a", "'.'"},
                    BadPath{"ParentOnly", "..", "'..'"}, BadPath{"Nul", std::string("a\0b", 3), "NUL"},
                    BadPath{"Drive", "C:x", "':'"}, BadPath{"BadUtf8", "bad\xff", "UTF-8"},
                    BadPath{"OverlongUtf8", "over\xc0\xaflong", "UTF-8"},
                    BadPath{"Control", "tab\there", "control"},
                    BadPath{"TooLong", std::string(1025, 'a'), "more than paths may hold"}),
    [](const testing::TestParamInfo<BadPath>& info) { return info.param.label; });

TEST(ContentPackage, AcceptsPathsThatOnlyLookUnusual) {
    // Two dots are refused only as a whole component, so "a..b" and "c..json" are fine. Valid
    // UTF-8 outside ASCII, a leading dot and a space are accepted too.
    const std::vector<std::string> paths = {"a..b/c..json", "\xc3\x9cmlaut/\xe5\x90\x8d.json", ".hidden", "a b/c"};
    std::vector<std::pair<std::string, std::string>> entries{{"manifest.json", goodManifest}, {"scenes/a.json", ""}};
    for (const auto& p : paths) entries.push_back({p, p});
    const auto package = ContentPackage::parse(rawPackage(entries), "odd");
    ASSERT_TRUE(package);
    for (const auto& p : paths) EXPECT_NE(package->find(p), nullptr) << p;
}

TEST(ContentPackage, RefusesRepeatedAndClashingPaths) {
    // Besides plain repeats, a path cannot be both a file and a folder: "a" and "a/b" could not be
    // unpacked side by side. Both orders are listed because the later entry is the one that has to
    // notice. The single "manifest.json" clashes with the manifest that each package already
    // starts with.
    const std::vector<std::vector<std::string>> cases = {
        {"x.json", "x.json"}, {"a", "a/b"}, {"a/b", "a"}, {"a/b/c", "a/b"}, {"manifest.json"}};
    for (const auto& extra : cases) {
        std::vector<std::pair<std::string, std::string>> entries{{"manifest.json", goodManifest},
                                                                 {"scenes/a.json", ""}};
        for (const auto& p : extra) entries.push_back({p, "1"});
        std::string error;
        EXPECT_FALSE(ContentPackage::parse(rawPackage(entries), "clash", &error)) << extra.back();
        EXPECT_NE(error.find("earlier entry"), std::string::npos) << error;
    }
}

TEST(ContentPackage, TruncatedAtAnyLengthIsRefused) {
    TempFolder tmp;
    // The long second entry makes the cuts fall in the header, in the length fields, in the paths
    // and in the data.
    std::vector<PackageEntry> entries = {{"manifest.json", goodManifest}, {"scenes/a.json", std::string(300, 's')}};
    ASSERT_TRUE(ContentPackage::write(entries, tmp / "p.gloampkg"));
    const std::string whole = test::readFile(tmp / "p.gloampkg");

    LogCapture log;
    // Runs through every shorter prefix, from no bytes at all to one byte missing.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string error;
        EXPECT_FALSE(ContentPackage::parse(std::string_view(whole).substr(0, size), "cut", &error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
    // Each refusal logs exactly one error, so the count equals the number of prefixes tried.
    EXPECT_EQ(log.count(LogLevel::Error), whole.size());

    // Ten bytes fewer cuts into the 300 bytes of the last entry, this time read from a file, so
    // read and extract are covered as well as parse.
    test::writeFile(tmp / "cut.gloampkg", whole.substr(0, whole.size() - 10));
    std::string error;
    EXPECT_FALSE(ContentPackage::read(tmp / "cut.gloampkg", &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    EXPECT_FALSE(ContentPackage::extract(tmp / "cut.gloampkg", tmp / "out"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "out"));
}

TEST(ContentPackage, CorruptHeadersAreRefusedWithoutTrustingLengths) {
    using test::u32le;
    using test::u64le;
    const std::string good = rawPackage({{"manifest.json", goodManifest}, {"scenes/a.json", "{}"}});
    // The layout the cases below build on: an 8-byte signature and a 32-bit format version, then a
    // 32-bit entry count. Each entry has a 32-bit path length, the path, a 64-bit data length and
    // the data.
    const std::string header = "GLOAMPKG" + u32le(1);
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Every length is checked against what is really there. The 900-byte path is within the path
    // limit, but only 16 bytes follow. The entry "a" claims 2^62 bytes with nothing after it. The
    // last case is a valid package with five bytes too many, so the file has to end exactly where
    // its entries do.
    const std::vector<Case> cases = {
        {"", "too short"},
        {"NOTAPKG!" + good.substr(8), "no GLOAMPKG signature"},
        {rawPackage({{"manifest.json", goodManifest}, {"scenes/a.json", "{}"}}, 2), "format version 2"},
        {header + u32le(0xFFFFFFFF), "more than the file can hold"},
        {header + u32le(1) + u32le(0xFFFFFFFF) + std::string(16, 'x'), "more than paths may hold"},
        {header + u32le(1) + u32le(900) + std::string(16, 'x'), "path of 900 bytes but only 16 remain"},
        {header + u32le(1) + u32le(1) + "a" + u64le(std::uint64_t(1) << 62), "declares 4611686018427387904 bytes"},
        {good + "extra", "5 unexpected bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ContentPackage::parse(c.bytes, "corrupt", &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ContentPackage, MissingOrInvalidManifestRefusesThePackage) {
    struct Case {
        std::string manifest;  // empty: no manifest entry at all
        std::string reason;
    };
    // The cases go from a missing manifest through broken JSON to single fields. The version has
    // to be a whole number that fits 32 bits: 4294967296 is one too large, and a negative number,
    // a fraction and a quoted number fail as well. A scene must be a string, a valid path and an
    // entry of the package.
    const std::vector<Case> cases = {
        {"", "has no manifest.json"},
        {"{\"name\": ", "not valid JSON"},
        {"[1, 2]", "must hold a JSON object"},
        {"{\"version\": 1, \"scenes\": []}", "'name' must be a string"},
        {"{\"name\": \"../up\", \"version\": 1, \"scenes\": []}", "field 'name'"},
        {"{\"name\": \"a\", \"scenes\": []}", "'version' must be a whole number"},
        {"{\"name\": \"a\", \"version\": -1, \"scenes\": []}", "'version' must be a whole number"},
        {"{\"name\": \"a\", \"version\": 4294967296, \"scenes\": []}", "'version' must be a whole number"},
        {"{\"name\": \"a\", \"version\": \"1\", \"scenes\": []}", "'version' must be a whole number"},
        {"{\"name\": \"a\", \"version\": 1.5, \"scenes\": []}", "'version' must be a whole number"},
        {"{\"name\": \"a\", \"version\": 1}", "'scenes' must be a list"},
        {"{\"name\": \"a\", \"version\": 1, \"scenes\": [5]}", "scenes[0] must be a string"},
        {"{\"name\": \"a\", \"version\": 1, \"scenes\": [\"../a.json\"]}", "scenes[0] '../a.json'"},
        {"{\"name\": \"a\", \"version\": 1, \"scenes\": [\"scenes/none.json\"]}", "not in the package"},
    };
    for (const Case& c : cases) {
        // The manifest comes second here and its faults are still reported, so it is found by its
        // path and not by its position.
        std::vector<std::pair<std::string, std::string>> entries{{"scenes/a.json", "{}"}};
        if (!c.manifest.empty()) entries.push_back({"manifest.json", c.manifest});
        LogCapture log;
        std::string error;
        EXPECT_FALSE(ContentPackage::parse(rawPackage(entries), "m", &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.contains("package refused", LogLevel::Error));
    }

    // The counterpart to the refusals: the largest 32-bit version and an empty scene list are both
    // accepted.
    const auto noScenes = ContentPackage::parse(
        rawPackage({{"manifest.json", "{\"name\": \"a\", \"version\": 4294967295, \"scenes\": []}"}}), "m");
    ASSERT_TRUE(noScenes);
    EXPECT_EQ(noScenes->manifest().version, 4294967295u);
    EXPECT_TRUE(noScenes->manifest().scenes.empty());
}

TEST(PackageBuilder, BuildsFromAFolderWithTheGivenManifest) {
    TempFolder tmp;
    test::writeFile(tmp / "content/scenes/Level2.json", "{}");
    test::writeFile(tmp / "content/prefabs/door.json", "{\"door\": 1}");
    // More than 65535 bytes, so a length cut to 16 bits would show: 70000 would come back as 4464.
    test::writeFile(tmp / "content/audio/creak.wav", std::string(70000, '\x01'));
    const PackageManifest manifest{"level2", 3, {"scenes/Level2.json"}};

    ASSERT_TRUE(buildPackageFromFolder(tmp / "content", manifest, tmp / "out.gloampkg"));
    const auto package = ContentPackage::read(tmp / "out.gloampkg");
    ASSERT_TRUE(package);
    std::vector<std::string> paths;
    for (const auto& e : package->entries()) paths.push_back(e.path);
    // The given manifest goes first, then the folder's files sorted by path. This fixed order is
    // what makes the repeated build below come out identical.
    EXPECT_EQ(paths, (std::vector<std::string>{"manifest.json", "audio/creak.wav", "prefabs/door.json",
                                               "scenes/Level2.json"}));
    EXPECT_EQ(package->manifest().version, 3u);
    EXPECT_EQ(package->find("audio/creak.wav")->data, std::string(70000, '\x01'));

    // The same folder gives the same bytes, so its published SHA-256 is stable.
    ASSERT_TRUE(buildPackageFromFolder(tmp / "content", manifest, tmp / "again.gloampkg"));
    EXPECT_EQ(test::readFile(tmp / "out.gloampkg"), test::readFile(tmp / "again.gloampkg"));
}

TEST(PackageBuilder, RefusesWhatCannotMakeAValidPackage) {
    TempFolder tmp;
    // This folder is complete in itself, so the builder's only objection is the manifest it would
    // have to place beside the one already there. The same folder is used again at the end, where
    // its own manifest is wanted.
    test::writeFile(tmp / "withManifest/manifest.json", goodManifest);
    test::writeFile(tmp / "withManifest/scenes/a.json", "{}");
    test::writeFile(tmp / "noScene/other.json", "{}");
    struct Case {
        std::string folder;
        std::string reason;
    };
    // The manifest passed in lists scenes/a.json each time, which is why the folder holding only
    // other.json is refused.
    for (const Case& c : {Case{"withManifest", "already holds a manifest.json"}, Case{"missing", "is not a folder"},
                          Case{"noScene", "not in the package"}}) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(
            buildPackageFromFolder(tmp / c.folder, PackageManifest{"a", 1, {"scenes/a.json"}}, tmp / "o", &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.contains("nothing written", LogLevel::Error));
        EXPECT_FALSE(std::filesystem::exists(tmp / "o"));
        // No temporary file may stay beside the output either.
        EXPECT_FALSE(std::filesystem::exists(tmp / "o.tmp"));
    }

    // Text that is not UTF-8 in the given manifest is refused, not thrown.
    test::writeFile(tmp / "plain/scenes/a.json", "{}");
    // The folder is fine here; only the scene name in the manifest is bad.
    EXPECT_FALSE(buildPackageFromFolder(tmp / "plain", PackageManifest{"a", 1, {"bad\xff.json"}}, tmp / "o"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "o"));

    // A folder that carries its own manifest is what ContentPackage::write takes.
    ASSERT_TRUE(ContentPackage::write(tmp / "withManifest", tmp / "own.gloampkg"));
    // The scene list comes from the folder's own manifest.json, as no manifest is passed to write.
    EXPECT_EQ(ContentPackage::read(tmp / "own.gloampkg")->manifest().scenes,
              std::vector<std::string>{"scenes/a.json"});
}

}  // namespace
}  // namespace platform
