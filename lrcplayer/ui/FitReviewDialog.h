#pragma once
// The review of 对齐检查 (the check of the fit): how well the LRC sits on the
// song (the score, the speed and offset found, each stretch of lines with its
// verdict), and the lines it would move, with their old and new times and
// the move, applied all together as one edit. A file that is not this song's,
// or whose moves are not sure, is told so and offers no apply.

#include "lrcplayer/ui/PlayerSession.h"
#include "lrcplayer/ui/ReviewDialog.h"

class FitReviewDialog : public ReviewDialog {
    Q_OBJECT
public:
    FitReviewDialog(LrcDocument& document, PlayerSession::FitCheck check, QWidget* parent = nullptr);

    // "推后 1.250 秒", "提前 0.300 秒", "已对齐", "此处没有人声", "不匹配".
    static QString VerdictLabel(const FitStretch& stretch);

private:
    int itemCount() const override { return int(m_moves.size()); }
    void fillRow(int row) override;
    void applyRest() override;

    LrcDocument& m_document;
    std::vector<TimeMove> m_moves;
};
