#pragma once
// The sheet of the project summary command (32792): the summary page alone.
#include "ObjectSheet.h"

class CPageProjektSummary;

class CSheetProjektSummary : public ObjectSheet {
    Q_OBJECT
public:
    static constexpr unsigned TextCaption = 32910;

    explicit CSheetProjektSummary(CVisuDoc* doc, QWidget* parent = nullptr);
    CPageProjektSummary* page() const { return m_page; }

private:
    CPageProjektSummary* m_page;
};

// The summary sheet on the document; after OK the project record holds the texts. True
// after OK.
bool ShowProjectSummary(CVisuDoc* doc);
