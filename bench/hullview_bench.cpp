// Sorting and building against one std::sort of the same records, steps
// after the build against the build, and the point reader against fscanf.
// Extra arguments --read_file=PATH add reader benchmarks on that file;
// without any, a file of 10^6 uniform points is made in the temporary
// directory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "driver/console_trace.h"
#include "hull/build.h"
#include "input/point_reader.h"
#include "scene/store.h"

namespace {

enum Kind { uniform, circle };

std::vector<HullVertex> makePoints(Kind kind, std::size_t n) {
    std::mt19937_64 random(kind == uniform ? 1 : 2);
    std::uniform_real_distribution<float> ux(0.0f, 1000.0f), uy(0.0f, 700.0f);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::vector<HullVertex> v(n);
    for (HullVertex& r : v) {
        if (kind == uniform) {
            r.x = ux(random);
            r.y = uy(random);
        } else {
            const double a = angle(random);
            r.x = static_cast<float>(500.0 + 300.0 * std::cos(a));
            r.y = static_cast<float>(350.0 + 300.0 * std::sin(a));
        }
        r.prev = r.next = noLink;
    }
    return v;
}

const std::vector<HullVertex>& points(Kind kind, std::size_t n) {
    static std::vector<HullVertex> cached[2];
    if (cached[kind].size() != n) cached[kind] = makePoints(kind, n);
    return cached[kind];
}

const std::vector<HullVertex>& sortedPoints(Kind kind, std::size_t n) {
    static std::vector<HullVertex> cached[2];
    if (cached[kind].size() != n) {
        cached[kind] = points(kind, n);
        std::sort(cached[kind].begin(), cached[kind].end(), sortsBefore);
    }
    return cached[kind];
}

Kind kindOf(const benchmark::State& state) { return static_cast<Kind>(state.range(1)); }
std::size_t countOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Sorts a fresh copy of `base` per iteration; only the sort is timed.
template <typename Sort>
void timeSort(benchmark::State& state, const std::vector<HullVertex>& base, Sort sort) {
    std::vector<HullVertex> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = base;
        state.ResumeTiming();
        sort(work);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sortAll(std::vector<HullVertex>& v) { sortVertices(v.data(), static_cast<int32_t>(v.size())); }

void BM_StdSort(benchmark::State& state) {
    timeSort(state, points(kindOf(state), countOf(state)),
             [](std::vector<HullVertex>& v) { std::sort(v.begin(), v.end(), sortsBefore); });
}

void BM_SortVertices(benchmark::State& state) { timeSort(state, points(kindOf(state), countOf(state)), sortAll); }

// The uniform points with the first at x = -0, as a file with one "-0" in
// it gives them: the same sort, and a look for the runs of both zeros.
void BM_SortOneNegativeZero(benchmark::State& state) {
    static std::vector<HullVertex> withZero;
    if (withZero.size() != countOf(state)) {
        withZero = points(uniform, countOf(state));
        withZero[0].x = -0.0f;
    }
    timeSort(state, withZero, sortAll);
}

// The input recorded in the scene as the program records it, from the
// unsorted records into a scene emptied before each run, so that its memory
// is fresh each time as in the program.
void BM_RecordInput(benchmark::State& state) {
    const std::vector<HullVertex>& v = points(kindOf(state), countOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        scenePoints.clear();
        boundsMin = initialBoundsMin;
        boundsMax = initialBoundsMax;
        state.ResumeTiming();
        addPoints(v.size(), [&v](std::size_t i) { return Point{v[i].x, v[i].y}; }, colorBlack);
        benchmark::DoNotOptimize(boundsMin);
    }
    scenePoints.clear();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The build after sorting, trace included, written by the program's own
// observer through a large buffer to /dev/null, as the program's standard
// output would be.
void BM_BuildHull(benchmark::State& state) {
    const std::vector<HullVertex>& sorted = sortedPoints(kindOf(state), countOf(state));
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::setvbuf(sink, nullptr, _IOFBF, 1 << 20);
    std::vector<HullVertex> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = sorted;
        state.ResumeTiming();
        ConsoleTrace trace(sink);
        buildHull(work.data(), 0, static_cast<int32_t>(work.size()) - 1, trace);
        benchmark::DoNotOptimize(work.data());
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The trace of the build of the sorted points as the pieces the hull
// reports, in order, recorded once.
const std::vector<std::string_view>& tracePieces(Kind kind, std::size_t n) {
    static std::vector<std::string_view> cached[2];
    static std::size_t cachedCount[2] = {0, 0};
    if (cachedCount[kind] != n) {
        struct Recorder : NoObserver {
            std::vector<std::string_view>* pieces;
            void trace(std::string_view piece) { pieces->push_back(piece); }
        };
        std::vector<HullVertex> work = sortedPoints(kind, n);
        cached[kind].clear();
        Recorder recorder;
        recorder.pieces = &cached[kind];
        buildHull(work.data(), 0, static_cast<int32_t>(n) - 1, recorder);
        cachedCount[kind] = n;
    }
    return cached[kind];
}

// Standard output as the program has it, to /dev/null.
std::FILE* openSink() {
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::setvbuf(sink, nullptr, _IONBF, 0);
    return sink;
}

// The trace's pieces appended through the program's observer alone, as the
// build reports them, out of the build: what the appending costs by itself.
void BM_TraceAppend(benchmark::State& state) {
    const std::vector<std::string_view>& pieces = tracePieces(kindOf(state), countOf(state));
    std::FILE* sink = openSink();
    for (auto _ : state) {
        ConsoleTrace trace(sink);
        for (const std::string_view piece : pieces) trace.trace(piece);
    }
    std::fclose(sink);
    state.SetLabel(std::to_string(pieces.size()) + " pieces");
}

// The same bytes copied to the stream in blocks of 64 KiB: the floor of
// BM_TraceAppend.
void BM_TraceBulkCopy(benchmark::State& state) {
    std::string bytes;
    for (const std::string_view piece : tracePieces(kindOf(state), countOf(state))) bytes += piece;
    std::FILE* sink = openSink();
    std::vector<char> block(std::size_t{1} << 16);
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += block.size()) {
            const std::size_t n = std::min(block.size(), bytes.size() - at);
            std::memcpy(block.data(), bytes.data() + at, n);
            fwrite_unlocked(block.data(), 1, n, sink);
        }
        benchmark::DoNotOptimize(block.data());
    }
    std::fclose(sink);
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}

// One pass along the outline from record 0, the walk the program makes after
// the build, without its appends to the scene; gives the number of hull
// vertices.
long walkOutline(const HullVertex* vertices, int32_t) {
    long count = 0;
    int32_t i = 0;
    do {
        ++count;
        i = vertices[i].next;
    } while (i != 0);
    return count;
}

// The check after the build on its own: the walk's outline is made once,
// and the check, which only reads, is timed. The label gives the outline's
// and the exact hull's sizes and whether the outline then becomes the exact
// hull (whose linking is timed as BM_LinkExactHull). A label, not counters:
// the CSV that bench/run.sh reads takes no counters that only some
// benchmarks have.
void BM_OutlineCheck(benchmark::State& state) {
    std::vector<HullVertex> v = sortedPoints(kindOf(state), countOf(state));
    const auto last = static_cast<int32_t>(v.size()) - 1;
    buildRange(v.data(), 0, last);
    bool kept = false;
    for (auto _ : state) {
        kept = outlineKeepsEveryCorner(v.data(), 0, last);
        benchmark::DoNotOptimize(kept);
    }
    const long outline = walkOutline(v.data(), last + 1);
    linkExactHull(v.data(), 0, last);
    state.SetLabel("walk outline " + std::to_string(outline) + " / exact hull " +
                   std::to_string(walkOutline(v.data(), last + 1)) + (kept ? " / kept" : " / replaced"));
}

void BM_LinkExactHull(benchmark::State& state) {
    const std::vector<HullVertex>& sorted = sortedPoints(kindOf(state), countOf(state));
    std::vector<HullVertex> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = sorted;
        state.ResumeTiming();
        linkExactHull(work.data(), 0, static_cast<int32_t>(work.size()) - 1);
        benchmark::DoNotOptimize(work.data());
    }
}

// The yardstick of BM_LinkExactHull: Andrew's monotone chain as the plain
// baseline runs it (bench/baseline_hull.cpp), both chains over all the
// sorted points into a vector, with the plain double cross product.
void BM_PlainMonotoneChain(benchmark::State& state) {
    const std::vector<HullVertex>& sorted = sortedPoints(kindOf(state), countOf(state));
    const auto cross = [](const HullVertex& o, const HullVertex& a, const HullVertex& b) {
        return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
    };
    std::vector<HullVertex> hull(2 * sorted.size() + 1);
    std::size_t k = 0;
    for (auto _ : state) {
        const std::size_t n = sorted.size();
        k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
            hull[k++] = sorted[i];
        }
        for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
            hull[k++] = sorted[i];
        }
        benchmark::DoNotOptimize(hull.data());
    }
    state.SetLabel("hull " + std::to_string(k - 1));
}

// One step after the tangent walk on the sorted points, alone: the walk's
// outline is built once, untimed (the recursion without the final check, so
// the check sees what it sees in the program), and the step only reads it.
template <typename Step>
void BM_AfterBuild(benchmark::State& state, Step step) {
    static std::vector<HullVertex> built[2];
    std::vector<HullVertex>& hull = built[kindOf(state)];
    if (hull.size() != countOf(state)) {
        hull = sortedPoints(kindOf(state), countOf(state));
        buildRange(hull.data(), 0, static_cast<int32_t>(hull.size()) - 1);
    }
    const HullVertex* const finished = hull.data();
    for (auto _ : state) benchmark::DoNotOptimize(step(finished, static_cast<int32_t>(hull.size())));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}


double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void sizesAndKinds(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "circle"})->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
    for (const long n : {100'000L, 1'000'000L, 10'000'000L})
        for (const long kind : {0L, 1L}) b->Args({n, kind});
}

void tenMillion(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "circle"})->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
    for (const long kind : {0L, 1L}) b->Args({10'000'000L, kind});
}

BENCHMARK(BM_StdSort)->Apply(sizesAndKinds);
BENCHMARK(BM_SortVertices)->Apply(sizesAndKinds);
BENCHMARK(BM_SortOneNegativeZero)
    ->ArgNames({"n"})
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest);
BENCHMARK(BM_RecordInput)->Apply(sizesAndKinds);
BENCHMARK(BM_BuildHull)->Apply(sizesAndKinds);
BENCHMARK(BM_OutlineCheck)->Apply(sizesAndKinds);
BENCHMARK(BM_LinkExactHull)->Apply(sizesAndKinds);
BENCHMARK(BM_PlainMonotoneChain)->Apply(sizesAndKinds);

// Steps after the build, each alone on the finished hull of 10^7 points;
// bench/run.sh shows each as a share of BM_BuildHull at that size, which
// times everything buildHull does, any check at its end included.
BENCHMARK_CAPTURE(BM_AfterBuild, walk, walkOutline)->Apply(tenMillion);
BENCHMARK(BM_TraceAppend)->Apply(tenMillion);
BENCHMARK(BM_TraceBulkCopy)->Apply(tenMillion);

void readWithPairReader(benchmark::State& state, const std::string& path) {
    long pairs = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        PairReader reader(f);
        float x = 0;
        float y = 0;
        pairs = 0;
        while (reader.next(x, y)) ++pairs;
        std::fclose(f);
        benchmark::DoNotOptimize(x + y);
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}

void readWithFscanf(benchmark::State& state, const std::string& path) {
    long pairs = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        float x = 0;
        float y = 0;
        pairs = 0;
        while (std::fscanf(f, "%f %f", &x, &y) == 2 && std::isfinite(x) && std::isfinite(y)) ++pairs;
        std::fclose(f);
        benchmark::DoNotOptimize(x + y);
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}

std::string makeDefaultFile() {
    const auto path = std::filesystem::temp_directory_path() / "hullview-bench-uniform-1e6.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (const HullVertex& v : points(uniform, 1'000'000)) std::fprintf(f, "%.6f %.6f\n", v.x, v.y);
    std::fclose(f);
    return path.string();
}

}  // namespace

int main(int argc, char** argv) {
    // Large blocks from their own mappings, every time: glibc would
    // otherwise raise its threshold for them after the first free and serve
    // the next runs from memory already mapped, which the program, running
    // once, never sees.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--read_file=", 12) == 0) files.emplace_back(argv[i] + 12);
    }
    if (files.empty()) files.push_back(makeDefaultFile());
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).parent_path().filename().string() + "/" +
                                 std::filesystem::path(file).filename().string();
        benchmark::RegisterBenchmark(("BM_Read/PairReader/" + name).c_str(), readWithPairReader, file)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Read/fscanf/" + name).c_str(), readWithFscanf, file)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
