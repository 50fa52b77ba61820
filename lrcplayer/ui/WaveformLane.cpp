/*
 * Draws the song's lane: the waveform, a seconds ruler, a flagged marker for each lyric row at its
 * heard time, a tint over the heard line's stretch, hollow markers for proposed places, and the
 * playhead. The view is set by m_leftMs, the time at the left edge, and m_msPerPixel; scrollTo and
 * zoomBy are the only places shown here that change them. A click away from any marker asks to
 * seek. Pressing a marker picks its row, and a drag emits markerMoved only on release, and only if
 * it moved past a small threshold. The setters store their value and repaint.
 */
#include "lrcplayer/ui/WaveformLane.h"

#include "lrcplayer/analysis/PeakPyramid.h"
#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/PlayerSession.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// zoomBy clamps the scale between these two bounds.
constexpr double kFinestMsPerPixel = 1.0;
constexpr double kCoarsestMsPerPixel = 2000.0;
// This share is also used by scrollTo, which lets the song's end sit at 90% of the width.
constexpr double kFollowEdge = 0.9;   // the playhead pages the view past this share
constexpr double kFollowLead = 0.1;   // and is then this far in
constexpr double kWheelZoomStep = 0.8;
constexpr double kWheelScrollPixels = 60;
constexpr int kSecondsStripHeight = 14;
constexpr int kMinSecondsSpacing = 60;  // pixels between labelled seconds
constexpr int kMarkerLabelWidth = 22;
constexpr int kDragThreshold = 2;
constexpr int kGhostAlpha = 150;
constexpr int kArrowDrop = 8;   // the arrow runs this far under the flags
constexpr int kArrowHead = 4;

}  // namespace

WaveformLane::WaveformLane(PlayerSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("waveformLane"));
    setMinimumHeight(90);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void WaveformLane::setPeaks(std::shared_ptr<const PeakPyramid> peaks)
{
    m_peaks = std::move(peaks);
    update();
}

void WaveformLane::setDurationMs(qint64 durationMs)
{
    m_durationMs = durationMs;
    update();
}

void WaveformLane::setPlayhead(int ms, bool follow)
{
    // An unchanged position returns early, with no scroll and no repaint.
    if (ms == m_playheadMs) return;
    m_playheadMs = ms;
    if (follow) bringIntoView(ms);
    update();
}

void WaveformLane::bringIntoView(int ms)
{
    const double span = width() * m_msPerPixel;
    // The view pages when the playhead is off to the left or past 90% of the span, putting it 10%
    // in. At 800 px and 10 ms/px the span is 8000 ms; with left at 0, a playhead at 7300 ms is
    // past 7200 and scrolls the view to 6500.
    if (ms < m_leftMs || ms > m_leftMs + kFollowEdge * span) scrollTo(ms - kFollowLead * span);
}

void WaveformLane::setSelectedRow(int row)
{
    m_selectedRow = row;
    update();
}

void WaveformLane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), look::kLaneFill);
    // The wave fills the band between the marker strip at the top and the seconds strip at the
    // bottom.
    const QRect wave = rect().adjusted(0, kMarkerStripHeight, 0, -kSecondsStripHeight);
    paintWave(p, wave);
    paintSeconds(p, rect().adjusted(0, height() - kSecondsStripHeight, 0, 0));
    paintMarkers(p);
    // The playhead is drawn last, 2 px wide starting one pixel left of its x, so it lies over the
    // markers.
    const int x = int(std::lround(xOfMs(m_playheadMs)));
    p.fillRect(QRect(x - 1, 0, 2, height()), look::kPlayhead);
    p.setPen(look::kPanelEdge);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WaveformLane::paintWave(QPainter& p, const QRect& area) const
{
    p.fillRect(area, look::kPanelFill);
    paintHeardSpan(p, area);
    if (!m_peaks) return;
    // The pyramid works in samples: at 44100 Hz there are 44.1 samples per ms, so the left edge
    // and each column's width are scaled by that.
    const double samplesPerMs = m_peaks->SampleRate() / 1000.0;
    const std::vector<Peak> columns =
        m_peaks->Columns(m_leftMs * samplesPerMs, m_msPerPixel * samplesPerMs, area.width());
    const double middle = area.center().y();
    const double half = area.height() / 2.0;
    p.setPen(look::kWave);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int x = area.left() + int(i);
        const int top = int(std::lround(middle - columns[i].high * half));
        const int bottom = int(std::lround(middle - columns[i].low * half));
        // Heights are scaled by half the band around its middle, with y growing downward; max
        // keeps the line from running upward when low would land above high.
        p.drawLine(x, top, x, std::max(top, bottom));
    }
}

// The stretch from the heard line's start to the next line's, tinted.
void WaveformLane::paintHeardSpan(QPainter& p, const QRect& area) const
{
    // With no heard row, -1, nothing is tinted.
    const int row = m_session.heardRowAt(m_playheadMs);
    if (row < 0) return;
    const double from = xOfMs(m_session.heardMs(row));
    const bool last = row + 1 >= m_session.document().rowCount();
    // The last row's stretch runs to the duration, or to the playhead if that is later.
    const double to = last ? xOfMs(double(std::max<qint64>(m_durationMs, m_playheadMs))) : xOfMs(m_session.heardMs(row + 1));
    // The width is held at zero or more, because a line that goes backwards can make the next
    // start earlier.
    p.fillRect(QRectF(from, area.top(), std::max(0.0, to - from), area.height()), look::kHeardSpan);
}

// A labelled tick every whole number of seconds that leaves room for its label.
void WaveformLane::paintSeconds(QPainter& p, const QRect& area) const
{
    int stepSeconds = 1;
    while (stepSeconds * 1000 / m_msPerPixel < kMinSecondsSpacing) stepSeconds *= 2;
    // The first tick is the step multiple at or before the left edge, and never below zero.
    const int first = int(std::max(0.0, std::floor(m_leftMs / 1000.0 / stepSeconds))) * stepSeconds;
    p.setPen(look::kPanelEdge);
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    for (int s = first; xOfMs(s * 1000.0) < width(); s += stepSeconds) {
        const int x = int(std::lround(xOfMs(s * 1000.0)));
        p.drawLine(x, area.top(), x, area.top() + 3);
        // Labels read minutes and two-digit seconds, so 75 s shows as "1:15".
        p.drawText(x + 2, area.bottom() - 1, QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0')));
    }
}

void WaveformLane::setWeakSnapTags(std::vector<int> tags)
{
    // Sorting lets isWeakSnapRow use binary_search.
    std::sort(tags.begin(), tags.end());
    m_weakSnapTags = std::move(tags);
    update();
}

bool WaveformLane::isWeakSnapRow(int row) const
{
    const LrcDocument& document = m_session.document();
    if (row < 0 || row >= document.rowCount()) return false;
    // Weak snaps are stored by tag and matched against the tag now at the row.
    return std::binary_search(m_weakSnapTags.begin(), m_weakSnapTags.end(), document.content().TagAtRow(row));
}

void WaveformLane::setProposedPlaces(std::vector<ProposedPlace> places)
{
    m_proposed = std::move(places);
    update();
}

void WaveformLane::paintMarkers(QPainter& p) const
{
    const LrcDocument& document = m_session.document();
    // Proposed places are drawn first so the real markers lie over them.
    for (const ProposedPlace& place : m_proposed) paintProposedPlace(p, place);
    for (int row = 0; row < document.rowCount(); ++row) {
        // The selected and the dragged markers are left for after the loop so they are drawn on
        // top; the dragged one is drawn at m_dragMs rather than at its stored time.
        if (row == m_dragRow || row == m_selectedRow) continue;
        paintMarker(p, row, m_session.heardMs(row));
    }
    if (m_selectedRow >= 0 && m_selectedRow < document.rowCount() && m_selectedRow != m_dragRow)
        paintMarker(p, m_selectedRow, m_session.heardMs(m_selectedRow));
    if (m_dragRow >= 0) paintMarker(p, m_dragRow, m_dragMs);
}

// A line down the lane and a flag with the row's number at its top.
void WaveformLane::paintMarker(QPainter& p, int row, double ms) const
{
    const int x = int(std::lround(xOfMs(ms)));
    // A marker up to a flag's width left of the lane is still drawn, so a flag that is partly on
    // screen shows.
    if (x < -kMarkerLabelWidth || x > width()) return;
    const bool selected = row == m_selectedRow || row == m_dragRow;
    // A line that goes backwards is drawn in the alert colour.
    const QColor line = m_session.document().goesBackwards(row) ? look::kBackwards : look::kMarker;
    p.fillRect(QRect(x, kMarkerStripHeight, selected ? 2 : 1, height() - kMarkerStripHeight), line);
    const QRect flag(x, 1, kMarkerLabelWidth, kMarkerStripHeight - 2);
    p.fillRect(flag, selected ? look::kSelectedFill : line);
    p.setPen(selected ? look::kSelectedText : look::kHeardText);
    p.setFont(flagFont());
    p.drawText(flag, Qt::AlignCenter, QString::number(row + 1));
    // A weak snap: the flag underlined in the alert colour, and a question mark.
    if (isWeakSnapRow(row)) {
        p.fillRect(QRect(flag.left(), flag.bottom() - 2, flag.width(), 3), look::kBackwards);
        p.drawText(flag.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("?"));
    }
}

QFont WaveformLane::flagFont() const
{
    QFont small = font();
    small.setPixelSize(11);
    small.setBold(true);
    return small;
}

// A proposed place: the marker's line dashed and its flag hollow, and an
// arrow from where the line is now.
void WaveformLane::paintProposedPlace(QPainter& p, const ProposedPlace& place) const
{
    // A tag no longer in the document has no row and draws nothing.
    const int row = m_session.document().rowOfTag(place.tag);
    if (row < 0) return;
    QColor ghost = look::kMarker;
    ghost.setAlpha(kGhostAlpha);
    const double from = xOfMs(m_session.heardMs(row));
    const double to = xOfMs(place.heardMs);
    p.setPen(QPen(ghost, 1, Qt::DashLine));
    p.drawLine(QPointF(to, kMarkerStripHeight), QPointF(to, height()));
    const QRectF flag(to, 1.5, kMarkerLabelWidth - 1, kMarkerStripHeight - 3);
    p.setPen(QPen(ghost, 1));
    p.drawRect(flag);
    p.setFont(flagFont());
    p.drawText(flag, Qt::AlignCenter, QString::number(row + 1));
    // No arrow is drawn when the two places are less than 8 px apart.
    if (std::abs(to - from) < 2 * kArrowHead) return;
    const double y = kMarkerStripHeight + kArrowDrop;
    // The barbs point back toward the current place, so the head faces the direction of the move.
    const double back = to > from ? -kArrowHead : kArrowHead;
    p.setPen(QPen(ghost, 1.5));
    p.drawLine(QPointF(from, y), QPointF(to, y));
    p.drawLine(QPointF(to, y), QPointF(to + back, y - kArrowHead));
    p.drawLine(QPointF(to, y), QPointF(to + back, y + kArrowHead));
}

// The marker nearest to a point within grabbing distance of its line, or on
// its flag; -1 for none.
int WaveformLane::markerAt(QPointF pos) const
{
    // On the flag strip, anywhere across a flag counts as distance 0 for that marker.
    const bool onFlags = pos.y() <= kMarkerStripHeight;
    int best = -1;
    // The search starts just beyond grabbing distance, and the strict comparison keeps the earlier
    // row when two are equally near.
    double bestDistance = kMarkerGrabPixels + 1;
    for (int row = 0; row < m_session.document().rowCount(); ++row) {
        const double markerX = xOfMs(m_session.heardMs(row));
        double distance = std::abs(pos.x() - markerX);
        if (onFlags && pos.x() >= markerX && pos.x() <= markerX + kMarkerLabelWidth) distance = 0;
        if (distance <= kMarkerGrabPixels && distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    return best;
}

void WaveformLane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int row = markerAt(event->position());
    if (row < 0) {
        // An empty spot asks to seek to the time under the click, never before zero.
        emit seekRequested(std::max(0, int(std::lround(msAtX(event->position().x())))));
        return;
    }
    m_dragRow = row;
    // The drag starts from the marker's current heard time, and rowPicked is sent even if the
    // marker is never moved.
    m_dragMs = m_session.heardMs(row);
    m_dragMoved = false;
    emit rowPicked(row);
    update();
}

void WaveformLane::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    if (m_dragRow < 0) {
        // With no drag in progress, moving only changes the cursor to show whether a marker can be
        // grabbed.
        setCursor(markerAt(event->position()) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    const int ms = std::max(0, int(std::lround(msAtX(x))));
    // Until the pointer has moved 2 px on screen, jitter is ignored; after that, every move is
    // followed.
    if (!m_dragMoved && std::abs(xOfMs(ms) - xOfMs(m_dragMs)) < kDragThreshold) return;
    m_dragMoved = true;
    m_dragMs = ms;
    update();
}

void WaveformLane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_dragRow < 0) return;
    const int row = m_dragRow;
    // The drag is ended before the signal, so the lane is no longer in a drag while markerMoved is
    // handled.
    m_dragRow = -1;
    // A press and release without movement only picks the row.
    if (m_dragMoved) emit markerMoved(row, m_dragMs);
    update();
}

void WaveformLane::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units. With Ctrl, each notch up multiplies the scale by 0.8, which
    // zooms in. Without Ctrl, each notch scrolls 60 px' worth of time, and a notch up moves the
    // view earlier.
    const double notches = event->angleDelta().y() / 120.0;
    if (event->modifiers() & Qt::ControlModifier) zoomBy(std::pow(kWheelZoomStep, notches), event->position().x());
    else scrollTo(m_leftMs - notches * kWheelScrollPixels * m_msPerPixel);
    event->accept();
}

// Scales the time per pixel, keeping the time under anchorX where it is.
void WaveformLane::zoomBy(double factor, double anchorX)
{
    const double anchorMs = msAtX(anchorX);
    m_msPerPixel = std::clamp(m_msPerPixel * factor, kFinestMsPerPixel, kCoarsestMsPerPixel);
    // The new left edge is set so that the time which was under anchorX stays there. At 10 ms/px
    // with the left edge at 1000, x = 200 is 3000 ms; zooming by 0.8 gives 8 ms/px and a new left
    // edge of 3000 - 1600 = 1400.
    scrollTo(anchorMs - anchorX * m_msPerPixel);
}

void WaveformLane::scrollTo(double leftMs)
{
    // The furthest left edge lets the song's end reach 90% of the width; a song shorter than that
    // keeps the left edge at zero.
    const double lastLeft = std::max(0.0, double(m_durationMs) - kFollowEdge * width() * m_msPerPixel);
    m_leftMs = std::clamp(leftMs, 0.0, std::max(lastLeft, 0.0));
    update();
}
