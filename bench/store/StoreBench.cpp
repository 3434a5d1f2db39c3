// Costs of the stored preferences: a read (served from memory), a frame's upkeep and polls, a
// write that reaches the disk, a write that repeats the held value, and loading a store at open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/StoredPreferences.h"

using platform::StoredPreferences;

namespace {

constexpr int kKeys = 1000;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gloam-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file() const { return (path_ / "prefs.db").string(); }

private:
    std::filesystem::path path_;
};

// Key i holds an int, a float or a text by i % 3, like the game's mix of flags, volumes and names.
std::vector<std::string> fillStore(StoredPreferences& store) {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("Level" + std::to_string(i) + (i % 3 == 2 ? "Name" : "Stars"));
        if (i % 3 == 0)
            store.setInt(keys.back(), i);
        else if (i % 3 == 1)
            store.setFloat(keys.back(), float(i) * 0.5f);
        else
            store.setString(keys.back(), "name of level " + std::to_string(i));
    }
    return keys;
}

void BM_ReadMixed(benchmark::State& state) {
    BenchFolder dir;
    StoredPreferences store;
    store.open(dir.file());
    const std::vector<std::string> keys = fillStore(store);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[i];
        switch (i % 3) {
            case 0: benchmark::DoNotOptimize(store.getInt(key)); break;
            case 1: benchmark::DoNotOptimize(store.getFloat(key)); break;
            default: benchmark::DoNotOptimize(store.getString(key).size()); break;
        }
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMixed)->Iterations(1'000'000);

void BM_ReadAbsent(benchmark::State& state) {
    StoredPreferences store;
    fillStore(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("Healthfinished"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAbsent)->Iterations(1'000'000);

// What the game does with the store every frame: its upkeep, then polls of hand-off flags
// that are absent or 0, as the level controller and the advert manager do.
void BM_FramePoll(benchmark::State& state) {
    BenchFolder dir;
    StoredPreferences store;
    store.open(dir.file());
    fillStore(store);
    store.setInt("adss_pause", 0);
    double now = 0;
    for (auto _ : state) {
        store.retryPending(now += 1.0 / 60.0);
        benchmark::DoNotOptimize(store.getInt("Bulletfinished"));
        benchmark::DoNotOptimize(store.getInt("Healthfinished"));
        benchmark::DoNotOptimize(store.getInt("adss_pause"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FramePoll)->Iterations(1'000'000);

void BM_WriteChangedInt(benchmark::State& state) {
    BenchFolder dir;
    StoredPreferences store;
    store.open(dir.file());
    fillStore(store);
    int value = 0;
    for (auto _ : state) store.setInt("Level0Stars", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteChangedInt);

void BM_WriteChangedString(benchmark::State& state) {
    BenchFolder dir;
    StoredPreferences store;
    store.open(dir.file());
    fillStore(store);
    std::string text(64, 'a');
    for (auto _ : state) {
        text[static_cast<std::size_t>(state.iterations()) % text.size()]++;
        store.setString("Level2Name", text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteChangedString);

void BM_WriteHeldValue(benchmark::State& state) {
    BenchFolder dir;
    StoredPreferences store;
    store.open(dir.file());
    fillStore(store);
    for (auto _ : state) store.setInt("Level0Stars", 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteHeldValue)->Iterations(1'000'000);

void BM_OpenWithThousandKeys(benchmark::State& state) {
    BenchFolder dir;
    {
        StoredPreferences store;
        store.open(dir.file());
        fillStore(store);
    }
    for (auto _ : state) {
        StoredPreferences store;
        store.open(dir.file());
        benchmark::DoNotOptimize(store.hasKey("Level0Stars"));
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_OpenWithThousandKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
