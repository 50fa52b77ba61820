#include "lrcplayer/ui/RunWindow.h"

#include "components/player/GstStartup.h"

#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "platform/DesktopStart.h"
#include "platform/PackedImage.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int RunWindow(int argc, char** argv, const OpenFiles& files)
{
    PrepareDisplay();
    // The window shows while GStreamer starts; the song opens once it is ready.
    StartGstInBackground();
    QApplication app(argc, argv);
    FinishDisplayStart(app);
    QApplication::setApplicationName(QStringLiteral("lrcplayer"));
    QApplication::setApplicationVersion(QStringLiteral(LRCPLAYER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("net.sonvale.lrcplayer"));
    ApplyPlayerLook();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 256})
        icon.addPixmap(QPixmap::fromImage(LoadPackedImage(QStringLiteral(":/lrcplayer/icon-%1").arg(size))));
    QApplication::setWindowIcon(icon);
    PlayerWindow window;
    window.show();
    window.openFiles(files);
    return app.exec();
}
