// The document's edits of whole lines' words: timing them, and ending a word.

#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/document/LrcEditCommand.h"

#include <algorithm>
#include <climits>

namespace {

LrcEdit EditOf(const WordTimesEdit& words)
{
    LrcEdit edit;
    edit.wordsBefore = words.wordsBefore;
    edit.wordsAfter = words.wordsAfter;
    if (words.bodyEdited) {
        edit.textLine = words.line;
        edit.bodyBefore = words.bodyBefore;
        edit.bodyAfter = words.bodyAfter;
    }
    return edit;
}

bool ChangesAnything(const WordTimesEdit& edit) { return edit.bodyEdited || !edit.wordsAfter.empty(); }

}  // namespace

bool LrcDocument::timeWords(const std::vector<LineWordTimes>& lines, const QString& label)
{
    std::vector<LrcEdit> edits;
    for (const LineWordTimes& line : lines) {
        const WordTimesEdit edit = PlanWordTimes(m_content, line);
        if (ChangesAnything(edit)) edits.push_back(EditOf(edit));
    }
    if (edits.empty()) return false;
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
    long long high = INT_MAX;
    for (std::size_t w = std::size_t(word) + 1; w < shown.size(); ++w) {
        if (!shown[w].startMs || shown[w].isEnd) continue;
        high = *shown[w].startMs;
        break;
    }
    const long long low = *shown[std::size_t(word)].startMs;
    const int time = int(std::clamp((long long)heardMs + offsetMs(), low, std::max(low, high)));
    const WordTimesEdit edit = PlanWordEnd(m_content, lineOf(row), word, time);
    if (!ChangesAnything(edit)) return false;
    push(EditOf(edit), QStringLiteral("写入字结束时间"));
    return true;
}
