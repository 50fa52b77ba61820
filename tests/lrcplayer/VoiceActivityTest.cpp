// Where the voice sounds, read from its level.

#include "lrcplayer/analysis/VoiceActivity.h"

#include <gtest/gtest.h>

namespace {

// A level of 8 ms frames: quiet (-20 dB) with the voice (0 dB) over the given
// stretches in ms.
VoiceLevel LevelWithVoice(int lengthMs, const std::vector<std::pair<int, int>>& voicedMs)
{
    VoiceLevel level{8, std::vector<float>(std::size_t(lengthMs / 8), -20.0f)};
    for (const auto& [from, to] : voicedMs) {
        for (int f = from / 8; f < to / 8; ++f) level.db[std::size_t(f)] = 0.0f;
    }
    return level;
}

TEST(VoiceActivity, TheVoiceEndsAfterItsLastStretchNotAfterAShortBlip)
{
    const VoiceLevel level = LevelWithVoice(8000, {{1000, 1800}, {2000, 2600}, {3500, 3520}, {5000, 6000}});
    EXPECT_EQ(VoiceEndMs(level, 1000, 5000), 2600);
    EXPECT_EQ(VoiceEndMs(level, 1000, 8000), 6000);
    EXPECT_EQ(VoiceEndMs(level, 1000, 5500), 5496);  // cut at the limit
    EXPECT_FALSE(VoiceEndMs(VoiceLevel{}, 1000, 5000));
}

TEST(VoiceActivity, OnlyOnsetsTheVoiceFollowsAreVoicedAndTheirRisesAreMeasured)
{
    const VoiceLevel level = LevelWithVoice(8000, {{1000, 1800}, {2000, 2600}});
    const std::vector<int> onsets = {1000, 1400, 2000, 3000, 3400};
    EXPECT_EQ(VoicedOnsetsMs(onsets, level, 900, 4000), (std::vector<int>{1000, 1400, 2000}));
    EXPECT_EQ(VoicedOnsetsMs(onsets, level, 1200, 4000), (std::vector<int>{1400, 2000}));
    // Without a level every onset in the stretch counts.
    EXPECT_EQ(VoicedOnsetsMs(onsets, VoiceLevel{}, 900, 4000), onsets);
    const std::vector<float> rises = OnsetRisesDb(onsets, level);
    EXPECT_FLOAT_EQ(rises[0], 20.0f);
    EXPECT_FLOAT_EQ(rises[1], 0.0f);
    EXPECT_FLOAT_EQ(rises[2], 20.0f);
    EXPECT_EQ(OnsetRisesDb(onsets, VoiceLevel{}), std::vector<float>(onsets.size(), 0.0f));
}

TEST(VoiceActivity, OnsetsMoveBackToTheFootOfTheirRise)
{
    VoiceLevel level = LevelWithVoice(4000, {{1000, 1800}});
    // A softer start rising to the voice: 976 ms quietest, then louder.
    level.db[123] = -15.0f;
    level.db[124] = -8.0f;
    // Found where it rises most: 1000 ms, or later within the word.
    EXPECT_EQ(RiseFeetMs({1000, 1016, 1200, 3000}, level), (std::vector<int>{976, 976, 1200, 3000}));
    EXPECT_EQ(RiseFeetMs({1000}, VoiceLevel{}), (std::vector<int>{1000}));
}

}  // namespace
