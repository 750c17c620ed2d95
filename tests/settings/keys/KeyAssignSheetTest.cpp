// The key-assignment sheet on the demo project: the default station's arrays, the modes,
// what an apply writes and moves, and where it stops.
#include "CDAOStructSet.h"
#include "CPageFunction.h"
#include "CPageKeyAssign_General.h"
#include "CPagePc.h"
#include "CSheetKeyAssign.h"
#include "KeyAssignSheetModel.h"
#include "SheetFixture.h"
#include "TestApplication.h"
#include "TransferServices.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// A PLC page that answers as told and remembers what it was asked.
struct KeyTestPc final : PlcConnectionPage {
    // Borrowed from the fixture, so the key's and the LED's page append to one log and the order
    // of the loads can be checked.
    QList<qint32>* loaded;
    // LoadPc does not set this: a page reports 0, no PC, until a test assigns an id, even after it
    // was asked to load a real one.
    qint32 holds = 0;
    int valid = 1;
    // -2 means SetBitArrayInfo was never called, which keeps it apart from the -1 that the sheet
    // passes for a PC that is no bit array.
    int bitIndex = -2;
    explicit KeyTestPc(QList<qint32>* log) : loaded(log) {}
    void Setup(CVisuDoc*, SheetInterface*, int) override {}
    int LoadPc(qint32 id) override
    {
        loaded->append(id);
        return 0;
    }
    int ValidatePc() override { return valid; }
    int SavePc() override { return 0; }
    qint32 GetPcId() const override { return holds; }
    int DeletePc() override { return 0; }
    int OnReload(qint32) override { return 0; }
    void SaveAsNew() override {}
    void CountNewBit(const QString&) override {}
    QString GetPcText() const override { return {}; }
    void SetDataType(int) override {}
    void SetBitArrayInfo(int index, const QString&) override { bitIndex = index; }
};

class KeyAssignSheet : public SheetFixture {
protected:
    // Widgets need a QApplication, so testApplication() runs before the rest of the fixture is
    // built.
    void SetUp() override
    {
        testApplication();
        SheetFixture::SetUp();
    }
    // Hands out test pages and keeps them to steer: [0] the key's, [1] the LED's.
    void useTestPages()
    {
        // The caller of the factory owns the page; pages keeps a bare pointer that must not be
        // used once that owner is gone. The pointer is taken before the move, which leaves the
        // local empty.
        sheetPageFactories().makePlcConnectionPage = [this] {
            auto page = std::make_unique<KeyTestPc>(&loaded);
            pages.append(page.get());
            return std::unique_ptr<PlcConnectionPage>(std::move(page));
        };
    }
    // Takes record 0 as a template and gives it a fresh id. UseCount starts at 1, as if one object
    // already used the PC, so a key that takes it brings the count to 2 and one that gives it up
    // brings it to 0.
    qint32 addPc(qint16 type = 0)
    {
        svPC pc;
        doc->recordset(TabPc)->Read(0, &pc);
        pc.CommonID = doc->GetNewMasterID();
        pc.Name = QStringLiteral("Pc_%1").arg(pc.CommonID);
        pc.PcType = type;
        pc.UseCount = 1;
        EXPECT_EQ(doc->recordset(TabPc)->Write(pc.CommonID, &pc), 0);
        return pc.CommonID;
    }
    // Counts in the table itself, past the recordset, and leaves out ids of 0 or less. A statement
    // that fails also gives 0.
    long keyRows()
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement("SELECT COUNT(*) FROM VFASTKEY WHERE CommonID > 0", &error);
        return st && st->step() == SQLITE_ROW ? long(st->columnInt(0)) : 0;
    }
    // GetCounter is reached through CDAOStructSet, and the cast is unchecked: it holds only while
    // the recordset of TabPc really is one.
    int pcUses(qint32 id) { return static_cast<CDAOStructSet*>(doc->recordset(TabPc))->GetCounter(id); }
    // Builds a key in memory only; nothing is stored until a sheet applies it. values[4] decides
    // whether the key has an LED, and with it whether the sheet gets an LED page.
    KeyEntry entry(bool led, const QString& name = QStringLiteral("F1"))
    {
        KeyEntry e;
        doc->recordset(TabFastKey)->Read(0, &e.row);
        e.row.ID = 0;
        e.row.Name = name;
        e.row.Key = 2;
        e.values[4] = led ? 1 : 0;
        return e;
    }

    QList<qint32> loaded;
    // Grows with each page made and is not emptied between sheets, so a test that opens a second
    // sheet has to clear it to make [0] the key's page again.
    QList<KeyTestPc*> pages;
};

TEST_F(KeyAssignSheet, ANewKeyStartsWithTheLastStationsArraysAndWritesOnlyWhenChanged)
{
    // The types differ on purpose: the sheet treats the PC of type 0x10 as a bit array and the one
    // of type 0 as none, which the two bitIndex checks rely on.
    const qint32 keyboard = addPc(0x10), leds = addPc(0);
    svSTATION station;
    station.ParentID = 900;
    station.Name = QStringLiteral("Station_1");
    station.KeyboardArrayPCID = keyboard;
    station.LedBitArrayPCID = leds;
    // Writing under id 0 adds a row and returns its id in station.ID, which SetLastStation needs.
    ASSERT_EQ(doc->recordset(TabStation)->Write(0, &station), 0);
    ASSERT_GT(station.ID, 0);
    // 900 has to match the station's ParentID. Both PCs were made in this test and the key does
    // not name them, so the ids loaded below can only come from this station.
    doc->plcDrivers().SetLastStation(900, station.ID);
    useTestPages();

    KeyEntry key = entry(true);
    // Mode 1 shows up as firstMode, so ChooseMode(true) below picks the mode that is already set.
    key.row.KeyFkt = 1;
    KeyAssignSheetModel sheet(doc.get(), key);
    ASSERT_EQ(sheet.Init(), 0);
    EXPECT_EQ(loaded, (QList<qint32>{keyboard, leds}));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0]->bitIndex, sheet.keyFixedIndex()) << "the keyboard array is a bit array";
    EXPECT_EQ(pages[1]->bitIndex, -1) << "the LED PC is no bit array";
    EXPECT_EQ(sheet.SymbolProposal(false), QStringLiteral("F1_Keyboard "));

    EXPECT_TRUE(sheet.firstMode);
    sheet.ChooseMode(true);
    EXPECT_FALSE(sheet.changed) << "the chosen mode clicked again";
    const long rows = keyRows();
    // Apply returns 1 even when it has nothing to write; only the row count tells the two cases
    // apart.
    ASSERT_EQ(sheet.Apply(&key), 1);
    EXPECT_EQ(keyRows(), rows) << "nothing changed, nothing written";

    sheet.name = QStringLiteral("F1 Start");
    // Assigning the name does not raise the flag. Without this line Apply would return 1 as before
    // and write nothing.
    sheet.changed = true;
    ASSERT_EQ(sheet.Apply(&key), 1);
    EXPECT_EQ(keyRows(), rows + 1);
    EXPECT_EQ(key.row.Name, QStringLiteral("F1 Start"));
    EXPECT_EQ(key.row.KeyFkt, 1) << "a name change keeps the mode";
    svFASTKEY stored;
    ASSERT_EQ(doc->recordset(TabFastKey)->Read(key.row.CommonID, &stored), 0);
    EXPECT_EQ(stored.Name, QStringLiteral("F1 Start"));
}

TEST_F(KeyAssignSheet, ApplyMovesTheUsesOfTheBitsAndStopsWhereItMust)
{
    const qint32 oldKey = addPc(), newKey = addPc(), oldLed = addPc();
    useTestPages();
    KeyEntry key = entry(true);
    key.row.FKeyID = oldKey;
    key.row.LedID = oldLed;
    KeyAssignSheetModel sheet(doc.get(), key);
    ASSERT_EQ(sheet.Init(), 0);
    ASSERT_EQ(pages.size(), 2);

    // Where it stops: the name, then each PLC page's own check.
    sheet.name.clear();
    // 0 means the apply stopped, and stop() then says where. An empty name costs the user one
    // message.
    EXPECT_EQ(sheet.Apply(&key), 0);
    EXPECT_EQ(sheet.stop(), KeyAssignSheetModel::Stop::Name);
    EXPECT_EQ(prompts.prompts().size(), 1);
    sheet.name = QStringLiteral("F2");
    // The key's page still passes its check, so the stop has to be the LED's.
    pages[1]->valid = 0;
    EXPECT_EQ(sheet.Apply(&key), 0);
    EXPECT_EQ(sheet.stop(), KeyAssignSheetModel::Stop::LedPc);
    pages[1]->valid = 1;

    // A store that fails midway leaves counts and the row as they were.
    pages[0]->holds = newKey;
    // With the old PC's row gone, the use cannot move from oldKey to newKey. The store has to take
    // back what it did before failing: newKey stays at 1 instead of 2, and the entry still names
    // oldKey.
    doc->recordset(TabPc)->Del(oldKey, 0, false);
    EXPECT_EQ(sheet.Apply(&key), 0);
    EXPECT_EQ(sheet.stop(), KeyAssignSheetModel::Stop::Store);
    EXPECT_EQ(pcUses(newKey), 1);
    EXPECT_EQ(sheet.entry().row.FKeyID, oldKey);

    // The key's bit moves to the new PC; the LED page without PC gives its bit up.
    const qint32 replacement = addPc();
    KeyEntry second = entry(true, QStringLiteral("F3"));
    second.row.FKeyID = replacement;
    second.row.LedID = oldLed;
    // Without this, pages[0] would still be the first sheet's key page and the id set below would
    // never reach the second sheet.
    pages.clear();
    KeyAssignSheetModel other(doc.get(), second);
    ASSERT_EQ(other.Init(), 0);
    pages[0]->holds = newKey;
    // The counts all start at 1. newKey gains this key and goes to 2, replacement loses it and
    // goes to 0, and oldLed goes to 0 because the LED page still reports PC 0.
    ASSERT_EQ(other.Apply(&second), 1);
    EXPECT_EQ(second.row.FKeyID, newKey);
    EXPECT_EQ(pcUses(newKey), 2);
    EXPECT_EQ(pcUses(replacement), 0);
    EXPECT_EQ(second.row.LedID, 0);
    EXPECT_EQ(pcUses(oldLed), 0);
}

TEST_F(KeyAssignSheet, TheSheetHasAnLedPageOnlyForAKeyWithAnLed)
{
    installPlcConnectionPage();
    installFunctionPage();
    for (const bool led : {false, true}) {
        KeyEntry key = entry(led);
        CSheetKeyAssign sheet(doc.get(), &key);
        ASSERT_EQ(sheet.Init(), 0);
        const int functions = sheet.model().hasFunctionPage() ? 1 : 0;
        // Two pages are there with or without an LED. A key with an LED and a function page gives
        // 2 + 1 + 1 = 4.
        EXPECT_EQ(sheet.GetPageCount(), 2 + functions + (led ? 1 : 0)) << led;
        EXPECT_EQ(sheet.ledPage() != nullptr, led);
        EXPECT_TRUE(sheet.generalPage()->nameEdit()->text() == QStringLiteral("F1"));
    }
}

}  // namespace
