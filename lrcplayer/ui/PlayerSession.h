#pragma once
// What the window does, without widgets: the LRC being fixed, the song playing,
// its analysis, and the selected line. The window maps keys, menus and mouse
// gestures onto these calls and paints what they change.
//
// Times here are heard times unless named otherwise: a line tagged T is heard
// at T minus the file's [offset:] (LrcContent.h), and the player's position is
// a heard time.

#include "components/player/GstPlayer.h"
#include "lrcplayer/analysis/SongAnalyzer.h"
#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/fit/Fit.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class PlayerSession : public QObject {
    Q_OBJECT
public:
    // Replay starts this long before the selected line.
    static constexpr int kReplayLeadMs = 2000;

    explicit PlayerSession(QObject* parent = nullptr);

    LrcDocument& document() { return m_document; }
    const LrcDocument& document() const { return m_document; }
    CGstPlayer& player() { return m_player; }
    SongAnalyzer& analyzer() { return m_analyzer; }

    // Opening. openLrc leaves the document as it was and returns the reason
    // when the file can't be read; an empty path empties the document.
    QString openLrc(const std::string& path);
    // Opens the song in the player, and analyses it once the player is done
    // opening it; an empty path closes what was open.
    void openSong(const std::string& path);
    const std::string& songPath() const { return m_songPath; }

    // The selected line, kept by its tag while edits reorder the rows.
    int selectedRow() const;
    void selectRow(int row);

    int heardMs(int row) const { return m_document.heardMs(row); }
    int positionMs();
    // The row being heard at a position; -1 before the first line.
    int heardRowAt(int positionMs) const { return m_document.rowHeardAt(positionMs); }

    // Edits of the selected line (nothing without one).
    void nudge(int deltaMs);
    void shiftRest(int deltaMs);
    // While playing: the selected line gets the playing position, and the line
    // that came after it is selected. False (and nothing changes) otherwise.
    bool stamp();
    // Snap keeps the line between its neighbours (lrcplayer/analysis/Snap.h).
    enum class SnapOutcome { Moved, NothingNear, NotAnalysed, NoSong, NoLine };
    SnapOutcome snapSelected();
    // Every line's snap, in file order (the review lists them weakest first).
    // A line still where snap put it is not moved again.
    std::vector<SnapProposal> snapProposals();
    // Where snap has put lines, of this song and this document.
    const SnapPlacements& snapPlacements() const { return m_snapPlacements; }
    // The document's lines laid on the analysed song (lrcplayer/fit/Fit.h;
    // its lines are the rows), with the moves it proposes as the document's
    // own: tags and the times they are to hold.
    struct FitCheck {
        FitResult fit;
        std::vector<TimeMove> moves;  // one per fit.moves
    };
    FitCheck checkFit() const;
    // A line dragged in the waveform lane to a heard time: one edit.
    void moveLine(int row, int heardMs);

    // Playback.
    void togglePlay();
    void replay();
    void toStart();
    void seekMs(int ms);
    double speed() const { return m_speed; }
    void setSpeed(double speed);
    void slower();
    void faster();

signals:
    void selectionChanged(int row);
    void speedChanged(double speed);
    // A seek: the position jumped to ms (the player may still be on its way there).
    void positionJumped(int ms);

private:
    void followDocumentReset();
    void followRows();
    void startAnalysis();

    LrcDocument m_document;
    CGstPlayer m_player;
    SongAnalyzer m_analyzer;
    std::string m_songPath;
    bool m_analysisDue = false;  // the song opening in the player is analysed once it opened
    SnapPlacements m_snapPlacements;  // of this song and document
    int m_selectedTag = -1;
    int m_shownRow = -1;  // the row selectionChanged last named
    double m_speed = 1.0;
};
