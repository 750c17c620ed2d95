#pragma once
// The review before a group is pasted from the clipboard: the import's three lists
// (renamed copies, the second list, objects mapped onto existing ones), shown only when
// the import classified something.
#include "CImport.h"
#include "DocumentImport.h"

#include <QDialog>

class CMibListCtrl;
class CVisuDoc;
class QLabel;

class CDlgGroupPaste : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13103;
    static constexpr int SourceId = 1798;
    static constexpr int FirstListId = 1723;
    static constexpr int SecondListId = 1724;
    static constexpr int ThirdListId = 1725;

    explicit CDlgGroupPaste(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CDlgGroupPaste() override;

    // Reads the "VISU Export" clipboard and opens its source: the kind letter of the
    // first element (88 for a group), 0 without one.
    int Prepare();
    CImport& import() { return m_import; }
    // Sets up and fills the three lists from the import's classification.
    void InitLists();
    CMibListCtrl* list(int n) const { return m_lists[n]; }
    QLabel* sourceLabel() const { return m_source; }

private:
    CVisuDoc* m_doc;
    DocumentImport m_target;
    CImport m_import;
    QLabel* m_source = nullptr;
    CMibListCtrl* m_lists[3] = {};
};

// The object list's group paste: 1 nothing to paste (not a group), 0 pasted, -1 failed
// or stopped, 2 the user cancelled the review.
int PasteGroup(CVisuDoc* doc, QWidget* parent = nullptr);
