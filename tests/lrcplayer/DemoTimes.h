#pragma once
// The demo song's true line starts, as samples/demo.times lists them (seconds,
// one a line), and how close snap puts lines of it tapped late; its true word
// starts (samples/demo.words) and how close placing puts its words. No test
// framework in here: the tests and the bench share it. The reading is inline,
// so that a test needing only the times links nothing of the analysis.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct PhraseStart;
struct VoiceLevel;

// Empty when the file cannot be read.
inline std::vector<double> ReadDemoTimes(const std::string& path)
{
    std::vector<double> seconds;
    std::ifstream in(path);
    for (double start = 0; in >> start;) seconds.push_back(start);
    return seconds;
}

inline std::vector<int> ReadDemoTimesMs(const std::string& path)
{
    std::vector<int> ms;
    for (double seconds : ReadDemoTimes(path)) ms.push_back(int(std::lround(seconds * 1000)));
    return ms;
}

// A line of word starts in ms per lyric line; empty when the file cannot be read.
inline std::vector<std::vector<int>> ReadDemoWordsMs(const std::string& path)
{
    std::vector<std::vector<int>> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        lines.emplace_back();
        for (double start = 0; words >> start;) lines.back().push_back(int(std::lround(start * 1000)));
    }
    return lines;
}

// The demo's words placed by themselves from its true line starts and the
// onsets given: how far each sung word after a line's first lands from its
// true start, in ms. texts: demo.txt's lines; songEndMs: the last line's limit.
std::vector<int> PlaceDemoWordErrors(const std::vector<std::string>& texts,
                                     const std::vector<std::vector<int>>& truths,
                                     const std::vector<int>& onsetsMs, int songEndMs,
                                     const VoiceLevel& voice);

struct WordErrors {
    int median;
    double shareWithin100;  // 0..1
};
WordErrors SummarizeWordErrors(std::vector<int> errors);

// Adds to `errors` how far snap puts each line from its true start (`truthsMs`)
// when tapped 150 to `latestMs` ms late, in 10 ms steps.
void AddLateTapErrors(const std::vector<PhraseStart>& starts, const std::vector<int>& truthsMs,
                      int latestMs, std::vector<int>& errors);

struct SnapErrors {
    int median;
    int worst;
};
// Of errors in ms; with none, both the largest int (nothing snapped is no success).
SnapErrors SummarizeSnapErrors(std::vector<int> errors);

// The errors of every line tapped 150 to `latestMs` ms late, snapped.
SnapErrors SnapLateTaps(const std::vector<PhraseStart>& starts, const std::vector<int>& truthsMs,
                        int latestMs = 300);
