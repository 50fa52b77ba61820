// The pure rules on their own: a position to a mark, a lyric file's bytes to
// lines, the LRC text of many lines and its safe write to disk.

#include "bench/BenchFolder.h"
#include "files/LrcFormat.h"
#include "files/LyricText.h"
#include "files/SafeFile.h"
#include "timing/TimeMark.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PositionToMark(benchmark::State& state)
{
    double position = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PositionToMark(position));
        position = position < 3599.0 ? position + 0.0137 : 0.0;
    }
}
BENCHMARK(BM_PositionToMark);

void BM_SplitLyricText(benchmark::State& state)
{
    const std::string bytes = LyricFileBytes(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SplitLyricText(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_SplitLyricText)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every line stamped, one second apart, as after a whole pass.
std::vector<TimeMark> StampedMarks(int count)
{
    std::vector<TimeMark> marks;
    for (int i = 0; i < count; ++i) marks.push_back(PositionToMark(i + 1.0));
    return marks;
}

void BM_BuildLrc(benchmark::State& state)
{
    const std::vector<std::string> lines = LyricLines(int(state.range(0)));
    const std::vector<TimeMark> marks = StampedMarks(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BuildLrc(lines, marks, AsciiEndWord::Gbk));
}
BENCHMARK(BM_BuildLrc)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildLrcAndWrite(benchmark::State& state)
{
    BenchFolder folder;
    const std::string path = folder / "song_temp.lrc";
    const std::vector<std::string> lines = LyricLines(int(state.range(0)));
    const std::vector<TimeMark> marks = StampedMarks(int(state.range(0)));
    for (auto _ : state) {
        if (!WriteFileReplacing(path, BuildLrc(lines, marks, AsciiEndWord::Gbk))) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_BuildLrcAndWrite)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
