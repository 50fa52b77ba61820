#include "lrcplayer/analysis/SongAnalysis.h"

#include "lrcplayer/analysis/SongDecoder.h"

bool AnalyzeSong(const std::string& path, SongAnalysisOutput& output, std::string* error,
                 const std::atomic<bool>* cancel)
{
    PhraseStartDetector detector(kAnalysisRate);
    long long samples = 0;
    const auto sink = [&](const float* data, std::size_t count) {
        if (output.peaks) output.peaks->Append(data, count);
        detector.Process(data, count);
        samples += (long long)count;
        if (output.onProgress) output.onProgress(samples);
    };
    const bool decoded = DecodeSong(path, kAnalysisRate, sink, error, cancel);
    if (output.peaks) output.peaks->Finish();
    output.durationMs = samples * 1000 / kAnalysisRate;
    if (decoded) output.phraseStarts = detector.Finish();
    return decoded;
}
