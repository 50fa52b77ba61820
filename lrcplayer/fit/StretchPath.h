#pragma once
// Which of a few candidate offsets each line sits at, or none: the path
// through the lines that hears the most of them, where changing offset costs
// as much as a few lines heard, so a new offset needs several lines of
// evidence. Pure.

#include <functional>
#include <vector>

// gains[line][candidate]: what the line adds at that offset (above what
// chance gives; negative below). Returns per line its candidate, or -1 for
// none (adding nothing).
std::vector<int> BestStretchPath(const std::vector<std::vector<double>>& gains, double changeCost);

// Runs of none shorter than fewestLines that lie between two runs of the same
// candidate, or at either end beside one, become that candidate: a few lines
// whose starts are not heard move with the lines around them.
void FillShortGaps(std::vector<int>& path, int fewestLines);

// Where two runs of different candidates (or none) meet, the lines at the
// edge of a run become none up to the first two in a row heard at its offset:
// at a break it can't be told on which side a line belongs, and one line
// heard may be chance. The ends of the file are kept.
void TrimUnheardEdges(std::vector<int>& path, const std::function<bool(int line, int candidate)>& heard);
