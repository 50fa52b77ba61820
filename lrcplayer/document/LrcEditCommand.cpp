#include "lrcplayer/document/LrcEditCommand.h"

#include "lrcplayer/document/LrcDocument.h"

LrcEditCommand::LrcEditCommand(LrcDocument* document, LrcEdit edit, const QString& label)
    : QUndoCommand(label), m_document(document), m_edit(std::move(edit))
{
}

void LrcEditCommand::redo() { m_document->apply(m_edit, true); }

void LrcEditCommand::undo() { m_document->apply(m_edit, false); }
