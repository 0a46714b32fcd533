// Time of the whole hull build on a sorted array, trace sent to /dev/null.
// Run: build/bench/hull_build_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "hull/build.h"
#include "hull/trace.h"

namespace {

std::vector<HullVertex> uniformPoints(int64_t count) {
    // The fixed seed gives the same points for a given count on every run, so timings stay
    // comparable.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> coordinate(0.0f, 1000.0f);
    std::vector<HullVertex> v(static_cast<size_t>(count));
    // Braces evaluate left to right, so x is always drawn before y.
    for (auto& p : v) p = HullVertex{coordinate(random), coordinate(random), noLink, noLink};
    std::sort(v.begin(), v.end(), sortsBefore);
    return v;
}

// Every point on the hull: each join walks and keeps long chains.
std::vector<HullVertex> circlePoints(int64_t count) {
    std::vector<HullVertex> v(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // i / count stays below 1, so the first point is not repeated: four points get 0, 1/4, 1/2
        // and 3/4 of a turn.
        const double angle = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(count);
        v[static_cast<size_t>(i)] = HullVertex{static_cast<float>(1e5 * std::cos(angle)),
                                               static_cast<float>(1e5 * std::sin(angle)), noLink, noLink};
    }
    std::sort(v.begin(), v.end(), sortsBefore);
    return v;
}

void runBuild(benchmark::State& state, std::vector<HullVertex> (*make)(int64_t)) {
    // Made and sorted once, outside the timed loop; iterations share this array without a fresh
    // copy.
    std::vector<HullVertex> v = make(state.range(0));
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::FILE* saved = traceStream;
    traceStream = sink;
    for (auto _ : state) {
        // The last index is inclusive: 100000 points give 0 to 99999.
        buildHull(v.data(), 0, static_cast<int32_t>(v.size()) - 1);
        benchmark::DoNotOptimize(v.data());
    }
    // Restored before the close, so the global traceStream never refers to a closed stream.
    traceStream = saved;
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BuildUniform(benchmark::State& state) { runBuild(state, uniformPoints); }
void BM_BuildCircle(benchmark::State& state) { runBuild(state, circlePoints); }

// Runs 100000, 1000000 and 10000000 points.
BENCHMARK(BM_BuildUniform)->RangeMultiplier(10)->Range(100000, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCircle)->RangeMultiplier(10)->Range(100000, 10000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
