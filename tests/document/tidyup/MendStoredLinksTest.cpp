// The tidy-up mends links older versions stored under another convention: a variable's
// index record, a dynamic menu line's page call and a recipe page's page type.
#include "DocumentFixture.h"

#include "CommandIds.h"
#include "DocumentMaintenance.h"
#include "DocumentObjectDelete.h"
#include "MaintenanceServices.h"
#include "MendStoredLinks.h"
#include "ObjectServices.h"

namespace {

class MendStoredLinksTest : public DocumentFixture {
protected:
    void TearDown() override
    {
        maintenanceServices() = MaintenanceServices();
        objectServices() = ObjectServices();
        DocumentFixture::TearDown();
    }
};

TEST_F(MendStoredLinksTest, TheTidyUpMendsIndexRecordsMenuCallsAndPageTypesStoredTheOldWay)
{
    installTableMaintenance();
    installObjectDeleteServices();
    auto doc = openDemo();
    ASSERT_TRUE(doc);
    // The temperature index-addressed as the index page stored it before: the offset row
    // named by its own id, "on" as 1.
    svMibList operand;
    operand.ParentID = ids.temperature;
    operand.MibID = ids.pressure;
    operand.MibType = 'A';
    ASSERT_EQ(doc->recordset(TabMibList)->Write(0, &operand), 0);
    ASSERT_NE(operand.ID, ids.temperature);
    svMULTIPLEX old;
    doc->recordset(TabMultiplex)->Read(0, &old);
    old.ParentID = ids.temperature;
    old.MibID = ids.pressure;
    old.MibType = 'A';
    old.State = 1;
    old.MuxTabID = operand.ID;
    ASSERT_EQ(doc->recordset(TabMultiplex)->Write(ids.temperature, &old), 0);
    svAMIB temperature;
    ASSERT_EQ(doc->recordset(TabAmib)->Read(ids.temperature, &temperature), 0);
    temperature.MultiplexID = ids.temperature;
    ASSERT_EQ(doc->recordset(TabAmib)->Write(ids.temperature, &temperature), 0);
    // The menu line's page call without its ';', and a call of another function alike.
    svFUNCT call;
    ASSERT_EQ(doc->recordset(TabFunct)->Read(ids.menuStart, &call), 0);
    call.FktParameter = QStringLiteral("P%1").arg(ids.startPage);
    ASSERT_EQ(doc->recordset(TabFunct)->Write(call.ID, &call), 0);
    svFUNCT other;
    other.ParentID = doc->GetNewMasterID();
    other.FktFile = QStringLiteral("Other.fct");
    other.FktParameter = QStringLiteral("P%1").arg(ids.startPage);
    ASSERT_EQ(doc->recordset(TabFunct)->Write(0, &other), 0);
    // A recipe page's type as its pages were made before: "K<type>" without the ';'.
    svFUNCT pageType;
    {
        CDaoUserRecordset* functions = doc->recordset(TabFunct);
        for (int rc = functions->Read(-2, &pageType); rc == 0; rc = functions->Read(-3, &pageType))
            if (pageType.FktFile.compare(QStringLiteral("PageTypQPG.fct"), Qt::CaseInsensitive) == 0)
                break;
    }
    const QString typeItem = pageType.FktParameter;
    ASSERT_TRUE(typeItem.startsWith(u'K') && typeItem.endsWith(u';')) << str(typeItem);
    pageType.FktParameter = typeItem.chopped(1);
    ASSERT_EQ(doc->recordset(TabFunct)->Write(pageType.ID, &pageType), 0);

    EXPECT_TRUE(doc->runCommand(Cmd::TidyUp));

    svMULTIPLEX mux;
    ASSERT_EQ(doc->recordset(TabMultiplex)->Read(ids.temperature, &mux), 0);
    EXPECT_EQ(mux.MuxTabID, ids.temperature);
    EXPECT_EQ(mux.State, 2);
    svMibList kept;
    ASSERT_EQ(doc->recordset(TabMibList)->Read(ids.temperature, &kept), 0) << "the unreferenced-list step kept it";
    EXPECT_EQ(kept.ID, operand.ID);
    EXPECT_EQ(kept.MibID, ids.pressure);
    // The reading multiplexed over the named collection is no variable's: it stays.
    int collections = 0;
    for (int rc = doc->recordset(TabMultiplex)->Read(-2, &mux); rc == 0; rc = doc->recordset(TabMultiplex)->Read(-3, &mux))
        if (mux.ParentID > 0 && mux.State == 1 && mux.MuxTabID == ids.readings)
            ++collections;
    EXPECT_EQ(collections, 1);

    ASSERT_EQ(doc->recordset(TabFunct)->Read(ids.menuStart, &call), 0);
    EXPECT_EQ(call.FktParameter, QStringLiteral("P%1;").arg(ids.startPage));
    ASSERT_EQ(doc->recordset(TabFunct)->Read(other.ParentID, &other), 0);
    EXPECT_EQ(other.FktParameter, QStringLiteral("P%1").arg(ids.startPage));
    ASSERT_EQ(doc->recordset(TabFunct)->Read(pageType.ParentID, &pageType), 0);
    EXPECT_EQ(pageType.FktParameter, typeItem);

    // Mended once: a second run finds nothing.
    DocumentMaintenance maintenance(doc.get());
    EXPECT_EQ(MendStoredLinks(maintenance), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
