#pragma once
// The station sheet without windows: the driver it works on (found from the port of the
// station list, or made on request), the station page and one PLC connection page per
// station-bound object that device and plug-in agree on, the apply that checks the panel's
// system arrays, stores the pages and counts the station in its driver, the load, the
// delete and the symbol files that follow a renamed station. CSheetStation shows it.
#include "PcPageModel.h"
#include "SheetProtocol.h"
#include "StationPageModel.h"
#include "StationPcs.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class CVisuDoc;

class StationSheetModel final : public SheetInterface {
public:
    // Opens the driver sheet for a new driver; its id, 0 when none was made.
    using NewDriver = std::function<qint32()>;
    // The plug-in's answer for the station-bound objects (tests put their own).
    using PluginAnswer = StationPageModel::PluginAnswer;

    StationSheetModel(CVisuDoc* doc, qint32 driverId, const QString& initialName, const NewDriver& newDriver = {},
                      const PluginAnswer& answer = {});
    ~StationSheetModel() override;

    bool IsUsable() const { return m_usable; }
    StationPageModel& page() { return m_page; }
    const svDRIVER& driver() const { return m_driver; }
    qint32 driverId() const { return m_driverId; }
    bool present(int object) const { return m_pcPages[std::size_t(object - 1)] != nullptr; }
    PcPageModel* pcPage(int object) const { return m_pcPages[std::size_t(object - 1)].get(); }
    const QString& appliedName() const { return m_appliedName; }
    // The sheet's caption: the caption text, target, port and driver names.
    QString Caption(unsigned captionId) const;

    // UM_SHEET_APPLY (wParam 1 from the station page; lParam 1 connection pages only).
    int Apply(int fromPage, int connectionsOnly);
    // UM_SHEET_LOAD: lParam set for a new station made from a copy.
    int Load(qint32 id, int fromCopy);
    // The delete commands: 1 deleted, 0 refused, -1 the driver could not be written.
    int Delete(bool withBox);
    // The sheet closes with the station named so: its symbol files follow the applied name.
    void Closing(const QString& nameAtClosing);
    // The list text of read-only 2025.
    QString PcListText() const;

    // SheetInterface
    int OnSheetApply(int fromBasic) override { return Apply(fromBasic, 0); }
    int OnSheetLoad(qint32 id, int) override { return Load(id, 0); }
    QString OnGetName() override;
    int OnGetArrayPageIndex(int arrayKind) override;
    int OnGetLinkNo() override;
    qint32 OnGetStationId() override { return m_page.currentId; }
    int OnArrayPcMade(qint32 pcId, int arrayKind) override;

    // The station page's window: its typed name (empty while it has none) and the three
    // texts of the change mask.
    std::function<QString()> currentName;
    std::function<void()> updateChangeMask;

private:
    bool findDriver(qint32 driverId, const NewDriver& newDriver);
    qint32 stationAtListPosition();
    void makePcPages(const PluginAnswer& answer);
    int checkArrays();
    void releasePc(int object, qint32 pcId);

    CVisuDoc* m_doc;
    StationPageModel m_page;
    svDRIVER m_driver;
    qint32 m_driverId = 0;
    qint32 m_portId = 0;
    std::array<std::unique_ptr<PcPageModel>, stationpcs::ObjectCount> m_pcPages;
    QString m_appliedName;
    bool m_usable = false;
};
