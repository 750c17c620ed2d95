#include "DemoPageFunctions.h"

#include "DemoProject.h"
#include "FunctionPageModel.h"

#include <iterator>

namespace {

constexpr quint32 OnKeyPressed = 0x40, OnKeyReleased = 0x80, OnPageOpen = 0x400;
// The page sheet's events (page select, open, leave, refresh), and the key events the
// demo's calls answer as well.
constexpr quint32 PageEvents = (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12);

// The offered function of that definition file; -1 when none.
int offeredIndex(const FunctionPageModel& page, const char* file)
{
    for (int i = 0; i < page.offered().size(); ++i)
        if (page.offered().at(i).fileName.compare(QLatin1String(file), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

struct PageCall {
    const char* file;
    quint32 events;
    char letter;       // the object parameter
    qint32 object;
    QString constant;  // the second parameter, a number or a text
};

}  // namespace

qint32 addStartPageFunctions(CVisuDoc& doc, const DemoProjectIds& ids)
{
    // Each call names a variable, so the generated tables hold them, and the function file
    // of the program folder it comes from.
    const PageCall calls[] = {
        {"CopyValue.fct", OnKeyPressed, 'A', ids.temperature, QStringLiteral("1")},
        {"CopyValue.fct", OnKeyPressed, 'A', ids.pressure, QStringLiteral("2.5")},
        {"SetBit.fct", OnPageOpen, 'D', ids.pumpOn, QStringLiteral("1")},
        {"WriteText.fct", OnKeyPressed, 'S', ids.batchName, QStringLiteral("Boiler")},
    };
    FunctionPageModel page(&doc);
    page.setPageSheet(true);
    page.SetEventMask(PageEvents | OnKeyPressed, 0);
    if (page.LoadObject(0) != 0)
        return 0;
    page.InitWindow();
    for (const PageCall& call : calls) {
        const int offered = offeredIndex(page, call.file);
        if (offered < 0 || page.AddFunction(offered) < 0)
            return 0;
        page.SetParameterObject(0, call.object, page.objectName(call.letter, call.object));
        const bool taken = call.letter == 'S' ? page.SetParameterText(1, call.constant)
                                              : page.TakeConstant(1, call.constant);
        if (!taken || !page.CheckParameters(true))
            return 0;
        page.SetEvents(call.events, 0);
    }
    // Stored as the sheet stores them: numbered from 1, each variable named counted once.
    if (page.StoreFunctions(0) != 0 || page.count() != int(std::size(calls)))
        return 0;
    return page.GetFirstFunctionId();
}

qint32 addPreviousPageFunction(CVisuDoc& doc)
{
    // The softkey sheet's function page offers the key events only.
    FunctionPageModel page(&doc);
    page.SetEventMask(OnKeyPressed | OnKeyReleased, 0);
    if (page.LoadObject(0) != 0)
        return 0;
    page.InitWindow();
    const int offered = offeredIndex(page, "PrevPage.fct");
    if (offered < 0 || page.AddFunction(offered) < 0 || page.StoreFunctions(0) != 0 || page.count() != 1)
        return 0;
    return page.GetFirstFunctionId();
}
