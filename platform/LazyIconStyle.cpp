/*
 * Wraps a base style so that the two toolbar extension-button icons come back as icons whose
 * engine defers the real lookup. Every other request goes straight to the proxy. For those two,
 * standardIcon captures the base style, the icon kind and a layout direction in a shared
 * CDeferredIcon. The CDeferredIconEngine asks that object on every paint, size or pixmap query.
 * The first query calls the base style's standardIcon and keeps the result. Clones of the engine
 * share one CDeferredIcon, so copies of the QIcon build the real icon at most once between them.
 */
#include "platform/LazyIconStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <memory>

namespace {

// Asks the base style for its icon the first time anything about it is read.
class CDeferredIcon {
public:
    CDeferredIcon(QStyle* base, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_base(base), m_which(which), m_direction(direction)
    {
    }

    const QIcon& Get()
    {
        // The QPointer turns null if the base style object is deleted; Get then returns the empty
        // m_icon and m_made stays false.
        if (!m_made && m_base) {
            QStyleOption option;
            // Only the layout direction is carried into the option, so the late lookup sees the
            // same direction the original request had.
            option.direction = m_direction;
            m_icon = m_base->standardIcon(m_which, &option);
            m_made = true;
        }
        return m_icon;
    }

private:
    QPointer<QStyle> m_base;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    bool m_made = false;
    QIcon m_icon;
};

class CDeferredIconEngine : public QIconEngine {
public:
    explicit CDeferredIconEngine(std::shared_ptr<CDeferredIcon> icon) : m_icon(std::move(icon)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->Get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->Get().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The caller scales for the screen: the size asked is in pixels.
        return m_icon->Get().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->Get().availableSizes(mode, state);
    }
    // The clone shares the CDeferredIcon, so a copied icon reuses one lookup rather than repeating
    // it.
    QIconEngine* clone() const override { return new CDeferredIconEngine(m_icon); }
    // Telling a null icon would make it.
    bool isNull() override { return false; }

private:
    std::shared_ptr<CDeferredIcon> m_icon;
};

bool IsHiddenButtonIcon(QStyle::StandardPixmap which)
{
    return which == QStyle::SP_ToolBarHorizontalExtensionButton
        || which == QStyle::SP_ToolBarVerticalExtensionButton;
}

}  // namespace

CLazyIconStyle::CLazyIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon CLazyIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                   const QWidget* widget) const
{
    if (!IsHiddenButtonIcon(which))
        return QProxyStyle::standardIcon(which, option, widget);
    // The direction is taken from the option when there is one, else from the widget, else from
    // the application's default.
    const Qt::LayoutDirection direction = option ? option->direction
        : widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    return QIcon(new CDeferredIconEngine(std::make_shared<CDeferredIcon>(baseStyle(), which, direction)));
}
