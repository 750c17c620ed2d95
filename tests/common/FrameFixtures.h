/*
 * Fakes that answer from public fields and record what is asked of them. A test sets the answers,
 * drives the code under test, then reads back the counters, lists and strings. The document keeps
 * plain pointers to its views and a view points back to its document, but constructing a view does
 * not register it: addEditorView has to be called for that.
 */
#pragma once
// Stand-ins for the project document and the editor panes, and the one application
// object of a test program.
#include "CMainFrame.h"
#include "ChildViewFactory.h"
#include "EditorView.h"
#include "FrameDocument.h"

#include <QApplication>
#include <QWidget>
#include "TestApplication.h"

inline QApplication& testApp()
{
    return testApplication();
}

class FakeDocument final : public FrameDocument {
public:
    FakeDocument(CMainFrame* frame, QString path) : m_frame(frame), m_path(std::move(path))
    {
        // The close command closes the document with all its windows.
        onCommand(57602, [this] {
            // Runs when the command arrives, not during construction, so the frame passed in must
            // still exist then.
            ++closeCount;
            m_frame->DestroyFramesOf(this);
        });
    }
    QString GetPathName() const override { return m_path; }
    int deviceFamily() const override { return family; }
    // Window 1 alone has a rectangle; any other number gets a null QRect.
    QRect deviceWindowRect(int window) const override { return window == 1 ? pageRect : QRect(); }
    int HasObjectsOfKind(int) const override { return hasObjects; }
    int currentNodeType() const override { return nodeType; }
    qint32 currentObjectId() const override { return objectId; }
    void setPageToOpen(qint32 id) override { pageToOpen = id; }
    void addEditorView(EditorView* view) override { editors.append(view); }
    void removeEditorView(EditorView* view) override { editors.removeAll(view); }
    int EditObject(char kind, qint32 id) override
    {
        // Kind 'A' with id 12 is recorded as "A12"; a later call overwrites it.
        edited = QStringLiteral("%1%2").arg(QChar::fromLatin1(kind)).arg(id);
        return 7;
    }
    bool SaveModified() override { return saveModifiedAnswer; }

    int family = 0;
    QRect pageRect;
    int hasObjects = 0;
    int nodeType = 0;
    qint32 objectId = 0;
    // Stays -1 until setPageToOpen is called.
    qint32 pageToOpen = -1;
    bool saveModifiedAnswer = true;
    int closeCount = 0;
    QString edited;
    QList<EditorView*> editors;

private:
    CMainFrame* m_frame;
    QString m_path;
};

class FakeEditorView final : public QWidget, public EditorView, public CommandTarget {
public:
    FakeEditorView(FrameDocument* document, QWidget* parent) : QWidget(parent), m_document(document)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    FrameDocument* document() const override { return m_document; }
    bool QueryClose() override
    {
        // Counted before the answer is given, so refused closes count too.
        ++queryCloses;
        return mayClose;
    }
    void setFrame(CChildFrame*, const QString& kind) override { kindText = kind; }
    QStringList charSetDescriptions() const override { return charSets; }
    QList<int> objectKindCommands() const override { return kinds; }
    QList<CDrawObj*> objects() const override { return m_objects; }
    void appendObjects(const QList<CDrawObj*>& objects) override { m_objects += objects; }
    void replaceObjects(const QList<CDrawObj*>& objects) override
    {
        m_objects = objects;
        // Set here but not in appendObjects, which tells a replaced list from an extended one;
        // nothing in this class deletes the objects.
        ownsObjects = true;
    }

    bool mayClose = true;
    int queryCloses = 0;
    QString kindText;
    QStringList charSets;
    QList<int> kinds;
    bool ownsObjects = false;
    QList<CDrawObj*> m_objects;

private:
    FrameDocument* m_document;
};

// Draw objects are only passed around here, never looked into.
inline CDrawObj* fakeObject(quintptr n) { return reinterpret_cast<CDrawObj*>(n * 16); }
