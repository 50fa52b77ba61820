#pragma once
// The window's word features over a PlayerSession: the word strip of the
// selected line (W), words tapped while playing, a word dragged or moved by
// the keys, and words placed by themselves for the selected line (Ctrl+W) or
// for every line without word tags (Ctrl+Shift+W, for review). Times on the
// strip are heard times; the document keeps the tags' own.

#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/document/WordTiming.h"
#include "lrcplayer/ui/WordStrip.h"

#include <QObject>

#include <vector>

class PlayerSession;

class WordEditor : public QObject {
    Q_OBJECT
public:
    WordEditor(PlayerSession& session, WordStrip& strip, QObject* parent = nullptr);

    bool isOpen() const;
    void open();    // the strip of the selected line, with the focus
    void close();
    void toggle() { isOpen() ? close() : open(); }
    // Shows the line again after the document or the selection changed.
    void refresh();
    void setPlayhead(int positionMs);

    enum class PlaceOutcome { Placed, NotAnalysed, NoWords };
    PlaceOutcome placeSelected();
    // Every timed line without word tags, placed; empty before the analysis is done.
    std::vector<WordProposal> proposeUntagged() const;

signals:
    void opened();
    void closed();

private:
    StripLine lineOf(int row);
    int lineLimitMs(int row) const;
    std::vector<int> onsetsMs() const;
    void moveWord(int word, int heardMs);
    void tapWord(int word, int heardMs);
    void endWord(int word, int heardMs);
    bool translationFollows(int word) const;
    void endBeforeTranslation(int row, int word, int heardMs);
    void timeUntagged(int word, int heardMs, bool pushLater);

    PlayerSession& m_session;
    WordStrip& m_strip;
    int m_tag = -1;                 // the strip's line, by its first time tag
    std::vector<int> m_docWords;    // a strip word's index among the document's words
    LineWordTimes m_guess;          // for a line without word tags: where its words likely are
};
