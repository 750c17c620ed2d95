#pragma once
// The softkeys of one page as a list: a double click assigns or edits a key's softkey
// in the softkey sheet, Delete removes it. Closing always ends with OK and sets the
// page's [SoftKeyID].
#include "SoftkeyList.h"

#include <QDialog>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

class CDlgSoftkeys : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 435;
    static constexpr int ListId = 1010;

    explicit CDlgSoftkeys(QWidget* parent = nullptr, int softkeyCount = -1);
    ~CDlgSoftkeys() override;

    // Binds the document and the page record ([SoftKeyID] is written through it); 0.
    int SetObject(CVisuDoc* doc, svFTAST* page);

    QTreeWidget* list() const { return m_list; }
    SoftkeyList* softkeys() const { return m_softkeys.get(); }
    void EditSelected();
    void DeleteSelected();

public slots:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    int selectedRow() const;
    void finish();

    QTreeWidget* m_list = nullptr;
    CVisuDoc* m_doc = nullptr;
    svFTAST* m_page = nullptr;
    int m_softkeyCount;
    std::unique_ptr<SoftkeyList> m_softkeys;
};

// Runs the dialog for the page editor's page: Accepted on OK, Rejected on Cancel.
int ShowSoftkeysDialog(CVisuDoc* doc, svFTAST* page, QWidget* parent = nullptr);
