#pragma once
// The whole analysis of a song in one call: decoded once, into the waveform's
// peaks and the phrase starts. Blocks; SongAnalyzer runs it in the background.

#include "lrcplayer/analysis/PeakPyramid.h"
#include "lrcplayer/analysis/PhraseStarts.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Samples per second of the analysis: enough for the voice band.
constexpr int kAnalysisRate = 16000;

struct SongAnalysisOutput {
    PeakPyramid* peaks = nullptr;  // filled as the song decodes; may be null
    std::vector<PhraseStart> phraseStarts;
    VoiceLevel voice;
    long long durationMs = 0;
    // Called after each run of samples with the count so far; may be empty.
    std::function<void(long long sampleCount)> onProgress;
};

// False with a message in error when the song can't be decoded (or cancel
// was set); the peaks then hold what was decoded.
bool AnalyzeSong(const std::string& path, SongAnalysisOutput& output, std::string* error,
                 const std::atomic<bool>* cancel = nullptr);
