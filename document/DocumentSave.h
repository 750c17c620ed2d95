#pragma once
// The document's save as the generate command and the code generator call it: the save
// command itself (project information stamped, backups taken, Project.ini written).
class CVisuDoc;

// 0 saved (the modified flag is cleared), -1 when the save failed.
int SaveDocument(CVisuDoc& document);

// For its lifetime the saves of the document ask the open page editors about their
// changed pages at the first save only: a command that saves before and after its work
// asks once. Commands run on the user-interface thread; an inner scope joins the outer.
class OneEditorQuestion {
public:
    explicit OneEditorQuestion(const CVisuDoc& document);
    ~OneEditorQuestion();
    OneEditorQuestion(const OneEditorQuestion&) = delete;
    OneEditorQuestion& operator=(const OneEditorQuestion&) = delete;

private:
    bool m_bOuter;
};

// Whether a save of the document asks the open page editors now; false once they were
// asked within the document's OneEditorQuestion.
bool AskEditorsOnSave(const CVisuDoc& document);
