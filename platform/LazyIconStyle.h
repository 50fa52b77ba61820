#pragma once
// The look's style with one change: the standard icons of Qt's own hidden
// buttons (a menu bar's extension arrow, made with every menu bar) are made
// when first drawn. Made at once, the icon's file would have Qt's image reader
// load every image plugin before the window's first frame; drawn, it is the
// very same icon.

#include <QProxyStyle>

class CLazyIconStyle : public QProxyStyle {
public:
    explicit CLazyIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;
};
