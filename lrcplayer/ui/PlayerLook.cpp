/*
 * Applies the player's look to the running application: first AfxApplyOwnLook, then a palette
 * recoloured from the look constants, then the application font.
 */
#include "lrcplayer/ui/PlayerLook.h"

#include "platform/Look.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

void ApplyPlayerLook()
{
    AfxApplyOwnLook();
    // The palette is read after AfxApplyOwnLook, so these colours are laid on whatever palette
    // that call leaves.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, look::kBackgroundTop);
    palette.setColor(QPalette::Base, look::kPanelFill);
    // lighter(103) raises the panel fill's brightness by 3%, so alternate rows differ only
    // faintly.
    palette.setColor(QPalette::AlternateBase, look::kPanelFill.lighter(103));
    palette.setColor(QPalette::Highlight, look::kSelectedFill);
    palette.setColor(QPalette::HighlightedText, look::kSelectedText);
    palette.setColor(QPalette::Button, look::kBackgroundBottom.lighter(108));
    QApplication::setPalette(palette);

    // A family name given as Latin-1 bytes, sized in pixels rather than points.
    QFont font(QString::fromLatin1(look::kCjkFamily));
    font.setPixelSize(look::kFontPixelSize);
    QApplication::setFont(font);
}
