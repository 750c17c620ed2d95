/*
 * Checks the two functions that bind the link settings to a project: one finds the driver of a
 * panel port in the database tables, the other asks for a driver's station limits. A temporary
 * database gets a port row that names a driver row, and the facts found there are passed on to the
 * limits query. That query hands a station record to a callback, which fills it in.
 */
#include "CDaoUserRecordset.h"
#include "CInitStationEx.h"
#include "Database.h"
#include "LinkProjectBindings.h"
#include "SchemaStations.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LinkProjectBindings, PortDriverFromTheProjectTables)
{
    QTemporaryDir dir;
    dao::Error error;
    auto db = dao::Database::create(dir.filePath(QStringLiteral("ports.mdb")), &error);
    ASSERT_TRUE(db) << error.message.toStdString();
    CDaoUserRecordset ports(VPORT_Def, db.get());
    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    ASSERT_EQ(ports.CreateTable(), 0);
    ASSERT_EQ(drivers.CreateTable(), 0);
    svDRIVER driver;
    driver.CommonID = 40;
    driver.ProtocolType = 12;
    driver.Baudrate = QStringLiteral("K19200");
    driver.StationNo = QStringLiteral("3");
    ASSERT_EQ(drivers.Write(40, &driver), 0);
    svPORT port;
    port.CommonID = 30;
    port.PortType = 2;
    port.DriverID = 40;
    ASSERT_EQ(ports.Write(30, &port), 0);
    // A port with driver id 0 has no driver, though its row exists.
    port.CommonID = 31;
    port.PortType = 3;
    port.DriverID = 0;
    ASSERT_EQ(ports.Write(31, &port), 0);

    const PortDriverLookup lookup = makePortDriverLookup(db.get());
    // The lookup goes by port type 2, not by the row's id 30, and then follows the driver id 40.
    const auto found = lookup(2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->protocolType, 12);
    EXPECT_EQ(found->baudrate, "K19200");
    EXPECT_EQ(found->stationNo, "3");
    EXPECT_FALSE(lookup(3));
    EXPECT_FALSE(lookup(1));
    EXPECT_FALSE(makePortDriverLookup(nullptr)(2));

    CInitStationPageClass record;
    int askedType = 0, askedCode = 0;
    const StationLimitsQuery limits = makeStationLimitsQuery(record, [&](quint16 type, int code, void* data) {
        askedType = type;
        askedCode = code;
        static_cast<CInitStationPageClass*>(data)->m_nMaxStation = 31;
        return 1;
    });
    quint32 lo = 0, hi = 0;
    // Without a driver the callback is not asked, as the code left at 0 shows, and the upper limit
    // comes back as "none".
    limits(nullptr, &lo, &hi);
    EXPECT_EQ(askedCode, 0);
    EXPECT_EQ(hi, quint32(-1));
    limits(&*found, &lo, &hi);
    EXPECT_EQ(askedType, 12);
    EXPECT_EQ(askedCode, -2);
    EXPECT_EQ(hi, 31u);
}

}  // namespace
