#pragma once
// A song of a field set (tests/field/make-field.py, make-many.py, or a set
// brought in by foreign-field.py) as its truth file gives it: the true line
// starts, the lyric text and the tap passes. Tests and the benchmark share it.

#include <optional>
#include <string>
#include <vector>

struct FieldSong {
    std::string name;
    std::vector<int> lineStartsMs;
    std::vector<std::string> lineTexts;
    std::vector<std::vector<int>> wordStartsMs;  // per line, its first the line's start
    std::vector<int> lineEndsMs;  // where each line's last word ends
    std::vector<std::vector<int>> tapPasses;  // one time per line each
    std::vector<std::vector<std::string>> lineKinds;  // per line, how it begins: "pickup", "soft", "breath", "offbeat", "backing"
    int beatMs = 0;
    std::string audio;  // the song's file beside its truth: NAME.mp3 unless the truth names another
    std::string split;  // the part of its set: "tuning", "held-out", "foreign"; empty in make-field.py's set
};

// dir/name.json; nothing when it can't be read.
std::optional<FieldSong> ReadFieldSong(const std::string& dir, const std::string& name);

// An LRC with the song's lines at the given times.
std::string FieldLrc(const FieldSong& song, const std::vector<int>& timesMs);

// The median of tap - truth over a pass.
int MedianLag(const FieldSong& song, const std::vector<int>& taps);

// The songs of a set with an index (dir/index.json), in its order; none without one.
std::vector<std::string> FieldIndexSongs(const std::string& dir);

// The songs the benchmark measures, and which of them were held out of tuning.
std::vector<std::string> FieldBenchSongs();
bool IsHeldOut(const std::string& name);
