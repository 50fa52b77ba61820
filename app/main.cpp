// lyricsync: the program, with the media player on GStreamer.

#include "app/ProgramOptions.h"
#include "components/player/GstPlayerControl.h"
#include "components/player/GstStartup.h"
#include "platform/WinApp.h"

#include <QGuiApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // --help and --version answer before Qt starts, so they need no display.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (std::optional<int> status = AnswerProgramOptions(arguments, stdout, stderr)) return *status;

    // The desktop finds the menu entry and the icon of the window by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.sonvale.lyricsync"));
    // The window shows while GStreamer starts; the song opens once it is ready.
    StartGstInBackground();
    RegisterGstMediaPlayer();
    return AfxWinMain(argc, argv);
}
