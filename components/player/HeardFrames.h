#pragma once
// How many frames of a playback stream have been heard, from what the sound
// server reports about the stream now and then and from what the player did to
// it since (wrote, paused, resumed, dropped). No sound server code in here: the
// PulseAudio output feeds it, and tests feed it tables.
//
// What it promises, for a server that reports truthfully:
// - never more than has been heard: before the server starts to play the
//   stream (a sink that wakes up late, a Bluetooth device that connects) the
//   count stays where it is; between reports it runs on by the clock only while
//   the last report had the stream further on than the one before (the server
//   taking more, or its sink playing more), and never far past the last report;
// - never less than what was heard at the last report, so at most a report's
//   interval behind;
// - never going back, and never past what was written;
// - while paused, where the pause found it: what the server plays out then
//   counts from the first report after the resume.
// While the server is gone the stream plays on in silence, in real time, and
// the count follows the clock (a writer that comes late catches up rather than
// setting the song back); once a new server takes the stream, the count runs
// on by the clock until the server plays, and then follows the server (holding
// only while the server's first sound is behind it).

#include <cstdint>
#include <optional>

class CHeardFrames {
public:
    // A returning server whose sound is this close to the silent count takes
    // the count over.
    static constexpr double kRejoinNearSeconds = 0.01;

    explicit CHeardFrames(int nRate) : m_nRate(nRate) {}

    // A server that works in cycles (PipeWire) takes a cycle's frames (its
    // quantum) at the cycle's start and counts them as read, though they are
    // heard only as the cycle plays; its sink latency leaves them out, and its
    // report does not tell when in the cycle it was made. The cycle's length
    // is not reported either: it is the smallest step of the read index seen.
    void SetCycleReports(bool bCycle) { m_bCycleReports = bCycle; }
    int64_t CycleFrames() const { return m_nCycleFrames; }
    bool HasCycleReports() const { return m_bCycleReports; }

    // The new server stream plays `nFrames` of silence before the next frame
    // accepted: the count reaches that frame once the silence is heard.
    void OnSilenceFirst(int64_t nFrames) { m_nStreamStart = m_nAccepted - nFrames; }

    // The server's report, current at monotonic time `dAt`: how many frames it
    // has taken from the stream (counted from the stream's start) and how many
    // of those are still in its sink's buffer, not heard yet. Reports asked for
    // before the last pause, resume, drop or reconnection are ignored: `nEpoch`
    // is the Epoch() at the time the report was asked for.
    void OnReport(unsigned nEpoch, int64_t nRead, int64_t nInSink, double dAt);
    unsigned Epoch() const { return m_nEpoch; }

    // Frames taken from the player: the next ones go to the server stream.
    void OnAccepted(int64_t nFrames) { m_nAccepted += nFrames; }
    void OnPause(double dNow);
    void OnResume(double dNow);
    // Everything accepted so far was dropped (a seek): it counts as heard, and
    // the server's reports count from the frames that come next (a new server
    // stream, or the same one flushed, its reads counted from the flush on).
    void OnDrop(double dNow);
    // The server went away: from now on the stream plays on silently.
    void OnLost(double dNow);
    // A new server took over. The count runs on by the clock until the server
    // plays the stream's own frames; a server that still has sound of its own
    // to play first (a sink that starts late) gets none until then, so that
    // its sound joins the song where the song is: TakesFramesWithin() tells
    // when, and OnRejoinWrite() says the frames that come next go to it. The
    // silent play takes frames a little ahead of the clock: the server plays
    // the frames of silence OnRejoinWrite() returns before the next frame, so
    // that each frame is heard when the count reaches it.
    void OnReconnected(double dNow);
    bool TakesFramesWithin(double dNow, int64_t nFrames) const;
    int64_t OnRejoinWrite(double dNow);
    bool IsRejoinWriting() const { return m_bRejoinWriting; }
    // Since when the new server has had frames it was about to play, while it
    // has not played them (playing time only).
    double RejoinWritingSince() const { return m_dRejoinWritingSince; }

    int64_t Heard(double dNow);
    int64_t Accepted() const { return m_nAccepted; }
    int Rate() const { return m_nRate; }
    bool IsLost() const { return m_bLost; }
    // A new server took the stream and has not played yet.
    bool IsRejoining() const { return m_bRejoining; }
    // True while the last report had the stream further on than the one before.
    bool IsMoving() const { return m_bMoving; }
    bool HasReport() const { return m_report.has_value(); }

private:
    struct SReport {
        int64_t nRead;
        int64_t nInSink;
        double dAt;
    };
    int64_t Estimate(double dNow) const;
    int64_t Silent(double dNow) const;
    void NewEpoch(double dNow);
    void NewStream();
    void NoteReadStep(int64_t nRead);
    bool RejoinsNow(int64_t nRead, int64_t nInSink, double dAt) const;
    int64_t UntilPlayed(double dNow) const;  // frames before the stream's next is heard

    int m_nRate;
    bool m_bCycleReports = false;
    int64_t m_nCycleFrames = 0;  // 0: not seen yet
    unsigned m_nEpoch = 0;
    int64_t m_nAccepted = 0;
    int64_t m_nStreamStart = 0;  // our frame number of the server stream's first frame
    std::optional<SReport> m_report;
    int64_t m_nLastRead = 0;      // frames the server had taken at the last report, any epoch
    int64_t m_nLastReported = 0;  // heard frames of the stream at the last report, any epoch
    bool m_bMoving = false;
    bool m_bPaused = false;
    int64_t m_nFloor = 0;  // the count never goes below this (what was said before)
    // While lost: the silent stream's count at dSilentSince, running unless paused.
    bool m_bLost = false;
    bool m_bRejoining = false;  // a new server took the stream and has not played yet
    bool m_bRejoinWriting = false;  // and it gets frames
    double m_dRejoinWritingSince = 0.0;
    int64_t m_nSilentFrom = 0;
    double m_dSilentSince = 0.0;
};
