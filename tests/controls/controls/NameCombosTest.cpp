/*
 * Checks combo boxes that edit the name of a referenced record, and the renaming of symbol files.
 * For groups, storing a name moves one use from the old group row to the new one and creates a
 * missing row. For stations, the box lists the rows of one parent, refuses a name that is taken
 * and does not rename a locked station. The fixture seeds two groups in a demo project, and the
 * results are read back from the database rather than from the box.
 */
#include "Filter.h"
#include "CCBObjektNameId.h"
#include "CCBObjektNameText.h"
#include "CDAOStructSet.h"
#include "CNameList.h"
#include "DataExchange.h"
#include "Database.h"
#include "DocumentFixture.h"
#include "RenameSymbolFiles.h"
#include "TestApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

struct NameCombosApplicationFirst {
    NameCombosApplicationFirst()
    {
        testApplication();
    }
};

// The application base comes first, so it exists before the widget members below are constructed.
class NameCombos : private NameCombosApplicationFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        groups.Init(VGROUP_Def, doc->GetDatabase());
        // The starting counts are Pumps 2 and Valves 1; the tests reckon from these numbers.
        for (auto [id, name, uses] : {std::tuple{801, "Pumps", 2}, {802, "Valves", 1}}) {
            svGROUP g;
            g.CommonID = id;
            g.Name = QString::fromUtf8(name);
            g.UseCount = qint16(uses);
            CDaoUserRecordset set(VGROUP_Def, doc->GetDatabase());
            ASSERT_EQ(set.Add(&g), 0);
        }
    }
    void TearDown() override
    {
        // The box is a child of the page, but the page lives on until the fixture is destroyed.
        // Deleting the box here takes it off its parent, so it is not deleted twice, and it is
        // gone before the document.
        delete combo;
        doc.reset();
        DocumentFixture::TearDown();
    }
    int uses(const QString& name)
    {
        CDAOStructSet set(VGROUP_Def, doc->GetDatabase());
        svGROUP g;
        if (set.Find(QStringLiteral("[Name]"), name, &g, true) != 0)
            return -1;
        return g.UseCount;
    }
    void type(CCBObjektName* field, const QString& text)
    {
        field->setEditText(text);
        // Setting the text from code is not typing, so the handler for an edit is called by hand.
        field->OnEditchange();
    }

    std::unique_ptr<CVisuDoc> doc;
    CNameList groups;
    QWidget page;
    // Members are initialised in the order they are declared, so the page must stay above the box
    // that takes it as parent.
    CCBObjektNameText* combo = new CCBObjektNameText(&page);
};

TEST_F(NameCombos, GroupNamesMoveTheirUses)
{
    combo->Init(&groups, QStringLiteral("Pumps"), 1100, CCBObjektNameText::GroupFlags);
    EXPECT_EQ(combo->StoreName(doc.get()), 0);
    EXPECT_EQ(uses("Pumps"), 2) << "an unchanged name moves nothing";

    type(combo, QStringLiteral("Fans"));
    EXPECT_EQ(combo->StoreName(doc.get()), 0);
    // Pumps drops from 2 to 1 because this box held only one of its uses.
    EXPECT_EQ(uses("Pumps"), 1);
    EXPECT_EQ(uses("Fans"), 1) << "a new group with one use";
    CDAOStructSet set(VGROUP_Def, doc->GetDatabase());
    svGROUP fans;
    ASSERT_EQ(set.Find(QStringLiteral("[Name]"), QStringLiteral("Fans"), &fans, true), 0);
    EXPECT_GT(fans.CommonID, 0) << "an id from the master counter";
    EXPECT_NE(fans.CommonID, 801);
    EXPECT_NE(fans.CommonID, 802);
    const long rows = set.GetRecordCount();
    // After the first store Fans counts as the unchanged name. A second call must neither add a
    // row nor raise the count to 2.
    EXPECT_EQ(combo->StoreName(doc.get()), 0);
    EXPECT_EQ(set.GetRecordCount(), rows) << "storing again changes nothing";
    EXPECT_EQ(uses("Fans"), 1);

    type(combo, QString());
    EXPECT_EQ(combo->StoreName(doc.get()), 0);
    // The count goes from 1 to 0 but the row stays; a deleted row would read as -1.
    EXPECT_EQ(uses("Fans"), 0) << "clearing lowers the old name";
}

TEST_F(NameCombos, AFailingRaiseLeavesEveryCount)
{
    combo->Init(&groups, QStringLiteral("Pumps"), 1100, CCBObjektNameText::GroupFlags);
    dao::Error error;
    // The trigger refuses updates of the Valves row only, so raising the new name fails while
    // lowering Pumps would still be possible. Pumps must nevertheless end at 2, which means no
    // half of the move may remain.
    ASSERT_TRUE(doc->GetDatabase()->execute("CREATE TRIGGER refuse BEFORE UPDATE ON \"VGROUP\" WHEN "
                                            "NEW.\"Name\" = 'Valves' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                            &error));
    type(combo, QStringLiteral("Valves"));
    EXPECT_EQ(combo->StoreName(doc.get()), -1);
    EXPECT_EQ(uses("Pumps"), 2);
    EXPECT_EQ(uses("Valves"), 1);
}

class StationCombo : public NameCombos {
protected:
    void SetUp() override
    {
        NameCombos::SetUp();
        for (auto [id, name] : {std::pair{1, "Line1"}, {2, "Line2"}}) {
            svSTATION s;
            s.ParentID = 5;
            s.ID = id;
            s.Name = QString::fromUtf8(name);
            CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
            ASSERT_EQ(set.Add(&s), 0);
        }
        // The table numbers its rows after the demo's own station.
        CDaoUserRecordset set(VSTATION_Def, doc->GetDatabase());
        svSTATION first;
        ASSERT_EQ(set.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Line1")), &first), 0);
        // The id is read back because the table assigns its own numbers, so the 1 and 2 passed in
        // above cannot be relied on.
        line1 = first.ID;
        stationNames.Init(VSTATION_Def, doc->GetDatabase());
        station = new CCBObjektNameId(&page);
        // The parent 5 matches the two rows added above and limits the list to them.
        station->InitForParent(doc.get(), &stationNames, QStringLiteral("Line1"), 5, 1200, OBJNAME_UNIQUE);
    }
    void TearDown() override
    {
        // The station box goes first, since the base class then destroys the document it was set
        // up with.
        delete station;
        NameCombos::TearDown();
    }
    CNameList stationNames;
    CCBObjektNameId* station = nullptr;
    long line1 = 0;
};

TEST_F(StationCombo, ListsTheStationsOfItsParentAndChecksNewNames)
{
    station->GetList();
    ASSERT_EQ(station->count(), 2);
    EXPECT_EQ(station->GetID(), line1);
    CDataExchange own(&page, true);
    EXPECT_EQ(station->Validate(line1, &own), 1);
    station->setEditText(QStringLiteral("Line2"));
    // A fresh exchange is used so that the failure checked below can only come from this call.
    // Line2 belongs to another row and is refused, whereas the station's own name passed above.
    CDataExchange taken(&page, true);
    EXPECT_EQ(station->Validate(1, &taken), 0);
    EXPECT_TRUE(taken.failed());
    EXPECT_TRUE(prompts.prompts().last().caption.endsWith(QStringLiteral("51210")));
}

TEST_F(StationCombo, ALockedStationIsNotRenamed)
{
    station->m_bLocked = 1;
    station->OnEditRename();
    EXPECT_TRUE(prompts.prompts().last().caption.endsWith(QStringLiteral("32993")));
    EXPECT_EQ(station->GetName(), QStringLiteral("Line1"));
}

TEST(SymbolFileSuffixes, TheWholeSuffixMoves)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    for (const char* name : {"Symbol_A.bak.mdb", "Symbol_A.mdb", "Symbol_A.rst"}) {
        QFile file(folder + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file contains its own original name, so after the renaming its content tells where
        // it came from.
        file.write(name);
    }
    RenameSymbolFiles(SymbolBasePath(folder, QStringLiteral("A")), SymbolBasePath(folder, QStringLiteral("A")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Symbol_A.bak.mdb", "Symbol_A.mdb", "Symbol_A.rst"}))
        << "the unchanged name touches nothing";
    // The suffix is everything after the base path, ".bak.mdb" for the first file. If only the
    // last part were kept, the backup would become Symbol_B.mdb and clash with the real database.
    RenameSymbolFiles(SymbolBasePath(folder, QStringLiteral("A")), SymbolBasePath(folder, QStringLiteral("B")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Symbol_B.bak.mdb", "Symbol_B.mdb", "Symbol_B.rst"}));
    QFile database(folder + QStringLiteral("Symbol_B.mdb"));
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_EQ(database.readAll(), QByteArray("Symbol_A.mdb")) << "the database was not replaced by the backup";
}

}  // namespace
