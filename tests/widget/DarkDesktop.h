#pragma once
// What a dark desktop hands a Qt program before its first window: its own
// style, a dark palette, and dark palettes for some classes of control. A
// program with a look of its own must look the same after this.

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

inline void SetDarkDesktop()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QPalette dark(QColor(220, 220, 220), QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(200, 90, 30));
    QApplication::setPalette(dark);
    for (const char* pszClass : {"QPushButton", "QLineEdit", "QHeaderView", "QComboBox"}) {
        QApplication::setPalette(dark, pszClass);
    }
}
