/*
 * Saves a document on behalf of other commands and keeps page editors from being asked twice. One
 * shared record holds the document in question and whether its editors were asked; the outermost
 * OneEditorQuestion sets and clears it.
 */
#include "DocumentSave.h"

#include "CVisuDoc.h"

int SaveDocument(CVisuDoc& document)
{
    if (!document.GetDatabase())
        return -1;
    // As the save command: the project counts as saved by the engineer from here on.
    document.setNewProject(false);
    // Only 1 from DoFileSave counts as saved.
    return document.DoFileSave() == 1 ? 0 : -1;
}

namespace {

struct EditorQuestionScope {
    const CVisuDoc* document = nullptr;
    bool asked = false;
};

EditorQuestionScope& editorQuestionScope()
{
    static EditorQuestionScope scope;
    return scope;
}

}  // namespace

OneEditorQuestion::OneEditorQuestion(const CVisuDoc& document) : m_bOuter(!editorQuestionScope().document)
{
    if (m_bOuter)
        editorQuestionScope() = {&document, false};
}

OneEditorQuestion::~OneEditorQuestion()
{
    if (m_bOuter)
        editorQuestionScope() = {};
}

bool AskEditorsOnSave(const CVisuDoc& document)
{
    EditorQuestionScope& scope = editorQuestionScope();
    // With no scope open, or one opened for another document, each save asks.
    if (scope.document != &document)
        return true;
    if (scope.asked)
        return false;
    scope.asked = true;
    return true;
}
