// The print record sheet on the demo project, headless, with scripted prompts.
#include "CCBObjektNameEdit.h"
#include "CPagePrintBase.h"
#include "CSheetPrint.h"
#include "PropertyEntries.h"
#include "PrintRecordModel.h"
#include "RecountUses.h"
#include "QStringPrint.h"
#include "SheetFixture.h"
#include "TestApplication.h"

namespace {

// Exercises the print record sheet on the demo document, mostly through PrintSheetModel and at the
// end through the CSheetPrint window. Tests open a sheet for a command and a record, change its
// base part (name, format, base record) or its trigger part (triggers, outputs, cycle), store it
// and read the rows back. A record owns three pages named after it, for head, table and feet, so
// many checks follow the page ids from the record into the page table.
class PrintRecordTest : public SheetFixture {
protected:
    void SetUp() override
    {
        testApplication();
        SheetFixture::SetUp();
    }
    // Compares up to the first '%' because the shown text has its placeholders filled in, and
    // looks at everything prompted since the last clear.
    bool prompted(unsigned id) const
    {
        const QString text = loadText(id).section(u'%', 0, 0);
        for (const auto& p : prompts.prompts())
            if (p.text.startsWith(text))
                return true;
        return false;
    }
    // The document carries command, id and type into Init, so they are set first. Type 10 is an
    // ordinary record, 11 a base record that others can take their format from.
    std::unique_ptr<PrintSheetModel> openSheet(int command, qint32 id, int type = 10)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        doc->setCurrentObjectType(qint16(type));
        auto sheet = std::make_unique<PrintSheetModel>();
        EXPECT_EQ(sheet->Init(doc.get()), 0);
        return sheet;
    }
    svPRINTRECORD readRecord(qint32 id)
    {
        svPRINTRECORD row;
        EXPECT_EQ(doc->recordset(TabPrintRecord)->Read(id, &row), 0);
        return row;
    }
    QString pageName(qint32 id)
    {
        svFTAST row;
        EXPECT_EQ(doc->recordset(TabFtast)->Read(id, &row), 0);
        return row.Name;
    }
    // A type-11 record of that many columns with its pages, stored through the sheet.
    qint32 baseRecord(int columns)
    {
        auto sheet = openSheet(SheetCommand::New, 0, 11);
        // The model holds the columns as a position in its list, not as a number, so the count is
        // turned into an entry first.
        sheet->base().columnEntry = sheet->base().ColumnEntry(columns);
        sheet->base().headLines = 3;
        sheet->base().footLines = 1;
        EXPECT_EQ(sheet->StoreAll(), 0);
        return sheet->storedId();
    }
    using P = PrintTriggerModel;
};

}  // namespace

TEST_F(PrintRecordTest, FormatRangesAreChecked)
{
    // Head and foot together may fill the lines but not exceed them: 10 + 56 = 66 passes, 10 + 60
    // = 70 is refused at the foot. A head of 67 is already too long by itself and is refused at
    // the head. The border limit depends on the column entry: at entry 0, 40 passes and 41 does
    // not, while entry 1 takes 41.
    const struct {
        int lines, head, foot, border, columnEntry;
        bool accepted;
        int control;
    } cases[] = {
        {66, 10, 56, 6, 0, true, 0},
        {66, 10, 60, 6, 0, false, PrintBaseModel::IdFootLines},
        {66, 67, 0, 6, 0, false, PrintBaseModel::IdHeadLines},
        {0, 0, 0, 6, 0, false, PrintBaseModel::IdLines},
        {66, 0, 0, 41, 0, false, PrintBaseModel::IdBorder},
        {66, 0, 0, 40, 0, true, 0},
        {66, 0, 0, 41, 1, true, 0},  // 132 columns allow 66
    };
    for (const auto& c : cases) {
        // A fresh sheet for each row keeps a refused value from reaching the next case.
        auto sheet = openSheet(SheetCommand::Properties, ids.protocol);
        PrintBaseModel& base = sheet->base();
        base.lines = c.lines;
        base.headLines = c.head;
        base.footLines = c.foot;
        base.border = c.border;
        base.columnEntry = c.columnEntry;
        // Starts at 0 and is expected to stay so when the data is accepted.
        int control = 0;
        EXPECT_EQ(base.TakeData(&control), c.accepted) << c.lines << " " << c.foot << " " << c.border;
        EXPECT_EQ(control, c.control);
    }
}

TEST_F(PrintRecordTest, BaseRecordFixesTheFormat)
{
    const qint32 base = baseRecord(132);
    ASSERT_GT(base, 0);
    // The lowest bit of State marks a base record; ordinary records have it clear.
    EXPECT_EQ(readRecord(base).State & 1, 1);
    auto sheet = openSheet(SheetCommand::Properties, ids.protocol);
    PrintBaseModel& page = sheet->base();
    ASSERT_TRUE(page.formatEnabled());
    page.ApplyBase(base);
    EXPECT_FALSE(page.formatEnabled());
    // The entry is translated back through the list, since the position alone says nothing about
    // the width.
    EXPECT_EQ(page.columnValues().value(page.columnEntry), 132);
    EXPECT_EQ(page.headLines, 3);
    EXPECT_EQ(page.footLines, 1);
    ASSERT_EQ(sheet->StoreAll(), 0);
    const svPRINTRECORD stored = readRecord(ids.protocol);
    EXPECT_EQ(stored.BPageID, base);
    EXPECT_EQ(stored.Columns, 132);
    // The own pages are built on the base's pages; the base counts one use.
    const svPRINTRECORD baseRow = readRecord(base);
    svFTAST head;
    // The link exists on two levels: the record names the base record, and its head page names the
    // base record's head page.
    ASSERT_EQ(doc->recordset(TabFtast)->Read(stored.HeadPageID, &head), 0);
    EXPECT_EQ(head.BPageID, baseRow.HeadPageID);
    EXPECT_EQ(baseRow.UseCount, 1);
    // No base: the record's own format again, editable.
    page.ApplyBase(0);
    EXPECT_TRUE(page.formatEnabled());
}

TEST_F(PrintRecordTest, TriggerChecksAndCycleTime)
{
    const qint32 level = addAnalog(QStringLiteral("PrintCycle"));
    const QString pump = QStringLiteral("PumpOn"), name = QStringLiteral("BatchName");
    // The first five cases must be refused with the text named last, the final two stored (refusal
    // 0). 2147483648 is one more than a qint32 can hold. State 0x20 asks for disk output without a
    // disk variable, so the file name becomes necessary even with that picker empty.
    const struct {
        const char* what;
        QString cycle;
        qint32 cycleId;
        QString printer, disk, file;
        quint8 state;
        unsigned refusal;
    } cases[] = {
        {"nothing triggers", QString(), 0, pump, QString(), QString(), 0, P::TextNoTrigger},
        {"no output", QStringLiteral("500"), 0, QString(), QString(), QString(), 0, P::TextNoOutput},
        {"disk without file name", QStringLiteral("500"), 0, QString(), pump, QString(), 0, P::TextNoFileName},
        {"disk always without file name", QStringLiteral("500"), 0, QString(), QString(), QString(), 0x20,
         P::TextNoFileName},
        {"cycle out of range", QStringLiteral("2147483648"), 0, pump, QString(), QString(), 0, P::TextCycleRange},
        {"constant", QStringLiteral("500"), 0, pump, QString(), QString(), 0, 0},
        {"variable", QStringLiteral("PrintCycle"), level, QString(), QString(), name, 0x20, 0},
    };
    for (const auto& c : cases) {
        prompts.clear();
        auto sheet = openSheet(SheetCommand::Properties, ids.protocol);
        P& trigger = *sheet->trigger();
        trigger.SetPicker(P::Cycle, c.cycle, c.cycleId);
        // A picker takes a text and an id that belong together, so an empty text goes with id 0.
        trigger.SetPicker(P::Printer, c.printer, c.printer.isEmpty() ? 0 : ids.pumpOn);
        trigger.SetPicker(P::Disk, c.disk, c.disk.isEmpty() ? 0 : ids.pumpOn);
        trigger.SetPicker(P::FileName, c.file, c.file.isEmpty() ? 0 : ids.batchName);
        // The demo record has a trigger variable. Left in, it would start the record by itself,
        // and the case with no cycle would not be refused.
        trigger.SetPicker(P::Trigger, QString(), 0);
        trigger.state = c.state;
        const int rc = sheet->StoreAll();
        if (c.refusal) {
            EXPECT_EQ(rc, -1) << c.what;
            EXPECT_TRUE(prompted(c.refusal)) << c.what;
            continue;
        }
        ASSERT_EQ(rc, 0) << c.what;
        const svPRINTRECORD stored = readRecord(ids.protocol);
        // CycleTime has two meanings: with bit 0x10 set in State it is the id of an analog
        // variable, otherwise the time itself. The variable then also counts one use.
        if (c.cycleId) {
            EXPECT_EQ(stored.CycleTime, level) << c.what;
            EXPECT_EQ(stored.State & 0x10, 0x10) << c.what;
            EXPECT_EQ(stored.FileNameID, ids.batchName);
            EXPECT_EQ(readAnalog(level).UseCount, 1);
        } else {
            EXPECT_EQ(stored.CycleTime, 500) << c.what;
            EXPECT_EQ(stored.State & 0x10, 0) << c.what;
            EXPECT_EQ(stored.ProtoDruckID, ids.pumpOn);
            EXPECT_EQ(stored.ProtoTrgID, 0) << "the demo's trigger was taken out";
        }
    }
}

TEST_F(PrintRecordTest, NewRecordNeedsItsTriggerPage)
{
    auto sheet = openSheet(SheetCommand::New, 0);
    EXPECT_EQ(sheet->base().name, QStringLiteral("Protocol_0"));
    const long records = countRows("VPRINTRECORD");
    // A new record has no trigger or output yet, so the store is refused on behalf of the trigger
    // page with a code of its own instead of -1, and no row is added.
    EXPECT_EQ(sheet->StoreAll(), PrintSheetModel::TriggerRefused);
    EXPECT_TRUE(prompted(P::TextNotEdited));
    EXPECT_EQ(countRows("VPRINTRECORD"), records);
    P& trigger = *sheet->trigger();
    trigger.SetPicker(P::Trigger, QStringLiteral("PumpOn"), ids.pumpOn);
    trigger.state = 0x40;
    ASSERT_EQ(sheet->StoreAll(), 0);
    const svPRINTRECORD stored = readRecord(sheet->storedId());
    EXPECT_EQ(stored.Name, QStringLiteral("Protocol_0"));
    // The table page's suffix has two underscores, the other two have one.
    EXPECT_EQ(pageName(stored.HeadPageID), QStringLiteral("Protocol_0_Head"));
    EXPECT_EQ(pageName(stored.TabPageID), QStringLiteral("Protocol_0__Tab"));
    EXPECT_EQ(pageName(stored.FeetPageID), QStringLiteral("Protocol_0_Feet"));
    EXPECT_EQ(stored.State & 1, 0);
    // Renamed: the pages follow; its own names do not count as taken.
    auto again = openSheet(SheetCommand::Properties, sheet->storedId());
    again->base().name = QStringLiteral("Shift");
    ASSERT_EQ(again->StoreAll(), 0);
    // The page ids come from the row read before the renaming. Finding the new name under the old
    // id shows that the pages were renamed and not replaced.
    EXPECT_EQ(pageName(stored.HeadPageID), QStringLiteral("Shift_Head"));
    auto same = openSheet(SheetCommand::Properties, sheet->storedId());
    // Marks the base part as edited while its name stays the same, so the store meets the record's
    // own page names and must not take them for someone else's.
    same->base().modified = true;
    ASSERT_EQ(same->StoreAll(), 0);
    EXPECT_EQ(pageName(stored.FeetPageID), QStringLiteral("Shift_Feet"));
}

TEST_F(PrintRecordTest, NoFreeNameRefusesTheStore)
{
    // Takes all three page names that a record called R_999999999 would need, using pages that do
    // not belong to the record.
    for (const char* part : {"_Head", "__Tab", "_Feet"}) {
        svFTAST page;
        doc->recordset(TabFtast)->Read(0, &page);
        page.CommonID = doc->GetNewMasterID();
        page.Name = QStringLiteral("R_999999999") + QLatin1String(part);
        page.State = 16;
        ASSERT_EQ(doc->recordset(TabFtast)->Write(page.CommonID, &page), 0);
    }
    auto sheet = openSheet(SheetCommand::Properties, ids.protocol);
    sheet->base().name = QStringLiteral("R_999999999");
    int control = 0;
    EXPECT_EQ(sheet->StoreAll(&control), -1);
    EXPECT_EQ(control, PrintBaseModel::IdName);
    EXPECT_TRUE(prompted(PrintBaseModel::TextNoFreeName));
    // The refused store must leave the record under its old name.
    EXPECT_EQ(readRecord(ids.protocol).Name, QStringLiteral("Protocol_Boiler"));
}

TEST_F(PrintRecordTest, CopyAsNewGivesFreeNamesAndNewIds)
{
    const svPRINTRECORD source = readRecord(ids.protocol);
    // Counted as the consistency update counts, as the copy leaves them.
    ASSERT_EQ(RecountUses(doc.get()), 0);
    svDMIB pump;
    ASSERT_EQ(doc->recordset(TabDmib)->Read(ids.pumpOn, &pump), 0);
    const int pumpUses = pump.UseCount;
    auto sheet = openSheet(SheetCommand::CopyAs, ids.protocol);
    EXPECT_EQ(sheet->base().name, QStringLiteral("Protocol_Boiler_0"));
    ASSERT_EQ(sheet->StoreAll(), 0);
    const qint32 copy = sheet->storedId();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.protocol);
    const svPRINTRECORD stored = readRecord(copy);
    EXPECT_EQ(stored.Name, QStringLiteral("Protocol_Boiler_0"));
    EXPECT_EQ(stored.ProtoTrgID, ids.pumpOn);
    // Each page of the copy is compared with all three pages of the source, so neither a shared
    // page nor a swapped one passes.
    for (qint32 page : {stored.HeadPageID, stored.TabPageID, stored.FeetPageID})
        EXPECT_TRUE(page > 0 && page != source.HeadPageID && page != source.TabPageID && page != source.FeetPageID);
    EXPECT_EQ(pageName(stored.TabPageID), QStringLiteral("Protocol_Boiler_0__Tab"));
    svFTAST tab;
    ASSERT_EQ(doc->recordset(TabFtast)->Read(stored.TabPageID, &tab), 0);
    EXPECT_EQ(tab.UseCount, 1) << "the copy holds its pages as the source holds its own";
    const svPRINTRECORD after = readRecord(ids.protocol);
    EXPECT_EQ(after.Name, source.Name);
    EXPECT_EQ(after.HeadPageID, source.HeadPageID);
    EXPECT_EQ(pageName(source.HeadPageID), QStringLiteral("Protocol_Boiler_Head"));
    // The trigger variable counts the copy's use, once.
    ASSERT_EQ(doc->recordset(TabDmib)->Read(ids.pumpOn, &pump), 0);
    EXPECT_EQ(pump.UseCount, pumpUses + 1);
}

TEST_F(PrintRecordTest, AnUnknownTriggerNameOpensTheVariableEditor)
{
    const PropertyEntries saved = propertyEntries();
    QStringList asked;
    bool store = false;
    // Stands in for the variable editor: it notes the name it was asked for and returns 0 as if
    // cancelled or, once store is set, the id of a newly written variable. The flags are captured
    // by reference, so the test can switch it between two attempts.
    propertyEntries().OnPropertyDMIB = [&](CVisuDoc* d, const QString* name) -> int {
        asked.append(name ? *name : QString());
        if (!store)
            return 0;  // the editor was cancelled
        svDMIB row;
        d->recordset(TabDmib)->Read(0, &row);
        row.CommonID = d->GetNewMasterID();
        row.Name = *name;
        EXPECT_EQ(d->recordset(TabDmib)->Write(row.CommonID, &row), 0);
        // The name list is refreshed after the write so that the new variable can be found by its
        // name.
        d->nameList(TabDmib)->OnUpdate();
        return row.CommonID;
    };
    doc->setCurrentCommand(SheetCommand::Properties);
    doc->setCurrentObjectId(ids.protocol);
    doc->setCurrentObjectType(10);
    {
        CSheetPrint sheet(doc.get());
        ASSERT_EQ(sheet.Init(doc.get()), 0);
        sheet.show();
        ASSERT_TRUE(sheet.SetActivePage(sheet.triggerPage()));
        // Text set this way brings no id with it, and no variable is called BatchStart yet, so
        // applying has to ask the editor.
        sheet.triggerPage()->picker(P::Data)->setEditText(QStringLiteral("BatchStart"));
        EXPECT_FALSE(sheet.ApplyNow()) << "nothing was created";
        EXPECT_EQ(readRecord(ids.protocol).ProtoDatID, 0);
        store = true;
        ASSERT_TRUE(sheet.ApplyNow());
        // One question for each attempt: the cancelled one is not remembered, and the successful
        // one does not ask twice.
        EXPECT_EQ(asked, (QStringList{QStringLiteral("BatchStart"), QStringLiteral("BatchStart")}));
        const qint32 made = readRecord(ids.protocol).ProtoDatID;
        ASSERT_GT(made, 0);
        svDMIB created;
        ASSERT_EQ(doc->recordset(TabDmib)->Read(made, &created), 0);
        EXPECT_EQ(created.Name, QStringLiteral("BatchStart"));
        // The record's store counts the use of the variable made on the way.
        EXPECT_EQ(created.UseCount, 1);
        sheet.reject();
    }
    // Comes after the block so that the window is closed before the editor's entry is put back.
    propertyEntries() = saved;
}
