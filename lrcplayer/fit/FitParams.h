#pragma once
// Every number the fit decides by, with its default, in one place.

struct FitParams {
    // How far the whole file may sit from the song, either way.
    int maxOffsetMs = 30000;
    // The speeds tried (song time over file time), and the finest step.
    double slowestSpeed = 0.95;
    double fastestSpeed = 1.05;
    double speedStepFine = 0.0005;
    // A line is heard at a phrase start within this of it (the fine pass),
    // and within the wide one while the offset is still sought roughly.
    int nearMs = 60;
    int wideMs = 180;
    // A stretch whose shift differs from its neighbours' needs this many lines.
    int fewestStretchLines = 4;
    // What a change of shift between two lines costs, in lines heard.
    double stretchChangeCost = 3.0;
    // The fit must beat the best of the alignments that can't be right (the
    // lines' gaps shuffled) by this many of their spreads to count as the song.
    double chanceMargin = 4.0;
    int shuffledTries = 24;
    // Below this share of lines heard where the fit puts them, the file is
    // not this song's whatever the margin.
    double leastHeardShare = 0.35;
    // A move smaller than this is no move: the file already fits there.
    int leastMoveMs = 50;
    // 1.0 within this; the speed is only changed past it.
    double speedTolerance = 0.0015;
};
