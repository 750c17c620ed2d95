// What a run writes into the project before its tables: the popup windows a project of
// an earlier version lacks, and menu keys for the pages of a project whose panel is
// reached through a protocol-1990 driver (that panel calls pages by menu key only).
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <QRect>

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned TextPageNumbered = 2360;
constexpr unsigned CaptionWarning = 51554;
constexpr int PageTableCode = 'P';
constexpr int DriverTableCode = 'V';

// The panel's own names of the popup windows 9 to 14.
const char* const PopupWindowNames[] = {"Popupfenster", "Dialogfenster", "Taschenrechner",
                                        "Tastatur",     "Datenträger",   "Betriebsmeldungen"};
constexpr int FirstPopupWindow = 9;

// A driver row that makes the panel number its pages by menu key.
bool isProtocol1990(const svDRIVER& driver)
{
    if (driver.ProtocolType == 1990)
        return true;
    return (driver.ProtocolType == 100 || driver.ProtocolType == 1100) &&
           driver.Comment.contains(QLatin1String("1990"));
}

// A menu key's hexadecimal digits read as a decimal number (0x12 gives 12), as far as
// they are digits.
int menuKeyNumber(int16_t menuKey)
{
    const QString digits = QString::number(uint16_t(menuKey), 16);
    int number = 0;
    for (QChar c : digits) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

// The number's decimal digits read as hexadecimal (12 gives 0x12).
int16_t menuKeyOf(int number) { return int16_t(QString::number(number).toInt(nullptr, 16)); }

}  // namespace

void AddPopupWindows(GeneratorDocument& document, CDeviceDll& device)
{
    dao::Database* db = document.projectDatabase();
    if (!db)
        return;
    CDaoUserRecordset windows(VWINDOW_Def, db);
    if (windows.FindTable() < 0 || windows.Open(QString(), 0) != 0)
        return;
    for (int i = 0; i < int(std::size(PopupWindowNames)); ++i) {
        const int id = FirstPopupWindow + i;
        svWINDOW window;
        if (windows.Read(id, &window) == 0)
            continue;
        QRect rect;
        if (device.GetWindowRect(&rect, id) == 0)
            continue;
        if (windows.Read(0, &window) != 0)
            return;
        window.CommonID = id;
        window.Name = window.Comment = QString::fromUtf8(PopupWindowNames[i]);
        window.Left = window.AltLeft = int16_t(rect.left());
        window.Top = window.AltTop = int16_t(rect.top());
        window.Right = int16_t(rect.right());
        window.Bottom = int16_t(rect.bottom());
        windows.Write(id, &window);
    }
}

void NumberPagesWithoutMenuKey(CCodeGenerator& generator, EmitterState& state)
{
    CDaoUserRecordset* drivers = OwnSet(generator, state, DriverTableCode);
    if (!drivers)
        return;
    bool found = false;
    svDRIVER driver;
    for (int rc = drivers->Read(-2, &driver); rc == 0 && !found; rc = drivers->Read(-3, &driver))
        found = driver.CommonID > 0 && driver.UseCount > 0 && isProtocol1990(driver);
    if (!found)
        return;

    CDaoUserRecordset* pages = OwnSet(generator, state, PageTableCode);
    if (!pages)
        return;
    const GeneratorProjectInfo info = generator.document()->projectInfo();
    std::vector<int> used;
    std::vector<int32_t> unnumbered;
    svFTAST page;
    for (int rc = pages->Read(-2, &page); rc == 0; rc = pages->Read(-3, &page)) {
        if (page.CommonID <= 0 || page.State != 0)
            continue;
        if (page.MenuKey != 0)
            used.push_back(menuKeyNumber(page.MenuKey));
        else if (page.CommonID != info.startPageId && page.CommonID != info.errorPageId)
            unnumbered.push_back(page.CommonID);
    }

    int number = 1;
    for (const int32_t id : unnumbered) {
        while (std::find(used.begin(), used.end(), number) != used.end())
            ++number;
        if (pages->Read(id, &page) == 0) {
            page.MenuKey = menuKeyOf(number);
            if (pages->Write(id, &page) == 0) {
                // Rows read before this write are out of date for the page numbering.
                state.kept.pageRows.reset();
                generator.messages().infoMessage(TextPageNumbered, CaptionWarning, page.Name,
                                                 QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')));
                ++generator.warningCount();
            }
        }
        ++number;
    }
}
