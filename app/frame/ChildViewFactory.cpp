/*
 * Each of the three view makers first asks the shared factory for an installed maker and falls
 * back to a plain widget when that field is empty. The fields are read at every call, so a maker
 * installed later affects the views made after it and leaves existing ones alone. The fallback
 * widgets belong to the parent passed in.
 */
#include "ChildViewFactory.h"

#include "EditorView.h"
#include "FrameDocument.h"

#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Stand-in pane of an editor until the page editor exists: it never refuses to close.
class StandInEditorView final : public QWidget, public EditorView {
public:
    StandInEditorView(FrameDocument* document, QWidget* parent) : QWidget(parent), m_document(document) {}
    FrameDocument* document() const override { return m_document; }
    bool QueryClose() override { return true; }

private:
    FrameDocument* m_document;
};

}  // namespace

ChildViewFactory& childViewFactory()
{
    // The one instance is built at the first call, so makers can be installed even during static
    // initialisation.
    static ChildViewFactory factory;
    return factory;
}

QWidget* makeTreeView(FrameDocument* document, QWidget* parent)
{
    if (childViewFactory().treeView)
        return childViewFactory().treeView(document, parent);
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    if (document)
        tree->addTopLevelItem(new QTreeWidgetItem({QFileInfo(document->GetPathName()).fileName()}));
    return tree;
}

QWidget* makeListView(FrameDocument* document, QWidget* parent)
{
    if (childViewFactory().listView)
        return childViewFactory().listView(document, parent);
    return new QListWidget(parent);
}

QWidget* makeEditorView(FrameDocument* document, int viewType, QWidget* parent)
{
    if (childViewFactory().editorView)
        return childViewFactory().editorView(document, viewType, parent);
    return makeStandInEditorView(document, parent);
}

QWidget* makeStandInEditorView(FrameDocument* document, QWidget* parent)
{
    return new StandInEditorView(document, parent);
}
