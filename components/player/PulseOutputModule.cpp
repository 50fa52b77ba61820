// liblyricsync-pulse.so: our PulseAudio output, loaded by the player when it
// first plays (PulseModule.h).

#include "components/player/PulseModule.h"
#include "components/player/PulseOutput.h"

extern "C" __attribute__((visibility("default"))) const SPulseOutputApi* LyricSyncPulseOutputApi()
{
    static const SPulseOutputApi api{&PulseServerAnswers, &NewPulseConnection, &MakePulseOutput};
    return &api;
}
