#pragma once
// The station sheet: the station page and one PLC connection page per station-bound
// object over StationSheetModel, and the entry every caller opens stations through.
#include "ObjectSheet.h"
#include "StationSheetModel.h"

#include <memory>
#include <vector>

class CPagePc;
class CPageStationBase;

class CSheetStation final : public ObjectSheet {
    Q_OBJECT
public:
    CSheetStation(unsigned captionId, CVisuDoc* doc, qint32 driverId, const QString& initialName,
                  QWidget* parent = nullptr, int initialPage = 0,
                  const StationSheetModel::PluginAnswer& answer = {});
    ~CSheetStation() override;

    StationSheetModel& model() { return *m_model; }
    CPageStationBase* stationPage() const { return m_station; }
    CPagePc* pcPage(int object) const;

    void done(int result) override;

private:
    std::unique_ptr<StationSheetModel> m_model;
    CPageStationBase* m_station = nullptr;
    std::vector<std::pair<int, CPagePc*>> m_pcPages;
    bool m_closed = false;
};

// The entry of stations on the document's current command and object: (document, initial
// name or null, driver id (0 or less: from the current object type), delete with a box).
qint32 OnPropertyStation(CVisuDoc* doc, const QString* initialName, qint32 driverId, int withBox);
// Registers the entry and the exported station functions.
void installStationSheet();
