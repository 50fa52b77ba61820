// Moving a top-level window by a press on its surface, as a caption would.

#include "platform/Wnd.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWindow>

namespace {

// Where the window system offers no move (a bare X server without a window
// manager), the window follows the mouse until the button is released.
class CMouseFollower : public QObject {
public:
    explicit CMouseFollower(QWidget* pWindow)
        : QObject(pWindow), m_pWindow(pWindow), m_offset(QCursor::pos() - pWindow->pos())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_pWindow) {
            deleteLater();
            return false;
        }
        if (event->type() == QEvent::MouseMove) {
            m_pWindow->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_pWindow;
    QPoint m_offset;
};

}  // namespace

void AfxStartWindowMove(QWidget* pTopLevel)
{
    if (!pTopLevel) return;
    QWindow* window = pTopLevel->windowHandle();
    if (window && window->startSystemMove()) return;
    if (QApplication::mouseButtons() & Qt::LeftButton) new CMouseFollower(pTopLevel);
}
