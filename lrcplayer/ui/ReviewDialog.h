#pragma once
// A review of proposed edits, one row each: "应用此项" applies the chosen row
// (its own edit) and chooses the next, "全部应用" applies all that remain as
// one edit and closes. Snap-all's moves and the placed words are reviewed so;
// the fit's moves go together, all at once only. A review of nothing offers
// no apply: its intro says why.

#include <QDialog>
#include <QHeaderView>
#include <QSize>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class ReviewDialog : public QDialog {
    Q_OBJECT
public:
    struct Look {
        QString title;
        QString name;       // the dialog's object name
        QString tableName;  // the table's
        QStringList headers;
        QString intro;
        QSize size;
        QHeaderView::ResizeMode columns;
        bool oneByOne = true;  // "应用此项" offered
    };

    int remaining() const { return itemCount(); }
    void applyCurrent();
    void applyAll();

    static QTableWidgetItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignRight);
    // A time as "00:03.747", and a move as "+120 ms" / "-80 ms".
    static QString TimeText(int ms);
    static QString MoveText(int ms);
    // How sure a proposal is, in percent; a weak one is marked and shown in red.
    static QTableWidgetItem* ConfidenceCell(float confidence, bool weak);

protected:
    ReviewDialog(const Look& look, QWidget* parent);
    // Fills the table from the items; the subclass calls it once they are set.
    void fillTable();
    QTableWidget* table() const { return m_table; }

private:
    virtual int itemCount() const = 0;
    virtual void fillRow(int row) = 0;
    // Applies item `row` and forgets it (reviews that apply one by one).
    virtual void applyItem(int) {}
    // Applies every item left and forgets them.
    virtual void applyRest() = 0;
    void updateButtons();

    QTableWidget* m_table;
    QPushButton* m_applyOne;
    QPushButton* m_applyAll;
    bool m_oneByOne;
};
