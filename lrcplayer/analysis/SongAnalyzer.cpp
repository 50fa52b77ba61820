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
    m_found = {};
    m_peaks = std::make_shared<PeakPyramid>(kAnalysisRate);
    m_latest.Supersede();
    m_worker = std::thread(&SongAnalyzer::run, this, songPath, m_peaks, m_latest.Current());
}

// What the stopped run found, and anything it still posts, is dropped: a
// window without a song snaps to nothing.
void SongAnalyzer::stop()
{
    m_latest.Supersede();
    m_cancel = true;
    if (m_worker.joinable()) m_worker.join();
    m_done = false;
    m_found = {};
    m_peaks.reset();
}

// On the worker thread: every result goes back to the owner's thread, where
// it is dropped if another start() came in between.
void SongAnalyzer::run(std::string songPath, std::shared_ptr<PeakPyramid> peaks, CDeliveryGuard::Ticket ticket)
{
    auto lastAnnounced = std::chrono::steady_clock::now();
    SongAnalysisOutput output;
    output.peaks = peaks.get();
    output.onProgress = [&](long long samples) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastAnnounced < kProgressInterval) return;
        lastAnnounced = now;
        m_latest.Post(this, ticket, [this, samples] { emit peaksGrew(samples); });
    };
    std::string error;
    const bool ok = AnalyzeSong(songPath, output, &error, &m_cancel);
    m_latest.Post(this, ticket, [this, ok, error, starts = std::move(output.phraseStarts),
                                 voice = std::move(output.voice), durationMs = output.durationMs,
                                 samples = peaks->SampleCount()] {
        m_found.phraseStarts = starts;
        m_found.voice = voice;
        m_found.durationMs = durationMs;
        m_done = true;
        emit peaksGrew(qint64(samples));
        emit finished(ok, QString::fromStdString(error));
    });
}
