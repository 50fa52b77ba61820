#pragma once
// Placing the words of an LRC's lines by themselves (WordPlacing.h) from the
// song's onsets. A line is placed from its first time tag, as it is heard
// (less the [offset:]), up to the next later line or the song's end. A
// translation after the sung words (WordSyllables.h) gets one tag, where the
// singing ends, and the line no end tag.

#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/WordPlacing.h"
#include "lrcplayer/document/LrcContent.h"
#include "lrcplayer/document/WordTiming.h"

#include <optional>
#include <vector>

// The onsets words are placed on, from the analysis: where every onset it
// found begins. The one place a better onset list would come in.
std::vector<int> WordOnsetsMs(const std::vector<PhraseStart>& starts);

// A line's words placed, and how sure the placing is (PlacedWords).
struct WordProposal {
    LineWordTimes times;
    float confidence = 1.0f;
    bool IsWeak() const { return confidence < kWeakWordsConfidence; }
};

// A timed line's word times (tag times), or nothing for an untimed line or
// one without words. With the voice's level (VoiceActivity.h), only onsets
// where the voice sounds count, and the line's words end where its voice does.
std::optional<WordProposal> ProposeLineWords(const LrcContent& content, int line, const std::vector<int>& onsetsMs,
                                             long long songEndMs, const VoiceLevel& voice = {});
std::optional<LineWordTimes> PlaceLineWords(const LrcContent& content, int line, const std::vector<int>& onsetsMs,
                                            long long songEndMs, const VoiceLevel& voice = {});

// Every timed line that has no word tags, in file order.
std::vector<WordProposal> ProposeUntaggedLines(const LrcContent& content, const std::vector<int>& onsetsMs,
                                               long long songEndMs, const VoiceLevel& voice = {});
// What each of a line's times starts (UTF-8): its words, an unsung
// translation after them one word with its one tag.
std::vector<std::string> PlacedWordTexts(const LrcContent& content, const LineWordTimes& times);

std::vector<LineWordTimes> PlaceUntaggedLines(const LrcContent& content, const std::vector<int>& onsetsMs,
                                              long long songEndMs, const VoiceLevel& voice = {});
