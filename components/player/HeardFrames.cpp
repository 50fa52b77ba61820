#include "components/player/HeardFrames.h"

#include "components/player/PlaybackTiming.h"

#include <algorithm>
#include <cmath>

void CHeardFrames::OnReport(unsigned nEpoch, int64_t nRead, int64_t nInSink, double dAt)
{
    if (nEpoch != m_nEpoch || m_bLost) return;
    NoteReadStep(nRead);
    // When in the cycle the server answered is not told: half a cycle is
    // the middle of it.
    if (m_bCycleReports) nInSink += m_nCycleFrames / 2;
    // A paused stream's sink plays out what it holds (or keeps it for the
    // resume): all it read is heard by the time playback goes on.
    nInSink = m_bPaused ? 0 : std::max<int64_t>(0, nInSink);
    // The stream moves while each report has the server taking more of it, or
    // its sink playing more of what it holds (or counting down the sound ahead
    // of it): a server that has not started, or ran dry, holds it still.
    int64_t nReportedHeard = nRead - nInSink;
    m_bMoving = !m_bPaused && (nRead > m_nLastRead || nReportedHeard > m_nLastReported);
    m_nLastRead = nRead;
    m_nLastReported = nReportedHeard;
    m_report = SReport{nRead, nInSink, dAt};
    // The silent count ran on until the new server played the stream's own
    // frames, or took them and is about to: it holds from there until the
    // server's sound catches up with it.
    if (m_bRejoining && m_bRejoinWriting && RejoinsNow(nRead, nInSink, dAt)) {
        m_nFloor = std::min(std::max(m_nFloor, Silent(dAt)), m_nAccepted);
        m_bRejoining = false;
    }
}

// The first step of a stream is left out: a stream may start mid-cycle.
// Steps between reports asked less often than the cycle span several cycles:
// the smallest step seen is the cycle.
void CHeardFrames::NoteReadStep(int64_t nRead)
{
    if (m_nLastRead <= 0 || nRead <= m_nLastRead) return;
    int64_t nStep = nRead - m_nLastRead;
    if (m_nCycleFrames == 0 || nStep < m_nCycleFrames) m_nCycleFrames = nStep;
}

// Every change of what the server is doing starts an epoch: reports asked for
// before it tell about the stream as it was, and the count holds what it said.
void CHeardFrames::NewEpoch(double dNow)
{
    m_nFloor = Heard(dNow);
    m_report.reset();
    m_bMoving = false;
    ++m_nEpoch;
}

void CHeardFrames::OnPause(double dNow)
{
    NewEpoch(dNow);
    m_nSilentFrom = m_nFloor;
    m_bPaused = true;
}

void CHeardFrames::OnResume(double dNow)
{
    NewEpoch(dNow);
    m_dRejoinWritingSince = dNow;  // a paused server plays nothing
    m_dSilentSince = dNow;
    m_bPaused = false;
}

void CHeardFrames::NewStream()
{
    m_nStreamStart = m_nAccepted;
    m_nLastRead = m_nLastReported = 0;
}

void CHeardFrames::OnDrop(double dNow)
{
    NewEpoch(dNow);
    NewStream();
    m_nFloor = m_nSilentFrom = m_nAccepted;
    m_dSilentSince = dNow;
}

void CHeardFrames::OnLost(double dNow)
{
    if (m_bLost) return;
    NewEpoch(dNow);
    m_bLost = true;
    m_bRejoining = m_bRejoinWriting = false;
    m_nSilentFrom = m_nFloor;
    m_dSilentSince = dNow;
}

bool CHeardFrames::RejoinsNow(int64_t nRead, int64_t nInSink, double dAt) const
{
    if (nRead - nInSink > 0) return true;
    auto nNear = static_cast<int64_t>(kRejoinNearSeconds * m_nRate);
    return nRead > 0 && m_nStreamStart + nRead - nInSink >= Silent(dAt) - nNear;
}

int64_t CHeardFrames::UntilPlayed(double dNow) const
{
    if (!m_report) return 0;
    double dSince = std::max(0.0, dNow - m_report->dAt);
    return m_report->nInSink - m_report->nRead - static_cast<int64_t>(std::floor(dSince * m_nRate));
}

bool CHeardFrames::TakesFramesWithin(double dNow, int64_t nFrames) const
{
    return m_report && UntilPlayed(dNow) <= nFrames;
}

int64_t CHeardFrames::OnRejoinWrite(double dNow)
{
    int64_t nHole = std::max<int64_t>(0, m_nAccepted - Silent(dNow) - UntilPlayed(dNow));
    m_nStreamStart = m_nAccepted - nHole;
    m_bRejoinWriting = true;
    m_dRejoinWritingSince = dNow;
    return nHole;
}

void CHeardFrames::OnReconnected(double dNow)
{
    NewEpoch(dNow);
    m_bLost = false;
    m_bRejoining = true;
    m_bRejoinWriting = false;
    m_nSilentFrom = m_nFloor;
    m_dSilentSince = dNow;
    NewStream();
}

int64_t CHeardFrames::Silent(double dNow) const
{
    double dRun = m_bPaused ? 0.0 : std::max(0.0, dNow - m_dSilentSince);
    return m_nSilentFrom + static_cast<int64_t>(std::floor(dRun * m_nRate));
}

// While paused the count holds where the pause found it, whatever the server
// says meanwhile (PulseAudio plays out what its sink holds, PipeWire keeps its
// cycle for the resume): the pipeline took the song's place from the count at
// the pause and takes it up from there at the resume, so a count that moved in
// between would set the song's clock apart from its sound (until GStreamer
// closes the gap with a moment of silence). The first report after the resume
// tells what was heard meanwhile.
int64_t CHeardFrames::Estimate(double dNow) const
{
    if (m_bPaused) return m_nFloor;
    if (m_bLost || (m_bRejoining && !m_bMoving)) return Silent(dNow);
    if (!m_report) return m_nFloor;
    int64_t nHeard = m_nStreamStart + m_report->nRead - m_report->nInSink;
    if (m_bMoving) {
        double dRun = CarriedSeconds(dNow - m_report->dAt);
        nHeard += static_cast<int64_t>(std::floor(dRun * m_nRate));
    }
    return nHeard;
}

int64_t CHeardFrames::Heard(double dNow)
{
    m_nFloor = std::min(std::max(Estimate(dNow), m_nFloor), m_nAccepted);
    return m_nFloor;
}
