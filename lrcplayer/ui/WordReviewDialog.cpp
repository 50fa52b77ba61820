#include "lrcplayer/ui/WordReviewDialog.h"

#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/document/TagTime.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignRight)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

// "Morning 00:00.005 · light 00:00.530 · ..."
QString WordsText(const LrcContent& content, const LineWordTimes& line)
{
    const std::vector<std::string> words = WordsToTime(content, line.line);
    QStringList parts;
    for (std::size_t k = 0; k < line.startsMs.size() && k < words.size(); ++k) {
        parts << QString::fromStdString(words[k]).trimmed() + QLatin1Char(' ') +
                     QString::fromStdString(MillisecondClockText(line.startsMs[k]));
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace

WordReviewDialog::WordReviewDialog(LrcDocument& document, std::vector<LineWordTimes> lines, QWidget* parent)
    : QDialog(parent), m_document(document), m_lines(std::move(lines)), m_table(new QTableWidget(this)),
      m_applyOne(new QPushButton(QStringLiteral("应用此项"), this)),
      m_applyAll(new QPushButton(QStringLiteral("全部应用"), this))
{
    setWindowTitle(QStringLiteral("自动放置每行的字"));
    setObjectName(QStringLiteral("wordReview"));
    m_table->setObjectName(QStringLiteral("lines"));
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("文件行"), QStringLiteral("字数"), QStringLiteral("每字开始")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_applyOne->setObjectName(QStringLiteral("applyOne"));
    m_applyAll->setObjectName(QStringLiteral("applyAll"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_applyOne, QDialogButtonBox::ActionRole);
    buttons->addButton(m_applyAll, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    const QString intro = QStringLiteral("没有逐字时间的每行，按听到的音节放置每个字：");
    column->addWidget(new QLabel(intro, this));
    column->addWidget(m_table);
    column->addWidget(buttons);
    resize(720, 360);

    connect(m_applyOne, &QPushButton::clicked, this, &WordReviewDialog::applyCurrent);
    connect(m_applyAll, &QPushButton::clicked, this, &WordReviewDialog::applyAll);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &WordReviewDialog::applyCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fillTable();
}

void WordReviewDialog::fillTable()
{
    m_table->setRowCount(int(m_lines.size()));
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const LineWordTimes& line = m_lines[std::size_t(i)];
        m_table->setItem(i, 0, Cell(QString::number(line.line + 1)));
        m_table->setItem(i, 1, Cell(QString::number(line.startsMs.size())));
        m_table->setItem(i, 2, Cell(WordsText(m_document.content(), line), Qt::AlignLeft));
    }
    if (!m_lines.empty()) m_table->selectRow(0);
    updateButtons();
}

void WordReviewDialog::updateButtons()
{
    m_applyOne->setEnabled(!m_lines.empty());
    m_applyAll->setEnabled(!m_lines.empty());
}

void WordReviewDialog::applyCurrent()
{
    const int i = m_table->currentRow();
    if (i < 0 || i >= remaining()) return;
    m_document.timeWords({m_lines[std::size_t(i)]}, QStringLiteral("自动放置此行的字"));
    m_lines.erase(m_lines.begin() + i);
    m_table->removeRow(i);
    if (remaining() > 0) m_table->selectRow(std::min(i, remaining() - 1));
    updateButtons();
}

void WordReviewDialog::applyAll()
{
    m_document.timeWords(m_lines, QStringLiteral("自动放置每行的字"));
    m_lines.clear();
    m_table->setRowCount(0);
    updateButtons();
    accept();
}
