#include "lrcplayer/ui/RunWindow.h"

#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/PlayerWindow.h"

#include <QApplication>

int RunWindow(int argc, char** argv, const OpenFiles& files)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lrcplayer"));
    QApplication::setApplicationVersion(QStringLiteral(LRCPLAYER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("net.sonvale.lrcplayer"));
    ApplyPlayerLook();
    PlayerWindow window;
    window.show();
    window.openFiles(files);
    return app.exec();
}
