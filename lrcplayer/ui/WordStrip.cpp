#include "lrcplayer/ui/WordStrip.h"

#include "lrcplayer/ui/PlayerLook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInset = 6;         // left and right of the line's stretch
constexpr int kMarkerHeight = 6;  // the grip atop each word start
constexpr int kFrameWidth = 2;

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

WordStrip::WordStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wordStrip"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setMinimumHeight(36);
}

void WordStrip::setPlayback(std::function<int()> positionMs, std::function<bool()> playing)
{
    m_positionMs = std::move(positionMs);
    m_playing = std::move(playing);
}

void WordStrip::setLine(const StripLine& line, bool sameLine)
{
    m_line = line;
    if (!sameLine) m_selected = 0;
    m_selected = std::clamp(m_selected, 0, std::max(0, int(m_line.words.size()) - 1));
    update();
}

void WordStrip::selectWord(int word)
{
    if (m_line.words.empty()) return;
    m_selected = std::clamp(word, 0, int(m_line.words.size()) - 1);
    update();
}

void WordStrip::setPlayhead(int ms)
{
    if (ms == m_playheadMs) return;
    m_playheadMs = ms;
    update();
}

int WordStrip::wordEndMs(int word) const
{
    if (word + 1 < int(m_line.words.size())) return m_line.words[std::size_t(word) + 1].startMs;
    return m_line.endTagMs.value_or(m_line.endMs);
}

int WordStrip::wordAt(int ms) const
{
    for (int k = int(m_line.words.size()) - 1; k >= 0; --k) {
        if (ms >= m_line.words[std::size_t(k)].startMs) return ms < wordEndMs(k) ? k : -1;
    }
    return -1;
}

double WordStrip::xOfMs(double ms) const
{
    const double span = std::max(1, m_line.endMs - m_line.startMs);
    return kInset + (ms - m_line.startMs) * (width() - 2 * kInset) / span;
}

double WordStrip::msAtX(double x) const
{
    const double span = std::max(1, m_line.endMs - m_line.startMs);
    return m_line.startMs + (x - kInset) * span / std::max(1, width() - 2 * kInset);
}

// Enter, the arrows, R, W and Escape are the strip's while it has the focus.
bool WordStrip::isStripKey(const QKeyEvent& key) const
{
    const auto mods = key.modifiers() & ~(Qt::KeypadModifier);
    const bool plain = mods == Qt::NoModifier;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        return plain || mods == Qt::AltModifier || mods == (Qt::AltModifier | Qt::ShiftModifier);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_R:
    case Qt::Key_W:
    case Qt::Key_Escape: return plain;
    default: return false;
    }
}

bool WordStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isStripKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void WordStrip::keyPressEvent(QKeyEvent* event)
{
    if (!isStripKey(*event)) return QWidget::keyPressEvent(event);
    const bool alt = event->modifiers() & Qt::AltModifier;
    const int step = event->modifiers() & Qt::ShiftModifier ? kBigStepMs : kSmallStepMs;
    switch (event->key()) {
    case Qt::Key_Left: alt ? moveSelected(-step) : selectWord(m_selected - 1); break;
    case Qt::Key_Right: alt ? moveSelected(step) : selectWord(m_selected + 1); break;
    case Qt::Key_R: emit replayRequested(std::max(0, m_line.startMs - kReplayLeadMs)); break;
    case Qt::Key_W:
    case Qt::Key_Escape: emit closeRequested(); break;
    default:
        if (!event->isAutoRepeat()) tapPress();
    }
}

void WordStrip::keyReleaseEvent(QKeyEvent* event)
{
    if (IsEnter(event->key()) && !event->isAutoRepeat()) return tapRelease();
    QWidget::keyReleaseEvent(event);
}

void WordStrip::moveSelected(int deltaMs)
{
    if (m_line.words.empty()) return;
    emit wordMoveRequested(m_selected, m_line.words[std::size_t(m_selected)].startMs + deltaMs);
}

void WordStrip::tapPress()
{
    m_tappedWord = -1;
    if (m_line.words.empty() || !m_positionMs || !m_playing) return;
    if (!m_playing()) return emit tapWhileStopped();
    m_tappedWord = m_selected;
    m_tapPressMs = m_positionMs();
    m_tapClock.start();
    emit wordTapped(m_tappedWord, m_tapPressMs);
    selectWord(m_selected + 1);
}

void WordStrip::tapRelease()
{
    const int word = std::exchange(m_tappedWord, -1);
    if (word < 0 || !m_positionMs) return;
    // How long the key was held, in the hand's time whatever the speed.
    if (m_tapClock.elapsed() >= kHeldEnterMs) emit wordEndRequested(word, m_positionMs());
}

int WordStrip::markerAt(double x) const
{
    int best = -1;
    double bestDistance = kMarkerGrabPixels + 1;
    for (int k = 0; k < int(m_line.words.size()); ++k) {
        const double distance = std::abs(xOfMs(m_line.words[std::size_t(k)].startMs) - x);
        if (distance < bestDistance) best = k, bestDistance = distance;
    }
    return best;
}

void WordStrip::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const double x = event->position().x();
    m_dragWord = markerAt(x);
    if (m_dragWord >= 0) {
        m_dragMs = m_line.words[std::size_t(m_dragWord)].startMs;
        selectWord(m_dragWord);
        return;
    }
    const int word = wordAt(int(std::lround(msAtX(x))));
    if (word >= 0) selectWord(word);
}

void WordStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragWord < 0) return;
    m_dragMs = int(std::lround(msAtX(event->position().x())));
    update();
}

void WordStrip::mouseReleaseEvent(QMouseEvent* event)
{
    const int word = std::exchange(m_dragWord, -1);
    if (word < 0) return;
    m_dragMs = int(std::lround(msAtX(event->position().x())));
    if (m_dragMs != m_line.words[std::size_t(word)].startMs) emit wordMoveRequested(word, m_dragMs);
    update();
}

void WordStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), look::kLaneFill);
    const QRect area = rect().adjusted(0, kMarkerHeight, 0, -1);
    for (int k = 0; k < int(m_line.words.size()); ++k) paintWord(p, k, area);
    if (m_dragWord >= 0) {
        p.fillRect(QRectF(xOfMs(m_dragMs) - 1, 0, 2, height()), look::kPlayhead);
    }
    if (m_playheadMs >= m_line.startMs && m_playheadMs <= m_line.endMs) {
        p.fillRect(QRectF(xOfMs(m_playheadMs), 0, 1, height()), look::kPlayhead);
    }
}

void WordStrip::paintWord(QPainter& p, int word, const QRect& area) const
{
    const StripWord& w = m_line.words[std::size_t(word)];
    const double left = xOfMs(w.startMs);
    const double right = std::max(left + 2, xOfMs(wordEndMs(word)));
    const QRect block = QRectF(left, area.top(), right - left, area.height()).toAlignedRect().adjusted(1, 0, -1, 0);
    const bool heard = word == wordAt(m_playheadMs);
    p.fillRect(block, heard ? look::kHeardFill : look::kPanelFill);
    p.setBrush(Qt::NoBrush);
    p.setPen(look::kPanelEdge);
    p.drawRect(block.adjusted(0, 0, -1, -1));
    if (word == m_selected) {
        p.setPen(QPen(look::kSelectedText, kFrameWidth));
        p.drawRect(block.adjusted(1, 1, -1, -1));
    }
    p.setPen(heard ? look::kHeardText : look::kLineText);
    p.drawText(block.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(w.text.trimmed(), Qt::ElideRight, block.width() - 5));
    // The start's grip: a small wedge above the block.
    const QPointF tip(left, area.top());
    const QPointF wedge[] = {tip, tip + QPointF(-4, -kMarkerHeight), tip + QPointF(4, -kMarkerHeight)};
    p.setPen(Qt::NoPen);
    p.setBrush(look::kMarker);
    p.drawPolygon(wedge, 3);
    p.fillRect(QRectF(left, area.top(), 1, area.height()), look::kMarker);
}
