#pragma once
// A kind page of the Excel export wizard: the objects of one kind, each with a tick
// that is its selected flag.
#include "CExcelExport.h"

#include <QWizardPage>

class CCheckLineCtrl;
class CSheetSelExport;

class CPageSelExport : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14017;
    CPageSelExport(CSheetSelExport& sheet, ExportKind kind, QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

    ExportKind kind() const { return m_kind; }
    CCheckLineCtrl* list() const { return m_list; }
    // The list cells of an item: its workbook row up to the address base (messages: up
    // to the priority), the comment, the other cells; a mode digit 0 to 6 as its name.
    static QStringList listCells(ExportKind kind, QStringList row);

private:
    void fillLines();
    void readTicks();

    CSheetSelExport& m_sheet;
    ExportKind m_kind;
    CCheckLineCtrl* m_list = nullptr;
    bool m_filled = false;
};
