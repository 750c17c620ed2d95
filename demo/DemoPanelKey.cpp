#include "DemoPanelKey.h"

#include "CDAOStructSet.h"
#include "CVisuDoc.h"
#include "FunctionPageModel.h"
#include "KeyAssignSheetModel.h"
#include "PanelKeys.h"
#include "SheetPages.h"

#include <utility>

namespace {

// The sheet's function page as the program installs it, for the time of one sheet.
class ProgramFunctionPage {
public:
    ProgramFunctionPage() : m_kept(std::exchange(sheetPageFactories().makeFunctionPage, [] {
                                return std::unique_ptr<FunctionPage>(std::make_unique<FunctionPageModel>());
                            }))
    {
    }
    ~ProgramFunctionPage() { sheetPageFactories().makeFunctionPage = std::move(m_kept); }
    ProgramFunctionPage(const ProgramFunctionPage&) = delete;
    ProgramFunctionPage& operator=(const ProgramFunctionPage&) = delete;

private:
    std::function<std::unique_ptr<FunctionPage>()> m_kept;
};

}  // namespace

bool addDetailsPanelKey(CVisuDoc& doc, qint32 detailsPage)
{
    // The keys of the panel's front, each with the code the device gives it.
    PanelKeys keys(&doc);
    keys.LoadKeys(1.0f);
    if (keys.items().empty())
        return false;
    KeyEntry entry;
    entry.row = keys.items().front().row;
    entry.values[4] = keys.items().front().led;

    const ProgramFunctionPage functionPage;
    KeyAssignSheetModel sheet(&doc, entry);
    if (sheet.Init() != 0 || !sheet.hasFunctionPage())
        return false;
    auto* functions = dynamic_cast<FunctionPageModel*>(&sheet.functions());
    if (!functions)
        return false;
    // The function tab shown, "Change page" taken from its list and the page chosen.
    functions->InitWindow();
    int offered = -1;
    for (int i = 0; i < functions->offered().size(); ++i)
        if (functions->offered().at(i).fileName.compare(QStringLiteral("ChangePage.fct"), Qt::CaseInsensitive) == 0)
            offered = i;
    if (offered < 0 || functions->AddFunction(offered) < 0)
        return false;
    functions->SetParameterObject(0, detailsPage, functions->objectName('P', detailsPage));
    if (!functions->CheckParameters(true))
        return false;

    sheet.name = QStringLiteral("KeyDetails");
    sheet.comment = QStringLiteral("Opens the details page");
    sheet.changed = true;
    return sheet.Apply(&entry) == 1;
}
