#include "lrcplayer/ui/SnapReviewDialog.h"

#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/document/TagTime.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString TimeText(int ms) { return QString::fromStdString(MillisecondClockText(ms)); }

QString SizeText(int ms) { return QStringLiteral("%1%2 ms").arg(ms > 0 ? "+" : "").arg(ms); }

// How sure the move is, in percent; a weak one is marked and shown in red.
QTableWidgetItem* ConfidenceCell(const SnapProposal& move)
{
    const int percent = int(move.confidence * 100.0f + 0.5f);
    QTableWidgetItem* item = Cell(move.IsWeak() ? QStringLiteral("弱 %1%").arg(percent) : QStringLiteral("%1%").arg(percent));
    if (move.IsWeak()) item->setForeground(QColor(0xB0, 0x30, 0x30));
    return item;
}

}  // namespace

SnapReviewDialog::SnapReviewDialog(LrcDocument& document, std::vector<SnapProposal> proposals, QWidget* parent)
    : QDialog(parent), m_document(document), m_proposals(WeakestFirst(std::move(proposals))), m_table(new QTableWidget(this)),
      m_applyOne(new QPushButton(QStringLiteral("应用此项"), this)),
      m_applyAll(new QPushButton(QStringLiteral("全部应用"), this))
{
    setWindowTitle(QStringLiteral("全部吸附到乐句开始"));
    setObjectName(QStringLiteral("snapReview"));
    m_table->setObjectName(QStringLiteral("proposals"));
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("原时间"), QStringLiteral("新时间"),
                                        QStringLiteral("移动"), QStringLiteral("把握")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_applyOne->setObjectName(QStringLiteral("applyOne"));
    m_applyAll->setObjectName(QStringLiteral("applyAll"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_applyOne, QDialogButtonBox::ActionRole);
    buttons->addButton(m_applyAll, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("每行将移到附近的乐句开始（之前400毫秒至之后150毫秒，不越过前后两行），把握最小的在前："), this));
    column->addWidget(m_table);
    column->addWidget(buttons);
    resize(520, 360);

    connect(m_applyOne, &QPushButton::clicked, this, &SnapReviewDialog::applyCurrent);
    connect(m_applyAll, &QPushButton::clicked, this, &SnapReviewDialog::applyAll);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &SnapReviewDialog::applyCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fillTable();
}

void SnapReviewDialog::fillTable()
{
    m_table->setRowCount(int(m_proposals.size()));
    for (int i = 0; i < int(m_proposals.size()); ++i) {
        const SnapProposal& move = m_proposals[std::size_t(i)];
        m_table->setItem(i, 0, Cell(QString::number(m_document.rowOfTag(move.tag) + 1)));
        m_table->setItem(i, 1, Cell(TimeText(move.oldTimeMs)));
        m_table->setItem(i, 2, Cell(TimeText(move.newTimeMs)));
        m_table->setItem(i, 3, Cell(SizeText(move.SizeMs())));
        m_table->setItem(i, 4, ConfidenceCell(move));
    }
    if (!m_proposals.empty()) m_table->selectRow(0);
    updateButtons();
}

void SnapReviewDialog::updateButtons()
{
    m_applyOne->setEnabled(!m_proposals.empty());
    m_applyAll->setEnabled(!m_proposals.empty());
}

// The chosen move as its own edit; the next one is chosen after it.
void SnapReviewDialog::applyCurrent()
{
    const int i = m_table->currentRow();
    if (i < 0 || i >= remaining()) return;
    const SnapProposal move = m_proposals[std::size_t(i)];
    m_document.setTime(m_document.rowOfTag(move.tag), move.newTimeMs);
    m_proposals.erase(m_proposals.begin() + i);
    m_table->removeRow(i);
    if (remaining() > 0) m_table->selectRow(std::min(i, remaining() - 1));
    updateButtons();
}

void SnapReviewDialog::applyAll()
{
    std::vector<TimeMove> moves;
    for (const SnapProposal& move : m_proposals) moves.push_back({move.tag, move.newTimeMs});
    m_document.applyMoves(moves, QStringLiteral("全部吸附"));
    m_proposals.clear();
    m_table->setRowCount(0);
    updateButtons();
    accept();
}
