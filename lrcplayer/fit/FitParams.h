#pragma once
// Every number the fit decides by, with its default, in one place.

struct FitParams {
    // How far the whole file may sit from the song, either way.
    int maxOffsetMs = 30000;
    // The speeds tried (song time over file time), a step apart, then found
    // exactly from the clear starts beside the lines.
    double slowestSpeed = 0.95;
    double fastestSpeed = 1.05;
    double speedStep = 0.001;
    // The speed stays 1.0 unless it differs by more than this.
    double speedTolerance = 0.0015;
    // The curves scanned: sampled every scanStepMs; a line counts as heard at
    // a phrase start up to wideMs from it while the offset is sought roughly,
    // up to nearMs once it is found.
    int scanStepMs = 20;
    int wideMs = 180;
    int nearMs = 150;
    // A start this clear (0..1) places a line exactly.
    double clearStart = 0.3;
    // The test against chance: the file's lines each moved jitterLeastMs to
    // jitterMostMs one way or the other, shuffledTries times, each aligned as
    // the file is; the file must beat the best of them, and their mean by
    // chanceMargin of their spreads, and be heard at least this much (share of
    // its lines).
    int shuffledTries = 30;
    int jitterLeastMs = 250;
    int jitterMostMs = 1000;
    double chanceMargin = 5.0;
    double leastHeardShare = 0.25;
    // Stretches: lines are laid on windows of this many lines to find the
    // offsets a stretch may have; a line heard adds 1 less what chance gives
    // and this bar; a change of offset costs this many lines heard; a stretch
    // of its own needs this many lines.
    int windowLines = 8;
    double heardBar = 0.15;
    double stretchChangeCost = 3.0;
    int fewestStretchLines = 4;
    // A stretch is sure when this share of its lines is heard.
    double sureHeardShare = 0.4;
    // A move smaller than this is no move: the file already fits there.
    int leastMoveMs = 50;
};
