#pragma once
// Play/pause, the position (a slider to seek and the time), and the speed.
// Turns clicks into what they mean; while the user drags the slider the
// position does not move it.

#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

class TransportBar : public QWidget {
    Q_OBJECT
public:
    explicit TransportBar(QWidget* parent = nullptr);

    void showPlaying(bool playing);
    void showPosition(int ms, int durationMs);
    void showSpeed(double speed);

signals:
    void playPauseClicked();
    void seekRequested(int ms);
    void speedChosen(double speed);

private:
    QToolButton* m_playPause;
    QSlider* m_slider;
    QLabel* m_time;
    QComboBox* m_speed;
};

// "mm:ss.cc", as the status bar and the transport show a position.
QString PositionText(int ms);
