/*
 * Decodes the song once, in stereo at kAnalysisRate, and hands each run of frames to the
 * phrase-start detector and, when peaks are wanted, to the waveform as a mono mix. The phrase
 * starts and voice level are taken only when the whole song decoded.
 */
#include "lrcplayer/analysis/SongAnalysis.h"

#include "lrcplayer/analysis/SongDecoder.h"

namespace {

// Decoded as stereo: the analysis weighs up the centre of the mix.
constexpr int kChannels = 2;

}  // namespace

bool AnalyzeSong(const std::string& path, SongAnalysisOutput& output, std::string* error,
                 const std::atomic<bool>* cancel)
{
    PhraseStartDetector detector(kAnalysisRate, kChannels);
    long long frames = 0;
    std::vector<float> mono;
    const auto sink = [&](const float* data, std::size_t count) {
        const std::size_t frameCount = count / kChannels;
        if (output.peaks) {
            mono.resize(frameCount);
            // The decoded samples are interleaved left, right: each mono sample is the mean of one
            // frame's pair.
            for (std::size_t i = 0; i < frameCount; ++i) mono[i] = 0.5f * (data[2 * i] + data[2 * i + 1]);
            output.peaks->Append(mono.data(), frameCount);
        }
        detector.Process(data, frameCount);
        frames += (long long)frameCount;
        if (output.onProgress) output.onProgress(frames);
    };
    const bool decoded = DecodeSong(path, kAnalysisRate, kChannels, sink, error, cancel);
    if (output.peaks) output.peaks->Finish();
    // Set even when decoding failed, from the frames that came: 48000 frames at 16000 per second
    // give 3000 ms.
    output.durationMs = frames * 1000 / kAnalysisRate;
    if (decoded) {
        output.phraseStarts = detector.Finish();
        output.voice = detector.Voice();
    }
    return decoded;
}
