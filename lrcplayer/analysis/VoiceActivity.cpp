#include "lrcplayer/analysis/VoiceActivity.h"

#include <algorithm>

namespace {

// The quiet and the loud of a stretch: these shares of its frames lie below.
constexpr double kQuietShare = 0.15;
constexpr double kLoudShare = 0.9;
// Voiced: this far from the quiet up to the loud. The end of a line's voice
// is read higher: a held chord under the pause keeps the level up.
constexpr float kVoicedAt = 0.4f;
constexpr float kVoiceEndsAt = 0.5f;
// Looked at around the stretch, for its quiet and loud.
constexpr int kAroundMs = 1000;
// Shorter runs above the threshold are no sung sound.
constexpr int kShortestVoicedMs = 48;
// An onset is voiced when the level comes up to voiced within this long
// after it (a word may begin with a soft consonant).
constexpr int kAfterOnsetMs = 100;
// An onset's rise: from the least this long before it to the most as long after.
constexpr int kRiseMs = 80;
// The foot of an onset's rise is looked for this far back.
constexpr int kFootMs = 64;

struct Frames {
    long first, last;  // [first, last)
};

// None without a level.
Frames FramesOf(const VoiceLevel& voice, int fromMs, int toMs)
{
    if (voice.frameMs <= 0) return {0, 0};
    const long n = long(voice.db.size());
    return {std::clamp(long(fromMs / voice.frameMs), 0L, n), std::clamp(long(toMs / voice.frameMs), 0L, n)};
}

float Quantile(std::vector<float> values, double q)
{
    const auto at = values.begin() + std::ptrdiff_t(q * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The level over which the stretch is voiced; nothing without a level there.
std::optional<float> VoicedDb(const VoiceLevel& voice, int fromMs, int toMs, float voicedAt)
{
    if (voice.frameMs <= 0) return std::nullopt;
    const Frames frames = FramesOf(voice, fromMs - kAroundMs, toMs + kAroundMs);
    if (frames.last - frames.first < 2) return std::nullopt;
    const std::vector<float> values(voice.db.begin() + frames.first, voice.db.begin() + frames.last);
    const float quiet = Quantile(values, kQuietShare), loud = Quantile(values, kLoudShare);
    return quiet + voicedAt * (loud - quiet);
}

float MostDb(const VoiceLevel& voice, Frames frames)
{
    if (frames.last <= frames.first) return voice.db.empty() ? 0.0f : voice.db.back();
    return *std::max_element(voice.db.begin() + frames.first, voice.db.begin() + frames.last);
}

}  // namespace

std::optional<int> VoiceEndMs(const VoiceLevel& voice, int fromMs, int toMs)
{
    const std::optional<float> voiced = VoicedDb(voice, fromMs, toMs, kVoiceEndsAt);
    if (!voiced) return std::nullopt;
    const Frames frames = FramesOf(voice, fromMs, toMs);
    const long shortest = std::max(1, kShortestVoicedMs / voice.frameMs);
    long run = 0;
    for (long f = frames.last; f-- > frames.first;) {
        run = voice.db[std::size_t(f)] >= *voiced ? run + 1 : 0;
        if (run >= shortest) return int((f + run) * voice.frameMs);
    }
    return std::nullopt;
}

std::vector<int> VoicedOnsetsMs(const std::vector<int>& onsetsMs, const VoiceLevel& voice, int fromMs, int toMs)
{
    std::vector<int> voicedOnsets;
    const std::optional<float> voiced = VoicedDb(voice, fromMs, toMs, kVoicedAt);
    for (int t : onsetsMs) {
        if (t < fromMs || t >= toMs) continue;
        if (!voiced || MostDb(voice, FramesOf(voice, t, t + kAfterOnsetMs)) >= *voiced) voicedOnsets.push_back(t);
    }
    return voicedOnsets;
}

std::vector<float> OnsetRisesDb(const std::vector<int>& onsetsMs, const VoiceLevel& voice)
{
    std::vector<float> rises;
    for (int t : onsetsMs) {
        const Frames before = FramesOf(voice, t - kRiseMs, t), after = FramesOf(voice, t, t + kRiseMs);
        if (before.last <= before.first || after.last <= after.first) {
            rises.push_back(0.0f);
            continue;
        }
        const auto db = voice.db.begin();
        rises.push_back(*std::max_element(db + after.first, db + after.last) -
                        *std::min_element(db + before.first, db + before.last));
    }
    return rises;
}

std::vector<int> RiseFeetMs(const std::vector<int>& onsetsMs, const VoiceLevel& voice)
{
    std::vector<int> feet;
    for (int t : onsetsMs) {
        const Frames before = FramesOf(voice, t - kFootMs, t + voice.frameMs);  // the onset's frame too
        if (before.last <= before.first) {
            feet.push_back(t);
            continue;
        }
        // The latest of equally quiet frames: a rise starts after a silence.
        long quietest = before.first;
        for (long f = before.first; f < before.last; ++f) {
            if (voice.db[std::size_t(f)] <= voice.db[std::size_t(quietest)]) quietest = f;
        }
        feet.push_back(std::min(t, int(quietest * voice.frameMs)));
    }
    return feet;
}
