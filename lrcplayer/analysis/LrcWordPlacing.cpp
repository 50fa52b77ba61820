/*
 * Proposes start times for the words of LRC lines from onset times and a voice level. A line's tag
 * times include the content's offset, so each line's start and limit are moved into heard time
 * before PlaceWords runs, and the placed starts and end are moved back. The Place functions are
 * the Propose functions with the confidence dropped, and the Untagged forms run over every line
 * that has no word tags yet.
 */
#include "lrcplayer/analysis/LrcWordPlacing.h"

#include "lrcplayer/analysis/VoiceActivity.h"
#include "lrcplayer/analysis/WordPlacing.h"
#include "lrcplayer/document/WordSyllables.h"
#include "lrcplayer/document/WordText.h"

#include <algorithm>

namespace {

// A line with nothing after it and no song length to go by is given this long.
constexpr int kLastLineMs = 10000;

// The heard time of the first line after `row` that starts later.
long long LimitAfter(const LrcContent& content, int row, long long songEndMs)
{
    const int time = content.TimeOfTag(content.TagAtRow(row));
    for (int r = row + 1; r < content.Count(); ++r) {
        const int next = content.TimeOfTag(content.TagAtRow(r));
        if (next > time) return next;
    }
    const long long songEnd = songEndMs + content.OffsetMs().value_or(0);
    return songEnd > time ? songEnd : (long long)time + kLastLineMs;
}

}  // namespace

// Keeps each start's timeMs, in order, and drops the rest of PhraseStart.
std::vector<int> WordOnsetsMs(const std::vector<PhraseStart>& starts)
{
    std::vector<int> onsets;
    onsets.reserve(starts.size());
    for (const PhraseStart& start : starts) onsets.push_back(start.timeMs);
    return onsets;
}

std::optional<WordProposal> ProposeLineWords(const LrcContent& content, int line, const std::vector<int>& onsetsMs,
                                             long long songEndMs, const VoiceLevel& voice)
{
    const LrcLineInfo& info = content.File().lines[std::size_t(line)];
    // A line without a time tag has no start to place words from.
    if (info.tagCount == 0) return std::nullopt;
    const std::vector<std::string> words = WordsToTime(content, line);
    if (words.empty()) return std::nullopt;

    const int firstTag = int(info.firstTag);
    const int offset = content.OffsetMs().value_or(0);
    std::vector<std::u32string> points;
    for (const std::string& word : words) points.push_back(CodePointsOf(word));
    const std::size_t sung = SungWordCount(points);

    WordPlacingInput input;
    input.lineStartMs = ClampMs((long long)content.TimeOfTag(firstTag) - offset);
    input.limitMs = ClampMs(LimitAfter(content, content.RowOfTag(firstTag), songEndMs) - offset);
    // Words from index sung onward are given zero syllables.
    for (std::size_t k = 0; k < points.size(); ++k) input.syllables.push_back(k < sung ? SyllablesOf(points[k]) : 0);
    input.onsetsMs = VoicedOnsetsMs(onsetsMs, voice, input.lineStartMs, input.limitMs);
    input.voiceEndMs = VoiceEndMs(voice, input.lineStartMs, input.limitMs);
    // Rises are measured at the voiced onsets before RiseFeetMs replaces that list.
    input.onsetRisesDb = OnsetRisesDb(input.onsetsMs, voice);
    input.onsetsMs = RiseFeetMs(input.onsetsMs, voice);
    const PlacedWords placed = PlaceWords(input);
    if (placed.startsMs.empty()) return std::nullopt;

    LineWordTimes times;
    times.line = line;
    for (int heard : placed.startsMs) times.startsMs.push_back(ClampMs((long long)heard + offset));
    if (sung < words.size()) {
        // An unsung translation is one word, lit whole where the singing ends.
        times.startsMs.resize(sung + 1);
    } else if (placed.endMs) {
        times.endMs = ClampMs((long long)*placed.endMs + offset);
    }
    return WordProposal{std::move(times), placed.confidence};
}

std::optional<LineWordTimes> PlaceLineWords(const LrcContent& content, int line, const std::vector<int>& onsetsMs,
                                            long long songEndMs, const VoiceLevel& voice)
{
    auto proposal = ProposeLineWords(content, line, onsetsMs, songEndMs, voice);
    if (!proposal) return std::nullopt;
    return std::move(proposal->times);
}

std::vector<WordProposal> ProposeUntaggedLines(const LrcContent& content, const std::vector<int>& onsetsMs,
                                               long long songEndMs, const VoiceLevel& voice)
{
    std::vector<WordProposal> all;
    for (int line = 0; line < int(content.File().lines.size()); ++line) {
        // Lines that already have word tags are left out.
        if (content.HasWordTags(line)) continue;
        if (auto proposal = ProposeLineWords(content, line, onsetsMs, songEndMs, voice))
            all.push_back(std::move(*proposal));
    }
    return all;
}

std::vector<LineWordTimes> PlaceUntaggedLines(const LrcContent& content, const std::vector<int>& onsetsMs,
                                              long long songEndMs, const VoiceLevel& voice)
{
    std::vector<LineWordTimes> all;
    for (WordProposal& proposal : ProposeUntaggedLines(content, onsetsMs, songEndMs, voice))
        all.push_back(std::move(proposal.times));
    return all;
}

std::vector<std::string> PlacedWordTexts(const LrcContent& content, const LineWordTimes& times)
{
    std::vector<std::string> texts = WordsToTime(content, times.line);
    if (texts.size() <= times.startsMs.size()) return texts;
    // Words beyond the timed starts are joined onto the last timed one: 4 texts with 2 starts
    // become text 0 and texts 1+2+3, and with no starts everything joins into one.
    const std::size_t last = std::max<std::size_t>(times.startsMs.size(), 1) - 1;
    for (std::size_t k = last + 1; k < texts.size(); ++k) texts[last] += texts[k];
    texts.resize(last + 1);
    return texts;
}
