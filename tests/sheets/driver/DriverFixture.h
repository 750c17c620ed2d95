/*
 * Gives each driver test its own program folder with one plug-in and an open demo project, and
 * lets it write rows past the models and read them back. SetUp() puts the plug-in in place before
 * it installs the hooks and opens the document, and TearDown() takes the document out of the
 * shared application context before destroying it. The add helpers return the new id, so a
 * driver's id can be passed on to its ports, stations and connections. Tests call select() before
 * they build a model or sheet, which reads its target from the document.
 */
#pragma once
// The demo project (a driver on COM1, no protocol) with the driver-page test plug-in as the
// only PLC plug-in of the program folder, the program's plug-in hooks and helpers to add
// drivers, ports, stations and PLC connections directly.
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CPlcDriverList.h"
#include "Database.h"
#include "DocumentFixture.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "Statement.h"
#include "TransferServices.h"
#include "ViewFixture.h"

#include <QDir>
#include <QFile>

namespace {

class DriverFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        viewTestApp();
        DocumentFixture::SetUp();
        ASSERT_TRUE(plugins.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(DRVPAGE_PLUGIN), plugins.filePath(QStringLiteral("PLC___drvpage.so"))));
        appContext().programFolder = plugins.path() + u'/';
        // Remembered before it is overwritten, since the application context is shared and
        // TearDown() has to put the old value back.
        m_wasStarting = appContext().starting;
        appContext().starting = false;
        installPlcDriverHooks();
        // Environment variables belong to the whole process, and tests set these without clearing
        // them, so each test starts with them unset.
        for (const char* name : {"DRVPAGE_LOW", "DRVPAGE_HIGH", "DRVPAGE_LIMIT", "DRVPAGE_STYLE3"})
            qunsetenv(name);
        doc = openDemo();
        ASSERT_TRUE(doc);
        appContext().activeDocument = doc.get();
    }
    void TearDown() override
    {
        // Cleared before the document is destroyed, so the context never points to a dead object.
        appContext().activeDocument = nullptr;
        doc.reset();
        transferServices() = TransferServices();
        setPlcDriverHost(nullptr);
        appContext().starting = m_wasStarting;
        DocumentFixture::TearDown();
    }

    qint32 addDriver(const QString& name, int protocol, qint32 portId = 0, qint16 stationCount = 0)
    {
        svDRIVER d;
        // Starts from the record under id 0, so the fields not set below keep that record's
        // values.
        doc->recordset(TabDriver)->Read(0, &d);
        d.CommonID = doc->GetNewMasterID();
        d.Name = name;
        d.ProtocolType = qint16(protocol);
        d.PortID = portId;
        // A driver's stations are found by its own id: addStation() writes the same id as ParentID
        // and stations() searches for it.
        d.StationID = d.CommonID;
        d.StationCount = stationCount;
        EXPECT_EQ(doc->recordset(TabDriver)->Write(d.CommonID, &d), 0);
        // The row went in directly, so the name list is updated here for the new name to be found.
        doc->nameList(TabDriver)->OnUpdate();
        return d.CommonID;
    }
    // Links in one direction only: the port names its driver, but the driver's PortID and UseCount
    // stay as they were. A test that needs them sets them itself.
    qint32 addPort(int portType, qint32 driverId)
    {
        svPORT p;
        doc->recordset(TabPort)->Read(0, &p);
        p.CommonID = doc->GetNewMasterID();
        p.Name = QStringLiteral("Port %1").arg(portType);
        p.PortType = portType;
        p.DriverID = driverId;
        EXPECT_EQ(doc->recordset(TabPort)->Write(p.CommonID, &p), 0);
        return p.CommonID;
    }
    qint32 addStation(qint32 driverId, const QString& name, int number, bool off = false)
    {
        svSTATION s;
        doc->recordset(TabStation)->Read(0, &s);
        s.ParentID = driverId;
        s.ID = doc->GetNewMasterID();
        s.Name = name;
        s.Group1 = QStringLiteral("Plant");
        // The top bit marks a station as switched off and the rest is its number. Station 5
        // switched off is 0x8005, which reads as -32763 in a qint16, so compare by masking the
        // bit.
        s.StationNo = qint16(number | (off ? 0x8000 : 0));
        EXPECT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
        return s.ID;
    }
    qint32 addPc(qint32 driverId, const QString& name, const QString& driverInfo)
    {
        svPC pc;
        doc->recordset(TabPc)->Read(0, &pc);
        pc.CommonID = doc->GetNewMasterID();
        pc.Name = name;
        pc.DriverID = driverId;
        pc.DriverInfo = driverInfo;
        EXPECT_EQ(doc->recordset(TabPc)->Write(pc.CommonID, &pc), 0);
        return pc.CommonID;
    }
    svDRIVER driver(qint32 id)
    {
        svDRIVER d;
        EXPECT_EQ(doc->recordset(TabDriver)->Read(id, &d), 0);
        return d;
    }
    std::vector<svSTATION> stations(qint32 parentId)
    {
        // Uses a recordset of its own, so the search does not move the document's one. A return
        // code other than 0 ends the loop, and no match gives an empty vector.
        std::vector<svSTATION> all;
        CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
        svSTATION s;
        for (int rc = set.Find(dao::Filter::equals(u"[ParentID]", parentId), &s); rc == 0; rc = set.FindNext(&s))
            all.push_back(s);
        return all;
    }
    std::vector<svPC> pcsOf(qint32 driverId)
    {
        std::vector<svPC> all;
        CDaoUserRecordset set(VPC_Def, doc->GetDatabase());
        svPC pc;
        for (int rc = set.Find(dao::Filter::equals(u"[DriverID]", driverId), &pc); rc == 0; rc = set.FindNext(&pc))
            all.push_back(pc);
        return all;
    }
    // Opens the driver model as the sheet would for the command, object and object type.
    void select(int command, qint32 id, int objectType)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        doc->setCurrentObjectType(qint16(objectType));
    }

    QTemporaryDir plugins;
    std::unique_ptr<CVisuDoc> doc;
    bool m_wasStarting = true;
};

}  // namespace
