// lyricsync: the program, with the media player on GStreamer.

#include "app/ProgramOptions.h"
#include "components/player/GstPlayerControl.h"
#include "platform/WinApp.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // --help and --version answer before Qt starts, so they need no display.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (std::optional<int> status = AnswerProgramOptions(arguments, stdout, stderr)) return *status;

    RegisterGstMediaPlayer();
    return AfxWinMain(argc, argv);
}
