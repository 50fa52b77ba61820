#include "lrcplayer/ui/PlayerSession.h"

#include "lrcplayer/ui/Speeds.h"

#include <algorithm>
#include <cmath>

PlayerSession::PlayerSession(QObject* parent) : QObject(parent)
{
    connect(&m_document, &LrcDocument::reset, this, &PlayerSession::followDocumentReset);
    connect(&m_document, &LrcDocument::rowsChanged, this, &PlayerSession::followRows);
    connect(&m_player, &CGstPlayer::opened, this, &PlayerSession::startAnalysis);
    connect(&m_player, &CGstPlayer::openFailed, this, &PlayerSession::startAnalysis);
}

QString PlayerSession::openLrc(const std::string& path)
{
    if (path.empty()) {
        m_document.setBytes({});
        return {};
    }
    QString error;
    m_document.open(path, &error);
    return error;
}

void PlayerSession::openSong(const std::string& path)
{
    m_songPath = path;
    m_analysisDue = !path.empty();
    m_analyzer.stop();  // the song before is not shown for this one meanwhile
    m_snapPlacements.clear();
    if (path.empty()) {
        m_player.close();
        return;
    }
    m_player.open(path);
    m_player.setRate(m_speed);
}

// The analysis decodes the whole song on a thread of its own: it starts once
// the player is done opening it, so that it does not take the processor from
// the window's first frame or from the player's own start.
void PlayerSession::startAnalysis()
{
    if (!m_analysisDue) return;
    m_analysisDue = false;
    m_analyzer.start(m_songPath);
}

int PlayerSession::selectedRow() const
{
    return m_selectedTag < 0 ? -1 : m_document.rowOfTag(m_selectedTag);
}

void PlayerSession::selectRow(int row)
{
    if (row < 0 || row >= m_document.rowCount()) return;
    m_selectedTag = m_document.tagAtRow(row);
    followRows();
}

// A new document: its first timed line is selected.
void PlayerSession::followDocumentReset()
{
    m_snapPlacements.clear();
    m_selectedTag = m_document.rowCount() > 0 ? m_document.tagAtRow(0) : -1;
    m_shownRow = -2;  // announce even an unchanged row: the line is another
    followRows();
}

// Edits reorder rows: the selected line may stand on another row now.
void PlayerSession::followRows()
{
    const int row = selectedRow();
    if (row == m_shownRow) return;
    m_shownRow = row;
    emit selectionChanged(row);
}

int PlayerSession::positionMs()
{
    return int(std::lround(m_player.position() * 1000.0));
}

void PlayerSession::nudge(int deltaMs)
{
    if (selectedRow() >= 0) m_document.moveTime(selectedRow(), deltaMs);
}

void PlayerSession::shiftRest(int deltaMs)
{
    if (selectedRow() >= 0) m_document.shiftFrom(selectedRow(), deltaMs);
}

bool PlayerSession::stamp()
{
    const int row = selectedRow();
    if (row < 0 || m_player.playState() != CGstPlayer::EPlayState::Playing) return false;
    const int nextTag = row + 1 < m_document.rowCount() ? m_document.tagAtRow(row + 1) : -1;
    m_document.setHeardTime(row, positionMs());
    if (nextTag >= 0) selectRow(m_document.rowOfTag(nextTag));
    return true;
}

PlayerSession::SnapOutcome PlayerSession::snapSelected()
{
    const int row = selectedRow();
    if (row < 0) return SnapOutcome::NoLine;
    if (m_songPath.empty()) return SnapOutcome::NoSong;
    if (!m_analyzer.isDone()) return SnapOutcome::NotAnalysed;
    const int tag = m_document.tagAtRow(row);
    const std::optional<SnapProposal> snapped = m_analyzer.proposeSnapOf(m_document.content(), m_snapPlacements, tag);
    if (!snapped) return SnapOutcome::NothingNear;
    m_document.setTime(row, snapped->newTimeMs);
    m_snapPlacements[tag] = m_document.content().TimeOfTag(tag);
    return SnapOutcome::Moved;
}

// A proposal taken leaves its line at the time proposed: the next snap-all
// knows the line by that and leaves it.
std::vector<SnapProposal> PlayerSession::snapProposals()
{
    std::vector<SnapProposal> proposals = m_analyzer.proposeSnaps(m_document.content(), m_snapPlacements);
    for (const SnapProposal& p : proposals) m_snapPlacements[p.tag] = p.newTimeMs;
    return proposals;
}

PlayerSession::FitCheck PlayerSession::checkFit() const
{
    FitCheck check{FitLines(m_analyzer.analysis(), m_document.heardTimes()), {}};
    for (const FitMove& move : check.fit.moves)
        check.moves.push_back({m_document.tagAtRow(move.line), int(m_document.tagTimeHeardAt(move.newMs))});
    return check;
}

void PlayerSession::moveLine(int row, int heardMs)
{
    m_document.setHeardTime(row, heardMs);
}

void PlayerSession::togglePlay()
{
    if (m_player.playState() == CGstPlayer::EPlayState::Playing) m_player.pause();
    else m_player.play();
}

void PlayerSession::replay()
{
    const int row = selectedRow();
    if (row < 0 || !m_player.isOpen()) return;
    seekMs(std::max(0, heardMs(row) - kReplayLeadMs));
    m_player.play();
}

// Home: the song's start, and the first line selected.
void PlayerSession::toStart()
{
    seekMs(0);
    selectRow(0);
}

void PlayerSession::seekMs(int ms)
{
    m_player.seek(std::max(0, ms) / 1000.0);
    emit positionJumped(std::max(0, ms));
}

void PlayerSession::setSpeed(double speed)
{
    if (speed == m_speed) return;
    m_speed = speed;
    m_player.setRate(speed);
    emit speedChanged(speed);
}

void PlayerSession::slower() { setSpeed(SlowerSpeed(m_speed)); }

void PlayerSession::faster() { setSpeed(FasterSpeed(m_speed)); }
