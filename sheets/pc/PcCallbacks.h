#pragma once
// The functions through which a PLC plug-in's PLC-variable page reaches the host PLC
// connection page, called by name through the host function table. Each finds the page's
// model by the host handle and runs its handler; an unknown host gets the failure answer.
#include "plc_api.h"

extern "C" {
int g_PcSetVpcTempStructure(QWidget* host, svPC* pc, sVpcTemp* context);
int g_PcOnInitDialog(QWidget* host, QWidget* nameCombo, QWidget* driverCombo, QWidget* comment,
                     QWidget* commentCaption);
int g_PcDoDataExchange(QWidget* host, int saveAndValidate, int nameControlId);
int g_PcOnSetActive(QWidget* host);
int g_PcOnSelchangeVDriverName(QWidget* host);
int g_PcOnChangeVpcComment(QWidget* host);
int g_PcOnSetModified(QWidget* host, int modified);
int g_PcPreTranslateMessage(void* message);
int g_PcOnUserEditChange(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnUserNewObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnUserCopyAsObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnUserRenameObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnUserCheckChange(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnUserPropertiesObj(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnSelendok(QWidget* host, intptr_t wParam, intptr_t lParam);
int g_PcOnSetfocusVpcName(QWidget* host);
int g_PcOnUserApply(QWidget* host);
// Mouse and keys the plug-in page received for the host's name combo (key: the Qt key).
int g_PcOnLButtonDblClk(QWidget* host, intptr_t flags, intptr_t lParam);
int g_PcOnRButtonDown(QWidget* host, intptr_t flags, intptr_t lParam);
int g_PcOnKeyDown(QWidget* host, intptr_t key, intptr_t lParam);
// The name combo that takes the clipboard's name commands now.
void g_PcSetNewCCBObjektName(QWidget* combo);
int g_PcGetStationNo(QWidget* host, const QString* stationName, int driverId);
int g_PcCreateNewStation(QWidget* host);
int g_PcGetPcByID(QWidget* host, int id, svPC* buffer);
int g_PcMsgPageFlip(QWidget* host);
int g_PcGetDefaultPcTitles(QWidget* host, QString* titles);
void g_PcCreateBitarrayPc(QWidget* host, svPC* pc, sVpcTemp* context);
int g_DisplayUserMessage(unsigned textId, unsigned captionId, unsigned boxType, const QString* text1,
                         const QString* text2, const QString* text3, void* resource);
int g_SetActivePage(QWidget* host);
int g_PcGetStationLinkNo(QWidget* host);
int g_PcGetPortType(QWidget* host);
int g_PcGetDevType(CVisuDoc* document);
int g_PcSwitchPcMode(void* document, int mode, void* module, int driverId);
}

// Puts the callbacks into the host function table.
void registerPcPageCallbacks();
