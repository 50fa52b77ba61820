#pragma once
// The review of placing every line's words: each line without word tags
// with its file line, its words and where they would start. "应用此项"
// applies the chosen line (one edit each), "全部应用" all that remain as one
// edit.

#include "lrcplayer/document/WordTiming.h"

#include <QDialog>

#include <vector>

class LrcDocument;
class QPushButton;
class QTableWidget;

class WordReviewDialog : public QDialog {
    Q_OBJECT
public:
    WordReviewDialog(LrcDocument& document, std::vector<LineWordTimes> lines, QWidget* parent = nullptr);

    int remaining() const { return int(m_lines.size()); }
    void applyCurrent();
    void applyAll();

private:
    void fillTable();
    void updateButtons();

    LrcDocument& m_document;
    std::vector<LineWordTimes> m_lines;
    QTableWidget* m_table;
    QPushButton* m_applyOne;
    QPushButton* m_applyAll;
};
