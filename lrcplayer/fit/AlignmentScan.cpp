/*
 * Scores how well a file's line times sit on a sampled curve of heard starts. Each line time is
 * mapped through speed and offset to a curve index, and the curve values there are summed.
 * BestAtSpeed tries every whole-step offset at one speed, and Best keeps the speed whose best sum
 * is highest.
 */
#include "lrcplayer/fit/AlignmentScan.h"

#include <cmath>

AlignmentScan::AlignmentScan(std::vector<float> curve, int stepMs) : m_curve(std::move(curve)), m_stepMs(stepMs) {}

float AlignmentScan::At(long index) const
{
    // An index outside the curve counts as 0, so lines pushed before the song or past its end add
    // nothing.
    return index >= 0 && index < long(m_curve.size()) ? m_curve[std::size_t(index)] : 0.0f;
}

double AlignmentScan::Heard(const std::vector<int>& linesMs, double speed, double offsetMs) const
{
    double heard = 0;
    // With a 10 ms step, a line at 12000 ms at speed 1.0 and offset 250 lands on index 1225.
    for (int line : linesMs) heard += At(std::lround((speed * line + offsetMs) / m_stepMs));
    return heard;
}

Alignment AlignmentScan::BestAtSpeed(const std::vector<int>& linesMs, double speed, int maxOffsetMs,
                                     double anchorMs) const
{
    // The anchor maps to speed * anchor + (1 - speed) * anchor = anchor, so it stays in place
    // before any shift.
    const double turned = (1.0 - speed) * anchorMs;  // what turning about the anchor adds
    std::vector<long> base;
    for (int line : linesMs) base.push_back(std::lround((speed * line + turned) / m_stepMs));
    // Offsets are tried in whole curve steps; integer division drops the remainder, so 1005 ms at
    // 10 ms steps reaches 100 steps.
    const long reach = maxOffsetMs / m_stepMs;
    // A starting sum of -1 lets the first shift tried win even when its sum is 0.
    Alignment best{speed, turned, -1};
    for (long shift = -reach; shift <= reach; ++shift) {
        double heard = 0;
        for (long b : base) heard += At(b + shift);
        // Ties go to the smaller shift: no move without a reason.
        if (heard > best.heard + 1e-9 ||
            (heard > best.heard - 1e-9 && std::abs(shift * m_stepMs + turned) < std::abs(best.offsetMs))) {
            best.heard = heard;
            best.offsetMs = double(shift * m_stepMs) + turned;
        }
    }
    return best;
}

Alignment AlignmentScan::Best(const std::vector<int>& linesMs, const std::vector<double>& speeds,
                              int maxOffsetMs, double anchorMs) const
{
    Alignment best{1.0, 0, -1};
    for (double speed : speeds) {
        const Alignment at = BestAtSpeed(linesMs, speed, maxOffsetMs, anchorMs);
        // When two speeds have equal best sums, the earlier speed is kept.
        if (at.heard > best.heard + 1e-9) best = at;
    }
    return best;
}

std::vector<double> SpeedsBetween(double from, double to, double step)
{
    // Counted out from 1.0, so the speed of a file that has none is tried exactly.
    std::vector<double> speeds;
    // From 0.98 to 1.02 in steps of 0.01, i starts at -2 and gives 0.98, 0.99, 1.0, 1.01 and 1.02;
    // the small epsilons absorb floating-point error at both ends.
    for (int i = int(std::ceil((from - 1.0) / step - 1e-6)); 1.0 + i * step <= to + 1e-9; ++i)
        speeds.push_back(1.0 + i * step);
    return speeds;
}
