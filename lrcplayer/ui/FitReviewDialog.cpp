/*
 * Builds the 对齐检查 review on top of ReviewDialog. FitLook turns a FitResult into the dialog's
 * title, object names, column headings, summary text and size, and the constructor then fills one
 * table row per move. Each row reads the line's current time from the document, so the move it
 * shows is the step from that time to the new one. Applying hands every remaining move to the
 * document as one edit and then empties the list.
 */
#include "lrcplayer/ui/FitReviewDialog.h"

#include "lrcplayer/document/LrcDocument.h"

#include <QTableWidget>

#include <cstdlib>

namespace {

// Only the magnitude, to three decimals: −1250 ms gives "1.250", and callers add the sign or a
// word for the direction.
QString SecondsText(int ms) { return QString::number(std::abs(ms) / 1000.0, 'f', 3); }

// −300 gives "−0.300" (a true minus sign, not a hyphen), and 0 gives "+0.000".
QString SignedSecondsText(int ms) { return (ms < 0 ? QStringLiteral("−") : QStringLiteral("+")) + SecondsText(ms); }

// The lines are the rows, numbered from 1 as the lyric view numbers them.
QString StretchLine(const FitStretch& stretch)
{
    return QStringLiteral("第 %1–%2 行：%3")
        .arg(stretch.firstLine + 1)
        .arg(stretch.lastLine + 1)
        .arg(FitReviewDialog::VerdictLabel(stretch));
}

QString Outcome(const FitResult& fit)
{
    // The checks run in this order, so a file that does not belong is reported as such even if it
    // also has moves or is not sure.
    if (!fit.belongs)
        return QStringLiteral("这份LRC不是这首歌的歌词：它与歌曲对不上，不比随意放置的各行更好。不作移动。");
    if (!fit.sure) return QStringLiteral("这是这首歌的歌词，但要作的移动没有把握。不作移动。");
    if (fit.moves.empty()) return QStringLiteral("LRC已与这首歌对齐，无需移动。");
    return QStringLiteral("以下 %1 行将移到歌曲唱到它们的地方，一步全部应用（可一次撤销）：").arg(fit.moves.size());
}

QString Summary(const FitResult& fit)
{
    QString found = QStringLiteral("得分 %1 / 100").arg(fit.score);
    // Speed and offset are shown only for a file that belongs; otherwise the summary has just the
    // score.
    if (fit.belongs)
        found += QStringLiteral("　速度 ×%1　偏移 %2 秒").arg(QString::number(fit.speed, 'f', 4), SignedSecondsText(fit.offsetMs));
    QStringList lines{found};
    for (const FitStretch& stretch : fit.stretches) lines << StretchLine(stretch);
    lines << Outcome(fit);
    return lines.join(QLatin1Char('\n'));
}

ReviewDialog::Look FitLook(const FitResult& fit)
{
    return {
        QStringLiteral("对齐检查"),
        QStringLiteral("fitReview"),
        QStringLiteral("moves"),
        {QStringLiteral("#"), QStringLiteral("原时间"), QStringLiteral("新时间"), QStringLiteral("移动")},
        Summary(fit),
        fit.moves.empty() ? QSize(480, 160) : QSize(520, 400),
        QHeaderView::Stretch,
        false,
    };
}

}  // namespace

// The base dialog is built from check.fit before m_moves takes the moves out of check, and the two
// are separate members, so the look still sees the fit whole.
FitReviewDialog::FitReviewDialog(LrcDocument& document, PlayerSession::FitCheck check, QWidget* parent)
    : ReviewDialog(FitLook(check.fit), parent), m_document(document), m_moves(std::move(check.moves))
{
    fillTable();
}

QString FitReviewDialog::VerdictLabel(const FitStretch& stretch)
{
    switch (stretch.verdict) {
    case StretchVerdict::Fits: return QStringLiteral("已对齐");
    case StretchVerdict::Shifted:
        // A negative shift reads as 提前 (earlier) and a positive one as 推后 (later), both with the
        // unsigned seconds.
        return (stretch.shiftMs < 0 ? QStringLiteral("提前 %1 秒") : QStringLiteral("推后 %1 秒"))
            .arg(SecondsText(stretch.shiftMs));
    case StretchVerdict::NoVoice: return QStringLiteral("此处没有人声");
    case StretchVerdict::NoMatch: return QStringLiteral("不匹配");
    }
    return {};
}

void FitReviewDialog::fillRow(int row)
{
    const TimeMove& move = m_moves[std::size_t(row)];
    // The old time comes from the document when the row is filled, not from the fit, so the Move
    // column is always measured from the tag's current time.
    const int oldMs = m_document.content().TimeOfTag(move.tag);
    table()->setItem(row, 0, Cell(QString::number(m_document.rowOfTag(move.tag) + 1)));
    table()->setItem(row, 1, Cell(TimeText(oldMs)));
    table()->setItem(row, 2, Cell(TimeText(move.newTimeMs)));
    table()->setItem(row, 3, Cell(MoveText(move.newTimeMs - oldMs)));
}

void FitReviewDialog::applyRest()
{
    m_document.applyMoves(m_moves, QStringLiteral("对齐检查"));
    // Clearing makes itemCount() return 0 once everything has been applied.
    m_moves.clear();
}
