/*
 * Plans the edits that give a line's words their times without applying them. A line without word
 * tags gets a new body with a tag before each word, plus one after the last word when an end time
 * is known. A line with word tags gets before and after pairs for the tags whose time changes.
 * Word tags added to the content while planning stay unused until a body holding them is stored.
 * ApplyWordTimes replays a plan forward.
 */
#include "lrcplayer/document/WordTiming.h"

#include "lrcplayer/document/WordText.h"

#include <algorithm>

namespace {

std::u32string UntaggedText(const LrcContent& content, int line) { return CodePointsOf(content.LineText(line)); }

// Where a word's text ends before the spaces after it.
std::size_t EndBeforeSpaces(std::u32string_view text, std::size_t begin, std::size_t end)
{
    while (end > begin && (text[end - 1] == U' ' || text[end - 1] == U'\t' || text[end - 1] == U'\u3000')) --end;
    // Trailing spaces, tabs and ideographic spaces stay after the end position: "sun  " ends after
    // "sun".
    return end;
}

std::optional<LineBody> TaggedBody(LrcContent& content, const LineWordTimes& times)
{
    const std::u32string text = UntaggedText(content, times.line);
    const std::vector<std::size_t> starts = WordStarts(text);
    // Only as many words get tags as both the text and the times allow: five words and three times
    // tag the first three, and extra times are dropped.
    const std::size_t count = std::min(starts.size(), times.startsMs.size());
    std::vector<TagAt> tags;
    for (std::size_t k = 0; k < count; ++k)
        tags.push_back({content.AddWordTag(times.line, times.startsMs[k]), starts[k]});
    if (times.endMs && count > 0) {
        // The end tag follows the last tagged word, which ends where the next word starts, or at
        // the end of the text, less its trailing spaces.
        const std::size_t wordEnd = count < starts.size() ? starts[count] : text.size();
        const std::size_t end = EndBeforeSpaces(text, starts[count - 1], wordEnd);
        tags.push_back({content.AddWordTag(times.line, *times.endMs), end});
    }
    return content.BodyWithTags(times.line, tags);
}

}  // namespace

std::vector<std::string> WordsToTime(const LrcContent& content, int line)
{
    std::vector<std::string> words;
    if (content.HasWordTags(line)) {
        for (const LineWord& word : content.Words(line)) {
            // Untagged text before the first tag, and end tags, are not words to time.
            if (word.wordTag >= 0 && !word.IsEnd()) words.push_back(word.text);
        }
        return words;
    }
    const std::u32string text = UntaggedText(content, line);
    const std::vector<std::size_t> starts = WordStarts(text);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        words.push_back(Utf8Of(text.substr(starts[k], end - starts[k])));
    }
    return words;
}

WordTimesEdit PlanWordTimes(LrcContent& content, const LineWordTimes& times)
{
    WordTimesEdit edit;
    edit.line = times.line;
    if (!content.HasWordTags(times.line)) {
        // The before body is the one stored now, so undoing the edit restores exactly that body.
        edit.body = BodyChange{content.StoredBody(times.line), TaggedBody(content, times)};
        return edit;
    }
    std::size_t k = 0;
    for (const LineWord& word : content.Words(times.line)) {
        if (word.wordTag < 0) continue;
        std::optional<int> time;
        // Start times go to the tagged non-end words in order, and an end tag takes endMs; a word
        // past the given times keeps its time.
        if (!word.IsEnd() && k < times.startsMs.size()) time = times.startsMs[k++];
        if (word.IsEnd()) time = times.endMs;
        // Times are compared after TimeForWord's rounding, so a time that would write the same tag
        // adds no pair.
        if (!time || content.TimeForWord(word.wordTag, *time) == content.TimeOfWord(word.wordTag)) continue;
        edit.wordsBefore.push_back({word.wordTag, content.TimeOfWord(word.wordTag)});
        edit.wordsAfter.push_back({word.wordTag, *time});
    }
    return edit;
}

namespace {

// Where word `word` of the line's words ends before the spaces after it, in
// code points of its text.
std::size_t WordEndPosition(const std::vector<LineWord>& words, int word)
{
    std::size_t begin = 0;
    // The words' texts are laid end to end, so the word starts at the sum of the code points
    // before it.
    for (int w = 0; w < word; ++w) begin += CodePointsOf(words[std::size_t(w)].text).size();
    const std::u32string text = CodePointsOf(words[std::size_t(word)].text);
    return begin + EndBeforeSpaces(text, 0, text.size());
}

}  // namespace

WordTimesEdit PlanWordEnd(LrcContent& content, int line, int word, int timeMs)
{
    WordTimesEdit edit;
    edit.line = line;
    const std::vector<LineWord> words = content.Words(line);
    if (word < 0 || word >= int(words.size()) || words[std::size_t(word)].wordTag < 0) return edit;
    // A word directly followed by an end tag moves that tag instead of getting a new one.
    if (std::size_t(word) + 1 < words.size() && words[std::size_t(word) + 1].IsEnd()) {
        const int endTag = words[std::size_t(word) + 1].wordTag;
        edit.wordsBefore.push_back({endTag, content.TimeOfWord(endTag)});
        edit.wordsAfter.push_back({endTag, timeMs});
        return edit;
    }
    // Otherwise a new end tag is written into the body just after the word's text, before its
    // trailing spaces.
    const TagAt end{content.AddWordTag(line, timeMs), WordEndPosition(words, word)};
    edit.body = BodyChange{content.StoredBody(line), content.BodyWithTags(line, {end})};
    return edit;
}

void ApplyWordTimes(LrcContent& content, const WordTimesEdit& edit)
{
    if (!edit.wordsAfter.empty()) content.SetWordTimes(edit.wordsAfter);
    if (edit.body) content.StoreBody(edit.line, edit.body->after);
}
