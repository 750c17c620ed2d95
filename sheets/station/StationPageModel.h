#pragma once
// The station page without windows: one VSTATION record with the number, IP address and
// option encodings of its driver's plug-in, the number proposal and check, the store
// (with the station-bound PCs in the wizard) and the delete. CPageStationBase shows it;
// the station sheet and the new-project wizard drive it.
#include "CInitStationEx.h"
#include "SchemaStations.h"
#include "StationPcs.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class CVisuDoc;

class StationPageModel {
public:
    enum ChangeBit : int { NameChanged = 1, GroupChanged = 2, CommentChanged = 4 };
    // The plug-in's answer for a protocol type (g_GetPlcAnswer); tests put their own.
    using PluginAnswer = std::function<int(int protocolType, int code, void* data)>;

    StationPageModel();

    // Binds the page; in the wizard (inStationSheet false) the command becomes new and the
    // driver id 0.
    void Setup(CVisuDoc* doc, const QString& initialName, bool inStationSheet);
    void SetDriver(qint32 driverId, int protocolType);
    // Asks the plug-in for the init record (code -2) and applies the device's forcing.
    void AskInitRecord();
    // 0, or -1 when the record cannot be read.
    int LoadStation(qint32 id);
    // id -1 the current station; the record layer's result (0 stored), or -1.
    int StoreStation(qint32 id);
    // id -1 the current station; 0 deleted, -1 refused or failed.
    int DeleteStation(qint32 id, bool withBox);
    // The next free number from the smallest; false (51805 shown) when none is left.
    bool ProposeNumber();
    // Range (with exchange) and clash checks; false after 51806, 5702 or the range message.
    bool CheckNumber(bool exchange);
    // The saving half of the data exchange, after the view copied its controls in.
    bool ExchangeSave();
    // Sets the change bits from the texts shown now; the mask.
    int UpdateChangeMask(const QString& nameText, const QString& groupText, const QString& commentText);
    // Whether a station other than the current one bears the name. The name list keys the
    // stations by their driver, so its own check cannot tell two stations of one driver apart.
    bool NameTakenByAnother(const QString& name) const;

    // Wizard only: the station's PCs before it is written, their station id after.
    void CreateStationPcs();
    void LinkStationPcs();

    svSTATION& GetStationRecord() { return record; }
    bool optionCheckShown() const { return init.m_nOptionCheck != -1; }
    bool optionChoiceShown() const { return init.m_nOptionChoice != -1; }
    // Ethernet with the option choice shown and the number enabled: 2035 stands for 2034.
    bool secondNumberMode() const { return ethernet && optionChoiceShown() && init.m_nEnable != 0; }
    // Resolves -2 of the option check and choice from the option byte (unset values only).
    void ResolveOptions();

    CVisuDoc* document() const { return m_doc; }
    bool inStationSheet() const { return m_inSheet; }
    bool isWizard() const { return !m_inSheet; }

    svSTATION record;
    CInitStationPageClass init;
    QString nameBuffer;
    QString group;
    QString comment;
    QString defaultName;
    QString initialName;
    quint32 number = 0;
    quint32 secondNumber = 0;
    bool dataMaster = false;
    int optionCheck = 2;    // 2 not yet set
    int optionChoice = -1;  // -1 not yet set
    quint8 optionByte = 0;
    quint32 ip = CInitStationPageClass::DefaultIP;
    bool ethernet = false;
    qint32 currentId = 0;
    qint32 loadedId = 0;
    quint32 loadedNumber = 0;
    qint32 driverId = 0;
    qint16 protocolType = 0;
    bool uncounted = false;
    int command = 0;
    int changeMask = 0;
    quint32 smallestNumber = 0;
    quint32 largestNumber = 0;
    quint32 mostStations = 0;

    PluginAnswer pluginAnswer;
    // In the station sheet: 1029 to the sheet (lParam 1 connection pages only); 0 refuses.
    std::function<int(int lParam)> sheetApply;
    // The PC ids of the sheet's connection pages: the sheet's pages lose one use on delete.
    std::function<void(int object, qint32 pcId)> releaseSheetPc;
    // Cleared while the sheet stores a station it has just made: nothing to update then.
    bool askUpdatePcs = true;
    // Set in the wizard's store when the station-bound PCs were made.
    bool pcsCreated = false;

private:
    int ask(int code, void* data);
    bool numberTaken(quint32 candidate, quint32 candidateIp, bool* ipClash);
    int askUpdate();

    CVisuDoc* m_doc = nullptr;
    bool m_inSheet = true;
};

// Ethernet stations: the document's current object type lies in 45 to 48.
bool IsEthernetStationKind(int objectType);
