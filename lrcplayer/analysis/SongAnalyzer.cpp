#include "lrcplayer/analysis/SongAnalyzer.h"

#include "lrcplayer/analysis/SongAnalysis.h"

#include <chrono>

namespace {

// How often the peaks are announced while the song decodes.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

}  // namespace

SongAnalyzer::SongAnalyzer(QObject* parent) : QObject(parent) {}

SongAnalyzer::~SongAnalyzer() { stop(); }

void SongAnalyzer::start(const std::string& songPath)
{
    stop();
    m_cancel = false;
    m_done = false;
    m_phraseStarts.clear();
    m_durationMs = 0;
    m_peaks = std::make_shared<PeakPyramid>(kAnalysisRate);
    m_worker = std::thread(&SongAnalyzer::run, this, songPath, m_peaks, ++m_generation);
}

// What the stopped run found, and anything it still posts, is dropped: a
// window without a song snaps to nothing.
void SongAnalyzer::stop()
{
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
    ++m_generation;
    m_done = false;
    m_phraseStarts.clear();
    m_durationMs = 0;
    m_peaks.reset();
}

// On the worker thread: every result goes back to the owner's thread, where
// it is dropped if another start() came in between.
void SongAnalyzer::run(std::string songPath, std::shared_ptr<PeakPyramid> peaks, int generation)
{
    auto lastAnnounced = std::chrono::steady_clock::now();
    SongAnalysisOutput output;
    output.peaks = peaks.get();
    output.onProgress = [&](long long samples) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastAnnounced < kProgressInterval) return;
        lastAnnounced = now;
        QMetaObject::invokeMethod(this, [this, samples, generation] {
            if (generation == m_generation) emit peaksGrew(samples);
        }, Qt::QueuedConnection);
    };
    std::string error;
    const bool ok = AnalyzeSong(songPath, output, &error, &m_cancel);
    QMetaObject::invokeMethod(this, [this, ok, error, generation, starts = std::move(output.phraseStarts),
                                     durationMs = output.durationMs, samples = peaks->SampleCount()] {
        if (generation != m_generation) return;
        m_phraseStarts = starts;
        m_durationMs = durationMs;
        m_done = true;
        emit peaksGrew(qint64(samples));
        emit finished(ok, QString::fromStdString(error));
    }, Qt::QueuedConnection);
}
