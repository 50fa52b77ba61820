// Fit on small made-up songs: phrase starts where lines and words begin, the
// band's onsets on every beat between them, then the song changed as another
// copy of it would be (an offset, a longer or shorter intro, a section cut or
// added, another speed), or another song's lyric laid on it. The LRC stays as
// it was timed; each change has the verdict it must get.

#include "lrcplayer/fit/Fit.h"
#include "lrcplayer/fit/FitFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr int kBeatMs = 500;

struct MadeSong {
    std::vector<int> linesMs;
    std::vector<PhraseStart> starts;
};

float Strength(std::mt19937& random, int least, int most)
{
    return float(least + int(random() % unsigned(most - least + 1)));
}

// Lines 2-6 s apart from 10 s on, each with a few words; the band on every
// beat, unvoiced. A line's start is heard more clearly than most words and
// beats, but some words are as clear as the weakest line starts.
MadeSong MakeSong(unsigned seed, int lineCount = 30)
{
    std::mt19937 random(seed);
    MadeSong song;
    int at = 10000;
    for (int i = 0; i < lineCount; ++i) {
        song.linesMs.push_back(at);
        song.starts.push_back({at, Strength(random, 12, 25), 1.0f});
        const int words = 2 + int(random() % 4);
        for (int w = 1; w <= words; ++w)
            song.starts.push_back({at + w * 380 + int(random() % 90), Strength(random, 2, 14), 0.9f});
        at += 2000 + int(random() % 4000);
    }
    for (int beat = 0; beat < at + 4000; beat += kBeatMs)
        song.starts.push_back({beat + 17, Strength(random, 1, 8), 0.1f});
    std::sort(song.starts.begin(), song.starts.end(),
              [](const PhraseStart& a, const PhraseStart& b) { return a.timeMs < b.timeMs; });
    return song;
}

SongAnalysisOutput Heard(std::vector<PhraseStart> starts)
{
    SongAnalysisOutput analysis;
    analysis.durationMs = starts.empty() ? 0 : starts.back().timeMs + 3000;
    analysis.phraseStarts = std::move(starts);
    return analysis;
}

// The song's starts with each time changed; those mapped to nothing are cut.
std::vector<PhraseStart> Changed(const std::vector<PhraseStart>& starts, const std::function<std::optional<int>(int)>& at)
{
    std::vector<PhraseStart> changed;
    for (PhraseStart s : starts) {
        if (const std::optional<int> t = at(s.timeMs); t && *t >= 0) {
            s.timeMs = *t;
            changed.push_back(s);
        }
    }
    return changed;
}

// Where the song now sings a line the LRC has at ms; nothing: cut out.
using Change = std::function<std::optional<int>(int)>;

struct Planted {
    const char* name;
    Change change;
    bool belongs;
    bool moves;
    double speed;
};

const Change kNone = [](int t) { return std::optional<int>(t); };
// The song the changes are planted in; a section is cut from just before one
// line to just before another, as an editor cuts a chorus.
const MadeSong kSong = MakeSong(7);
const int kCutFrom = kSong.linesMs[10] - 300, kCutTo = kSong.linesMs[15] - 300;
constexpr int kAddAt = 60000, kAdded = 9000;

const Planted kPlanted[] = {
    {"already_fitting", kNone, true, false, 1.0},
    {"offset_late_2500", [](int t) { return std::optional<int>(t + 2500); }, true, true, 1.0},
    {"offset_early_170", [](int t) { return std::optional<int>(t - 170); }, true, true, 1.0},
    {"intro_longer_12s", [](int t) { return std::optional<int>(t + 12000); }, true, true, 1.0},
    {"intro_shorter_6s", [](int t) { return std::optional<int>(t - 6000); }, true, true, 1.0},
    {"section_cut",
     [](int t) {
         if (t < kCutFrom) return std::optional<int>(t);
         if (t < kCutTo) return std::optional<int>();
         return std::optional<int>(t - (kCutTo - kCutFrom));
     },
     true, true, 1.0},
    {"section_added", [](int t) { return std::optional<int>(t < kAddAt ? t : t + kAdded); }, true, true, 1.0},
    {"faster_1_04", [](int t) { return std::optional<int>(int(std::lround(t / 1.04))); }, true, true, 1 / 1.04},
    {"slower_0_96", [](int t) { return std::optional<int>(int(std::lround(t / 0.96))); }, true, true, 1 / 0.96},
};

class PlantedChange : public testing::TestWithParam<Planted> {};

TEST_P(PlantedChange, IsFoundAndMendedWhereTheSongSingsEachLine)
{
    const Planted& planted = GetParam();
    const MadeSong& song = kSong;
    const FitResult fit = FitLines(Heard(Changed(song.starts, planted.change)), song.linesMs);
    ASSERT_EQ(fit.belongs, planted.belongs);
    EXPECT_TRUE(fit.sure);
    EXPECT_EQ(!fit.moves.empty(), planted.moves);
    EXPECT_NEAR(fit.speed, planted.speed, 0.002 * planted.speed);
    std::vector<int> after = song.linesMs;
    for (const FitMove& move : fit.moves) after[std::size_t(move.line)] = move.newMs;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::optional<int> truth = planted.change(song.linesMs[i]);
        if (truth) {
            EXPECT_NEAR(after[i], *truth, 50) << "line " << i;
        }
        // A cut line beside a kept one may be heard by chance; the rest stay.
        const bool cutInside = !truth && i > 0 && i + 1 < after.size() &&
                               !planted.change(song.linesMs[i - 1]) && !planted.change(song.linesMs[i + 1]);
        if (cutInside) {
            EXPECT_EQ(after[i], song.linesMs[i]) << "a line cut from the song moved: " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fit, PlantedChange, testing::ValuesIn(kPlanted),
                         [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

TEST(Fit, NamesEachStretchOfACutSong)
{
    const FitResult fit = FitLines(Heard(Changed(kSong.starts, kPlanted[5].change)), kSong.linesMs);
    ASSERT_EQ(fit.stretches.size(), 3u);
    EXPECT_EQ(fit.stretches[0].verdict, StretchVerdict::Fits);
    EXPECT_EQ(fit.stretches[1].verdict, StretchVerdict::NoMatch);
    EXPECT_EQ(fit.stretches[2].verdict, StretchVerdict::Shifted);
    EXPECT_NEAR(fit.stretches[2].shiftMs, kCutFrom - kCutTo, 50);
    // The lines cut, less one at either edge that chance may hear.
    EXPECT_LE(fit.stretches[1].firstLine, 11);
    EXPECT_GE(fit.stretches[1].lastLine, 13);
    EXPECT_EQ(VerdictText(fit.stretches[0]), "fits");
    EXPECT_EQ(VerdictText(fit.stretches[1]), "does not match");
}

TEST(Fit, RefusesWhatIsNotThisSongsLyric)
{
    const MadeSong song = MakeSong(7);
    struct Wrong {
        const char* name;
        std::vector<PhraseStart> starts;
        std::vector<int> lines;
    };
    std::vector<PhraseStart> bandOnly;
    for (const PhraseStart& s : song.starts)
        if (s.voiced < 0.5f) bandOnly.push_back(s);
    const Wrong wrong[] = {
        {"another song's lyric", song.starts, MakeSong(8).linesMs},
        {"another song's lyric, slower", song.starts, MakeSong(9, 40).linesMs},
        {"an instrumental", bandOnly, song.linesMs},
    };
    for (const Wrong& w : wrong) {
        const FitResult fit = FitLines(Heard(w.starts), w.lines);
        EXPECT_FALSE(fit.belongs) << w.name;
        EXPECT_TRUE(fit.moves.empty()) << w.name;
        EXPECT_LT(fit.score, 50) << w.name;
    }
}

TEST(Fit, SaysWhereTheSongHasNoVoiceForTheLines)
{
    // This copy ends after 20 of the 30 lines, its band playing on alone.
    constexpr int kSung = 20;
    const int end = kSong.linesMs[kSung] - 300;
    SongAnalysisOutput analysis = Heard(Changed(kSong.starts, [&](int t) {
        return t < end ? std::optional<int>(t) : std::nullopt;
    }));
    for (int beat = end; beat < kSong.linesMs.back() + 4000; beat += kBeatMs)
        analysis.phraseStarts.push_back({beat + 17, 4.0f, 0.1f});
    analysis.durationMs = kSong.linesMs.back() + 4000;
    analysis.voice.frameMs = 10;
    for (int t = 0; t < analysis.durationMs; t += analysis.voice.frameMs)
        analysis.voice.db.push_back(t < end ? -20.0f : -70.0f);
    const FitResult fit = FitLines(analysis, kSong.linesMs);
    ASSERT_TRUE(fit.belongs);
    ASSERT_FALSE(fit.stretches.empty());
    EXPECT_EQ(fit.stretches.front().verdict, StretchVerdict::Fits);
    EXPECT_EQ(fit.stretches.back().verdict, StretchVerdict::NoVoice);
    EXPECT_EQ(fit.stretches.back().firstLine, kSung);
    EXPECT_EQ(VerdictText(fit.stretches.back()), "no voice there");
    EXPECT_TRUE(fit.moves.empty());
}

TEST(Fit, IsNotSureWhenAnotherAlignmentHearsAsMuch)
{
    // A verse of three lines sung over and over, once more than the file has:
    // the lines laid one verse later land on starts just as well.
    const int gaps[] = {3000, 5000, 4000};
    std::vector<int> lines;
    std::vector<PhraseStart> starts;
    for (int i = 0, at = 10000; i < 24 + 3; at += gaps[i % 3], ++i) {
        if (i < 24) lines.push_back(at);
        starts.push_back({at, 20.0f, 1.0f});
        starts.push_back({at + 1300, 3.0f, 1.0f});
    }
    const FitResult fit = FitLines(Heard(starts), lines);
    ASSERT_TRUE(fit.belongs);
    EXPECT_FALSE(fit.sure);
    EXPECT_TRUE(fit.moves.empty());
}

// The LRC as a file: the [offset:] tag kept and understood, word tags moved
// with their lines, every other byte as it was.
TEST(FitFile, MovesTagsAndWordsAndKeepsTheRest)
{
    MadeSong song = MakeSong(7, 12);
    std::string lrc = "\xEF\xBB\xBF[ti:made]\r\n[offset:+300]\r\n";
    std::string want = lrc;
    const auto clock = [](int ms, char open, char close) {
        char tag[24];
        std::snprintf(tag, sizeof tag, "%c%02d:%02d.%02d%c", open, ms / 60000, ms / 1000 % 60, ms % 1000 / 10, close);
        return std::string(tag);
    };
    const int late = 1500;
    for (int t : song.linesMs) {
        // Heard at the tag less the offset: tagged 300 ms later than heard.
        lrc += clock(t + 300, '[', ']') + clock(t + 300, '<', '>') + "la " + clock(t + 700, '<', '>') + "la\r\n";
        want += clock(t + late + 300, '[', ']') + clock(t + late + 300, '<', '>') + "la " +
                clock(t + late + 700, '<', '>') + "la\r\n";
    }
    const FitOutcome outcome =
        FitLrcBytes(Heard(Changed(song.starts, [&](int t) { return std::optional<int>(t + late); })), lrc);
    ASSERT_EQ(outcome.status, FitStatus::Fitted);
    EXPECT_EQ(outcome.bytes, want);
    EXPECT_EQ(outcome.fileLines.front(), 3);
    EXPECT_EQ(FitExitStatus(outcome.status), 0);
}

TEST(FitFile, WritesNothingForAnotherSongsLyricOrNoLrc)
{
    const MadeSong song = MakeSong(7);
    std::string lrc;
    for (int t : MakeSong(8).linesMs) lrc += "[" + std::to_string(t / 60000) + ":" + std::to_string(t / 1000 % 60) + "]x\n";
    const FitOutcome other = FitLrcBytes(Heard(song.starts), lrc);
    EXPECT_EQ(other.status, FitStatus::NoMatch);
    EXPECT_TRUE(other.bytes.empty());
    EXPECT_EQ(FitExitStatus(other.status), 1);
    const FitOutcome none = FitLrcBytes(Heard(song.starts), "just words\n");
    EXPECT_EQ(none.status, FitStatus::BadInput);
    EXPECT_EQ(FitExitStatus(none.status), 2);
}

}  // namespace
