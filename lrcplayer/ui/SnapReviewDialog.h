#pragma once
// The review of snap-all: every proposed move with its line (numbered as the
// lyric view numbers it), its old and new time and its size. "应用此项"
// applies the chosen move (one edit each, one by one), "全部应用" applies all
// that remain as one edit.

#include "lrcplayer/analysis/SnapProposals.h"

#include <QDialog>

#include <vector>

class LrcDocument;
class QPushButton;
class QTableWidget;

class SnapReviewDialog : public QDialog {
    Q_OBJECT
public:
    SnapReviewDialog(LrcDocument& document, std::vector<SnapProposal> proposals, QWidget* parent = nullptr);

    int remaining() const { return int(m_proposals.size()); }
    void applyCurrent();
    void applyAll();

private:
    void fillTable();
    void updateButtons();

    LrcDocument& m_document;
    std::vector<SnapProposal> m_proposals;
    QTableWidget* m_table;
    QPushButton* m_applyOne;
    QPushButton* m_applyAll;
};
