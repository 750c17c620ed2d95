// The station sheet on a driver of PLC___Tabula: the pages are the objects that the device
// and the protocol's profile agree on, with the protocol's numbers and labels.
#include "StationFixture.h"

#include "CSheetStation.h"
#include "ProfileFile.h"

namespace {

class StationTabulaTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        stationPluginAnswerOverride() = nullptr;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TABULA_PLUGIN), plugins.filePath(QStringLiteral("PLC___Tabula.so"))));
        // The profile refuses the operation bit array (object 3); the device offers all 19.
        QFile source(QStringLiteral(TABULA_PROFILES "/TABSER.Prf"));
        QFile target(plugins.filePath(QStringLiteral("TABSER.Prf")));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly));
        target.write(source.readAll().replace("[GetPlcAnswer]\r\n", "[GetPlcAnswer]\r\nType_3=0\r\n"));
        target.close();
        QFile list(plugins.filePath(QStringLiteral("Profile.Prf")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[0]\r\nName=Tabula demo serial\r\nProtocolType=1101\r\nDriverTag=TABSER\r\n");
        list.close();
        ProfileFile::clearCache();
        doc->plcDrivers().ScanDrivers(nullptr, nullptr);
        tabula = addDriver(QStringLiteral("Serial"), 1101, 0);
    }
    qint32 tabula = 0;
};

TEST_F(StationTabulaTest, NewStationShowsTheAgreedPages)
{
    doc->setCurrentCommand(32898);
    doc->setCurrentObjectId(0);
    doc->setCurrentObjectType(30);
    CSheetStation sheet(51584, doc.get(), tabula, QString());
    StationSheetModel& model = sheet.model();
    ASSERT_TRUE(model.IsUsable());
    for (int object = 1; object <= 19; ++object)
        EXPECT_EQ(model.present(object), object != 3) << object;
    EXPECT_EQ(sheet.GetPageCount(), 19);
    EXPECT_EQ(model.page().init.m_strText, QStringLiteral("PLC station:"));
    ASSERT_TRUE(model.page().ProposeNumber());
    EXPECT_EQ(model.page().number, 1u) << "the profile's smallest number";
}

}  // namespace
