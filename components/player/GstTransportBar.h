#pragma once
// The player's own transport bar, laid out in two rows for its 347x45 rectangle:
// the position slider on top; play/pause, stop, the time (or what went wrong:
// a file that did not open, the sound output lost), the rate and the volume
// below. It turns clicks into the player's operations and shows what the
// player tells it. It never moves the slider while the user drags it: the seek
// happens on release.

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

// What the bar asks of the player.
struct STransportActions {
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> stop;
    std::function<void(double)> seek;     // seconds
    std::function<void(double)> setRate;  // 1, 0.75, 0.5
    std::function<void(long)> setVolume;  // 0..100
};

class CGstTransportBar : public QWidget {
public:
    CGstTransportBar(QWidget* pParent, STransportActions actions);

    void ShowMediaOpen(bool bOpen);
    void ShowPlaying(bool bPlaying);
    void ShowTime(double dPosition, double dDuration);
    // A short text in place of the time until it is cleared with an empty one.
    void ShowStatus(const QString& strStatus);
    void ShowRate(double dRate);
    void ShowVolume(long nVolume);
    void ShowControls(bool bVisible);

private:
    QWidget* MakeButtonRow();
    void ConnectControls();
    void OnPlayPause();

    STransportActions m_actions;
    bool m_bPlaying = false;
    QSlider* m_pPosition;  // children: Qt owns them
    QToolButton* m_pPlayPause;
    QToolButton* m_pStop;
    QLabel* m_pTime;
    QLabel* m_pStatus;
    QComboBox* m_pRate;
    QSlider* m_pVolume;
};

// "m:ss / m:ss", whole seconds rounded down.
QString TransportTimeText(double dPosition, double dDuration);
