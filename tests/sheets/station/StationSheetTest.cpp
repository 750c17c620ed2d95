// The station sheet: its pages, the apply that checks the system arrays, stores the
// connection pages and counts the station, the entry's refusals, the delete and the symbol
// database that follows a renamed station.
#include "StationFixture.h"

#include "CDeviceDll.h"
#include "CPagePc.h"
#include "CPageStationBase.h"
#include "CSheetStation.h"
#include "LanguagePack.h"
#include "PropertyEntries.h"
#include "StationSheetModel.h"

#include "ControlIds.h"
#include "SchemaVariables.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// Exercises the station sheet on driverA, sometimes through StationSheetModel alone and sometimes
// through the whole CSheetStation window. Command, object and type go into the document first;
// then the sheet is made, the arrays are placed, and Apply, or the page's OnKillActive followed by
// OnApply, stores the station. Results are mostly read back from the station, driver, PC and group
// records rather than from the sheet. The tests share the fixture's document, its recorded prompts
// and the objects set that decides which pages appear.
class StationSheetTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        installStationSheet();
    }
    // The current command, object and type are set before the model is made, because the model
    // gets them only through the document. Object 0 goes with 32898, which makes a new station;
    // 32785 needs the id of a stored one.
    std::unique_ptr<StationSheetModel> sheet(int command, qint32 object = 0)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(object);
        doc->setCurrentObjectType(30);
        return std::make_unique<StationSheetModel>(doc.get(), driverA, QString());
    }
    // Compares only the end of the caption, so a caption ending in 7093 counts for text 7093. With
    // no prompt recorded the answer is false.
    bool prompted(unsigned textId) const
    {
        for (const auto& p : prompts.prompts())
            if (p.caption.endsWith(QString::number(textId)))
                return true;
        return false;
    }
    // The offset counts 16-bit words while the length counts bits: 80 bits from word 4 fill words
    // 4 to 8.
    static void place(PcPageModel* page, qint32 offset, int bits)
    {
        page->record.Adr_Offs = offset;
        page->record.Length = qint16(bits);
    }
    // The system arrays one after the other, as the check wants them.
    static void placeValid(StationSheetModel& model)
    {
        // Each entry is the object, its first word and its bits. A start is the previous start
        // plus bits / 16: 0 + 4 = 4, 4 + 5 = 9, 9 + 15 = 24, 24 + 10 = 34. Changing one length
        // therefore moves every later start. Objects without a page are skipped, so a smaller
        // sheet can use this too.
        const std::pair<int, std::pair<int, int>> arrays[] = {
            {19, {0, 64}}, {11, {4, 80}}, {1, {9, 240}}, {12, {24, 160}}, {2, {34, 240}}};
        for (const auto& [object, where] : arrays)
            if (PcPageModel* page = model.pcPage(object))
                place(page, where.first, where.second);
    }
};

TEST_F(StationSheetTest, PagesAreTheObjectsDeviceAndPluginAgreeOn)
{
    auto model = sheet(32898);
    ASSERT_TRUE(model->IsUsable());
    for (int object = 1; object <= 19; ++object)
        EXPECT_EQ(model->present(object), objects.contains(object)) << object;
    EXPECT_EQ(model->OnGetArrayPageIndex(11), 3);
    // An object without a page answers -1, since 0 is a real index, that of the station page.
    EXPECT_EQ(model->OnGetArrayPageIndex(3), -1);

    CSheetStation window(51584, doc.get(), driverA, QString());
    // The added one is the station page, which stands ahead of the object pages.
    EXPECT_EQ(window.GetPageCount(), 1 + int(objects.size()));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("DriverA")));
    const QString list = window.model().PcListText();
    EXPECT_TRUE(list.contains(loadText(8) + QStringLiteral(" :\r\n  ") + loadText(12))) << qPrintable(list);
}

TEST_F(StationSheetTest, FirstApplyStoresCountsAndWritesTheArrays)
{
    // Bit 15 marks a station that is stored but not yet counted: 0x8004 is number 4 with the mark.
    // The first apply must clear the mark and raise the driver's count from 1 to 2.
    const qint32 id = addStation(driverA, QStringLiteral("Late"), 0x8004);
    setDriverCount(driverA, 1);
    auto model = sheet(32785, id);
    ASSERT_TRUE(model->IsUsable());
    EXPECT_TRUE(model->page().uncounted);
    PcPageModel* led = model->pcPage(11);
    ASSERT_TRUE(led);
    placeValid(*model);
    led->CountNewBit(QString());
    led->OnSetModified(1);
    prompts.answer(Answer::No);
    ASSERT_EQ(model->Apply(1, 0), 1);
    const svSTATION s = station(id);
    EXPECT_EQ(s.StationNo, 4) << "bit 15 cleared";
    EXPECT_EQ(driverRow(driverA).StationCount, 2);
    EXPECT_FALSE(model->page().uncounted);
    // The link is checked only if the apply gave the page a PC record; then station and PC must
    // refer to each other.
    if (led->GetPcId() > 0) {
        EXPECT_EQ(s.LedBitArrayPCID, led->GetPcId());
        EXPECT_EQ(pc(led->GetPcId()).StationID, id);
    }
    // A second apply counts nothing more.
    prompts.answer(Answer::No);
    ASSERT_EQ(model->Apply(1, 0), 1);
    EXPECT_EQ(driverRow(driverA).StationCount, 2);
}

// A group typed on the station page is written as a group of its own and counted once the
// station is stored.
TEST_F(StationSheetTest, TheTypedGroupIsCountedWhenTheStationIsStored)
{
    addStation(driverA, QStringLiteral("First"), 1);
    setDriverCount(driverA, 1);
    doc->setCurrentCommand(32898);
    doc->setCurrentObjectId(0);
    doc->setCurrentObjectType(30);
    CSheetStation window(51584, doc.get(), driverA, QString());
    placeValid(window.model());
    auto* page = qobject_cast<CPageStationBase*>(window.GetPage(0));
    ASSERT_TRUE(page);
    page->OnSetActive();
    auto* group = qobject_cast<QComboBox*>(GetDlgItem(page, CPageStationBase::IdGroup));
    ASSERT_TRUE(group && group->lineEdit());
    // Selecting first lets the keys replace the present text instead of adding to it.
    group->lineEdit()->selectAll();
    QTest::keyClicks(group->lineEdit(), QStringLiteral("Boilers"));
    auto* number = qobject_cast<QLineEdit*>(GetDlgItem(page, CPageStationBase::IdNumber));
    ASSERT_TRUE(number);
    number->setText(QStringLiteral("2"));
    // Leaving the page checks and takes over its fields, and OnApply then stores them. The new
    // station's id is read only after both.
    ASSERT_TRUE(page->OnKillActive()) << (prompts.prompts().isEmpty() ? std::string("no prompt") : prompts.prompts().back().text.toStdString());
    ASSERT_TRUE(page->OnApply());
    const qint32 id = window.model().page().currentId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(station(id).Group1, QStringLiteral("Boilers"));
    svGROUP stored;
    ASSERT_EQ(doc->recordset(TabGroup)->Find(QStringLiteral("Name"), QStringLiteral("Boilers"), &stored, true), 0);
    // One station uses the group, so a count of 2 would mean that taking over the page and storing
    // had each counted it.
    EXPECT_EQ(stored.UseCount, 1);
}

// The station name list keys stations by their driver: an unchanged name passes, another
// station's name of the same driver is refused.
TEST_F(StationSheetTest, AnExistingStationKeepsItsNameAndCannotTakeAnothers)
{
    addStation(driverA, QStringLiteral("First"), 1);
    const qint32 id = addStation(driverA, QStringLiteral("Second"), 2);
    setDriverCount(driverA, 2);
    doc->setCurrentCommand(32785);
    doc->setCurrentObjectId(id);
    doc->setCurrentObjectType(30);
    CSheetStation window(51584, doc.get(), driverA, QString());
    placeValid(window.model());
    auto* page = qobject_cast<CPageStationBase*>(window.GetPage(0));
    ASSERT_TRUE(page);
    page->OnSetActive();
    ASSERT_EQ(window.model().page().currentId, id);
    EXPECT_TRUE(page->OnKillActive()) << (prompts.prompts().isEmpty() ? std::string("no prompt") : prompts.prompts().back().text.toStdString());
    auto* name = qobject_cast<QComboBox*>(GetDlgItem(page, CPageStationBase::IdName));
    ASSERT_TRUE(name && name->lineEdit());
    // Cleared so that the last prompt examined below can only come from the refused name.
    prompts.clear();
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("First"));
    EXPECT_FALSE(page->OnKillActive());
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().back().text.contains(QStringLiteral("First")));
}

TEST_F(StationSheetTest, NewStationIsStoredAndCounted)
{
    addStation(driverA, QStringLiteral("First"), 1);
    setDriverCount(driverA, 1);
    auto model = sheet(32898);
    ASSERT_TRUE(model->IsUsable());
    ASSERT_TRUE(model->page().ProposeNumber());
    // Number 1 is taken by First, so the proposal is 2.
    EXPECT_EQ(model->page().number, 2u);
    placeValid(*model);
    ASSERT_EQ(model->Apply(1, 0), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "a station just made has no PCs to update";
    const qint32 id = model->page().currentId;
    ASSERT_GT(id, 0);
    const svSTATION s = station(id);
    EXPECT_EQ(s.Name, model->page().nameBuffer);
    EXPECT_EQ(s.StationNo, 2);
    EXPECT_EQ(s.ParentID, driverA);
    EXPECT_EQ(driverRow(driverA).StationCount, 2);
    // Once stored, the model leaves 32898 for 32785, the command for a station that exists.
    EXPECT_EQ(model->page().command, 32785);
}

TEST_F(StationSheetTest, OverlappingArraysStoreNothing)
{
    const qint32 id = addStation(driverA, QStringLiteral("Arr"), 3);
    auto model = sheet(32785, id);
    ASSERT_TRUE(model->IsUsable());
    ASSERT_TRUE(doc->currentDevice());
    ASSERT_EQ(doc->currentDevice()->GetDeviceType(), 2);
    place(model->pcPage(19), 0, 64);
    place(model->pcPage(11), 4, 80);
    // The LED array fills words 4 to 8, so a fault array at word 10 leaves word 9 unused. A gap is
    // refused just as an overlap is.
    place(model->pcPage(1), 10, 240);
    place(model->pcPage(12), 40, 160);
    place(model->pcPage(2), 60, 240);
    EXPECT_EQ(model->Apply(1, 0), 0);
    EXPECT_TRUE(prompted(7093));

    prompts.clear();
    place(model->pcPage(1), 9, 240);
    // The fault array now fills words 9 to 23 and object 12 starts at 20, so words 20 to 23 are
    // shared. The one prompt must name both arrays.
    place(model->pcPage(12), 20, 160);  // fault ends at word 24
    EXPECT_EQ(model->Apply(1, 0), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(loadText(51586)));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(loadText(51596)));

    // Without the keyboard page the check steps aside with a warning line.
    objects = {1, 11, 12};
    auto fewer = sheet(32785, id);
    placeValid(*fewer);
    prompts.clear();
    prompts.answer(Answer::No);
    // Objects 19 and 2 have no page now, yet the apply succeeds and leaves exactly one warning
    // line.
    EXPECT_EQ(fewer->Apply(1, 0), 1);
    EXPECT_EQ(linesWith(loadText(51781)), 1);
}

TEST_F(StationSheetTest, EntryRefusesAFullDriver)
{
    // The driver already holds 2 of 2 stations, so the entry must refuse a new one with a prompt.
    initRecord.m_nMaxStations = 2;
    setDriverCount(driverA, 2);
    doc->setCurrentCommand(32898);
    doc->setCurrentObjectId(0);
    doc->setCurrentObjectType(30);
    EXPECT_EQ(OnPropertyStation(doc.get(), nullptr, driverA, 1), 0);
    EXPECT_TRUE(prompted(51805));
    // Edit and delete without an object answer 0 at once.
    prompts.clear();
    for (int command : {32937, 32785, 57632, 57635}) {
        doc->setCurrentCommand(command);
        EXPECT_EQ(propertyEntries().OnPropertyStation(doc.get(), 0, driverA, 1), 0);
    }
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(StationSheetTest, DeleteLowersTheCountButNeverBelowZero)
{
    // Two rounds: a count of 1 falls to 0, and a count already at 0 stays there instead of
    // becoming -1.
    for (qint16 count : {qint16(1), qint16(0)}) {
        const qint32 id = addStation(driverA, QStringLiteral("Gone%1").arg(count), 5 + count);
        setDriverCount(driverA, count);
        doc->setCurrentObjectType(30);
        doc->setCurrentCommand(57632);
        doc->setCurrentObjectId(id);
        EXPECT_EQ(OnPropertyStation(doc.get(), nullptr, driverA, 1), 1);
        EXPECT_EQ(driverRow(driverA).StationCount, 0) << count;
    }
}

TEST_F(StationSheetTest, RenameKeepsAnotherStationsSymbolDatabase)
{
    const QString folder = doc->GetProjectFolder();
    QDir().mkpath(folder);
    // The ASSERT inside leaves only this lambda, not the test. The file is closed when the lambda
    // ends, so the bytes are on disk before the sheet looks for them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + QStringLiteral("Symbol_") + name + QStringLiteral(".mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("Old"), "old");
    write(QStringLiteral("Taken"), "taken");
    const qint32 id = addStation(driverA, QStringLiteral("Taken"), 7);
    auto model = sheet(32785, id);
    ASSERT_TRUE(model->IsUsable());
    EXPECT_EQ(model->appliedName(), QStringLiteral("Taken"));
    prompts.answer(Answer::No);
    // Closing is given the earlier name, while the station is already called Taken. As
    // Symbol_Taken.mdb exists, both files must remain and its content must not be replaced by that
    // of Old.
    model->Closing(QStringLiteral("Old"));
    EXPECT_TRUE(prompted(32994) || !prompts.prompts().isEmpty());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Symbol_Old.mdb")));
    QFile taken(folder + QStringLiteral("Symbol_Taken.mdb"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("taken"));
    // A name that cannot be a file name is refused with 39990.
    prompts.clear();
    model->Closing(QStringLiteral("a/b"));
    EXPECT_TRUE(prompted(39990));
}

}  // namespace
