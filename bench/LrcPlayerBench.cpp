// The LRC player's measures: an edit and a save of a 10,000-line LRC (and a
// line moved with its word tags in one whose lines time their words), the
// analysis of a 5-minute MP3 made from the demo song, how close snap puts late
// taps to the demo's true line starts, how close placing puts the demo's words
// to their true starts, and placing every word of a 5-minute song.

#include "bench/BenchFolder.h"
#include "components/player/GstHandles.h"
#include "files/FileRead.h"
#include "files/LrcFormat.h"
#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/document/LrcDocument.h"
#include "tests/lrcplayer/DemoTimes.h"
#include "timing/TimeMark.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr int kUndoLimit = 1000;
constexpr int kDemoCopies = 10;  // 10 x 31 s: a 5-minute song

// An LRC as the timing tool writes it, one line every 2.5 s.
std::string TimedLrc(int lines)
{
    std::vector<TimeMark> marks;
    for (int i = 0; i < lines; ++i) marks.push_back(PositionToMark(2.5 * (i + 1)));
    return BuildLrc(LyricLines(lines), marks, AsciiEndWord::Gbk);
}

// Moves the middle line 10 ms back and forth by `edit`, one undoable edit a time.
template <void (LrcDocument::*edit)(int, int)>
void EditMiddleLine(benchmark::State& state)
{
    LrcDocument document;
    document.setBytes(TimedLrc(int(state.range(0))));
    document.undoStack()->setUndoLimit(kUndoLimit);
    const int row = document.rowCount() / 2;
    int step = 10;
    for (auto _ : state) {
        (document.*edit)(row, step);
        step = -step;
    }
}

void BM_EditOneLine(benchmark::State& state) { EditMiddleLine<&LrcDocument::moveTime>(state); }
BENCHMARK(BM_EditOneLine)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ShiftLaterLines(benchmark::State& state) { EditMiddleLine<&LrcDocument::shiftFrom>(state); }
BENCHMARK(BM_ShiftLaterLines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An enhanced LRC: each line's 20 words timed 100 ms apart.
std::string WordTimedLrc(int lines)
{
    constexpr int kWords = 20;
    const auto tag = [](int ms) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d.%02d", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
        return std::string(text);
    };
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        const int start = 2500 * (i + 1);
        bytes += "[" + tag(start) + "]";
        for (int w = 0; w < kWords; ++w) bytes += "<" + tag(start + 100 * w) + ">word ";
        bytes += "\r\n";
    }
    return bytes;
}

// A line moved with its 20 word tags, each move its own undoable edit.
void BM_MoveLineWithWords(benchmark::State& state)
{
    LrcDocument document;
    document.setBytes(WordTimedLrc(int(state.range(0))));
    document.undoStack()->setUndoLimit(kUndoLimit);
    const int row = document.rowCount() / 2;
    const int time = document.timeMs(row);
    int step = 10;
    for (auto _ : state) {
        document.setTime(row, time + step);
        step = step == 10 ? 20 : 10;
    }
}
BENCHMARK(BM_MoveLineWithWords)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EditAndUndo(benchmark::State& state)
{
    LrcDocument document;
    document.setBytes(TimedLrc(int(state.range(0))));
    const int row = document.rowCount() / 2;
    for (auto _ : state) {
        document.setTime(row, 1000);  // passes 4,999 lines
        document.undoStack()->undo();
    }
}
BENCHMARK(BM_EditAndUndo)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The file's bytes with every tag edited (what a save writes), without the disk.
void BM_EditedBytes(benchmark::State& state)
{
    LrcDocument document;
    document.setBytes(TimedLrc(int(state.range(0))));
    document.shiftAll(-130);
    for (auto _ : state) benchmark::DoNotOptimize(document.bytes());
}
BENCHMARK(BM_EditedBytes)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every tag edited, so every tag is written anew; flushed to disk like every save.
void BM_SaveLrc(benchmark::State& state)
{
    BenchFolder folder;
    LrcDocument document;
    document.setBytes(TimedLrc(int(state.range(0))), folder / "song.LRC");
    document.shiftAll(-130);
    for (auto _ : state) {
        if (!document.save()) state.SkipWithError("cannot save");
    }
}
BENCHMARK(BM_SaveLrc)->Arg(10000)->Unit(benchmark::kMillisecond);

// The demo's bytes ten times over, re-encoded as a stereo 192 kbit/s MP3.
bool MakeLongSong(const std::string& demo, const BenchFolder& folder, const std::string& out)
{
    const std::optional<std::string> bytes = ReadWholeFile(demo);
    if (!bytes) return false;
    std::string joined;
    for (int i = 0; i < kDemoCopies; ++i) joined += *bytes;
    folder.Write("joined.mp3", joined);
    GstInitOnce();
    const std::string description = "filesrc location=\"" + folder / "joined.mp3" +
        "\" ! decodebin ! audioconvert ! audio/x-raw,channels=2 ! lamemp3enc target=bitrate bitrate=192 "
        "cbr=true ! xingmux ! filesink location=\"" + out + "\"";
    GstPipelinePtr pipeline = AdoptPipeline(gst_parse_launch(description.c_str(), nullptr));
    if (!pipeline || gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;
    GstBusPtr bus(gst_element_get_bus(pipeline.get()));
    GstMessagePtr message(gst_bus_timed_pop_filtered(bus.get(), GST_CLOCK_TIME_NONE,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    return message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
}

// Made once for all repetitions; empty when it could not be made.
std::string FiveMinuteSong()
{
    static BenchFolder folder;
    static const std::string song = [] {
        const std::string path = folder / "five-minutes.mp3";
        return MakeLongSong(std::string(SAMPLES_DIR) + "/demo.mp3", folder, path) ? path : std::string();
    }();
    return song;
}

void BM_AnalyzeFiveMinuteMp3(benchmark::State& state)
{
    const std::string song = FiveMinuteSong();
    if (song.empty()) {
        state.SkipWithError("cannot make the 5-minute MP3");
        return;
    }
    long long durationMs = 0;
    std::size_t starts = 0;
    for (auto _ : state) {
        PeakPyramid peaks(kAnalysisRate);
        SongAnalysisOutput output;
        output.peaks = &peaks;
        std::string error;
        if (!AnalyzeSong(song, output, &error)) state.SkipWithError(error.c_str());
        durationMs = output.durationMs;
        starts = output.phraseStarts.size();
    }
    state.counters["song_s"] = double(durationMs) / 1000.0;
    state.counters["phrase_starts"] = double(starts);
}
BENCHMARK(BM_AnalyzeFiveMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Every demo line tapped 150 to 300 ms late (10 ms steps), snapped, and
// measured against its true start.
void BM_SnapErrorOnDemo(benchmark::State& state)
{
    SongAnalysisOutput output;
    std::string error;
    if (!AnalyzeSong(std::string(SAMPLES_DIR) + "/demo.mp3", output, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<int> truths = ReadDemoTimesMs(std::string(SAMPLES_DIR) + "/demo.times");
    std::vector<int> errors;
    for (auto _ : state) {
        errors.clear();
        AddLateTapErrors(output.phraseStarts, truths, 300, errors);
    }
    const SnapErrors summary = SummarizeSnapErrors(errors);
    state.counters["median_error_ms"] = summary.median;
    state.counters["worst_error_ms"] = summary.worst;
}
BENCHMARK(BM_SnapErrorOnDemo)->Unit(benchmark::kMicrosecond);

std::vector<std::string> DemoTexts()
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(SAMPLES_DIR) + "/demo.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The demo's words placed from its true line starts on the analysis' onsets,
// against the true word starts (the first word of each line left out: it is
// the line's start).
void BM_WordErrorOnDemo(benchmark::State& state)
{
    SongAnalysisOutput output;
    std::string error;
    if (!AnalyzeSong(std::string(SAMPLES_DIR) + "/demo.mp3", output, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto truths = ReadDemoWordsMs(std::string(SAMPLES_DIR) + "/demo.words");
    const std::vector<std::string> texts = DemoTexts();
    const std::vector<int> onsets = WordOnsetsMs(output.phraseStarts);
    std::vector<int> errors;
    for (auto _ : state) errors = PlaceDemoWordErrors(texts, truths, onsets, int(output.durationMs), output.voice);
    const WordErrors summary = SummarizeWordErrors(errors);
    state.counters["words"] = double(errors.size());
    state.counters["median_error_ms"] = summary.median;
    state.counters["within_100ms_pct"] = 100.0 * summary.shareWithin100;
}
BENCHMARK(BM_WordErrorOnDemo)->Unit(benchmark::kMicrosecond);

// The 5-minute song analysed once; its LRC: the demo's lines at their true
// starts in each of its ten copies.
void BM_PlaceWordsFiveMinuteSong(benchmark::State& state)
{
    const std::string song = FiveMinuteSong();
    SongAnalysisOutput output;
    std::string error;
    if (song.empty() || !AnalyzeSong(song, output, &error)) {
        state.SkipWithError("cannot analyse the 5-minute MP3");
        return;
    }
    const std::vector<int> onsets = WordOnsetsMs(output.phraseStarts);
    const std::vector<int> starts = ReadDemoTimesMs(std::string(SAMPLES_DIR) + "/demo.times");
    const std::vector<std::string> texts = DemoTexts();
    const int copyMs = int(output.durationMs / kDemoCopies);
    std::string lrc;
    for (int copy = 0; copy < kDemoCopies; ++copy) {
        for (std::size_t i = 0; i < starts.size() && i < texts.size(); ++i) {
            const int ms = copy * copyMs + starts[i];
            char tag[32];
            std::snprintf(tag, sizeof tag, "[%02d:%02d.%03d]", ms / 60000, ms / 1000 % 60, ms % 1000);
            lrc += tag + texts[i] + "\n";
        }
    }
    std::size_t lines = 0;
    std::size_t words = 0;
    for (auto _ : state) {
        LrcContent content(lrc);
        const std::vector<LineWordTimes> placed = PlaceUntaggedLines(content, onsets, output.durationMs, output.voice);
        for (const LineWordTimes& line : placed) ApplyWordTimes(content, PlanWordTimes(content, line));
        lines = placed.size();
        words = 0;
        for (const LineWordTimes& line : placed) words += line.startsMs.size();
        benchmark::DoNotOptimize(content.Bytes());
    }
    state.counters["lines"] = double(lines);
    state.counters["words"] = double(words);
}
BENCHMARK(BM_PlaceWordsFiveMinuteSong)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
