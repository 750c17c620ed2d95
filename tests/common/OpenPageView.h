#pragma once
// A page window of a project document for tests: it shows one page in one language and
// joins the document's editor views while it lives.
#include "CVisuDoc.h"
#include "EditorView.h"

class OpenPageView final : public EditorView {
public:
    OpenPageView(CVisuDoc* document, qint32 page, int languageIndex = 0)
        : m_document(document), m_page(page), m_language(languageIndex)
    {
        m_document->addEditorView(this);
    }
    ~OpenPageView() override { m_document->removeEditorView(this); }
    OpenPageView(const OpenPageView&) = delete;
    OpenPageView& operator=(const OpenPageView&) = delete;

    FrameDocument* document() const override { return m_document; }
    bool QueryClose() override { return true; }
    bool isPageEditor() const override { return true; }
    qint32 pageId() const override { return m_page; }
    int languageIndex() const override { return m_language; }
    bool isFrameVisible() const override { return true; }

private:
    CVisuDoc* m_document;
    qint32 m_page;
    int m_language;
};
