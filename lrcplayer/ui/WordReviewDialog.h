#pragma once
// The review of placing every line's words: each line without word tags,
// weakest first, with its number as the lyric view numbers it, its words and
// where they would start, and how sure the placing is.

#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/ui/ReviewDialog.h"

#include <vector>

class LrcDocument;

class WordReviewDialog : public ReviewDialog {
    Q_OBJECT
public:
    WordReviewDialog(LrcDocument& document, std::vector<WordProposal> lines, QWidget* parent = nullptr);

private:
    int itemCount() const override { return int(m_lines.size()); }
    void fillRow(int row) override;
    void applyItem(int row) override;
    void applyRest() override;

    LrcDocument& m_document;
    std::vector<WordProposal> m_lines;
};
