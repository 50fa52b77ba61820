/*
 * Draws one line's words as blocks on a time axis mapped across the widget's width, and turns keys
 * and mouse actions into requests to move, tap or end words. setLine copies the line and works out
 * which words are out of order. Painting, hit tests and word timing all read that flag, so it must
 * be recomputed whenever the words change. The strip edits nothing itself: each change leaves as a
 * signal and comes back through setLine, with sameLine true keeping the selection. Enter's press
 * and release share m_tappedWord and m_tapClock, so a release counts only after a press that
 * tapped.
 */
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
constexpr int kLabelPadding = 10;  // an out-of-order word's block around its label
// A word that starts before its line or before a word ahead of it, as the
// lyric view marks a line that goes backwards.
const QString kOutOfOrderMark = QStringLiteral(" ↑");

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
    m_outOfOrder.assign(m_line.words.size(), false);
    int latest = m_line.startMs;
    // A word is out of order when it starts before the line or before the latest start seen so
    // far. With the line at 1000 and words at 1200, 1100 and 1300, only the second is out of
    // order, since 1100 < 1200.
    for (std::size_t k = 0; k < m_line.words.size(); ++k) {
        m_outOfOrder[k] = m_line.words[k].startMs < latest;
        latest = std::max(latest, m_line.words[k].startMs);
    }
    if (!sameLine) m_selected = 0;
    // With no words the upper bound becomes 0, so the selection rests at 0.
    m_selected = std::clamp(m_selected, 0, std::max(0, int(m_line.words.size()) - 1));
    update();
}

void WordStrip::selectWord(int word)
{
    if (m_line.words.empty()) return;
    // Because of this clamp, Left on the first word and Right on the last leave the selection
    // where it is.
    m_selected = std::clamp(word, 0, int(m_line.words.size()) - 1);
    update();
}

void WordStrip::setPlayhead(int ms)
{
    // Skipping an unchanged time avoids a repaint on every tick while the position stands still.
    if (ms == m_playheadMs) return;
    m_playheadMs = ms;
    update();
}

bool WordStrip::isOutOfOrder(int word) const
{
    return word >= 0 && word < int(m_outOfOrder.size()) && m_outOfOrder[std::size_t(word)];
}

// A word in order lasts until the next word in order starts.
int WordStrip::wordEndMs(int word) const
{
    for (int k = word + 1; k < int(m_line.words.size()); ++k) {
        if (!isOutOfOrder(k)) return m_line.words[std::size_t(k)].startMs;
    }
    // After the last in-order word, the line's end tag is used when there is one; otherwise the
    // end of its stretch.
    return m_line.endTagMs.value_or(m_line.endMs);
}

int WordStrip::wordAt(int ms) const
{
    // The search runs from the last word back, so the first match is the latest in-order start at
    // or before ms. Past that word's end nothing is heard, not an earlier word. With starts 0 and
    // 500 and the end at 800, ms 900 gives -1.
    for (int k = int(m_line.words.size()) - 1; k >= 0; --k) {
        if (isOutOfOrder(k)) continue;
        if (ms >= m_line.words[std::size_t(k)].startMs) return ms < wordEndMs(k) ? k : -1;
    }
    return -1;
}

QString WordStrip::wordLabel(int word) const
{
    const QString text = m_line.words[std::size_t(word)].text.trimmed();
    return isOutOfOrder(word) ? text + kOutOfOrderMark : text;
}

// A word in order spans its time; a word out of order is as wide as its
// label, at its time, inside the strip.
QRectF WordStrip::wordBlock(int word) const
{
    const double stripLeft = kInset, stripRight = width() - kInset;
    const double start = std::clamp(xOfMs(m_line.words[std::size_t(word)].startMs), stripLeft, stripRight);
    if (!isOutOfOrder(word)) {
        // At least 2 pixels wide, so a word whose end is at or before its start still shows.
        const double right = std::max(start + 2, xOfMs(wordEndMs(word)));
        return {start, double(kMarkerHeight), right - start, double(height() - kMarkerHeight - 1)};
    }
    const double wide = fontMetrics().horizontalAdvance(wordLabel(word)) + kLabelPadding;
    // The label's block is pushed left when it would run past the right edge. If it is wider than
    // the strip, the left edge wins.
    const double left = std::max(stripLeft, std::min(start, stripRight - wide));
    return {left, double(kMarkerHeight), wide, double(height() - kMarkerHeight - 1)};
}

int WordStrip::wordAtX(double x) const
{
    for (int k = int(m_line.words.size()) - 1; k >= 0; --k) {
        // Out-of-order blocks are painted on top, so they are tested first, the last one first.
        // Otherwise the time under the click picks the heard word.
        if (isOutOfOrder(k) && wordBlock(k).contains(x, height() / 2.0)) return k;
    }
    return wordAt(int(std::lround(msAtX(x))));
}

double WordStrip::xOfMs(double ms) const
{
    // The span is at least 1 ms, so an empty or reversed line does not divide by zero. For a line
    // from 1000 to 3000 on a 412-pixel widget, 2000 ms fills 400 pixels, so 2000 ms lands at x
    // 206.
    const double span = std::max(1, m_line.endMs - m_line.startMs);
    return kInset + (ms - m_line.startMs) * (width() - 2 * kInset) / span;
}

double WordStrip::msAtX(double x) const
{
    const double span = std::max(1, m_line.endMs - m_line.startMs);
    // The inverse of xOfMs. The usable width is also kept at least 1.
    return m_line.startMs + (x - kInset) * span / std::max(1, width() - 2 * kInset);
}

// Enter, the arrows, R, W and Escape are the strip's while it has the focus.
bool WordStrip::isStripKey(const QKeyEvent& key) const
{
    // Any modifier other than the keypad one hands the key on, so Alt with the arrows reaches the
    // window's commands while keypad Enter still counts.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_R:
    case Qt::Key_W:
    case Qt::Key_Escape: return true;
    default: return false;
    }
}

bool WordStrip::event(QEvent* event)
{
    // Accepting the override makes Qt deliver the key as a press to the strip rather than fire a
    // window shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride && isStripKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void WordStrip::keyPressEvent(QKeyEvent* event)
{
    if (!isStripKey(*event)) return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left: selectWord(m_selected - 1); break;
    case Qt::Key_Right: selectWord(m_selected + 1); break;
    case Qt::Key_R: emit replayRequested(std::max(0, m_line.startMs - kReplayLeadMs)); break;
    case Qt::Key_W:
    case Qt::Key_Escape: emit closeRequested(); break;
    default:
        // Only Return and Enter reach here. Auto-repeats are ignored so a held Enter taps once.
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
    // m_tappedWord stays -1, so the matching release ends nothing.
    if (!m_playing()) return emit tapWhileStopped();
    m_tappedWord = m_selected;
    // The press time comes from the player in heard time. The clock measures only how long the key
    // is held.
    m_tapPressMs = m_positionMs();
    m_tapClock.start();
    emit wordTapped(m_tappedWord, m_tapPressMs);
    // Moving on lets the next Enter tap the next word. On the last word the clamp keeps it
    // selected.
    selectWord(m_selected + 1);
}

void WordStrip::tapRelease()
{
    // Clearing the tapped word first means a second release cannot end the word again.
    const int word = std::exchange(m_tappedWord, -1);
    if (word < 0 || !m_positionMs) return;
    // How long the key was held, in the hand's time whatever the speed.
    if (m_tapClock.elapsed() >= kHeldEnterMs) emit wordEndRequested(word, m_positionMs());
}

int WordStrip::markerAt(double x) const
{
    int best = -1;
    // Only markers within kMarkerGrabPixels count. The strict < lets the earlier word win a tie.
    double bestDistance = kMarkerGrabPixels + 1;
    for (int k = 0; k < int(m_line.words.size()); ++k) {
        const double distance = std::abs(wordBlock(k).left() - x);
        if (distance < bestDistance) best = k, bestDistance = distance;
    }
    return best;
}

void WordStrip::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const double x = event->position().x();
    // A press near a marker starts a drag. Otherwise a press on a block just selects that word.
    m_dragWord = markerAt(x);
    if (m_dragWord >= 0) {
        m_dragMs = m_line.words[std::size_t(m_dragWord)].startMs;
        selectWord(m_dragWord);
        return;
    }
    const int word = wordAtX(x);
    if (word >= 0) selectWord(word);
}

void WordStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragWord < 0) return;
    // During a drag only the preview line moves. The request waits for the release.
    m_dragMs = int(std::lround(msAtX(event->position().x())));
    update();
}

void WordStrip::mouseReleaseEvent(QMouseEvent* event)
{
    const int word = std::exchange(m_dragWord, -1);
    if (word < 0) return;
    m_dragMs = int(std::lround(msAtX(event->position().x())));
    // A click on a marker with no movement keeps its time, so it only selects the word.
    if (m_dragMs != m_line.words[std::size_t(word)].startMs) emit wordMoveRequested(word, m_dragMs);
    update();
}

void WordStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), look::kLaneFill);
    // The words out of order last, over the others, so that each is seen.
    for (bool outOfOrder : {false, true}) {
        for (int k = 0; k < int(m_line.words.size()); ++k) {
            if (isOutOfOrder(k) == outOfOrder) paintWord(p, k);
        }
    }
    if (m_dragWord >= 0) {
        // The drag preview: a 2-pixel line at the time under the pointer.
        p.fillRect(QRectF(xOfMs(m_dragMs) - 1, 0, 2, height()), look::kPlayhead);
    }
    // The playhead is drawn only inside the line's stretch. Its starting value of -1 hides it
    // until setPlayhead is called.
    if (m_playheadMs >= m_line.startMs && m_playheadMs <= m_line.endMs) {
        p.fillRect(QRectF(xOfMs(m_playheadMs), 0, 1, height()), look::kPlayhead);
    }
}

void WordStrip::paintWord(QPainter& p, int word) const
{
    const QRectF shape = wordBlock(word);
    const double left = shape.left();
    // Each side is inset by a pixel so that neighbouring blocks' edges stay apart.
    const QRect block = shape.toAlignedRect().adjusted(1, 0, -1, 0);
    // wordAt skips out-of-order words, so they are never lit as heard.
    const bool heard = word == wordAt(m_playheadMs);
    p.fillRect(block, heard ? look::kHeardFill : look::kPanelFill);
    p.setBrush(Qt::NoBrush);
    p.setPen(look::kPanelEdge);
    p.drawRect(block.adjusted(0, 0, -1, -1));
    if (word == m_selected) {
        p.setPen(QPen(look::kSelectedText, kFrameWidth));
        p.drawRect(block.adjusted(1, 1, -1, -1));
    }
    // A heard word's colour takes precedence over the out-of-order colour.
    p.setPen(heard ? look::kHeardText : isOutOfOrder(word) ? look::kBackwards : look::kLineText);
    // Labels too long for the block are cut with an ellipsis at the right.
    p.drawText(block.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(wordLabel(word), Qt::ElideRight, block.width() - 5));
    // The start's grip: a small wedge above the block.
    const QPointF tip(left, block.top());
    const QPointF wedge[] = {tip, tip + QPointF(-4, -kMarkerHeight), tip + QPointF(4, -kMarkerHeight)};
    p.setPen(Qt::NoPen);
    p.setBrush(look::kMarker);
    p.drawPolygon(wedge, 3);
    p.fillRect(QRectF(left, block.top(), 1, block.height()), look::kMarker);
}
