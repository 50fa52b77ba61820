// The document's words: each row's words, a word moved alone, words placed,
// whole lines' words timed, and a word ended.

#include "lrcplayer/document/LrcDocument.h"

#include "lrcplayer/document/LrcEditCommand.h"
#include "lrcplayer/document/WordText.h"

#include <algorithm>
#include <climits>

namespace {

// The times a tagged word may take: from the line's time and the word before
// it, up to the word after it. Only the first word can be without a tag.
std::pair<long long, long long> WordRange(const LrcContent& content, int line, const std::vector<LineWord>& words,
                                          std::size_t word)
{
    // The floor is the time of the line's first tag, so no word starts before its line; the word
    // before raises that floor only when it has a tag of its own.
    long long low = content.TimeOfTag(int(content.File().lines[std::size_t(line)].firstTag));
    if (word > 0 && words[word - 1].wordTag >= 0) low = std::max<long long>(low, content.TimeOfWord(words[word - 1].wordTag));
    // The next word is read without checking for a tag, since only the first word can lack one;
    // the last word has no upper limit.
    const long long high = word + 1 < words.size() ? content.TimeOfWord(words[word + 1].wordTag) : LLONG_MAX;
    return {low, high};
}

// The text body is carried over only when the plan rewrote it; otherwise the edit leaves the
// line's text alone.
LrcEdit EditOf(const WordTimesEdit& words)
{
    LrcEdit edit;
    edit.wordsBefore = words.wordsBefore;
    edit.wordsAfter = words.wordsAfter;
    if (words.body) {
        edit.textLine = words.line;
        edit.bodyBefore = words.body->before;
        edit.bodyAfter = words.body->after;
    }
    return edit;
}

// Word times in square brackets leave the first word to the line's own tag
// ("[00:01.00]one [00:01.50]two"): words before the first tag are sung then.
bool SungFromTheLinesTime(const std::vector<LineWord>& words, const LrcContent& content)
{
    if (words.size() < 2 || words[0].wordTag >= 0 || content.WordTag(words[1].wordTag).open != '[') return false;
    // A first word made only of spaces and tabs is not sung, so it gets no start time.
    return words[0].text.find_first_not_of(" \t") != std::string::npos;
}

bool ChangesAnything(const WordTimesEdit& edit) { return edit.body || !edit.wordsAfter.empty(); }

}  // namespace

std::vector<LrcWord> LrcDocument::words(int row) const
{
    const int line = lineOf(row);
    const std::vector<LineWord> lineWords = m_content.Words(line);
    std::vector<LrcWord> words;
    int begin = 0;
    for (const LineWord& word : lineWords) {
        LrcWord shown;
        shown.text = QString::fromStdString(word.text);
        shown.textBegin = begin;
        shown.wordTag = word.wordTag;
        shown.isEnd = word.IsEnd();
        if (word.wordTag >= 0) {
            shown.startMs = m_content.TimeOfWord(word.wordTag);
            shown.tagBytes = m_content.WordTag(word.wordTag).span;
        }
        // begin counts QChars, so each textBegin is a position in the QString text of the row.
        begin += int(shown.text.size());
        words.push_back(std::move(shown));
    }
    // Only this untagged first word borrows the line's time; untagged words elsewhere keep no
    // startMs.
    if (SungFromTheLinesTime(lineWords, m_content))
        words.front().startMs = m_content.TimeOfTag(int(m_content.File().lines[std::size_t(line)].firstTag));
    return words;
}

bool LrcDocument::setWordTime(int row, int word, long long timeMs)
{
    const int line = lineOf(row);
    const std::vector<LineWord> lineWords = m_content.Words(line);
    // There is no step for a word index out of range or for a word without its own tag.
    if (word < 0 || word >= int(lineWords.size()) || lineWords[std::size_t(word)].wordTag < 0) return false;
    const auto [low, high] = WordRange(m_content, line, lineWords, std::size_t(word));
    const int tag = lineWords[std::size_t(word)].wordTag;
    // std::max(low, high) keeps the clamp range valid when the neighbours are already out of
    // order; in that case the time is pinned at low.
    int time = m_content.TimeForWord(tag, std::clamp(timeMs, low, std::max(low, high)));
    // Rounding to the tag's digits (10 ms at most) may step over a neighbour: step back inside.
    if (time < low) time = m_content.TimeForWord(tag, time + 10);
    if (time > high) time = m_content.TimeForWord(tag, time - 10);
    // A time that is still outside the range after one step back, or that equals the present time,
    // is refused.
    if (time < low || time > high || time == m_content.TimeOfWord(tag)) return false;
    LrcEdit edit;
    edit.wordsBefore.push_back({tag, m_content.TimeOfWord(tag)});
    edit.wordsAfter.push_back({tag, time});
    push(std::move(edit), QStringLiteral("移动字时间"));
    return true;
}

std::vector<int> LrcDocument::wordStarts(int row) const
{
    const QString shown = text(row);
    const std::u32string codePoints = CodePointsOf(shown.toStdString());
    std::vector<int> starts;
    int pos = 0;
    std::size_t cp = 0;
    for (std::size_t start : WordStarts(codePoints)) {
        // A code point above U+FFFF takes two QChars, so every start is converted to a QChar
        // index; such a character before a word moves that word's start by 2.
        for (; cp < start; ++cp) pos += codePoints[cp] > 0xFFFF ? 2 : 1;
        starts.push_back(pos);
    }
    return starts;
}

bool LrcDocument::placeWords(int row, std::vector<WordPlace> places, const QString& label)
{
    const int line = lineOf(row);
    const QString shown = text(row);
    const std::vector<LrcWord> present = words(row);
    // Sorting by position leaves the added tags in text order.
    std::sort(places.begin(), places.end(), [](const WordPlace& a, const WordPlace& b) { return a.textPos < b.textPos; });
    LrcEdit edit;
    std::vector<TagAt> added;
    for (const WordPlace& place : places) {
        const auto there = std::find_if(present.begin(), present.end(), [&](const LrcWord& w) {
            // Only a tagged word starting exactly at the place takes the new time; anywhere else a
            // new tag is added.
            return w.wordTag >= 0 && w.textBegin == place.textPos;
        });
        if (there != present.end()) {
            const int time = m_content.TimeForWord(there->wordTag, place.timeMs);
            if (time == m_content.TimeOfWord(there->wordTag)) continue;
            edit.wordsBefore.push_back({there->wordTag, m_content.TimeOfWord(there->wordTag)});
            edit.wordsAfter.push_back({there->wordTag, time});
        } else {
            // The QChar place is clamped to the text and converted to a count of code points, the
            // unit in which the added tags are placed.
            const auto position = std::size_t(shown.left(std::clamp<int>(place.textPos, 0, int(shown.size()))).toUcs4().size());
            added.push_back({m_content.AddWordTag(line, place.timeMs), position});
        }
    }
    if (!added.empty()) {
        edit.textLine = line;
        edit.bodyBefore = m_content.StoredBody(line);
        edit.bodyAfter = m_content.BodyWithTags(line, added);
    }
    if (edit.wordsAfter.empty() && added.empty()) return false;
    push(std::move(edit), label);
    return true;
}

bool LrcDocument::timeWords(const std::vector<LineWordTimes>& lines, const QString& label)
{
    std::vector<LrcEdit> edits;
    for (const LineWordTimes& line : lines) {
        const WordTimesEdit edit = PlanWordTimes(m_content, line);
        // Lines whose plan changes nothing are left out of the step.
        if (ChangesAnything(edit)) edits.push_back(EditOf(edit));
    }
    if (edits.empty()) return false;
    // A single line's edit is pushed as it is; several are grouped in a macro, so a single undo
    // reverts every line.
    if (edits.size() == 1) {
        push(std::move(edits.front()), label);
        return true;
    }
    m_undo.beginMacro(label);
    for (LrcEdit& edit : edits) push(std::move(edit), label);
    m_undo.endMacro();
    return true;
}

bool LrcDocument::setWordHeardEnd(int row, int word, int heardMs)
{
    const std::vector<LrcWord> shown = words(row);
    if (word < 0 || word >= int(shown.size()) || !shown[std::size_t(word)].startMs) return false;
    // The end may reach the start of the next tagged word that is not an end tag; if there is
    // none, it may go up to INT_MAX.
    long long high = INT_MAX;
    for (std::size_t w = std::size_t(word) + 1; w < shown.size(); ++w) {
        if (!shown[w].startMs || shown[w].isEnd) continue;
        high = *shown[w].startMs;
        break;
    }
    const long long low = *shown[std::size_t(word)].startMs;
    // The heard time becomes a tag time through the offset and is then clamped: with a start of
    // 3000, the next word at 3800, a heard time of 4000 and an offset of 0, the end is 3800.
    const int time = int(std::clamp(tagTimeHeardAt(heardMs), low, std::max(low, high)));
    const WordTimesEdit edit = PlanWordEnd(m_content, lineOf(row), word, time);
    if (!ChangesAnything(edit)) return false;
    push(EditOf(edit), QStringLiteral("写入字结束时间"));
    return true;
}
