#pragma once
// The song's analysis in the background, for a window: the waveform's peaks
// fill in while the song decodes (peaksGrew), the phrase starts come at the
// end (finished). A window works before it is done. Signals are delivered on
// the thread that owns the analyzer.

#include "lrcplayer/analysis/PeakPyramid.h"
#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/SnapProposals.h"
#include "platform/DeliveryGuard.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SongAnalyzer : public QObject {
    Q_OBJECT
public:
    explicit SongAnalyzer(QObject* parent = nullptr);
    ~SongAnalyzer() override;  // stops a running analysis and waits for it

    // Starts analysing a song; a running analysis is stopped first.
    void start(const std::string& songPath);
    // Stops the analysis and forgets the song: nothing more comes of it, not
    // even what it had sent already, and nothing is done until the next start().
    void stop();
    bool isDone() const { return m_done; }

    // The peaks so far (filled from the worker thread, safe to read any time);
    // null before a start() and after stop().
    std::shared_ptr<const PeakPyramid> peaks() const { return m_peaks; }
    // What the analysis found, once finished(true) came (its peaks are
    // peaks()); empty before.
    const SongAnalysisOutput& analysis() const { return m_found; }
    const std::vector<PhraseStart>& phraseStarts() const { return m_found.phraseStarts; }
    long long durationMs() const { return m_found.durationMs; }
    // The voice's level, for placing words; empty until finished.
    const VoiceLevel& voice() const { return m_found.voice; }

    // Snap on the phrase starts found (lrcplayer/analysis/Snap.h).
    std::optional<int> snapTime(int timeMs, SnapBounds bounds = {}) const
    {
        return SnapTime(m_found.phraseStarts, timeMs, bounds);
    }
    std::vector<SnapProposal> proposeSnaps(const LrcContent& content, const SnapPlacements& placed = {}) const
    {
        return ProposeSnaps(content, m_found.phraseStarts, placed);
    }
    // S: one line as snap-all would place it (ProposeSnapOf).
    std::optional<SnapProposal> proposeSnapOf(const LrcContent& content, const SnapPlacements& placed, int tag) const
    {
        return ProposeSnapOf(content, m_found.phraseStarts, placed, tag);
    }

signals:
    // More peaks are there: sampleCount samples at PeakPyramid::SampleRate().
    void peaksGrew(qint64 sampleCount);
    // The analysis ended: ok, or the reason it could not decode the song.
    void finished(bool ok, const QString& error);

private:
    void run(std::string songPath, std::shared_ptr<PeakPyramid> peaks, CDeliveryGuard::Ticket ticket);

    std::shared_ptr<PeakPyramid> m_peaks;
    SongAnalysisOutput m_found;  // without peaks or progress
    bool m_done = false;
    CDeliveryGuard m_latest;  // superseded by each start: results of the song before are dropped
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};
