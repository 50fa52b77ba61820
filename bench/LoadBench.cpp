// Reading a long lyric text file into the dialog's list and marks.

#include "bench/BenchFolder.h"
#include "bench/DialogHost.h"

#include <benchmark/benchmark.h>

namespace {

// The handler alone.
void BM_LoadLyricText(benchmark::State& state)
{
    CLyricSyncDlg& dlg = BenchDialog();
    BenchFolder folder;
    folder.Write("lyrics.txt", LyricFileBytes(int(state.range(0))));
    for (auto _ : state) dlg.LoadLyricText(folder / "lyrics.txt");
    state.counters["lines"] = double(dlg.m_nLineCount);
}
BENCHMARK(BM_LoadLyricText)->Arg(100000)->Unit(benchmark::kMillisecond);

// The handler and what the window does next: lay out and paint the list.
void BM_LoadLyricTextAndPaint(benchmark::State& state)
{
    CLyricSyncDlg& dlg = BenchDialog();
    BenchFolder folder;
    folder.Write("lyrics.txt", LyricFileBytes(int(state.range(0))));
    for (auto _ : state) {
        dlg.LoadLyricText(folder / "lyrics.txt");
        SettleDialog();
    }
}
BENCHMARK(BM_LoadLyricTextAndPaint)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
