#pragma once
// The word strip: the words of one line as blocks on the line's stretch of
// time, under the waveform lane. The word being heard is lit, the selected
// one framed, each word's start a marker to drag. While it has the focus it
// keeps its own keys from the window's shortcuts:
//   Left/Right            the previous/next word
//   Enter                 while playing, the selected word starts at the
//                         playing position and the next word is selected; held
//                         past 150 ms, its release ends the word there
//   R                     replay from 1 s before the line
//   Escape, W             close
// The moves of the selected word are the window's commands (Alt with the
// arrows, KeyTable.cpp). It only asks (signals); the window edits the
// document and shows the line again. Times are heard times (PlayerSession.h).

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

struct StripWord {
    QString text;
    int startMs = 0;
};

struct StripLine {
    int startMs = 0;  // the line's time
    int endMs = 0;    // the end of its stretch: the next line's time or the song's end
    std::vector<StripWord> words;
    std::optional<int> endTagMs;  // where the last word's singing ends, when tagged
};

class WordStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSmallStepMs = 10;
    static constexpr int kBigStepMs = 100;
    static constexpr int kReplayLeadMs = 1000;
    // A release of Enter sooner than this after its press ends no word.
    static constexpr int kHeldEnterMs = 150;
    static constexpr int kMarkerGrabPixels = 5;

    explicit WordStrip(QWidget* parent = nullptr);

    // The playing position (heard ms) and whether the song plays, read on Enter.
    void setPlayback(std::function<int()> positionMs, std::function<bool()> playing);

    // Shows a line; the selection stays where it was when the line is the same.
    void setLine(const StripLine& line, bool sameLine);
    const StripLine& line() const { return m_line; }
    int selectedWord() const { return m_selected; }
    void selectWord(int word);
    void setPlayhead(int ms);
    // The selected word, deltaMs later (earlier when negative).
    void moveSelected(int deltaMs);
    // The word being heard at ms: -1 outside the line's words.
    int wordAt(int ms) const;
    // A word that starts before its line's time or before a word ahead of it
    // is out of order: it is marked (↑) and shown over the others.
    bool isOutOfOrder(int word) const;
    QString wordLabel(int word) const;
    QRectF wordBlock(int word) const;

    double xOfMs(double ms) const;
    double msAtX(double x) const;

    QSize sizeHint() const override { return {800, 44}; }

signals:
    // A word dragged or moved by the keys; a word tapped with Enter.
    void wordMoveRequested(int word, int heardMs);
    void wordTapped(int word, int heardMs);
    void wordEndRequested(int word, int heardMs);
    void replayRequested(int heardMs);
    // Enter while the song is not playing: nothing to tap.
    void tapWhileStopped();
    void closeRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool isStripKey(const QKeyEvent& key) const;
    void tapPress();
    void tapRelease();
    int wordEndMs(int word) const;
    int wordAtX(double x) const;
    int markerAt(double x) const;
    void paintWord(QPainter& p, int word) const;

    StripLine m_line;
    std::vector<bool> m_outOfOrder;  // per word
    int m_selected = 0;
    int m_playheadMs = -1;
    std::function<int()> m_positionMs;
    std::function<bool()> m_playing;
    int m_tappedWord = -1;  // the word the held Enter started
    int m_tapPressMs = 0;
    QElapsedTimer m_tapClock;
    int m_dragWord = -1;
    int m_dragMs = 0;
};
