/*
 * Gives plug-ins C entry points whose names and signatures stand in for the class they cannot link
 * to. The page callbacks turn the widget they receive back into a CPageDriverBase and forward to
 * its handler; a null or foreign widget leads to no action and the answer 0. Other entries create
 * controls for the plug-in's page or mark a name field. registerDriverPageCallbacks has to run
 * before a plug-in looks up a name, since the table is filled there.
 */
#include "DriverPageCallbacks.h"

#include "CCBDriverPage.h"
#include "CCBObjektNameText.h"
#include "CPageDriverBase.h"
#include "DriverSheetModel.h"
#include "HostFunctions.h"
#include "NameFieldScope.h"

namespace {

// The host page a plug-in hands back; null for anything else.
CPageDriverBase* host(QWidget* widget)
{
    // qobject_cast checks the type through Qt's meta object and passes null through, so a wrong
    // widget ends as null instead of a bad pointer.
    return qobject_cast<CPageDriverBase*>(widget);
}

}  // namespace

extern "C" int g_DriverOnInitDialog(QWidget* page, QWidget* nameCombo, QWidget* groupCombo, QWidget* protocolCombo,
                                    QWidget* comment, QWidget* cycleTime)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnInitDialog(nameCombo, groupCombo, protocolCombo, comment, cycleTime) : 0;
}

extern "C" int g_DriverDoDataExchange(QWidget* page, int saveAndValidate, int nameControlId)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverDoDataExchange(saveAndValidate != 0, nameControlId) : 0;
}

extern "C" int g_DriverOnSetActive(QWidget* page)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnSetActive() : 0;
}

extern "C" int g_DriverPreTranslateMessage(QWidget* page, QEvent* event, QWidget* target)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverPreTranslateMessage(event, target) : 0;
}

extern "C" int g_DriverOnSetModified(QWidget* page, int modified)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnSetModified(modified) : 0;
}

extern "C" int g_DriverOnSelendok(QWidget* page, intptr_t wParam, intptr_t lParam)
{
    // wParam carries the object's id and lParam the control's id. The casts narrow them, so both
    // must fit the smaller types. The handler's own answer is dropped and the plug-in gets 0 in
    // either case.
    if (CPageDriverBase* h = host(page))
        h->DriverOnSelendok(long(wParam), int(lParam));
    return 0;
}

extern "C" int g_DriverOnUserCheckChange(QWidget* page, intptr_t, intptr_t)
{
    // A check change has no handler of its own: it just marks the page as modified, and both
    // parameters are ignored.
    if (CPageDriverBase* h = host(page))
        h->DriverOnSetModified(1);
    return 0;
}

extern "C" int g_DriverOnUserEditChange(QWidget* page, intptr_t, intptr_t lParam)
{
    if (CPageDriverBase* h = host(page))
        h->DriverOnUserEditChange(int(lParam));
    return 0;
}

extern "C" int g_DriverOnUserNewObj(QWidget* page, intptr_t, intptr_t lParam)
{
    // Unlike the selection and edit callbacks, this one hands the handler's answer back to the
    // plug-in.
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnUserNewObj(int(lParam)) : 0;
}

// The shared properties handler of the object sheets.
extern "C" int g_DriverOnUserCopyAsObj(QWidget*, intptr_t, intptr_t) { return 1; }
// Answers 1 without looking at the page, so a foreign widget makes no difference here.
extern "C" int g_DriverOnUserPropertiesObj(QWidget*, intptr_t, intptr_t) { return 1; }

extern "C" int g_DriverOnUserRenameObj(QWidget* page, intptr_t, intptr_t)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnUserRenameObj() : 0;
}

extern "C" int g_DriverOnSetfocusName(QWidget* page)
{
    CPageDriverBase* h = host(page);
    // The plug-in sends no control id, so the focus is reported under the host's own id for the
    // name control.
    return h ? h->DriverOnSetfocusName(CPageDriverBase::IdName) : 0;
}

extern "C" int g_DriverOnSetfocusDriverProtocolType(QWidget* page)
{
    if (CPageDriverBase* h = host(page))
        h->DriverOnSetfocusProtocolType();
    return 0;
}

extern "C" int g_DriverOnDropdownDriverProtocolType(QWidget* page)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnDropdownProtocolType() : 0;
}

extern "C" int g_DriverOnSelchangeDriverProtocolType(QWidget* page)
{
    CPageDriverBase* h = host(page);
    return h ? h->DriverOnSelchangeProtocolType() : 0;
}

extern "C" int g_InitDriverProtocolType(QWidget* page)
{
    CPageDriverBase* h = host(page);
    return h ? h->InitDriverProtocolType() : 0;
}

extern "C" int g_DriverOnSymbolUpdate(QWidget* page)
{
    if (CPageDriverBase* h = host(page))
        h->DriverOnSymbolUpdate();
    return 0;
}

extern "C" int g_DriverOnUserApply(QWidget* page)
{
    CPageDriverBase* h = host(page);
    return h ? h->OnUserApply() : 0;
}

extern "C" QWidget* g_CreateCCBObjektGruppe()
{
    // Created without a parent: the caller has to give it one, for instance by putting it into a
    // layout of its page, or delete it itself.
    return new CCBObjektNameText();
}

extern "C" DriverParameterControl* g_CreateCCBDriverPage(QWidget* parent, int elementType, CDriverPageOwner* owner)
{
    // The parent owns the combo. Element type and owner are set before it is returned, and the
    // plug-in then works with it through the DriverParameterControl interface.
    auto* combo = new CCBDriverPage(parent);
    combo->SetElementType(elementType);
    combo->SetDriverPageOwner(owner);
    return combo;
}

extern "C" void g_RegisterCCBObjektName(QWidget* combo)
{
    g_SetNameFieldScope(combo);
}

void registerDriverPageCallbacks()
{
// The table key is the function's identifier turned into text, so renaming a function also changes
// the name plug-ins must ask for. The cast to void* drops the signature: the caller casts back on
// trust, and a changed parameter list would go unnoticed by the compiler.
#define VISTREL_REGISTER(name) registerHostFunction(#name, reinterpret_cast<void*>(&name))
    VISTREL_REGISTER(g_DriverOnInitDialog);
    VISTREL_REGISTER(g_DriverDoDataExchange);
    VISTREL_REGISTER(g_DriverOnSetActive);
    VISTREL_REGISTER(g_DriverPreTranslateMessage);
    VISTREL_REGISTER(g_DriverOnSetModified);
    VISTREL_REGISTER(g_DriverOnSelendok);
    VISTREL_REGISTER(g_DriverOnUserCheckChange);
    VISTREL_REGISTER(g_DriverOnUserEditChange);
    VISTREL_REGISTER(g_DriverOnUserNewObj);
    VISTREL_REGISTER(g_DriverOnUserCopyAsObj);
    VISTREL_REGISTER(g_DriverOnUserPropertiesObj);
    VISTREL_REGISTER(g_DriverOnUserRenameObj);
    VISTREL_REGISTER(g_DriverOnSetfocusName);
    VISTREL_REGISTER(g_DriverOnSetfocusDriverProtocolType);
    VISTREL_REGISTER(g_DriverOnDropdownDriverProtocolType);
    VISTREL_REGISTER(g_DriverOnSelchangeDriverProtocolType);
    VISTREL_REGISTER(g_InitDriverProtocolType);
    VISTREL_REGISTER(g_DriverOnSymbolUpdate);
    VISTREL_REGISTER(g_DriverOnUserApply);
    VISTREL_REGISTER(g_CreateCCBObjektGruppe);
    VISTREL_REGISTER(g_RegisterCCBObjektName);
    VISTREL_REGISTER(g_CreateCCBDriverPage);
    VISTREL_REGISTER(g_GetDefaultIpAddress);
    VISTREL_REGISTER(g_GetDefaultSubNetMask);
#undef VISTREL_REGISTER
}
