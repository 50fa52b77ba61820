// The dialog writing the working copy of a long song's LRC file.

#include "bench/BenchFolder.h"
#include "bench/DialogHost.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WriteLrcWorkingCopy(benchmark::State& state)
{
    CLyricSyncDlg& dlg = BenchDialog();
    BenchFolder folder;
    folder.Write("song.mp3", "audio");
    folder.Write("song.txt", LyricFileBytes(int(state.range(0))));
    dlg.LoadLyricText(folder / "song.txt");
    dlg.m_strAudioPath = folder / "song.mp3";
    // Every line stamped one second after the one before.
    for (size_t i = 0; i < dlg.m_pMarks->size(); ++i) (*dlg.m_pMarks)[i] = PositionToMark(i + 1.0);

    for (auto _ : state) {
        if (!dlg.WriteLrc(true)) state.SkipWithError("WriteLrc failed");
    }
    EndPass(dlg);
}
BENCHMARK(BM_WriteLrcWorkingCopy)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
