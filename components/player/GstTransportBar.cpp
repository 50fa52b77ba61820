/*
 * Builds the transport bar's widgets, wires their signals to the STransportActions it was given,
 * and offers Show methods through which the player mirrors its state on them. User input leaves
 * only through m_actions. The Show methods change widgets in ways that do not echo back as
 * actions, either by blocking signals or by relying on signals that fire only on user input.
 * Positions travel as seconds outside the bar and as whole milliseconds on the position slider.
 */
#include "components/player/GstTransportBar.h"

#include "components/player/GstTransportIcons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kRowHeight = 20;
constexpr int kButtonWidth = 24;
constexpr int kRateWidth = 62;
constexpr int kVolumeWidth = 64;
constexpr int kSeekStepMs = 1000;  // arrow keys
constexpr int kSeekPageMs = 5000;  // page keys and clicks on the groove
constexpr double kRates[] = {1.0, 0.75, 0.5};
constexpr const char* kRateNames[] = {"1\u00d7", "0.75\u00d7", "0.5\u00d7"};

QString ClockText(double dSeconds)
{
    // Negative times show as 0:00 and fractions are dropped, so 125.9 s gives 2:05 (minutes
    // unpadded, seconds padded to two digits).
    long nSeconds = static_cast<long>(std::floor(std::max(0.0, dSeconds)));
    return QString("%1:%2").arg(nSeconds / 60).arg(nSeconds % 60, 2, 10, QChar('0'));
}

QToolButton* MakeButton(QWidget* pParent, ETransportGlyph glyph, const char* pszName)
{
    auto* pButton = new QToolButton(pParent);
    pButton->setObjectName(pszName);
    pButton->setIcon(TransportIcon(glyph));
    pButton->setFixedSize(kButtonWidth, kRowHeight);
    pButton->setAutoRaise(true);
    return pButton;
}

// Rounds to the nearest millisecond, so 2.0004 s gives 2000; the position slider works in these
// units.
int Milliseconds(double dSeconds) { return static_cast<int>(std::lround(dSeconds * 1000.0)); }

}  // namespace

QString TransportTimeText(double dPosition, double dDuration)
{
    return ClockText(dPosition) + " / " + ClockText(dDuration);
}

CGstTransportBar::CGstTransportBar(QWidget* pParent, STransportActions actions)
    : QWidget(pParent), m_actions(std::move(actions))
{
    m_pPosition = new QSlider(Qt::Horizontal, this);
    m_pPosition->setObjectName("position");
    m_pPosition->setFixedHeight(kRowHeight);
    m_pPosition->setSingleStep(kSeekStepMs);
    m_pPosition->setPageStep(kSeekPageMs);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(2, 1, 2, 1);
    pLayout->setSpacing(2);
    pLayout->addWidget(m_pPosition);
    pLayout->addWidget(MakeButtonRow());
    ConnectControls();
    // With no media yet, the position slider, play/pause and stop start disabled.
    ShowMediaOpen(false);
    ShowTime(0.0, 0.0);
}

QWidget* CGstTransportBar::MakeButtonRow()
{
    auto* pRow = new QWidget(this);
    m_pPlayPause = MakeButton(pRow, ETransportGlyph::Play, "playPause");
    m_pStop = MakeButton(pRow, ETransportGlyph::Stop, "stop");
    m_pTime = new QLabel(pRow);
    m_pTime->setObjectName("time");
    m_pStatus = new QLabel(pRow);
    m_pStatus->setObjectName("status");
    // Hidden until ShowStatus gets a non-empty text.
    m_pStatus->hide();
    m_pRate = new QComboBox(pRow);
    m_pRate->setObjectName("rate");
    m_pRate->setFixedSize(kRateWidth, kRowHeight);
    // Each item carries its rate as item data, which both the activated handler and ShowRate read,
    // so kRateNames and kRates must stay in the same order.
    for (std::size_t i = 0; i < std::size(kRates); ++i) m_pRate->addItem(kRateNames[i], kRates[i]);
    m_pVolume = new QSlider(Qt::Horizontal, pRow);
    m_pVolume->setObjectName("volume");
    m_pVolume->setRange(0, 100);
    m_pVolume->setFixedSize(kVolumeWidth, kRowHeight);

    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(2);
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{m_pPlayPause, m_pStop, m_pTime, m_pStatus}) {
        pLayout->addWidget(pWidget);
    }
    // The stretch pushes the rate and volume to the right end of the row.
    pLayout->addStretch(1);
    pLayout->addWidget(m_pRate);
    pLayout->addWidget(m_pVolume);
    return pRow;
}

void CGstTransportBar::ConnectControls()
{
    connect(m_pPlayPause, &QToolButton::clicked, this, [this] { OnPlayPause(); });
    connect(m_pStop, &QToolButton::clicked, this, [this] { m_actions.stop(); });
    // Drags seek once, on release; clicks on the groove and keys seek at once.
    connect(m_pPosition, &QSlider::sliderReleased, this,
            [this] { m_actions.seek(m_pPosition->value() / 1000.0); });
    // ShowTime blocks this signal while it moves the handle, so only the user's clicks and keys
    // reach seek.
    connect(m_pPosition, &QSlider::valueChanged, this, [this](int nValue) {
        if (!m_pPosition->isSliderDown()) m_actions.seek(nValue / 1000.0);
    });
    // activated fires only on a user's choice, so ShowRate's setCurrentIndex never calls setRate
    // back.
    connect(m_pRate, qOverload<int>(&QComboBox::activated), this,
            [this](int nIndex) { m_actions.setRate(m_pRate->itemData(nIndex).toDouble()); });
    connect(m_pVolume, &QSlider::valueChanged, this,
            [this](int nValue) { m_actions.setVolume(nValue); });
}

void CGstTransportBar::OnPlayPause()
{
    // m_bPlaying is what ShowPlaying last said, not what the click asked for; the icon changes
    // only when the player reports its new state.
    if (m_bPlaying) {
        m_actions.pause();
    } else {
        m_actions.play();
    }
}

void CGstTransportBar::ShowMediaOpen(bool bOpen)
{
    // The rate and volume stay usable with no media open.
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pPosition, m_pPlayPause, m_pStop}) {
        pWidget->setEnabled(bOpen);
    }
}

void CGstTransportBar::ShowPlaying(bool bPlaying)
{
    m_bPlaying = bPlaying;
    m_pPlayPause->setIcon(TransportIcon(bPlaying ? ETransportGlyph::Pause : ETransportGlyph::Play));
}

void CGstTransportBar::ShowTime(double dPosition, double dDuration)
{
    m_pTime->setText(TransportTimeText(dPosition, dDuration));
    // During a drag only the text follows the player, so the handle stays where the user holds it.
    if (m_pPosition->isSliderDown()) return;
    QSignalBlocker quiet(m_pPosition);
    // A duration of 0 gives the range 0..0, which pins the handle at the start.
    m_pPosition->setRange(0, Milliseconds(dDuration));
    m_pPosition->setValue(Milliseconds(dPosition));
}

void CGstTransportBar::ShowStatus(const QString& strStatus)
{
    m_pStatus->setText(strStatus);
    m_pStatus->setVisible(!strStatus.isEmpty());
    // The status and the time share one spot, so exactly one of them shows.
    m_pTime->setVisible(strStatus.isEmpty());
}

void CGstTransportBar::ShowRate(double dRate)
{
    // An unlisted rate such as 1.25 adds an item "1.25×" once; later calls find that item by its
    // data.
    int nIndex = m_pRate->findData(dRate);
    if (nIndex < 0) {
        m_pRate->addItem(QString::number(dRate) + "\u00d7", dRate);
        nIndex = m_pRate->count() - 1;
    }
    m_pRate->setCurrentIndex(nIndex);
}

void CGstTransportBar::ShowVolume(long nVolume)
{
    // Blocking signals keeps the player's own volume from being sent back to it through setVolume.
    QSignalBlocker quiet(m_pVolume);
    m_pVolume->setValue(static_cast<int>(nVolume));
}

void CGstTransportBar::ShowControls(bool bVisible)
{
    // The direct children are the position slider and the button row, so the bar's whole contents
    // hide while the bar itself keeps its place.
    for (QWidget* pChild : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        pChild->setVisible(bVisible);
    }
}
