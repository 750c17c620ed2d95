/*
 * Gives each test its own open demo document, a temporary program folder holding the test plug-in,
 * and two drivers that the plug-in serves. SetUp has a fixed order: the folder and the hooks must
 * be in place before the document is opened and scanned for drivers, and the drivers are added
 * last. The helpers write table rows directly, past the page model, so a test can compare what the
 * model stores with rows it made itself. Page models live in holders that also own their widgets,
 * and TearDown destroys them before the document they point to.
 */
#pragma once
// The demo project with the PLC connection test plug-in (protocols 110 and 120) as the only
// PLC plug-in of the program folder, two drivers on it, and helpers to add stations and
// PLC connections directly and to open a page model on a host handle.
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CNameList.h"
#include "CPlcDriverList.h"
#include "DocumentFixture.h"
#include "DriverRecordModel.h"
#include "PcPageModel.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "SheetPages.h"
#include "TransferServices.h"
#include "ViewFixture.h"

#include <QFile>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

class PcFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is created, and page() creates
        // widgets.
        viewTestApp();
        DocumentFixture::SetUp();
        ASSERT_TRUE(plugins.isValid());
        // PcCallbackTest looks the loaded library up under this same file name, so the two must
        // agree. A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PCPAGE_PLUGIN), plugins.filePath(QStringLiteral("PLC___pcpage.so"))));
        appContext().programFolder = plugins.path() + u'/';
        m_wasStarting = appContext().starting;
        appContext().starting = false;
        installPlcDriverHooks();
        qunsetenv("PCPAGE_LINK");
        doc = openDemo();
        ASSERT_TRUE(doc);
        appContext().activeDocument = doc.get();
        doc->plcDrivers().ScanDrivers(nullptr, nullptr);
        driverA = addDriver(QStringLiteral("DriverA"), 110, 1);
        driverB = addDriver(QStringLiteral("DriverB"), 120, 1);
    }
    void TearDown() override
    {
        // The models hold a raw pointer to the document, so they go before it.
        pages.clear();
        appContext().activeDocument = nullptr;
        doc.reset();
        // These tables are shared by the whole process; putting defaults back keeps one test's
        // installed pages out of the next.
        transferServices() = TransferServices();
        sheetPageFactories() = SheetPageFactories();
        setPlcDriverHost(nullptr);
        appContext().starting = m_wasStarting;
        DocumentFixture::TearDown();
    }

    qint32 addDriver(const QString& name, int protocol, qint16 stationCount)
    {
        svDRIVER d;
        doc->recordset(TabDriver)->Read(0, &d);
        d.CommonID = doc->GetNewMasterID();
        d.Name = name;
        d.ProtocolType = qint16(protocol);
        d.StationID = d.CommonID;
        // A stored number, not a count of rows: both drivers claim one station although none has
        // been added yet.
        d.StationCount = stationCount;
        // EXPECT, because a function that returns a value cannot use ASSERT.
        EXPECT_EQ(doc->recordset(TabDriver)->Write(d.CommonID, &d), 0);
        return d.CommonID;
    }
    qint32 addStation(qint32 driverId, const QString& name, int number, int linkNo = 0)
    {
        svSTATION s;
        doc->recordset(TabStation)->Read(0, &s);
        s.ParentID = driverId;
        s.ID = doc->GetNewMasterID();
        s.Name = name;
        s.StationNo = qint16(number);
        s.LinkNo = qint16(linkNo);
        // Unlike the other tables, a new station is written under key 0, with its own id in s.ID
        // and its driver in ParentID.
        EXPECT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
        return s.ID;
    }
    svSTATION station(qint32 id)
    {
        svSTATION s;
        CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
        EXPECT_EQ(set.Find(dao::Filter::equals(u"[ID]", id), &s), 0);
        return s;
    }
    void writeStation(const svSTATION& s)
    {
        CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
        // Write takes a pointer to a changeable record, so the caller's constant row is copied
        // first.
        svSTATION copy = s;
        ASSERT_GE(set.Write(s.ID, &copy), 0);
    }
    qint32 addPc(const QString& name, qint32 driverId, qint32 stationId = 0, qint16 pcType = 2, qint16 uses = 0)
    {
        svPC pc;
        doc->recordset(TabPc)->Read(0, &pc);
        pc.CommonID = doc->GetNewMasterID();
        pc.Name = name;
        pc.DriverID = driverId;
        pc.StationID = stationId;
        pc.PcType = pcType;
        pc.UseCount = uses;
        // This text is not the name of either driver, so finding "DriverA" after a save proves the
        // save wrote it.
        pc.DriverInfo = driverId ? QStringLiteral("Driver") : QString();
        EXPECT_EQ(doc->recordset(TabPc)->Write(pc.CommonID, &pc), 0);
        return pc.CommonID;
    }
    svPC pc(qint32 id)
    {
        svPC row;
        EXPECT_EQ(doc->recordset(TabPc)->Read(id, &row), 0);
        return row;
    }
    void writePc(const svPC& row)
    {
        svPC copy = row;
        ASSERT_EQ(doc->recordset(TabPc)->Write(copy.CommonID, &copy), 0);
    }
    // A page model with a host handle, set up for mode on the document's command.
    PcPageModel& page(int mode, int command = 32785)
    {
        doc->setCurrentCommand(command);
        auto holder = std::make_unique<Holder>();
        holder->model.SetHostPage(&holder->host);
        // The model may still be in the middle of a swap, so the old page is not deleted here but
        // kept until the holder goes. The host is a member of the holder and must not get into a
        // list that deletes its contents.
        holder->model.swapPage = [h = holder.get()](QWidget* oldPage, QWidget*) {
            if (oldPage && oldPage != &h->host)
                h->retired.emplace_back(oldPage);
        };
        holder->model.Setup(doc.get(), nullptr, mode, 0, 0, 0, QString(), 0);
        pages.push_back(std::move(holder));
        return pages.back()->model;
    }

    struct Holder {
        QWidget host;
        PcPageModel model;
        std::vector<std::unique_ptr<QWidget>> retired;
        ~Holder()
        {
            // The page shown last was never swapped out and so is not in the retired list; it is
            // deleted here unless it is the host itself.
            if (model.pluginPage() && model.pluginPage() != &host)
                delete model.pluginPage();
            model.SetHostPage(nullptr);
        }
    };

    QTemporaryDir plugins;
    std::unique_ptr<CVisuDoc> doc;
    // Holders are held by pointer so that references returned by page() stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Holder>> pages;
    qint32 driverA = 0;
    qint32 driverB = 0;
    bool m_wasStarting = true;
};

}  // namespace
