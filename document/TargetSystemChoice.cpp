/*
 * Lets the user pick a target model and makes it the project's target. RunTargetSystemSheet
 * prefers an installed sheet and otherwise offers the usable devices of the device list in a
 * prompt. A confirmed choice goes into the project info, selects the device, is written to the
 * project info set if that is open, and finally makes sure window 1 exists.
 */
#include "TargetSystemChoice.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "Module.h"
#include "TransferServices.h"
#include "UserPrompts.h"

#include <QDate>
#include <QList>

namespace {

constexpr unsigned TextTargetSystem = 51219;
constexpr unsigned TextChooseModel = 53811;

int chooseAmongModels(CVisuDoc& doc, bool newProject)
{
    CDeviceDllList& list = doc.deviceList();
    list.BindAll();
    QList<CDeviceDll*> devices;
    QStringList items;
    int current = -1;
    const svCommon& info = doc.projectInfo();
    for (int i = 0; i < list.count(); ++i) {
        CDeviceDll* device = list.entry(i).binding.get();
        if (!IsUsableDevice(device))
            continue;
        // The document's current device wins over a match by name, even one found earlier: a name
        // match at index 1 gives way to the current device at index 3. With neither, -1 is passed
        // as the preselection.
        if (device == doc.currentDevice()
            || (current < 0 && device->GetModelName().trimmed() == info.TargetDevice.trimmed()))
            current = int(devices.size());
        // Both lists grow together, so the index returned by the prompt is valid for either.
        devices.append(device);
        items.append(QStringLiteral("%1 - %2 (%3)")
                         .arg(device->GetModelName(), device->GetModelDescription(), device->GetFileName()));
    }
    const int chosen = userPrompts().choice(loadText(TextTargetSystem), loadText(TextChooseModel), items, current);
    // Nothing in the project info has been touched yet, so cancelling leaves the target as it was.
    if (chosen < 0 || chosen >= devices.size())
        return 0;

    CDeviceDll* device = devices[chosen];
    svCommon& common = doc.projectInfo();
    common.TargetDLL = device->GetFileName();
    common.TargetDevice = device->GetModelName();
    list.SelectDevice(common.TargetDLL, common.TargetDevice);
    // A project gets its creation date when its first model is chosen.
    if (common.IsFirstTime)
        common.CreationDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Cleared after the test above, so that a later change of model keeps the creation date.
    common.IsFirstTime = 0;
    if (CDaoUserRecordset* set = doc.GetProjectInfoSet(); set && set->IsInit())
        set->Write(-2, &common);
    EnsureBaseWindow(doc);
    return newProject ? WizardFinish : 1;
}

}  // namespace

void EnsureBaseWindow(CVisuDoc& doc)
{
    CDaoUserRecordset* windows = doc.recordset(TabWindow);
    svWINDOW window;
    // A zero from Read counts as success: an existing window 1 is left alone, and without a
    // readable record 0 as the starting point nothing is written.
    if (!windows || windows->Read(1, &window) == 0 || windows->Read(0, &window) != 0)
        return;
    const QRect page = doc.deviceWindowRect(1);
    window.CommonID = 1;
    window.Name = windows->GetDefName();
    window.Left = qint16(page.left());
    window.Top = qint16(page.top());
    // QRect's right edge is left + width - 1, so a page 320 wide starting at 0 stores 319; the
    // bottom edge follows the same rule.
    window.Right = qint16(page.right());
    window.Bottom = qint16(page.bottom());
    windows->Write(1, &window);
}

bool IsUsableDevice(CDeviceDll* device)
{
    if (!device || !device->IsInitialised())
        return false;
    QString version;
    device->GetVersionTexts(&version, nullptr, nullptr, nullptr);
    return majorVersion(version.toStdString()) == 2;
}

int RunTargetSystemSheet(CVisuDoc& doc, int mode)
{
    if (transferServices().RunTargetSystemSheet)
        return transferServices().RunTargetSystemSheet(&doc, mode);
    // The prompt only tells the new-project mode from the rest; the other modes end with 1 on
    // success.
    return chooseAmongModels(doc, mode == TargetSheetNewMode);
}
