/*
 * kPlaybackSpeeds runs from slowest to fastest, so a linear scan finds each neighbour: 0.6 steps
 * down to 0.5 and up to 0.75.
 */
#include "lrcplayer/ui/Speeds.h"

double SlowerSpeed(double speed)
{
    // Starting at the slowest speed means 0.25 or below stays 0.25.
    double slower = kPlaybackSpeeds.front();
    for (double step : kPlaybackSpeeds)
        if (step < speed) slower = step;
    return slower;
}

double FasterSpeed(double speed)
{
    for (double step : kPlaybackSpeeds)
        if (step > speed) return step;
    // Nothing faster than speed was found, so 1.0 or above stays 1.0.
    return kPlaybackSpeeds.back();
}
