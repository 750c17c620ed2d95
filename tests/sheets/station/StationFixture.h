#pragma once
// The PLC connection fixture (demo project, test plug-in on protocols 110 and 120) with a
// scripted plug-in answer for the station page's codes and a counter of progress bars.
#include "PcFixture.h"

#include "CInitStationEx.h"
#include "StationPageModel.h"
#include "StationPcs.h"

namespace {

class CountingProgress final : public ProgressSink {
public:
    void StepIt() override {}
};

class StationFixture : public PcFixture {
protected:
    void SetUp() override
    {
        PcFixture::SetUp();
        stationPluginAnswerOverride() = [this](int protocol, int code, void* data) { return answer(protocol, code, data); };
        stationpcs::progressFactory() = [this](unsigned text, int steps) -> std::unique_ptr<ProgressSink> {
            progressBars.append({text, steps});
            return std::make_unique<CountingProgress>();
        };
    }
    void TearDown() override
    {
        stationPluginAnswerOverride() = nullptr;
        stationpcs::progressFactory() = nullptr;
        PcFixture::TearDown();
    }

    // What the scripted plug-in answers: code -2 fills the init record from initRecord,
    // -3 the range, -6 the option byte, 1 to 19 agree with mode 16 for the objects listed.
    int answer(int, int code, void* data)
    {
        switch (code) {
        case -2:
            *static_cast<CInitStationPageClass*>(data) = initRecord;
            return 1;
        case -3:
            static_cast<qint32*>(data)[0] = range[0];
            static_cast<qint32*>(data)[1] = range[1];
            return 1;
        case -6:
            *static_cast<qint32*>(data) = optionByte;
            return 1;
        default:
            if (code >= 1 && code <= 19) {
                if (!objects.contains(code))
                    return 0;
                if (data)
                    static_cast<CStationSheetPcPage*>(data)->SetData(16, style);
                return 1;
            }
            return 0;
        }
    }
    void setDriverCount(qint32 driverId, qint16 count)
    {
        svDRIVER d;
        ASSERT_EQ(doc->recordset(TabDriver)->Read(driverId, &d), 0);
        d.StationCount = count;
        ASSERT_EQ(doc->recordset(TabDriver)->Write(driverId, &d), 0);
    }
    svDRIVER driverRow(qint32 id)
    {
        svDRIVER d;
        EXPECT_EQ(doc->recordset(TabDriver)->Read(id, &d), 0);
        return d;
    }

    CInitStationPageClass initRecord{QStringLiteral("Station:"), 1, 1, 0, 1, 31, 8, -1, -1, 0,
                                     CInitStationPageClass::DefaultIP};
    qint32 range[2] = {1, 31};
    qint32 optionByte = 0;
    int style = 0;
    QList<int> objects = {1, 2, 11, 12, 19};
    QList<QPair<unsigned, int>> progressBars;
};

}  // namespace
