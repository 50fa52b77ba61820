/*
 * Builds the transport row of play/pause, position slider, time label and speed list, and turns
 * user actions on them into playPauseClicked, seekRequested and speedChosen. The show methods push
 * the player's state back in. The slider's range follows the duration, and its value is not set
 * while the user holds it. The controls take focus only on a click.
 */
#include "lrcplayer/ui/TransportBar.h"

#include "components/player/GstTransportIcons.h"
#include "lrcplayer/ui/Speeds.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kButtonSide = 32;
constexpr int kIconSide = 20;

}  // namespace

QString PositionText(int ms)
{
    // The time is cut to centiseconds and the minutes are never wrapped: 83456 ms gives 8345
    // centiseconds, which is 1 minute, 23 seconds and 45 hundredths, shown as "01:23.45".
    const int centis = ms / 10;
    return QStringLiteral("%1:%2.%3")
        .arg(centis / 6000, 2, 10, QChar('0'))
        .arg(centis / 100 % 60, 2, 10, QChar('0'))
        .arg(centis % 100, 2, 10, QChar('0'));
}

TransportBar::TransportBar(QWidget* parent)
    : QWidget(parent), m_playPause(new QToolButton(this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_time(new QLabel(this)), m_speed(new QComboBox(this))
{
    setObjectName(QStringLiteral("transportBar"));
    m_playPause->setObjectName(QStringLiteral("playPause"));
    m_playPause->setFixedSize(kButtonSide, kButtonSide);
    m_playPause->setIconSize(QSize(kIconSide, kIconSide));
    m_playPause->setToolTip(QStringLiteral("播放 / 暂停 (空格)"));
    m_slider->setObjectName(QStringLiteral("positionSlider"));
    m_time->setObjectName(QStringLiteral("positionTime"));
    m_speed->setObjectName(QStringLiteral("speed"));
    m_speed->setToolTip(QStringLiteral("播放速度 ([ 减慢, ] 加快, 音调不变)"));
    // Each entry stores its speed as data, so activated can read the speed back and showSpeed can
    // find the entry by it.
    for (double speed : kPlaybackSpeeds) m_speed->addItem(QStringLiteral("%1×").arg(speed), speed);
    // The label's width is measured on the widest two-digit-minute text plus a margin, so it does
    // not change size as the digits change.
    m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("00:00.00 / 00:00.00")) + 8);
    for (QWidget* w : {static_cast<QWidget*>(m_playPause), static_cast<QWidget*>(m_slider),
                       static_cast<QWidget*>(m_speed)})
        w->setFocusPolicy(Qt::ClickFocus);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(m_playPause);
    row->addWidget(m_slider, 1);
    row->addWidget(m_time);
    row->addWidget(new QLabel(QStringLiteral("速度"), this));
    row->addWidget(m_speed);

    showPlaying(false);
    showPosition(0, 0);
    showSpeed(1.0);
    connect(m_playPause, &QToolButton::clicked, this, &TransportBar::playPauseClicked);
    // A drag seeks only once, to the value where the slider is released.
    connect(m_slider, &QSlider::sliderReleased, this, [this] { emit seekRequested(m_slider->value()); });
    // SliderMove actions come from dragging and are left to the release; page steps and other
    // actions seek at once to the new slider position.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QSlider::SliderMove) emit seekRequested(m_slider->sliderPosition());
    });
    // activated fires only on a user choice, so setCurrentIndex in showSpeed does not send
    // speedChosen back.
    connect(m_speed, &QComboBox::activated, this,
            [this](int index) { emit speedChosen(m_speed->itemData(index).toDouble()); });
}

void TransportBar::showPlaying(bool playing)
{
    m_playPause->setIcon(TransportIcon(playing ? ETransportGlyph::Pause : ETransportGlyph::Play));
}

void TransportBar::showPosition(int ms, int durationMs)
{
    m_time->setText(PositionText(ms) + QStringLiteral(" / ") + PositionText(durationMs));
    // The range is reset only when the duration differs.
    if (m_slider->maximum() != durationMs) m_slider->setRange(0, durationMs);
    // While the slider is held down the playing position leaves it alone, so the user's drag is
    // not overwritten.
    if (!m_slider->isSliderDown()) m_slider->setValue(ms);
}

void TransportBar::showSpeed(double speed)
{
    // The lookup needs an exact match on the stored value; a speed that is not in the list leaves
    // the choice unchanged.
    const int index = m_speed->findData(speed);
    if (index >= 0) m_speed->setCurrentIndex(index);
}
