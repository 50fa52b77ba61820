#pragma once
// The search for where a file's lines sit best on the song: every offset at
// each speed tried, the lines counted as heard on a sampled curve
// (HeardStarts::Sampled). A line at file time L lands at speed * L + offset;
// the speeds turn about anchorMs (the lines' middle), so the offsets sought
// at every speed lie around the same place.

#include <vector>

struct Alignment {
    double speed = 1.0;
    double offsetMs = 0;
    double heard = 0;  // the sum over the lines, each 0..1
};

class AlignmentScan {
public:
    AlignmentScan(std::vector<float> curve, int stepMs);

    const std::vector<float>& Curve() const { return m_curve; }
    // The lines heard at this speed and offset.
    double Heard(const std::vector<int>& linesMs, double speed, double offsetMs) const;
    // The best offset within ±maxOffsetMs at each speed, and the best of them.
    Alignment Best(const std::vector<int>& linesMs, const std::vector<double>& speeds, int maxOffsetMs,
                   double anchorMs = 0) const;

private:
    Alignment BestAtSpeed(const std::vector<int>& linesMs, double speed, int maxOffsetMs, double anchorMs) const;
    float At(long index) const;

    std::vector<float> m_curve;
    int m_stepMs;
};

// The speeds 1.0 + k * step from `from` to `to` (inclusive, within rounding).
std::vector<double> SpeedsBetween(double from, double to, double step);
