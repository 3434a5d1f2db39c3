// What one relayout of a label costs: a word that fits at once, and a long word in a narrow
// rect that shrinks a pixel at a time to the floor. Labels are laid out again only when their
// text, size or rect changes, so this is paid on a change of language, not per frame.

#include <benchmark/benchmark.h>

#include "platform/render/gl/FontFaces.h"
#include "platform/render/gl/TextLines.h"

namespace {

using namespace platform;

void BM_TextFit(benchmark::State& state) {
    static FontFaces fonts;
    TextLines lines(fonts);
    const bool shrinks = state.range(0) == 1;
    const std::vector<TextRun> runs = {{shrinks ? "UMGEBUNGSVERDECKUNG" : "BLOOM", Color::white()}};
    const glm::vec2 area = shrinks ? glm::vec2{160, 60} : glm::vec2{400, 90};
    int size = 0;
    for (auto _ : state) {
        size = lines.fit(runs, FontFaces::kLatin, 30, 18, area);
        benchmark::DoNotOptimize(size);
    }
    state.counters["pixelSize"] = size;
}
BENCHMARK(BM_TextFit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
