/*
 * Wraps one LrcEdit as an undo step whose redo and undo make the document apply that edit forward
 * or backward. Commands carrying a nudged tag share one id, so the stack offers consecutive ones
 * to mergeWith. mergeWith folds a later nudge of the same tag into this command.
 */
#include "lrcplayer/document/LrcEditCommand.h"

#include "lrcplayer/document/LrcDocument.h"

#include <algorithm>

LrcEditCommand::LrcEditCommand(LrcDocument* document, LrcEdit edit, const QString& label)
    : QUndoCommand(label), m_document(document), m_edit(std::move(edit))
{
}

void LrcEditCommand::redo() { m_document->apply(m_edit, true); }

void LrcEditCommand::undo() { m_document->apply(m_edit, false); }

namespace {

constexpr int kNudgeId = 1;

// Sets each tag of `changes` in `into`, adding the ones it lacks.
void Overlay(std::vector<TagTime>& into, const std::vector<TagTime>& changes, bool keepExisting)
{
    for (const TagTime& change : changes) {
        auto it = std::find_if(into.begin(), into.end(), [&](const TagTime& t) { return t.tag == change.tag; });
        if (it == into.end()) {
            into.push_back(change);
        } else if (!keepExisting) {
            *it = change;
        }
    }
}

}  // namespace

int LrcEditCommand::id() const { return m_edit.nudgedTag >= 0 ? kNudgeId : -1; }

bool LrcEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const LrcEditCommand*>(other);
    if (!next || next->m_edit.nudgedTag != m_edit.nudgedTag) return false;
    Overlay(m_edit.timesAfter, next->m_edit.timesAfter, false);
    // keepExisting keeps the earliest before times, while the after times take the latest values,
    // so undoing merged nudges returns to the time before the first nudge.
    Overlay(m_edit.timesBefore, next->m_edit.timesBefore, true);
    Overlay(m_edit.wordsAfter, next->m_edit.wordsAfter, false);
    Overlay(m_edit.wordsBefore, next->m_edit.wordsBefore, true);
    return true;
}
