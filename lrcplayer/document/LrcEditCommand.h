#pragma once
// The one kind of undo step of the LRC document: some tags' times, one line's
// text and the offset value, each from a before to an after state.

#include "lrcplayer/document/LrcContent.h"

#include <QUndoCommand>

#include <optional>
#include <string>
#include <vector>

class LrcDocument;

struct LrcEdit {
    std::vector<TagTime> timesBefore;
    std::vector<TagTime> timesAfter;
    int textLine = -1;
    std::optional<std::string> textBefore;
    std::optional<std::string> textAfter;
    bool offsetEdited = false;
    std::optional<std::string> offsetBefore;
    std::optional<std::string> offsetAfter;
};

class LrcEditCommand : public QUndoCommand {
public:
    LrcEditCommand(LrcDocument* document, LrcEdit edit, const QString& label);
    void redo() override;
    void undo() override;

private:
    LrcDocument* m_document;
    LrcEdit m_edit;
};
