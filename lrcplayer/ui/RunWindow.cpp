/*
 * Starts the player: GStreamer begins starting in the background before QApplication is created,
 * so the window can be built and shown meanwhile. The application name, version, desktop name,
 * look and icon are then set. The window opens the files named on the command line, and the event
 * loop runs until it ends.
 */
#include "lrcplayer/ui/RunWindow.h"

#include "components/player/GstStartup.h"

#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "platform/DesktopStart.h"
#include "platform/PackedImage.h"

#include <QApplication>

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
    QApplication::setWindowIcon(LoadPackedIcon(QStringLiteral(":/lrcplayer/icon-%1"), {16, 32, 48, 64, 256}));
    PlayerWindow window;
    window.show();
    // The result of openFiles is not checked; the window stays open either way.
    window.openFiles(files);
    return app.exec();
}
