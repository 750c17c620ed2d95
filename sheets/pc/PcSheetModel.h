#pragma once
// The PLC connection sheet without windows: one PC page opened on the document's current
// object, its apply and load, the delete with the uses report, and the entry's choice of
// what to show for a PC (warning, station sheet, the sheet, where-used, delete).
#include "PcPageModel.h"
#include "PropertyEntry.h"
#include "SheetProtocol.h"

#include <functional>
#include <memory>

class PcSheetModel : public SheetInterface {
public:
    explicit PcSheetModel(CVisuDoc* doc);
    ~PcSheetModel() override;

    // SheetInterface
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override { return m_page.nameText(); }

    // 1 deleted, 0 kept (the uses were reported: a box, or one output-window line).
    int DeletePc(bool interactive);
    qint32 ResultId() const { return m_page.storedId() != 0 ? m_page.storedId() : m_page.editedId(); }
    PcPageModel& page() { return m_page; }
    CVisuDoc* document() const { return m_doc; }

private:
    CVisuDoc* m_doc;
    qint32 m_objectId = 0;
    PcPageModel m_page;
};

// Page index of a station's array PC in the station sheet (the station is the document's
// current object); 0 when the PC has no page there.
int GetStationPageIndex(CVisuDoc* doc, const svPC& pc);

// The switch of the PC entry on the document's current object and command: the stored id,
// the delete result or 0. build makes the sheet; deleting goes through it with interactive.
qint32 RunPcEntry(CVisuDoc* doc, int interactive, const std::function<std::unique_ptr<SheetRun>(bool)>& build);
