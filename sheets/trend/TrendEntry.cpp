/*
 * Routes the document's current command on a trend to the property sheet, the deletion or the
 * cross-reference, and hooks the trend kind into the shared entry and field-sheet tables.
 * installTrendEntry has to run before those tables can reach this code. A field then gets its own
 * CDrawTrend from makeTrend, and that object comes back to drawTrendPreview for painting.
 */
#include "TrendEntry.h"

#include "CDrawTrend.h"
#include "CDrawDynField.h"
#include "CVisuDoc.h"
#include "DocumentEditor.h"
#include "FieldSheets.h"
#include "MissingService.h"
#include "ObjectServices.h"
#include "PropertyEntries.h"
#include "SheetProtocol.h"

qint32 OnPropertyHMIB(CVisuDoc* doc, const QString* name)
{
    if (!doc)
        return 0;
    const int command = doc->currentCommand();
    // These commands need an existing trend. New, CopyAs and WhereUsed go on even with id 0.
    if (doc->currentObjectId() == 0
        && (command == SheetCommand::Edit || command == SheetCommand::Clear || command == SheetCommand::Cut
            || command == SheetCommand::Properties || command == SheetCommand::Paste))
        return 0;
    CDrawTrend trend(doc);
    // A new trend starts from the default row, whatever is selected.
    if (command == SheetCommand::New && trend.trendId() != 0)
        trend.SetTrendId(0, false);
    switch (command) {
    case SheetCommand::Edit:
    case SheetCommand::Properties:
    case SheetCommand::New:
    case SheetCommand::CopyAs: return trend.RunPropertySheet(name);
    case SheetCommand::Clear: return trend.DeleteTrend();
    case SheetCommand::WhereUsed:
        callService(objectServices().ShowCrossReference, "CCrossRefDlg", doc, int(CrossRefCode::Trend));
        return 0;
    default: return 0;
    }
}

void installTrendEntry()
{
    propertyEntries().OnPropertyHMIB = [](CVisuDoc* doc, const QString* name) { return int(OnPropertyHMIB(doc, name)); };
    // A trend field keeps its trend, read once, and paints its preview from it.
    fieldSheets().makeTrend = [](CDrawDynField& field, qint32 id) -> std::unique_ptr<CDrawRect> {
        auto* editor = dynamic_cast<DocumentEditor*>(field.GetDocument());
        if (!editor || !editor->document() || id == 0)
            return nullptr;
        return std::make_unique<CDrawTrend>(editor->document(), id);
    };
    // Mode 1 insets the plot area, which leaves room for the axis labels around it. An object that
    // is not a CDrawTrend paints nothing.
    fieldSheets().drawTrendPreview = [](CDrawRect& trend, QPainter& painter, const QRect& rect) {
        if (auto* shown = dynamic_cast<CDrawTrend*>(&trend))
            shown->DrawPreview(painter, rect, QFont(), 1, 0, 15);
    };
}
