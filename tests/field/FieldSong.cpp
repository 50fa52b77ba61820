/*
 * Reads a field song's truth file into a FieldSong, writes chosen times as LRC text, and measures
 * how far a tap pass lags the truth. FieldLrc and MedianLag index the song's per-line vectors by
 * position in the times they are given, so those must hold no more entries than the song has
 * lines.
 */
#include "tests/field/FieldSong.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

std::optional<FieldSong> ReadFieldSong(const std::string& dir, const std::string& name)
{
    QFile file(QString::fromStdString(dir + "/" + name + ".json"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Text that is not a JSON object gives an empty object, which has no lines and so ends in
    // nothing below.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    FieldSong song;
    song.name = name;
    // Read as a double and truncated, so 500.9 becomes 500; a missing key gives 0.
    song.beatMs = int(root["beat_ms"].toDouble());
    song.audio = root["audio"].toString(QString::fromStdString(name + ".mp3")).toStdString();
    song.split = root["split"].toString().toStdString();
    for (const QJsonValue& line : root["lines"].toArray()) {
        song.lineStartsMs.push_back(line["start_ms"].toInt());
        song.lineTexts.push_back(line["text"].toString().toStdString());
        std::vector<int> words;
        for (const QJsonValue& word : line["words"].toArray()) words.push_back(word["start_ms"].toInt());
        song.wordStartsMs.push_back(words);
        const QJsonArray lineWords = line["words"].toArray();
        // A line without words ends where it starts, so lineEndsMs always has one entry per line.
        song.lineEndsMs.push_back(lineWords.isEmpty() ? song.lineStartsMs.back() : lineWords.last()["end_ms"].toInt());
        std::vector<std::string> kinds;
        // Only flags set to true are kept, in this fixed order, whatever their order in the file.
        for (const char* kind : {"pickup", "soft", "breath", "offbeat", "backing"}) {
            if (line[kind].toBool()) kinds.emplace_back(kind);
        }
        song.lineKinds.push_back(kinds);
    }
    for (const QJsonValue& pass : root["tap_passes"].toArray()) {
        std::vector<int> taps;
        for (const QJsonValue& tap : pass.toArray()) taps.push_back(tap.toInt());
        // A pass with a different count is dropped silently, so every kept pass pairs tap i with
        // line i.
        if (taps.size() == song.lineStartsMs.size()) song.tapPasses.push_back(taps);
    }
    // A song without lines counts as unreadable, like a missing file.
    if (song.lineStartsMs.empty()) return std::nullopt;
    return song;
}

std::string FieldLrc(const FieldSong& song, const std::vector<int>& timesMs)
{
    std::string lrc = "[ti:" + song.name + "]\n";
    for (std::size_t i = 0; i < timesMs.size(); ++i) {
        char tag[32];
        // Rounds to the nearest centisecond: 61234 ms gives 6123 cs and the tag [01:01.23], while
        // 61235 ms gives 6124 cs and [01:01.24].
        const int cs = (timesMs[i] + 5) / 10;
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", cs / 6000, cs / 100 % 60, cs % 100);
        lrc += tag + song.lineTexts[i] + "\n";
    }
    return lrc;
}

int MedianLag(const FieldSong& song, const std::vector<int>& taps)
{
    std::vector<int> lags;
    for (std::size_t i = 0; i < taps.size(); ++i) lags.push_back(taps[i] - song.lineStartsMs[i]);
    // Only partly sorts. With an even count it takes the upper of the two middle lags: lags -20,
    // 10, 30, 50 give 30.
    std::nth_element(lags.begin(), lags.begin() + std::ptrdiff_t(lags.size() / 2), lags.end());
    return lags[lags.size() / 2];
}

std::vector<std::string> FieldIndexSongs(const std::string& dir)
{
    QFile file(QString::fromStdString(dir + "/index.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> names;
    // Keeps the array's order; an entry without a name yields an empty string.
    for (const QJsonValue& song : QJsonDocument::fromJson(file.readAll()).object()["songs"].toArray()) {
        names.push_back(song["name"].toString().toStdString());
    }
    return names;
}

std::vector<std::string> FieldBenchSongs()
{
    return {"ballad-en", "pop-en", "rap-en", "under-en", "ballad-cmn", "pop-cmn", "holdout-en", "holdout-cmn"};
}

// Matches the prefix only, by searching from position 0 alone.
bool IsHeldOut(const std::string& name) { return name.rfind("holdout-", 0) == 0; }
