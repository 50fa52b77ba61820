// lyricsync: the program, with the media player on GStreamer.

#include "components/player/GstPlayerControl.h"
#include "platform/WinApp.h"

int main(int argc, char** argv)
{
    RegisterGstMediaPlayer();
    return AfxWinMain(argc, argv);
}
