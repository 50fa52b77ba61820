#pragma once
// The one kind of undo step of the LRC document: some tags' times, some word
// tags' times, one line's body and the offset value, each from a before to an
// after state.

#include "lrcplayer/document/LrcContent.h"

#include <QUndoCommand>

#include <optional>
#include <string>
#include <vector>

class LrcDocument;

struct LrcEdit {
    std::vector<TagTime> timesBefore;
    std::vector<TagTime> timesAfter;
    std::vector<TagTime> wordsBefore;  // by word tag
    std::vector<TagTime> wordsAfter;
    int textLine = -1;
    std::optional<LineBody> bodyBefore;
    std::optional<LineBody> bodyAfter;
    int nudgedTag = -1;  // a nudge of this one tag: nudges in a row make one step
    bool offsetEdited = false;
    std::optional<std::string> offsetBefore;
    std::optional<std::string> offsetAfter;
};

class LrcEditCommand : public QUndoCommand {
public:
    LrcEditCommand(LrcDocument* document, LrcEdit edit, const QString& label);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    LrcDocument* m_document;
    LrcEdit m_edit;
};
