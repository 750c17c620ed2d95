#pragma once
// The Excel export's wizard: an options page (when the command exports more than one
// kind) with the target workbook, replace or append and a choice per kind, then a list
// page per kind with objects, where single objects are ticked or not. It works on the
// export items directly; which pages show and where Finish is comes from ExportWizard.
#include "CExcelExport.h"

#include <QWizard>

class CPageExcelExport;
class CPageSelExport;

class CSheetSelExport : public QWizard {
    Q_OBJECT
public:
    // selectPage is kept for the callers' form; the first shown page is always the first.
    CSheetSelExport(unsigned captionId, QWidget* parent, int selectPage, ExcelExportItems& items, int kindMask,
                    ExcelExportSource& source);

    ExcelExportItems& items() { return m_items; }
    ExcelExportSource& source() { return m_source; }
    // Null when the mask holds a single kind.
    CPageExcelExport* options() const { return m_options; }
    CPageSelExport* kindPage(ExportKind kind) const { return m_pages[size_t(kind)]; }
    // The pages and the options page's current choices.
    ExportWizard::Layout layout() const;
    int kindCount() const { return m_kindCount; }
    // False when the wizard has no page to show.
    bool hasPages() const { return startId() > 0; }

private:
    ExcelExportItems& m_items;
    ExcelExportSource& m_source;
    ExportWizard::Layout m_layout;
    int m_kindCount = 0;
    CPageExcelExport* m_options = nullptr;
    std::array<CPageSelExport*, 5> m_pages{};
};
