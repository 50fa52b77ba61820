/*
 * Works out how far a word-tagged line is sung at a position. KaraokeWordsOf turns the tags into
 * character spans with heard start and end times: an end comes from an end tag, the next tag, or a
 * default length. SungCharacters then walks those spans in order.
 */
#include "lrcplayer/ui/KaraokeFill.h"

#include "lrcplayer/document/WordSyllables.h"
#include "lrcplayer/document/WordText.h"

#include <algorithm>

namespace {

// "love  " gives 4, so the fill stops at the word's last visible character.
int LengthBeforeSpaces(const QString& text)
{
    int length = int(text.size());
    while (length > 0 && text[length - 1].isSpace()) --length;
    return length;
}

// How many of the timed words are sung: an unsung translation after them
// lights whole (WordSyllables.h).
std::size_t SungCount(const std::vector<LrcWord>& words)
{
    std::vector<std::u32string> texts;
    for (const LrcWord& word : words) {
        // These are the same words KaraokeWordsOf pushes: tagged and not an end tag.
        if (word.startMs && !word.isEnd) texts.push_back(CodePointsOf(word.text.toStdString()));
    }
    return SungWordCount(texts);
}

}  // namespace

std::vector<KaraokeWord> KaraokeWordsOf(const std::vector<LrcWord>& words, int offsetMs, int lineEndMs)
{
    const std::size_t sung = SungCount(words);
    std::vector<KaraokeWord> timed;
    // Starting true keeps the first tag from writing an end into an empty list.
    bool ended = true;  // the last timed word has its end
    for (const LrcWord& word : words) {
        if (!word.startMs) continue;
        const int at = ClampMs((long long)*word.startMs - offsetMs);
        if (!ended) timed.back().endMs = at;
        // Once the sung count is reached, the words after it (a translation) take no end from
        // later tags.
        ended = word.isEnd || timed.size() >= sung;
        if (word.isEnd) continue;
        // For a word at 5000: if the line ends at 5400, the end is 5400; if it ends at 7000, the
        // end is 6000. A translation's end equals its start, so it lights whole.
        const int end = timed.size() < sung ? std::max(at, std::min(lineEndMs, at + kKaraokeLastWordMs)) : at;
        timed.push_back({word.textBegin, LengthBeforeSpaces(word.text), at, end});
    }
    return timed;
}

double SungCharacters(const std::vector<KaraokeWord>& words, int positionMs)
{
    double sung = 0;
    for (const KaraokeWord& word : words) {
        if (positionMs < word.startMs) break;
        const int length = word.endMs - word.startMs;
        const double share = length > 0 ? double(positionMs - word.startMs) / length : 1.0;
        // Each word that has started overwrites the total, so the result is set by the last
        // started word.
        sung = word.textBegin + word.textLength * std::min(1.0, share);
    }
    return sung;
}
