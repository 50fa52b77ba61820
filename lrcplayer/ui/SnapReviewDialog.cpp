/*
 * Runs the snap-all review over a document it only references. The proposals are sorted weakest
 * first at construction, and each proposal names its line by tag, so the row is looked up in the
 * document whenever the proposal is shown or applied. Applying one proposal sets that row's time
 * directly. Applying the rest turns every proposal left into a TimeMove and passes them all to
 * applyMoves as one edit labelled "全部吸附".
 */
#include "lrcplayer/ui/SnapReviewDialog.h"

#include "lrcplayer/document/LrcDocument.h"

#include <QTableWidget>

namespace {

ReviewDialog::Look SnapLook()
{
    // oneByOne keeps its default of true, and Stretch columns mean the base dialog does not
    // stretch the last section separately.
    return {
        QStringLiteral("全部吸附到乐句开始"),
        QStringLiteral("snapReview"),
        QStringLiteral("proposals"),
        {QStringLiteral("#"), QStringLiteral("原时间"), QStringLiteral("新时间"), QStringLiteral("移动"), QStringLiteral("把握")},
        QStringLiteral("每行将移到附近的乐句开始（之前400毫秒至之后150毫秒，不越过前后两行），把握最小的在前："),
        QSize(520, 360),
        QHeaderView::Stretch,
    };
}

}  // namespace

SnapReviewDialog::SnapReviewDialog(LrcDocument& document, std::vector<SnapProposal> proposals, QWidget* parent)
    : ReviewDialog(SnapLook(), parent), m_document(document), m_proposals(WeakestFirst(std::move(proposals)))
{
    // The proposals are already sorted and stored at this point, as fillTable requires.
    fillTable();
}

void SnapReviewDialog::fillRow(int row)
{
    const SnapProposal& move = m_proposals[std::size_t(row)];
    // The row index from rowOfTag is shown one-based, the way the lyric view numbers lines.
    table()->setItem(row, 0, Cell(QString::number(m_document.rowOfTag(move.tag) + 1)));
    table()->setItem(row, 1, Cell(TimeText(move.oldTimeMs)));
    table()->setItem(row, 2, Cell(TimeText(move.newTimeMs)));
    table()->setItem(row, 3, Cell(MoveText(move.SizeMs())));
    table()->setItem(row, 4, ConfidenceCell(move.confidence, move.IsWeak()));
}

void SnapReviewDialog::applyItem(int row)
{
    const SnapProposal move = m_proposals[std::size_t(row)];
    m_document.setTime(m_document.rowOfTag(move.tag), move.newTimeMs);
    // Erasing this entry keeps m_proposals lined up with the table row the base removes next.
    m_proposals.erase(m_proposals.begin() + row);
}

void SnapReviewDialog::applyRest()
{
    std::vector<TimeMove> moves;
    for (const SnapProposal& move : m_proposals) moves.push_back({move.tag, move.newTimeMs});
    m_document.applyMoves(moves, QStringLiteral("全部吸附"));
    m_proposals.clear();
}
