#pragma once
// The review of snap-all: every proposed move, weakest first, with its line
// (numbered as the lyric view numbers it), its old and new time, its size and
// how sure it is.

#include "lrcplayer/analysis/SnapProposals.h"
#include "lrcplayer/ui/ReviewDialog.h"

#include <vector>

class LrcDocument;

class SnapReviewDialog : public ReviewDialog {
    Q_OBJECT
public:
    SnapReviewDialog(LrcDocument& document, std::vector<SnapProposal> proposals, QWidget* parent = nullptr);

private:
    int itemCount() const override { return int(m_proposals.size()); }
    void fillRow(int row) override;
    void applyItem(int row) override;
    void applyRest() override;

    LrcDocument& m_document;
    std::vector<SnapProposal> m_proposals;
};
