// Cost of loading a scene of 5,000 objects: parsing (on a loader thread in the game), building
// the objects on the main thread, and both together; reported per object.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"

namespace {

using namespace platform;

// The fields cover a float, an int, a vector, a string and references to both an object and a
// component, so a build converts each of these kinds. awake() changes loot, which gives the hook a
// small effect.
class Crate : public Component {
public:
    float health = 100;
    int loot = 0;
    glm::vec3 spin{0.f};
    Ref<GameObject> next;
    Ref<Crate> neighbour;
    std::string label;
    void awake() override { ++loot; }
};

// These names must match the keys that generatedScene() writes under "fields"; rename one in both
// places.
GLOAM_COMPONENT(Crate, Component) {
    t.field("health", &Crate::health);
    t.field("loot", &Crate::loot);
    t.field("spin", &Crate::spin);
    t.field("next", &Crate::next);
    t.field("neighbour", &Crate::neighbour);
    t.field("label", &Crate::label);
}

constexpr int kObjects = 5000;

// Groups of ten: a root and nine children, each with a Crate that refers to other objects.
std::string generatedScene(int count) {
    std::string s = "{\"format\": 1, \"objects\": [\n";
    for (int i = 1; i <= count; ++i) {
        // Integer division gives the first id of the group of ten: for i = 17, 16 / 10 * 10 + 1 =
        // 11, so ids 12 to 20 become children of 11.
        const int root = (i - 1) / 10 * 10 + 1;
        s += "{\"id\": " + std::to_string(i) + ", \"name\": \"Crate " + std::to_string(i) + "\"";
        if (i != root) s += ", \"parent\": " + std::to_string(root);
        s += ", \"transform\": {\"position\": [" + std::to_string(i % 97) + ", 0.5, " + std::to_string(i % 89) +
             "], \"rotation\": [0, " + std::to_string(i % 360) + ", 0]}";
        // "next" links the objects in a ring: 1 names 2, and with a count of 5000 the last wraps
        // round to 1. Nearly all of these ids therefore name an object that comes later in the
        // text. "neighbour" gives the root's object id although the field refers to a Crate.
        s += ", \"components\": [{\"type\": \"Crate\", \"fields\": {\"health\": 75.5, \"loot\": " + std::to_string(i % 7) +
             ", \"spin\": [0, 1, 0], \"next\": " + std::to_string(i % count + 1) + ", \"neighbour\": " +
             std::to_string(root) + ", \"label\": \"crate\"}}]}";
        // JSON allows no comma after the last element of an array.
        s += i == count ? "\n" : ",\n";
    }
    return s + "]}\n";
}

// Built on the first call and kept, so every benchmark reads the same text.
const std::string& sceneText() {
    static const std::string text = generatedScene(kObjects);
    return text;
}

SceneReader reader() { return SceneReader(std::make_shared<const ProjectSettings>(), ContentRoots(".")); }

void perObject(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kObjects);
    // The rate flag multiplies by the iterations and divides by the time, and the inversion turns
    // objects per second into seconds per object: 10 ms a pass over 5000 objects shows as 2
    // microseconds.
    state.counters["per_object"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseScene(benchmark::State& state) {
    const SceneReader r = reader();
    for (auto _ : state) {
        ParsedScene p = r.readText(sceneText(), "bench.json");
        if (!p.ok()) state.SkipWithError("the generated scene does not parse");
        benchmark::DoNotOptimize(p);
    }
    perObject(state);
    state.SetLabel("JSON to checked description, per object");
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

void BM_BuildScene(benchmark::State& state) {
    // Parsed once before the loop, so the timed part holds only the building.
    const ParsedScene p = reader().readText(sceneText(), "bench.json");
    for (auto _ : state) {
        // Each pass gets a fresh world, so objects don't pile up; making and destroying it stay
        // outside the timing.
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        SceneBuilder(*world).build(p, world->createScene("bench"), 0, true);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    perObject(state);
    state.SetLabel("objects, components, fields, refs and awake, per object");
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    const SceneReader r = reader();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        // Parsed anew inside the timed part. The description lives to the end of the pass, after
        // timing resumes, so freeing it is counted too.
        const ParsedScene p = r.readText(sceneText(), "bench.json");
        SceneBuilder(*world).build(p, world->createScene("bench"), 0, true);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    perObject(state);
    state.SetLabel("parse and build, per object");
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    platform::setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    // Must follow Initialize, which takes the flags it knows out of argv; what remains is unknown
    // and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
