/*
 * Reports a library check's progress in one of two ways: a single terminal line redrawn with a
 * carriage return, or one printed line per finished song. Each Ended call counts one song. Waited
 * only refreshes the bar's time estimate, and Finish ends the bar's line. The estimate divides the
 * steady-clock time elapsed by the songs done, then multiplies by the songs left.
 */
#include "lrcplayer/cli/CheckProgress.h"

#include "lrcplayer/cli/CheckReport.h"

#include <cstdio>

namespace {

constexpr std::size_t kBarWidth = 30;

std::string ClockText(long long seconds)
{
    char text[32];
    // Hours appear only from 3600 s on: 3725 s prints 1:02:05, and 125 s prints 2:05.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

CheckProgress::CheckProgress(std::ostream& out, bool bar, std::size_t total, std::string folder)
    : m_out(out), m_bar(bar), m_total(total), m_folder(std::move(folder)), m_start(Clock::now())
{
    if (m_bar) DrawBar(m_start);
}

void CheckProgress::Ended(const CheckRow& row, Clock::time_point now)
{
    ++m_done;
    if (m_bar) return DrawBar(now);
    m_out << '[' << m_done << '/' << m_total << "] " << ShownPath(row.files.lrc, m_folder) << ": "
          << CheckVerdictText(row.verdict);
    if (row.score >= 0) m_out << " (score " << row.score << ')';
    m_out << std::endl;
}

void CheckProgress::Waited(Clock::time_point now)
{
    if (m_bar) DrawBar(now);
}

void CheckProgress::Finish()
{
    if (m_bar) m_out << '\n' << std::flush;
}

void CheckProgress::DrawBar(Clock::time_point now)
{
    // With no songs the bar shows full instead of dividing by zero.
    const std::size_t filled = m_total == 0 ? kBarWidth : kBarWidth * m_done / m_total;
    std::string line = "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                       std::to_string(m_done) + '/' + std::to_string(m_total) + "  " + TimeLeft(now);
    // Identical text is not written again, so repeated Waited calls within the same second produce
    // no output.
    if (line == m_drawn) return;
    const std::size_t drawnWidth = m_drawn.size();
    m_drawn = line;
    // A carriage return only moves the cursor back, so trailing blanks cover whatever is left of a
    // longer earlier line.
    if (line.size() < drawnWidth) line += std::string(drawnWidth - line.size(), ' ');
    m_out << line << std::flush;
}

// The time the songs left will take at the pace of those done.
std::string CheckProgress::TimeLeft(Clock::time_point now) const
{
    if (m_done == 0) return "time left: after the first song";
    const double perSong = std::chrono::duration<double>(now - m_start).count() / double(m_done);
    return ClockText((long long)(perSong * double(m_total - m_done) + 0.5)) + " left";
}
