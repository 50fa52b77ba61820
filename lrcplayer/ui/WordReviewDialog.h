#pragma once
// The review of placing every line's words: each line without word tags
// with its file line, its words and where they would start.

#include "lrcplayer/document/WordTiming.h"
#include "lrcplayer/ui/ReviewDialog.h"

#include <vector>

class LrcDocument;

class WordReviewDialog : public ReviewDialog {
    Q_OBJECT
public:
    WordReviewDialog(LrcDocument& document, std::vector<LineWordTimes> lines, QWidget* parent = nullptr);

private:
    int itemCount() const override { return int(m_lines.size()); }
    void fillRow(int row) override;
    void applyItem(int row) override;
    void applyRest() override;

    LrcDocument& m_document;
    std::vector<LineWordTimes> m_lines;
};
