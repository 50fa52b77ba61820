#pragma once
// The Qt widgets behind the layer's control kinds. Each one is bound to the
// class that stands for it (CWidgetLink) and hands its owner-draw, colour and
// mouse requests to that class, and its notifications to the dialog.

#include "platform/HostedControl.h"
#include "platform/Wnd.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

// Tells the dialog that holds `pControl` about notification `nCode` of it.
void AfxNotifyParent(QWidget* pControl, UINT nCode);

class AfxPushButton : public QPushButton, public CWidgetLink {
    Q_OBJECT
public:
    AfxPushButton(QWidget* pParent, bool bOwnerDraw);
    Q_INVOKABLE void afxSetText(const QString& text) { setText(text); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintFittedCaption();

    bool m_bOwnerDraw;
};

class AfxEdit : public QLineEdit, public CWidgetLink {
    Q_OBJECT
public:
    explicit AfxEdit(QWidget* pParent);
    Q_INVOKABLE void afxSetText(const QString& text);
};

class AfxStatic : public QWidget, public CWidgetLink {
    Q_OBJECT
public:
    explicit AfxStatic(QWidget* pParent);
    Q_INVOKABLE void afxSetText(const QString& text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_text;
};

class AfxScrollBar : public QScrollBar, public CWidgetLink {
    Q_OBJECT
public:
    explicit AfxScrollBar(QWidget* pParent) : QScrollBar(Qt::Vertical, pParent) {}
    Q_INVOKABLE void afxSetText(const QString&) {}
};

// The rows of a list box: byte strings, shown through the owner-draw hook.
class AfxListModel : public QAbstractListModel {
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void Clear();
    int Append(std::string text);
    const std::string* At(int row) const;

private:
    std::vector<std::string> m_rows;
};

class AfxListBox;

class AfxOwnerDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AfxOwnerDrawDelegate(AfxListBox* pList);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    AfxListBox* m_pList;
};

class AfxListBox : public QListView, public CWidgetLink {
    Q_OBJECT
public:
    explicit AfxListBox(QWidget* pParent);
    Q_INVOKABLE void afxSetText(const QString&) {}

    AfxListModel& Model() { return m_model; }
    int CurrentSelection() const;
    void Select(int row);
    // Selects row as the user would, and tells the dialog if the selection changed.
    void SelectAsUser(int row);
    void SetItemHeight(int height);
    int ItemHeight() const { return m_nItemHeight; }
    void SetHorizontalExtent(int extent);
    int HorizontalExtent() const { return m_nHorizontalExtent; }
    void Reset();
    int RowWidth() const;
    void PaintRow(QPainter* painter, const QRect& rect, int row, UINT state) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    template <class Action> void NotifyIfSelectionChanges(Action action);

    AfxListModel m_model;
    AfxOwnerDrawDelegate m_delegate;
    int m_nItemHeight = 16;
    int m_nHorizontalExtent = 0;
    bool m_bEmptyFocusBand = false;
};

// The window in which the container hosts a control made by a component.
class AfxControlHost : public QWidget, public CWidgetLink, public IControlSite {
    Q_OBJECT
public:
    explicit AfxControlHost(QWidget* pParent) : QWidget(pParent) {}
    ~AfxControlHost() override { m_control.reset(); }
    Q_INVOKABLE void afxSetText(const QString&) {}
    bool CreateControl(const std::string& clsid, const CControlProperties& properties);
    const std::shared_ptr<CHostedControl>& GetControl() const { return m_control; }
    void FireEvent(DISPID id, long arg) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<CHostedControl> m_control;
};
