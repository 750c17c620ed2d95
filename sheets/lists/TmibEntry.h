#pragma once
// The property entry of the two sheets over text-list rows (text lists and semigraphic
// objects): Clear deletes through the model, copy-as and cut are refused, the rest
// opens the sheet.
#include "CVisuDoc.h"
#include "FieldListRows.h"
#include "ListSheetRun.h"
#include "PropertyEntry.h"
#include "SheetProtocol.h"
#include "TmibSheetModel.h"

#include <memory>

template <class Sheet>
int RunTmibEntry(CVisuDoc* doc, const QString* name, TmibSheetModel::Kind kind, int crossRefCode)
{
    if (!doc)
        return 0;
    if (doc->currentCommand() == SheetCommand::Clear) {
        FieldListRows rows;
        TmibSheetModel model(rows, kind);
        if (model.Init(doc, name) != 0)
            return -1;
        return model.Delete(doc->currentObjectId());
    }
    if (doc->currentCommand() == SheetCommand::CopyAs || doc->currentCommand() == SheetCommand::Cut)
        return 0;
    return RunPropertyEntry(doc, {crossRefCode, false}, [&]() -> std::unique_ptr<SheetRun> {
        return std::make_unique<ListSheetRun<Sheet>>(doc, name);
    });
}
