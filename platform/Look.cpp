/*
 * Builds the program's fixed light palette from a few constant colours and installs it along with
 * a Fusion style wrapped in CLazyIconStyle. AfxOwnPalette derives the bevel shades from the window
 * colour, passes them to the QPalette constructor, then sets the remaining roles one by one, plus
 * several disabled-group colours. AfxApplyOwnLook sets the style first and the palette after it.
 */
#include "platform/Look.h"

#include "platform/LazyIconStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Qt's own light Fusion colours, written out so nothing of the desktop's
// palette reaches them.
const QColor kWindow(239, 239, 239);
const QColor kBase(Qt::white);
const QColor kText(Qt::black);
const QColor kHighlight(48, 140, 198);
const QColor kDisabledText(190, 190, 190);
const QColor kDisabledHighlight(145, 145, 145);
const QColor kDisabledDark = QColor(209, 209, 209).darker(110);
constexpr int kPlaceholderAlpha = 128;

}  // namespace

QPalette AfxOwnPalette()
{
    // The bevel shades follow from kWindow: lighter(150) brightens it by half, darker(130) and
    // darker(150) dim it, and shadow darkens dark once more.
    const QColor light = kWindow.lighter(150);
    const QColor mid = kWindow.darker(130);
    const QColor dark = kWindow.darker(150);
    const QColor shadow = dark.darker(135);
    QColor placeholder = kText;
    // The placeholder is half-transparent black: alpha 128 out of 255.
    placeholder.setAlpha(kPlaceholderAlpha);

    // This constructor fills the active, inactive and disabled groups from these seven colours;
    // the calls below refine single roles.
    QPalette palette(kText, kWindow, light, dark, mid, kText, kBase);
    palette.setColor(QPalette::Midlight, mid.lighter(110));
    palette.setColor(QPalette::Button, kWindow);
    palette.setColor(QPalette::ButtonText, kText);
    palette.setColor(QPalette::Shadow, shadow);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::AlternateBase, kWindow);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::ToolTipText, kText);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Highlight, kHighlight);

    // These calls change only the Disabled group; active and inactive keep the colours set above.
    palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, kWindow);
    palette.setColor(QPalette::Disabled, QPalette::Dark, kDisabledDark);
    palette.setColor(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, kDisabledHighlight);
    return palette;
}

void AfxApplyOwnLook()
{
    // Setting the application's palette also drops the per-class palettes the
    // platform theme gave buttons, edits and the like.
    QApplication::setStyle(new CLazyIconStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // The palette is set after the style, because switching styles resets the application's
    // palette.
    QApplication::setPalette(AfxOwnPalette());
}
