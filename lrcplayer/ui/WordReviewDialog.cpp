/*
 * Shows the proposed word placings for lines without word tags in a review table and applies them
 * to the document. The constructor sorts the proposals with WeakestFirst before filling the table,
 * so row n shows m_lines[n]. applyItem and applyRest hand the chosen times to
 * LrcDocument::timeWords and then drop them from m_lines, which keeps the row indexes and the
 * vector in step.
 */
#include "lrcplayer/ui/WordReviewDialog.h"

#include "lrcplayer/analysis/WeakestFirst.h"
#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/document/TagTime.h"

#include <QTableWidget>

namespace {

// "Morning 00:00.005 · light 00:00.530 · ..."
QString WordsText(const LrcContent& content, const LineWordTimes& line)
{
    const std::vector<std::string> words = PlacedWordTexts(content, line);
    QStringList parts;
    // Words and start times are paired only up to the shorter list, so a mismatch drops the extra
    // entries: 3 starts and 2 placed words give 2 parts.
    for (std::size_t k = 0; k < line.startsMs.size() && k < words.size(); ++k) {
        parts << QString::fromStdString(words[k]).trimmed() + QLatin1Char(' ') +
                     ReviewDialog::TimeText(line.startsMs[k]);
    }
    return parts.join(QStringLiteral(" · "));
}

ReviewDialog::Look WordLook()
{
    return {
        QStringLiteral("自动放置每行的字"),
        QStringLiteral("wordReview"),
        QStringLiteral("lines"),
        {QStringLiteral("#"), QStringLiteral("字数"), QStringLiteral("把握"), QStringLiteral("每字开始")},
        QStringLiteral("没有逐字时间的每行，按听到的音节放置每个字，把握最小的在前："),
        QSize(720, 360),
        QHeaderView::ResizeToContents,
    };
}

}  // namespace

WordReviewDialog::WordReviewDialog(LrcDocument& document, std::vector<WordProposal> lines, QWidget* parent)
    : ReviewDialog(WordLook(), parent), m_document(document), m_lines(WeakestFirst(std::move(lines)))
{
    fillTable();
}

void WordReviewDialog::fillRow(int row)
{
    const WordProposal& proposal = m_lines[std::size_t(row)];
    const LineWordTimes& line = proposal.times;
    // Column 0 shows the row the lyric view gives the line's first tag, counted from 1, not the
    // line's index in the file.
    const int firstTag = int(m_document.content().File().lines[std::size_t(line.line)].firstTag);
    table()->setItem(row, 0, Cell(QString::number(m_document.rowOfTag(firstTag) + 1)));
    table()->setItem(row, 1, Cell(QString::number(line.startsMs.size())));
    table()->setItem(row, 2, ConfidenceCell(proposal.confidence, proposal.IsWeak()));
    table()->setItem(row, 3, Cell(WordsText(m_document.content(), line), Qt::AlignLeft));
}

void WordReviewDialog::applyItem(int row)
{
    // One line is applied as one edit. Erasing it shifts every later proposal up by one, matching
    // the table's rows after the removal.
    m_document.timeWords({m_lines[std::size_t(row)].times}, QStringLiteral("自动放置此行的字"));
    m_lines.erase(m_lines.begin() + row);
}

void WordReviewDialog::applyRest()
{
    std::vector<LineWordTimes> lines;
    // The times are moved out, so m_lines holds emptied proposals until the clear below.
    for (WordProposal& proposal : m_lines) lines.push_back(std::move(proposal.times));
    m_document.timeWords(lines, QStringLiteral("自动放置每行的字"));
    m_lines.clear();
}
