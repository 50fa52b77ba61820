// "定位" during a timing pass: the stamp handler with its working-copy write,
// clicked as the user does, timed one click at a time.

#include "bench/BenchFolder.h"
#include "bench/DialogHost.h"
#include "components/player/SimPlayerControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0.0;
    size_t k = std::min(values.size() - 1, size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(k), values.end());
    return values[k];
}

void ReportPercentiles(benchmark::State& state, const std::vector<double>& millis)
{
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["p90_ms"] = Percentile(millis, 0.9);
    state.counters["max_ms"] = Percentile(millis, 1.0);
}

// Every line stamped one second apart, as late in a pass or on a second pass:
// every stamp then writes the whole file.
void StampEveryLine(CLyricSyncDlg& dlg)
{
    for (size_t i = 0; i < dlg.m_pMarks->size(); ++i) (*dlg.m_pMarks)[i] = PositionToMark(i + 1.0);
}

// Moves the player on, and rewinds the pass before a stamp could end it (the
// stamp that reaches the last line stops the pass and asks a question).
void PrepareNextStamp(CLyricSyncDlg& dlg, double& position)
{
    if (dlg.m_nCurLine >= dlg.m_nLineCount - 2) RewindPass(dlg);
    position = position < 3000.0 ? position + 0.25 : 0.25;
    CSimPlayerControl::SetPosition(position);
}

// Seconds one click takes, with the repaint after it when `settle`.
double TimeOneStamp(benchmark::State& state, CLyricSyncDlg& dlg, bool settle)
{
    Clock::time_point start = Clock::now();
    if (!ClickControl(dlg, IDC_LOCATE)) state.SkipWithError("定位 is disabled");
    if (settle) SettleDialog();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void RunStamps(benchmark::State& state, bool settle)
{
    CLyricSyncDlg& dlg = BenchDialog();
    BenchFolder folder;
    folder.Write("song.mp3", "audio");
    folder.Write("song.txt", LyricFileBytes(int(state.range(0))));
    if (!StartPass(dlg, folder / "song.mp3", folder / "song.txt")) {
        state.SkipWithError("the pass did not start");
        return;
    }
    StampEveryLine(dlg);

    std::vector<double> millis;
    double position = 0.0;
    for (auto _ : state) {
        PrepareNextStamp(dlg, position);
        double seconds = TimeOneStamp(state, dlg, settle);
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1000.0);
    }
    ReportPercentiles(state, millis);
    EndPass(dlg);
}

void BM_Stamp(benchmark::State& state) { RunStamps(state, false); }
BENCHMARK(BM_Stamp)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StampAndRepaint(benchmark::State& state) { RunStamps(state, true); }
BENCHMARK(BM_StampAndRepaint)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
