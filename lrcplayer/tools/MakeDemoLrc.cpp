// Writes the demo song's LRC as a quick tap pass times it: every line 100 to
// 300 ms after its true start (the same lateness on every run), in exactly the
// timing tool's format.
// Usage: make-demo-lrc demo.txt demo.times OUT.LRC

#include "files/FileRead.h"
#include "files/LrcFormat.h"
#include "files/LyricText.h"
#include "files/SafeFile.h"
#include "timing/TimeMark.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The last line ends this long after it starts, before the tap's lateness.
constexpr double kLastLineSeconds = 4.0;

// A lateness from 100 to 300 ms for the tap that ends line k.
double LatenessOfTap(std::size_t k) { return (100 + (k * 83 + 47) % 201) / 1000.0; }

std::vector<double> ReadStarts(const std::string& path)
{
    std::vector<double> starts;
    std::ifstream file(path);
    for (double seconds = 0; file >> seconds;) starts.push_back(seconds);
    return starts;
}

// Tap k ends line k: it comes late after line k + 1 starts, or after the last
// line's end.
std::vector<TimeMark> TappedMarks(const std::vector<double>& starts)
{
    std::vector<TimeMark> marks;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const double due = k + 1 < starts.size() ? starts[k + 1] : starts.back() + kLastLineSeconds;
        marks.push_back(PositionToMark(due + LatenessOfTap(k)));
    }
    return marks;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make-demo-lrc demo.txt demo.times OUT.LRC\n", stderr);
        return 2;
    }
    const auto text = ReadWholeFile(argv[1]);
    const std::vector<double> starts = ReadStarts(argv[2]);
    const std::vector<std::string> lines = text ? SplitLyricText(*text) : std::vector<std::string>();
    if (lines.empty() || lines.size() != starts.size()) {
        std::fputs("make-demo-lrc: the text and the times must have the same number of lines\n", stderr);
        return 2;
    }
    if (!WriteFileReplacing(argv[3], BuildLrc(lines, TappedMarks(starts), AsciiEndWordOfLocale()))) {
        std::fprintf(stderr, "make-demo-lrc: cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}
