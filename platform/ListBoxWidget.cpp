// The owner-drawn list box: its rows are byte strings, drawn by the class bound
// to the list, and a selection the user makes is told to the dialog.

#include "platform/CodePage.h"
#include "platform/Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

int AfxListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has rows, so any valid parent gets zero.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AfxListModel::data(const QModelIndex& index, int role) const
{
    // At returns null for a row out of range, so such an index gets an empty QVariant, as does any
    // role other than DisplayRole.
    const std::string* row = At(index.row());
    if (!row || role != Qt::DisplayRole) return {};
    return BytesToQString(*row);
}

void AfxListModel::Clear()
{
    // The reset brackets tell the view and the selection model that every index is gone.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int AfxListModel::Append(std::string text)
{
    // The new row's number is the size before the push, e.g. 3 when three rows exist.
    int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(std::move(text));
    endInsertRows();
    return row;
}

const std::string* AfxListModel::At(int row) const
{
    if (row < 0 || row >= int(m_rows.size())) return nullptr;
    return &m_rows[size_t(row)];
}

AfxOwnerDrawDelegate::AfxOwnerDrawDelegate(AfxListBox* pList) : m_pList(pList) {}

void AfxOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // Qt's item state is mapped onto the owner-draw flags, so the bound window's DrawItem sees
    // selection and focus in its own terms.
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    m_pList->PaintRow(painter, option.rect, index.row(), state);
}

// As wide as the horizontal extent: the view stretches rows to its own width,
// so a horizontal scroll bar shows only when the extent is wider than that.
QSize AfxOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {m_pList->HorizontalExtent(), m_pList->ItemHeight()};
}

AfxListBox::AfxListBox(QWidget* pParent) : QListView(pParent), m_delegate(this)
{
    setModel(&m_model);
    setItemDelegate(&m_delegate);
    // With uniform sizes the view takes one row's size hint for every row, which fits since every
    // row is ItemHeight tall.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
}

int AfxListBox::CurrentSelection() const
{
    QModelIndexList selected = selectionModel()->selectedIndexes();
    // In single selection mode at most one index is selected; -1 stands for none.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void AfxListBox::Select(int row)
{
    QModelIndex index = m_model.index(row);
    // A row out of range, such as -1, clears the selection instead of selecting.
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    // ClearAndSelect replaces any earlier selection and moves the current index, so keyboard moves
    // continue from this row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void AfxListBox::SelectAsUser(int row)
{
    // A row that does not exist is ignored, so no LBN_SELCHANGE goes out for it.
    if (!m_model.At(row)) return;
    Select(row);
    AfxNotifyParent(this, LBN_SELCHANGE);
}

void AfxListBox::SetItemHeight(int height)
{
    m_nItemHeight = height;
    // doItemsLayout makes the view ask the delegate's sizeHint again, and the delegate reads these
    // fields.
    doItemsLayout();
}

void AfxListBox::SetHorizontalExtent(int extent)
{
    m_nHorizontalExtent = extent;
    doItemsLayout();
}

void AfxListBox::Reset()
{
    // The focus band is dropped, so a cleared list shows it again only after it next gains focus
    // while empty.
    m_bEmptyFocusBand = false;
    m_model.Clear();
}

// A row is painted as wide as the extent or the viewport, whichever is wider: extent 120 in a
// 200-pixel viewport gives 200.
int AfxListBox::RowWidth() const { return std::max(m_nHorizontalExtent, viewport()->width()); }

void AfxListBox::PaintRow(QPainter* painter, const QRect& rect, int row, UINT state) const
{
    CWnd* owner = GetBoundWnd();
    if (!owner) return;
    // save and restore keep the font and any pen or brush that DrawItem sets from reaching the
    // next row or the view's own painting.
    painter->save();
    painter->setFont(font());
    CDC dc(painter);
    DRAWITEMSTRUCT dis;
    dis.CtlID = AfxGetControlId(this);
    // The row is -1 for the empty list's focus band, and DrawItem receives it as itemID.
    dis.itemID = row;
    dis.itemState = state;
    dis.pDC = &dc;
    dis.rcItem = CRect::FromSize(rect.x(), rect.y(), rect.width(), rect.height());
    owner->DrawItem(&dis);
    painter->restore();
}

void AfxListBox::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QListView::paintEvent opens its own on the same
        // viewport, since a device takes one active painter.
        QPainter painter(viewport());
        CDC dc(&painter);
        // The bound window's CtlColor picks the background; a null brush leaves the viewport
        // unfilled.
        HBRUSH brush = GetBoundWnd() ? GetBoundWnd()->CtlColor(&dc, CTLCOLOR_LISTBOX) : nullptr;
        if (brush) dc.FillRect(CRect::FromSize(0, 0, viewport()->width(), viewport()->height()), brush);
        // An empty list that has had the focus shows the focus request's band.
        if (m_bEmptyFocusBand && m_model.rowCount() == 0)
            PaintRow(&painter, QRect(0, 0, RowWidth(), m_nItemHeight), -1, ODS_FOCUS);
    }
    QListView::paintEvent(event);
}

template <class Action> void AfxListBox::NotifyIfSelectionChanges(Action action)
{
    // The selection is compared across the base handler, so only a real change tells the dialog.
    int before = CurrentSelection();
    action();
    if (CurrentSelection() != before) AfxNotifyParent(this, LBN_SELCHANGE);
}

// A click on a row tells the dialog even when that row was selected already.
void AfxListBox::mousePressEvent(QMouseEvent* event)
{
    // Whether the press lands on a row is read before the base handler can move the selection.
    const bool bOnRow = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    const int before = CurrentSelection();
    QListView::mousePressEvent(event);
    if (bOnRow || CurrentSelection() != before) AfxNotifyParent(this, LBN_SELCHANGE);
}

void AfxListBox::mouseMoveEvent(QMouseEvent* event)
{
    NotifyIfSelectionChanges([&] { QListView::mouseMoveEvent(event); });
}

void AfxListBox::keyPressEvent(QKeyEvent* event)
{
    NotifyIfSelectionChanges([&] { QListView::keyPressEvent(event); });
}

void AfxListBox::focusInEvent(QFocusEvent* event)
{
    // The band is set only when focus arrives while the list is empty, and it stays set until
    // Reset.
    if (m_model.rowCount() == 0) m_bEmptyFocusBand = true;
    QListView::focusInEvent(event);
    // The viewport is repainted so that the focus band and the rows' focus state change at once.
    viewport()->update();
}

void AfxListBox::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}
