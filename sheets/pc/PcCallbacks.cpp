/*
 * Lets a plug-in's page work on the host page through plain C functions. Functions that need the
 * page's state find its PcPageModel by the host widget, then call a model method or a hook the
 * page has set, such as onDataExchange or nameComboEvent. Without a model or hook they return a
 * fixed answer instead of failing. registerPcPageCallbacks enters the functions in the host
 * function table under their own names, which is how a plug-in reaches them.
 */
#include "PcCallbacks.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "NameFieldScope.h"
#include "PcPageModel.h"
#include "PropertyEntries.h"
#include "SheetProtocol.h"
#include "UserMessages.h"

namespace {

constexpr unsigned TextFirstTitle = 51494;
constexpr unsigned TextMoreTitles = 51783;

// Gives null for a null or unregistered host, so callers must test the result before using it.
PcPageModel* model(QWidget* host) { return PcPageModel::fromHost(host); }

}  // namespace

extern "C" int g_PcSetVpcTempStructure(QWidget* host, svPC* pc, sVpcTemp* context)
{
    PcPageModel* m = model(host);
    // The model takes both structures by reference, so null pointers have to be turned away here.
    return m && pc && context ? m->SetVpcTempStructure(*pc, *context) : 0;
}

extern "C" int g_PcOnInitDialog(QWidget* host, QWidget* nameCombo, QWidget* driverCombo, QWidget* comment,
                                QWidget* commentCaption)
{
    PcPageModel* m = model(host);
    // The driver list is refilled before the hook runs, so the hook works with current drivers.
    // FillDriverList gives -1 when the driver table cannot be read, and the plug-in gets the same
    // answer.
    if (!m || m->FillDriverList() < 0)
        return -1;
    return m->onInitDialog ? m->onInitDialog(nameCombo, driverCombo, comment, commentCaption) : 1;
}

extern "C" int g_PcDoDataExchange(QWidget* host, int saveAndValidate, int nameControlId)
{
    PcPageModel* m = model(host);
    if (!m)
        return 0;
    // Without a hook there is nothing to check and the exchange passes with 1; only an unknown
    // host gives 0.
    return m->onDataExchange ? m->onDataExchange(saveAndValidate != 0, nameControlId) : 1;
}

extern "C" int g_PcOnSetActive(QWidget* host)
{
    PcPageModel* m = model(host);
    return m ? m->OnSetActive() : 0;
}

extern "C" int g_PcOnSelchangeVDriverName(QWidget* host)
{
    PcPageModel* m = model(host);
    if (!m)
        return -1;
    // -1 makes OnSelchangeDriver keep record.DriverID, so without a selectedDriver hook the driver
    // stays and the page is only refreshed, though the bit index is still reset.
    return m->OnSelchangeDriver(m->selectedDriver ? m->selectedDriver() : -1);
}

extern "C" int g_PcOnChangeVpcComment(QWidget* host)
{
    PcPageModel* m = model(host);
    if (!m)
        return 0;
    // The comment edit the plug-in page registered holds the text; the view takes it over.
    m->OnCommentChanged(m->record.Comment);
    return 1;
}

extern "C" int g_PcOnSetModified(QWidget* host, int modified)
{
    PcPageModel* m = model(host);
    return m ? m->OnSetModified(modified) : 0;
}

extern "C" int g_PcPreTranslateMessage(void*)
{
    // Pages are swapped at once with updates held, so no keystroke needs swallowing.
    return 0;
}

extern "C" int g_PcOnUserEditChange(QWidget* host, intptr_t, intptr_t)
{
    if (PcPageModel* m = model(host))
        m->OnEditChange(m->nameText());
    return 0;
}

extern "C" int g_PcOnUserNewObj(QWidget* host, intptr_t, intptr_t)
{
    PcPageModel* m = model(host);
    return m ? m->OnNewObj() : 0;
}

extern "C" int g_PcOnUserCopyAsObj(QWidget* host, intptr_t, intptr_t)
{
    if (PcPageModel* m = model(host))
        m->OnCopyAsObj(m->nameText());
    return 1;
}

extern "C" int g_PcOnUserRenameObj(QWidget* host, intptr_t, intptr_t)
{
    if (PcPageModel* m = model(host))
        m->OnRenameObj(m->nameText());
    return 0;
}

extern "C" int g_PcOnUserCheckChange(QWidget* host, intptr_t, intptr_t)
{
    if (PcPageModel* m = model(host))
        m->OnSetModified(1);
    return 0;
}

extern "C" int g_PcOnUserPropertiesObj(QWidget*, intptr_t, intptr_t)
{
    return 1;
}

extern "C" int g_PcOnSelendok(QWidget* host, intptr_t wParam, intptr_t)
{
    // wParam holds the id of the chosen PC. At zero or below OnSelendok takes the combo text as
    // the name and loads nothing.
    if (PcPageModel* m = model(host))
        m->OnSelendok(qint32(wParam), m->nameText());
    return 0;
}

extern "C" int g_PcOnSetfocusVpcName(QWidget* host)
{
    if (PcPageModel* m = model(host))
        m->OnNameFocus();
    return 1;
}

extern "C" int g_PcOnLButtonDblClk(QWidget* host, intptr_t, intptr_t)
{
    PcPageModel* m = model(host);
    return m && m->nameComboEvent ? m->nameComboEvent(PcPageModel::NameComboEvent::DoubleClick, 0) : 0;
}

extern "C" int g_PcOnRButtonDown(QWidget* host, intptr_t, intptr_t)
{
    PcPageModel* m = model(host);
    return m && m->nameComboEvent ? m->nameComboEvent(PcPageModel::NameComboEvent::RightPress, 0) : 0;
}

extern "C" int g_PcOnKeyDown(QWidget* host, intptr_t key, intptr_t)
{
    PcPageModel* m = model(host);
    // The key travels as the event's value; the two mouse events above pass 0 there.
    return m && m->nameComboEvent ? m->nameComboEvent(PcPageModel::NameComboEvent::KeyDown, int(key)) : 0;
}

extern "C" void g_PcSetNewCCBObjektName(QWidget* combo)
{
    g_SetNameFieldScope(combo);
}

extern "C" int g_PcOnUserApply(QWidget* host)
{
    PcPageModel* m = model(host);
    return m && m->onApply ? m->onApply() : 0;
}

extern "C" int g_PcGetStationNo(QWidget* host, const QString* stationName, int driverId)
{
    PcPageModel* m = model(host);
    return m && stationName ? m->GetStationNo(*stationName, driverId) : -1;
}

extern "C" int g_PcCreateNewStation(QWidget* host)
{
    PcPageModel* m = model(host);
    CVisuDoc* doc = m ? m->document() : nullptr;
    if (!doc)
        return 0;
    // The document's current object and command are shared state. They are saved, set to 0 and New
    // for the station entry, and put back right after it; otherwise a later LoadPc of a stored PC
    // would read New as its command.
    const qint32 object = doc->currentObjectId();
    const int command = doc->currentCommand();
    doc->setCurrentObjectId(0);
    doc->setCurrentCommand(SheetCommand::New);
    callService(propertyEntries().OnPropertyStation, "OnPropertyStation", 0, doc, 0, m->record.DriverID, 1);
    doc->setCurrentObjectId(object);
    doc->setCurrentCommand(command);
    svSTATION station;
    if (!pcrecords::firstStation(doc, m->record.DriverID, &station))
        return 0;
    // Reading the driver again brings the model's copy, including its station count, level with
    // the stored row.
    if (CDaoUserRecordset* drivers = doc->recordset(TabDriver))
        drivers->Read(m->record.DriverID, &m->driver);
    m->record.StationID = station.ID;
    return station.ID;
}

extern "C" int g_PcGetPcByID(QWidget* host, int id, svPC* buffer)
{
    PcPageModel* m = model(host);
    CDaoUserRecordset* set = m && m->document() ? m->document()->recordset(TabPc) : nullptr;
    // Id 0 is refused because LoadPc reads row 0 as the starting values of a new PC, so it is no
    // stored connection.
    return set && buffer && id > 0 && set->Read(id, buffer) == 0 ? 1 : 0;
}

extern "C" int g_PcMsgPageFlip(QWidget* host)
{
    PcPageModel* m = model(host);
    // Passing true lets the model make the name unique when no stored PC was loaded.
    return m ? m->MsgPageFlip(true) : 0;
}

extern "C" int g_PcGetDefaultPcTitles(QWidget*, QString* titles)
{
    if (!titles)
        return 0;
    // The caller must supply room for ten strings. Index 0 gets text 51494 and indexes 1 to 9 get
    // 51783 to 51791, as i = 9 gives 51783 + 9 - 1.
    titles[0] = loadText(TextFirstTitle);
    for (unsigned i = 1; i < 10; ++i)
        titles[i] = loadText(TextMoreTitles + i - 1);
    return 1;
}

extern "C" void g_PcCreateBitarrayPc(QWidget* host, svPC* pc, sVpcTemp* context)
{
    if (PcPageModel* m = model(host); m && pc && context)
        m->CreateBitarrayPc(*pc, *context);
}

extern "C" int g_DisplayUserMessage(unsigned textId, unsigned captionId, unsigned boxType, const QString* text1,
                                    const QString* text2, const QString* text3, void*)
{
    // A null text becomes an empty FormatArg, so a plug-in may leave out texts its message does
    // not use.
    auto arg = [](const QString* text) { return text ? FormatArg(*text) : FormatArg(); };
    return DisplayUserMessage(textId, captionId, boxType, arg(text1), arg(text2), arg(text3));
}

extern "C" int g_SetActivePage(QWidget* host)
{
    PcPageModel* m = model(host);
    return m && m->activatePage ? m->activatePage() : 0;
}

extern "C" int g_PcGetStationLinkNo(QWidget* host)
{
    PcPageModel* m = model(host);
    return m ? m->GetStationLinkNo() : -1;
}

extern "C" int g_PcGetPortType(QWidget* host)
{
    PcPageModel* m = model(host);
    return m ? m->GetPortType() : 0;
}

extern "C" int g_PcGetDevType(CVisuDoc* document)
{
    // Takes the document and not a host, so it answers for the document's current device, whatever
    // driver the PC page shows.
    CDeviceDll* device = document ? document->currentDevice() : nullptr;
    return device ? device->GetDeviceType() : 0;
}

void registerPcPageCallbacks()
{
// The macro makes the table key and the function pointer from one name, so they cannot differ.
// Renaming a function therefore also changes the key under which plug-ins look it up.
#define PC_CALLBACK(name) registerHostFunction(#name, reinterpret_cast<void*>(&name))
    PC_CALLBACK(g_PcSetVpcTempStructure);
    PC_CALLBACK(g_PcOnInitDialog);
    PC_CALLBACK(g_PcDoDataExchange);
    PC_CALLBACK(g_PcOnSetActive);
    PC_CALLBACK(g_PcOnSelchangeVDriverName);
    PC_CALLBACK(g_PcOnChangeVpcComment);
    PC_CALLBACK(g_PcOnSetModified);
    PC_CALLBACK(g_PcPreTranslateMessage);
    PC_CALLBACK(g_PcOnUserEditChange);
    PC_CALLBACK(g_PcOnUserNewObj);
    PC_CALLBACK(g_PcOnUserCopyAsObj);
    PC_CALLBACK(g_PcOnUserRenameObj);
    PC_CALLBACK(g_PcOnUserCheckChange);
    PC_CALLBACK(g_PcOnUserPropertiesObj);
    PC_CALLBACK(g_PcOnSelendok);
    PC_CALLBACK(g_PcOnSetfocusVpcName);
    PC_CALLBACK(g_PcOnUserApply);
    PC_CALLBACK(g_PcOnLButtonDblClk);
    PC_CALLBACK(g_PcOnRButtonDown);
    PC_CALLBACK(g_PcOnKeyDown);
    PC_CALLBACK(g_PcSetNewCCBObjektName);
    PC_CALLBACK(g_PcGetStationNo);
    PC_CALLBACK(g_PcCreateNewStation);
    PC_CALLBACK(g_PcGetPcByID);
    PC_CALLBACK(g_PcMsgPageFlip);
    PC_CALLBACK(g_PcGetDefaultPcTitles);
    PC_CALLBACK(g_PcCreateBitarrayPc);
    PC_CALLBACK(g_DisplayUserMessage);
    PC_CALLBACK(g_SetActivePage);
    PC_CALLBACK(g_PcGetStationLinkNo);
    PC_CALLBACK(g_PcGetPortType);
    PC_CALLBACK(g_PcGetDevType);
    PC_CALLBACK(g_PcSwitchPcMode);
#undef PC_CALLBACK
}
