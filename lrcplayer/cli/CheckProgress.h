#pragma once
// How far a library check is: on a terminal a bar with the count and the time
// left, redrawn in place; otherwise (a log, a pipe) one line per song.

#include "lrcplayer/cli/CheckRow.h"

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

class CheckProgress {
public:
    using Clock = std::chrono::steady_clock;

    // folder: the names shown are below it.
    CheckProgress(std::ostream& out, bool bar, std::size_t total, std::string folder);
    void Ended(const CheckRow& row, Clock::time_point now = Clock::now());
    // Time went by: the bar's time left is redrawn.
    void Waited(Clock::time_point now = Clock::now());
    // Ends the bar's line.
    void Finish();

private:
    void DrawBar(Clock::time_point now);
    std::string TimeLeft(Clock::time_point now) const;

    std::ostream& m_out;
    const bool m_bar;
    const std::size_t m_total;
    const std::string m_folder;
    const Clock::time_point m_start;
    std::size_t m_done = 0;
    std::string m_drawn;  // the bar as last drawn, without its blanks
};
