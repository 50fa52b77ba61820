/*
 * Builds the shared review dialog from a Look: a read-only table where one whole row is chosen at
 * a time, an apply-one button, an apply-all button and Close. Subclasses own the items and expose
 * them through itemCount, fillRow, applyItem and applyRest. They must call fillTable once their
 * items exist, because this base constructor runs before the subclass's members are built.
 * applyCurrent applies one row, removes it and keeps a row chosen. applyAll applies what is left,
 * empties the table and accepts the dialog.
 */
#include "lrcplayer/ui/ReviewDialog.h"

#include "lrcplayer/document/TagTime.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

ReviewDialog::ReviewDialog(const Look& look, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(this)),
      m_applyOne(new QPushButton(QStringLiteral("应用此项"), this)),
      m_applyAll(new QPushButton(QStringLiteral("全部应用"), this)), m_oneByOne(look.oneByOne)
{
    setWindowTitle(look.title);
    setObjectName(look.name);
    m_table->setObjectName(look.tableName);
    m_table->setColumnCount(int(look.headers.size()));
    m_table->setHorizontalHeaderLabels(look.headers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(look.columns);
    // With Stretch every column already shares the width, so stretching the last one too is only
    // wanted for the other resize modes, where it takes up the leftover space.
    m_table->horizontalHeader()->setStretchLastSection(look.columns != QHeaderView::Stretch);
    m_applyOne->setObjectName(QStringLiteral("applyOne"));
    m_applyAll->setObjectName(QStringLiteral("applyAll"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_applyOne, QDialogButtonBox::ActionRole);
    buttons->addButton(m_applyAll, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(look.intro, this));
    column->addWidget(m_table);
    column->addWidget(buttons);
    resize(look.size);

    connect(m_applyOne, &QPushButton::clicked, this, &ReviewDialog::applyCurrent);
    connect(m_applyAll, &QPushButton::clicked, this, &ReviewDialog::applyAll);
    // Double-clicking a cell applies it only in one-by-one reviews, which is the same condition
    // applyCurrent checks again.
    if (m_oneByOne) connect(m_table, &QTableWidget::cellDoubleClicked, this, &ReviewDialog::applyCurrent);
    // Close rejects the dialog, so any items still listed stay unapplied.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QTableWidgetItem* ReviewDialog::Cell(const QString& text, Qt::Alignment align)
{
    auto* item = new QTableWidgetItem(text);
    // Vertical centring is always added to the horizontal alignment the caller gave, which
    // defaults to right.
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

QString ReviewDialog::TimeText(int ms) { return QString::fromStdString(MillisecondClockText(ms)); }

// Only a positive move gets an explicit plus; a negative one carries its own minus. 120 gives
// "+120 ms", -80 gives "-80 ms" and 0 gives "0 ms".
QString ReviewDialog::MoveText(int ms) { return QStringLiteral("%1%2 ms").arg(ms > 0 ? "+" : "").arg(ms); }

QTableWidgetItem* ReviewDialog::ConfidenceCell(float confidence, bool weak)
{
    // Adding a half before truncating rounds to the nearest percent: 0.876 gives 87.6 + 0.5 =
    // 88.1, shown as 88.
    const int percent = int(confidence * 100.0f + 0.5f);
    QTableWidgetItem* item = Cell(weak ? QStringLiteral("弱 %1%").arg(percent) : QStringLiteral("%1%").arg(percent));
    if (weak) item->setForeground(QColor(0xB0, 0x30, 0x30));
    return item;
}

void ReviewDialog::fillTable()
{
    // The rows must exist before fillRow can put items into them.
    m_table->setRowCount(itemCount());
    for (int i = 0; i < itemCount(); ++i) fillRow(i);
    if (itemCount() > 0) m_table->selectRow(0);
    // An empty review hides the table and both apply buttons, leaving only the intro and Close.
    m_table->setVisible(itemCount() > 0);
    m_applyOne->setVisible(m_oneByOne && itemCount() > 0);
    m_applyAll->setVisible(itemCount() > 0);
    updateButtons();
}

void ReviewDialog::updateButtons()
{
    m_applyOne->setEnabled(itemCount() > 0);
    m_applyAll->setEnabled(itemCount() > 0);
}

// The chosen row as its own edit; the next one is chosen after it.
void ReviewDialog::applyCurrent()
{
    // currentRow is -1 when nothing is chosen, and the bounds check rejects that.
    const int i = m_table->currentRow();
    if (!m_oneByOne || i < 0 || i >= itemCount()) return;
    applyItem(i);
    // applyItem has already erased item i from the subclass's list, so removing table row i keeps
    // the rows and the items at the same indexes.
    m_table->removeRow(i);
    // The same index now holds the following item; if the last row was applied, the new last row
    // is chosen instead. With 3 items, applying index 2 chooses index 1.
    if (itemCount() > 0) m_table->selectRow(std::min(i, itemCount() - 1));
    updateButtons();
}

void ReviewDialog::applyAll()
{
    applyRest();
    // applyRest forgot every item, so the table is emptied to match before the dialog closes as
    // accepted.
    m_table->setRowCount(0);
    updateButtons();
    accept();
}
