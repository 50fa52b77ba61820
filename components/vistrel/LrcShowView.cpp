/*
 * Paints the lyric display: a background fill and optional border, the clock text centred on the
 * top line, and below it the lyric lines, each centred and elided to the width. ShowClock and
 * ShowLyrics store their input, work out the current line again and ask Qt for a repaint.
 * paintEvent then scrolls so that line stays in view and draws it in the show color.
 */
#include "components/vistrel/LrcShowView.h"

#include "platform/CodePage.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 4;
constexpr int kClockGap = 6;     // between the clock and the first lyric line
constexpr int kLineLeading = 4;  // added to the font's line spacing

// How far the lyrics scroll up: the current line sits in the middle of the
// area, unless that would leave space above the first line or below the last.
int ScrollOffset(int currentLine, int lineCount, int lineHeight, int areaHeight)
{
    if (currentLine < 0) return 0;
    const int centred = currentLine * lineHeight - (areaHeight - lineHeight) / 2;
    const int lowest = std::max(0, lineCount * lineHeight - areaHeight);
    return std::clamp(centred, 0, lowest);
}

}  // namespace

CLrcShowView::CLrcShowView(QWidget* pParent, const LrcShowLook& look)
    : QWidget(pParent), m_look(look)
{
    setFont(look.font);
    // The widget promises to paint every pixel, so Qt skips erasing the background; paintEvent
    // fills the whole rect first to keep that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (look.size.isValid()) resize(look.size);
}

void CLrcShowView::ShowClock(const QString& text, int clockMs)
{
    m_clockText = text;
    m_clockMs = clockMs;
    UpdateCurrentLine();
    update();
}

void CLrcShowView::ShowLyrics(std::vector<LrcLine> lines)
{
    m_lines = std::move(lines);
    m_texts.clear();
    // The texts are decoded once here rather than on every paint.
    for (const LrcLine& line : m_lines) m_texts.append(BytesToQString(line.text));
    UpdateCurrentLine();
    update();
}

void CLrcShowView::Reset()
{
    m_clockText.clear();
    // A negative clock makes UpdateCurrentLine pick no line, so nothing is highlighted and the
    // lyrics are not scrolled.
    m_clockMs = -1;
    ShowLyrics({});
}

void CLrcShowView::UpdateCurrentLine()
{
    m_currentLine = m_clockMs < 0 ? -1 : CurrentLineIndex(m_lines, m_clockMs);
}

void CLrcShowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_look.backColor);
    if (m_look.bordered) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const int lineHeight = fontMetrics().lineSpacing() + kLineLeading;
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRect clockRect(inner.left(), inner.top(), inner.width(), lineHeight);
    painter.setPen(m_look.foreColor);
    painter.drawText(clockRect, Qt::AlignCenter, m_clockText);
    PaintLyrics(painter, inner.adjusted(0, lineHeight + kClockGap, 0, 0));
}

void CLrcShowView::PaintLyrics(QPainter& painter, const QRect& area) const
{
    if (area.height() <= 0 || m_texts.isEmpty()) return;
    const int lineHeight = fontMetrics().lineSpacing() + kLineLeading;
    const int offset = ScrollOffset(m_currentLine, int(m_texts.size()), lineHeight, area.height());
    const int first = offset / lineHeight;
    const int last = std::min(int(m_texts.size()) - 1, (offset + area.height()) / lineHeight);
    painter.setClipRect(area);
    for (int i = first; i <= last; ++i) {
        const QRect lineRect(area.left(), area.top() + i * lineHeight - offset, area.width(),
                             lineHeight);
        painter.setPen(i == m_currentLine ? m_look.showColor : m_look.foreColor);
        const QString text = fontMetrics().elidedText(m_texts[i], Qt::ElideRight, area.width());
        painter.drawText(lineRect, Qt::AlignCenter, text);
    }
}
