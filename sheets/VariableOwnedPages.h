#pragma once
// The pages a variable sheet owns besides its basic page: the index page, the function
// page and the PLC connection page. The variable's record names the rows they store.
#include "IndexPageModel.h"
#include "SheetPages.h"
#include "SheetProtocol.h"

class CVisuDoc;

struct VariableOwnedPages {
    IndexPageModel& index;
    FunctionPage& functions;
    PlcConnectionPage& plc;

    // Stores the pages under id (a new master id when id is 0 or below) and names their rows
    // in the record; the id stored under, or -1.
    template <class Record>
    qint32 Store(CVisuDoc* doc, Record& record, qint32 id);

    // Reloads the pages the mask names for the basic page's record; -1 when one could not be
    // read. Without the PLC page (withPlc false) the PLC connection is left alone.
    template <class Basic>
    int Reload(Basic& basic, unsigned mask, bool withPlc = true);

    // Withdraws the rows the pages stored for the object id; 0, or -1.
    int Delete(qint32 id);

private:
    qint32 newMasterId(CVisuDoc* doc);
};

template <class Record>
qint32 VariableOwnedPages::Store(CVisuDoc* doc, Record& record, qint32 id)
{
    if (id <= 0) {
        id = newMasterId(doc);
        if (id <= 0)
            return -1;
        record.UseCount = 0;
    }
    record.CommonID = id;
    if (plc.SavePc() != 0)
        return -1;
    record.PVID = plc.GetPcId();
    if (index.Store(id) != 0)
        return -1;
    record.MultiplexID = index.recordId;
    if (functions.StoreFunctions(id) != 0)
        return -1;
    record.FktID = functions.GetFirstFunctionId();
    return id;
}

template <class Basic>
int VariableOwnedPages::Reload(Basic& basic, unsigned mask, bool withPlc)
{
    const auto& record = basic.record;
    if (mask & SheetPageBit::Index) {
        if (index.Load(record.MultiplexID) != 0)
            return -1;
    } else {
        index.Detach();
    }
    if ((mask & SheetPageBit::Function) && functions.Reload(record.FktID) != 0)
        return -1;
    if (!withPlc)
        return 0;
    if (mask & SheetPageBit::Plc) {
        if (plc.OnReload(record.PVID) != 0)
            return -1;
        // A new object stores the connection it was loaded with as a row of its own.
        if (record.PVID > 0 && basic.command == SheetCommand::New) {
            plc.SaveAsNew();
            basic.storedPvId = 0;
        }
    } else {
        plc.CountNewBit(basic.typedName);
    }
    basic.plcText = plc.GetPcText();
    return 0;
}
