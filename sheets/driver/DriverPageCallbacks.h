#pragma once
// The functions through which a PLC plug-in's driver page reaches the host driver page,
// called by name through the host function table. Each runs the host page's own handler.
#include "DriverParameterControl.h"
#include "plc_api.h"

extern "C" {
int g_DriverOnInitDialog(QWidget* host, QWidget* nameCombo, QWidget* groupCombo, QWidget* protocolCombo,
                         QWidget* comment, QWidget* cycleTime);
int g_DriverDoDataExchange(QWidget* host, int saveAndValidate, int nameControlId);
int g_DriverOnSetActive(QWidget* host);
int g_DriverPreTranslateMessage(QWidget* host, QEvent* event, QWidget* target);
int g_DriverOnSetModified(QWidget* host, int modified);
int g_DriverOnSelendok(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnUserCheckChange(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnUserEditChange(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnUserNewObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnUserCopyAsObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnUserPropertiesObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnUserRenameObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_DriverOnSetfocusName(QWidget* host);
int g_DriverOnSetfocusDriverProtocolType(QWidget* host);
int g_DriverOnDropdownDriverProtocolType(QWidget* host);
int g_DriverOnSelchangeDriverProtocolType(QWidget* host);
int g_InitDriverProtocolType(QWidget* host);
int g_DriverOnSymbolUpdate(QWidget* host);
int g_DriverOnUserApply(QWidget* host);
QWidget* g_CreateCCBObjektGruppe();
void g_RegisterCCBObjektName(QWidget* combo);
// The driver parameter combo of a plug-in's driver page, made here so the plug-in links none of it.
DriverParameterControl* g_CreateCCBDriverPage(QWidget* parent, int elementType, CDriverPageOwner* owner);
}

// Puts the callbacks into the host function table.
void registerDriverPageCallbacks();
