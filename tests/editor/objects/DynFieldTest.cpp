// Dynamic fields on a database made in code: kinds both ways, the shown texts, shared
// colour groups, hit testing and sizing, storing and loading every kind, deleting with
// the use counts and the variable list's length, and a store that fails half way.
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "ColorTable.h"
#include "Database.h"
#include "Statement.h"
#include "DrawObjFixture.h"
#include "EditorDocument.h"
#include "FieldSheets.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProjectSchema.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace {

// Collects the message texts, so a test can count what was reported. The other calls are answered
// with fixed values.
class FieldOutput final : public OutputHost {
public:
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

// A record set whose writes fail on demand (a full disk in the middle of a store).
class FailingSet final : public CDaoUserRecordset {
public:
    using CDaoUserRecordset::CDaoUserRecordset;
    // The failure is switched on and off by the test and returns -3 before anything reaches the
    // table.
    int Write(long key, RecordRef record) override { return fail ? -3 : CDaoUserRecordset::Write(key, record); }
    bool fail = false;
};

// The fixture is the editor document itself: fields get it as their owner and ask it for record
// sets, new ids and device limits. Tests change the answers through plain members such as family,
// limitB and limitD.
class DynFieldTest : public ::testing::Test, public EditorDocument {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        InitPalette256();
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        // Each test gets a new database in its own temporary folder, so rows and ids never carry
        // over.
        db = dao::Database::create(dir.filePath(QStringLiteral("fields.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        sets[EditorTable::Ddib] = std::make_unique<CDaoUserRecordset>(VDDIB_Def, db.get());
        sets[EditorTable::Field] = std::make_unique<CDaoUserRecordset>(VFIELD_Def, db.get());
        sets[EditorTable::Condition] = std::make_unique<CDaoUserRecordset>(VCONDITION_Def, db.get());
        sets[EditorTable::Funct] = std::make_unique<CDaoUserRecordset>(VFUNCT_Def, db.get());
        auto list = std::make_unique<FailingSet>(VRMIBLIST_Def, db.get());
        // The plain pointer is taken before ownership moves into the map. It gives tests the fail
        // switch, which the map's base type does not show.
        listSet = list.get();
        sets[EditorTable::RmibList] = std::move(list);
        sets[EditorTable::DmibText] = std::make_unique<CDaoUserRecordset>(VDMIB_TEXT_Def, db.get());
        sets[EditorTable::Tmib] = std::make_unique<CDaoUserRecordset>(VTMIB_Def, db.get());
        sets[EditorTable::TmibTab] = std::make_unique<CDaoUserRecordset>(VTMIBTAB_Def, db.get());
        sets[EditorTable::TmibText] = std::make_unique<CDaoUserRecordset>(VTMIB_TEXT_Def, db.get());
        sets[EditorTable::Gmib] = std::make_unique<CDaoUserRecordset>(VGMIB_Def, db.get());
        sets[EditorTable::GmibTab] = std::make_unique<CDaoUserRecordset>(VGMIBTAB_Def, db.get());
        // The variable tables are opened as CDAOStructSet, keyed by type letter, because these
        // sets also keep the use counters that uses() reads.
        counting['A'] = std::make_unique<CDAOStructSet>(VAMIB_Def, db.get());
        counting['D'] = std::make_unique<CDAOStructSet>(VDMIB_Def, db.get());
        counting['S'] = std::make_unique<CDAOStructSet>(VSMIB_Def, db.get());
        counting['T'] = std::make_unique<CDAOStructSet>(VTMIB_Def, db.get());
        counting['G'] = std::make_unique<CDAOStructSet>(VGMIB_Def, db.get());
        colors = std::make_unique<CDAOColorSet>(db.get());
        svColor defaultColor;
        defaultColor.FgColor = 0;
        defaultColor.BgColor = 15;
        colors->SetDefault(&defaultColor);
        view.document = this;
        // One character cell is 8 by 16, so the widths and heights expected below are built from
        // these two numbers.
        view.text = QSize(8, 16);
        setOutputHost(&output);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        // The sheet registry is global and one test replaces its entries. TearDown puts this copy
        // back, so no callback outlives the locals it captured.
        savedSheets = fieldSheets();
    }
    void TearDown() override
    {
        fieldSheets() = savedSheets;
        setCurrentLanguagePack(nullptr);
        setOutputHost(nullptr);
    }

    CDaoUserRecordset* recordset(EditorTable table) override
    {
        // These three tables come from the counting sets, so rows and use counts go through the
        // same object. Other tables are looked up in the map, and one that a test has not added
        // gives null.
        switch (table) {
        case EditorTable::Amib: return counting['A'].get();
        case EditorTable::Dmib: return counting['D'].get();
        case EditorTable::Smib: return counting['S'].get();
        default: break;
        }
        const auto it = sets.find(table);
        return it == sets.end() ? nullptr : it->second.get();
    }
    CDAOColorSet* colorSet() override { return colors.get(); }
    // Fields and test helpers draw from the same counter, which starts at 100, so an id taken here
    // is not handed out again by a helper.
    qint32 newMasterId() override { return ++lastId; }
    dao::Database* database() override { return db.get(); }
    int deviceFamily() const override { return family; }
    int deviceObjectLimit(char group, int kind) const override
    {
        // Only kind 5 has limits. With the starting values group 'B' allows 1 and group 'D' none;
        // any other group gets 0.
        if (kind != 5)
            return 0;
        return group == 'B' ? limitB : group == 'D' ? limitD : 0;
    }
    CDAOStructSet* analogSet() override { return counting['A'].get(); }
    CDAOStructSet* countingSet(char type) override
    {
        const auto it = counting.find(type);
        return it == counting.end() ? nullptr : it->second.get();
    }

    qint32 addAnalog(int decimals, int type = 0)
    {
        svAMIB row;
        row.CommonID = ++lastId;
        row.Name = QStringLiteral("A%1").arg(row.CommonID);
        row.DecimalSet = quint8(decimals);
        row.Type = quint8(type);
        EXPECT_EQ(counting['A']->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    qint32 addDigital(const QString& text)
    {
        svDMIB row;
        row.CommonID = ++lastId;
        row.Name = QStringLiteral("D%1").arg(row.CommonID);
        // Without a text no text row is written and Text_0ID stays as the record starts. With one,
        // the variable takes an id first and its text row the next, for example 101 and 102.
        if (!text.isEmpty()) {
            svDMIB_TEXT t;
            t.ParentID = ++lastId;
            t.Text_00 = text;
            EXPECT_EQ(sets[EditorTable::DmibText]->Write(t.ParentID, &t), 0);
            row.Text_0ID = t.ParentID;
        }
        EXPECT_EQ(counting['D']->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    qint32 addString(const QString& value, int length)
    {
        svSMIB row;
        row.CommonID = ++lastId;
        row.Name = QStringLiteral("S%1").arg(row.CommonID);
        row.DefStr = value;
        row.Length = quint8(length);
        EXPECT_EQ(counting['S']->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    void addListRow(qint32 variable, int length, qint32 id = 0)
    {
        svRMIBLIST row;
        // A given id is used as it stands; 0 asks for the next free one.
        row.ID = id ? id : ++lastId;
        row.ParentID = 1;
        row.MibID = variable;
        row.MibType = 'A';
        row.Length = qint16(length);
        ASSERT_EQ(listSet->Write(row.ID, &row), 0);
    }
    svRMIBLIST listRow(qint32 variable)
    {
        svRMIBLIST row;
        listSet->Find(QStringLiteral("[MibID]"), long(variable), &row, false);
        return row;
    }

    // Makes a field the way the tests need it: ready to use but not stored. The type and variable
    // have to be in the record before InitForKind and LoadDefaultText, because the text depends on
    // the variable, and the width is fitted last, once the text exists.
    std::unique_ptr<CDrawDynField> field(int kind, char type = 'A', qint32 variable = 0, QPoint at = {16, 16})
    {
        // Both corners are the same point, so the field starts without any size. Value kinds get
        // their width from the text; for the others the test sets the rectangle.
        auto made = std::make_unique<CDrawDynField>(this, QRect(at, at), kind);
        made->setView(&view);
        made->LoadFromDatabase(0);
        made->m_recField.MibType = quint8(type);
        made->m_recField.MibID = variable;
        made->InitForKind();
        if (CDrawDynField::IsValueKind(kind)) {
            made->LoadDefaultText();
            made->FitWidthToText();
        }
        return made;
    }
    std::unique_ptr<CDrawDynField> load(qint32 pageKey)
    {
        // The kind given here is only a start; the stored row decides it. The empty rectangle is
        // likewise filled from the record, after the load has succeeded.
        auto read = std::make_unique<CDrawDynField>(this, QRect(), ShapeSetValue);
        read->setView(&view);
        EXPECT_EQ(read->LoadFromDatabase(pageKey), 0);
        read->SetRectFromRecord();
        return read;
    }
    int uses(char type, qint32 id) { return counting[type]->GetCounter(id); }

    // Every row of a table as text, for comparing what a store wrote.
    QString dump(const char* table)
    {
        QString text;
        dao::Error error;
        // Ordering by rowid keeps the output stable, so two dumps differ only if the stored rows
        // do.
        dao::Statement* statement =
            db->statement(QByteArray("SELECT * FROM \"") + table + "\" ORDER BY rowid", &error);
        // A missing table turns up as text in the comparison instead of an empty string, which
        // could equal another empty table.
        if (!statement)
            return QStringLiteral("no table ") + QLatin1String(table);
        while (statement->step() == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement->handle()); ++i)
                text += statement->columnText(i) + QLatin1Char('|');
            text += QLatin1Char('\n');
        }
        statement->reset();
        return text;
    }

    // Members are destroyed in reverse order: the record sets go first, then the database, and the
    // folder with its file last.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> sets;
    std::map<char, std::unique_ptr<CDAOStructSet>> counting;
    std::unique_ptr<CDAOColorSet> colors;
    // Points into the map above, which owns the set.
    FailingSet* listSet = nullptr;
    FakeDrawView view;
    FieldOutput output;
    FieldSheets savedSheets;
    qint32 lastId = 100;
    int family = 2;
    int limitB = 1;
    int limitD = 0;
};

TEST(DynFieldKinds, DisplayAndTypeGiveTheKindAndBack)
{
    struct Case {
        int display;
        char type;
        int kind;
    };
    // Display values with a kind of their own decide alone. For 0 and for values without one, such
    // as 3 and 99, the type letter decides: 'S' gives 5, 'I' gives 6, 'W' gives 17, and an unknown
    // letter falls back to 5.
    const Case cases[] = {
        {0, 'S', 5}, {0, 'I', 6}, {0, 'W', 17}, {0, 'X', 5}, {9, 'I', 7}, {10, 'I', 8}, {7, 'I', 10},
        {15, 'I', 10}, {14, 'I', 11}, {8, 'I', 12}, {16, 'I', 12}, {11, 'S', 16}, {12, 'I', 18}, {13, 'S', 19},
        {3, 'I', 6}, {99, 'W', 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(CDrawDynField::KindOf(c.display, quint8(c.type)), c.kind);
    }
    // Back: every kind's own display and type read as that kind again.
    for (int kind : {5, 6, 7, 8, 10, 11, 12, 16, 17, 18, 19})
        EXPECT_EQ(CDrawDynField::KindOf(CDrawDynField::DisplayOfKind(kind), CDrawDynField::TypeOfKind(kind)), kind) << kind;
    // Bits count from 0, so bit 3 is 0x08. Bit 8 lies outside a byte and reads as not set, even in
    // 0xFF.
    EXPECT_TRUE(CDrawDynField::TestByteBit(3, 0x08));
    EXPECT_FALSE(CDrawDynField::TestByteBit(8, 0xFF));
    // Setting bit 0 of 0x10 gives 0x11, and clearing bit 4 of 0x11 leaves 0x01; the other bits
    // stay.
    EXPECT_EQ(CDrawDynField::SetOrClearByteBit(0, 0x10, true), 0x11);
    EXPECT_EQ(CDrawDynField::SetOrClearByteBit(4, 0x11, false), 0x01);
}

TEST_F(DynFieldTest, SetValueFieldsReadAsSetAndActualWhenTheDeviceSaysSo)
{
    const qint32 analog = addAnalog(0);
    auto made = field(ShapeSetValue, 'A', analog);
    ASSERT_EQ(made->StoreToDatabase(500), 0);
    EXPECT_EQ(load(500)->kind(), ShapeSetValue);
    // The field was stored while group 'B' allowed one object. Only the limits change before the
    // second load, so the different kind and the type 'W' come from reading the same row on
    // another device.
    limitB = 0;
    limitD = 1;
    auto read = load(500);
    EXPECT_EQ(read->kind(), ShapeSetActualValue);
    EXPECT_EQ(read->m_recField.Type, 'W');
}

TEST_F(DynFieldTest, TextsFollowTheVariable)
{
    const qint32 twoDecimals = addAnalog(2), none = addAnalog(0);
    struct Case {
        int kind;
        qint32 variable;
        const char* text;
    };
    // The first character tells the kinds apart: ">" for set, "<" for actual, "#" for both. For
    // analog variables it is not counted, so length 5 gives six characters. The decimal point
    // takes the place of a digit, which turns 12345 into 1.345 with two decimals.
    const Case cases[] = {{ShapeSetValue, twoDecimals, ">1.345"}, {ShapeSetValue, none, ">12345"},
                          {ShapeActualValue, none, "<12345"}, {ShapeSetActualValue, none, "#12345"}};
    for (const Case& c : cases) {
        auto made = field(c.kind, 'A', c.variable);
        made->BuildText(5);
        EXPECT_EQ(made->m_strText, QString::fromLatin1(c.text));
        EXPECT_EQ(made->m_recField.Length, 5);
    }

    // Digital and string texts count their mark in the length: padded or cut to it.
    auto plain = field(ShapeSetValue, 'D', addDigital(QString()));
    // Five characters in all: the mark, the 0 and three spaces.
    plain->BuildText(5);
    EXPECT_EQ(plain->m_strText, QStringLiteral(">0   "));
    plain->m_strDefault = QStringLiteral(">");
    plain->BuildText(3);
    EXPECT_EQ(plain->m_strText, QStringLiteral(">  "));
    auto named = field(ShapeSetValue, 'D', addDigital(QStringLiteral("Off")));
    // The length is set before the default text is loaded, because the text is padded to it: the
    // mark, "Off" and one space make 5.
    named->m_recField.Length = 5;
    named->LoadDefaultText();
    EXPECT_EQ(named->m_strText, QStringLiteral(">Off "));
    named->BuildText(2);
    EXPECT_EQ(named->m_strText, QStringLiteral(">O"));
    // A state text is not padded; its mark goes in front of a text without one.
    auto state = field(ShapeStateText, 'D', addDigital(QString()));
    // A length of 40 would show any padding at once.
    state->m_recField.Length = 40;
    state->LoadDefaultText();
    EXPECT_EQ(state->m_strText, QStringLiteral(">") + loadText(51659));

    // Strings: the mark, "*", the default and "*" up to the variable's length.
    auto text = field(ShapeSetValue, 'S', addString(QStringLiteral("ab"), 6));
    // The mark and the first "*" use two of the six places and "ab" two more, so two "*" fill the
    // rest. Cut to 3, the text ends after the "a".
    text->m_recField.Length = 6;
    text->LoadDefaultText();
    EXPECT_EQ(text->m_strText, QStringLiteral(">*ab**"));
    text->BuildText(3);
    EXPECT_EQ(text->m_strText, QStringLiteral(">*a"));
}

TEST_F(DynFieldTest, EqualColourSetsShareOneGroup)
{
    auto first = field(ShapeActualValue, 'A', addAnalog(0));
    auto second = field(ShapeActualValue, 'A', addAnalog(0), {16, 64});
    // Both fields get the same three changes, while their variables and positions differ. Sharing
    // therefore depends on the colours alone.
    for (auto* f : {first.get(), second.get()}) {
        f->m_aColorSet[0].FgColor = 4;
        f->m_aColorSet[1].FgColor = 9;
        f->m_aColorSet[2].BgColor = 3;
    }
    ASSERT_EQ(first->StoreToDatabase(500), 0);
    ASSERT_EQ(second->StoreToDatabase(500), 0);
    // Two fields without any group would also be equal, with 0 on both sides, so this is checked
    // first.
    EXPECT_NE(first->m_recDdib.ColorID, 0);
    EXPECT_EQ(first->m_recDdib.ColorID, second->m_recDdib.ColorID);
    // Changing one colour must move the second field to another group. Had the shared rows been
    // changed in place, the first field would have been recoloured with it.
    second->m_aColorSet[2].BgColor = 5;
    ASSERT_EQ(second->StoreToDatabase(500), 0);
    EXPECT_NE(first->m_recDdib.ColorID, second->m_recDdib.ColorID);
}

TEST_F(DynFieldTest, HandlesThatGrabAndSizingByCharacters)
{
    // Which handles of a selected field answer, by kind.
    struct Case {
        int kind;
        std::vector<int> grabbed;
    };
    const Case cases[] = {{ShapeSetValue, {4, 8}}, {ShapeTextList, {}}, {ShapeStateText, {}},
                          {ShapeBarGraph, {4, 8}}, {ShapeTrend, {1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto made = field(c.kind, 'A', 0);
        made->m_rcPos = corners(40, 40, 120, 80);
        std::vector<int> grabbed;
        // Each handle is probed at the centre of its own rectangle, and it counts as grabbed only
        // when the hit test answers with the same number.
        for (int h = 1; h <= 8; ++h) {
            const QRect r = made->HandleRect(h);
            const QPoint p = r.center();
            if (made->HitTestPoint(p.x(), p.y(), true) == h)
                grabbed.push_back(h);
        }
        EXPECT_EQ(grabbed, c.grabbed);
    }
    // A trend is grabbed by its body, a value field never.
    auto trend = field(ShapeTrend);
    trend->m_rcPos = corners(40, 40, 120, 80);
    EXPECT_EQ(trend->HitTestPoint(60, 60, false), 1);
    auto value = field(ShapeSetValue, 'A', addAnalog(0));
    value->m_rcPos = corners(40, 40, 88, 56);
    EXPECT_EQ(value->HitTestPoint(60, 48, false), 0);

    // A vertical pointer only by its top and bottom handles.
    auto pointer = field(ShapePointer);
    pointer->m_rcPos = corners(40, 40, 120, 80);
    // There is no pointer record to give a direction here, and the right middle handle answers.
    // The test after this one stores a pointer with direction 1, where 2 and 6 answer.
    pointer->m_recField.SymLstID = 0;
    pointer->CreateSubObject();
    EXPECT_EQ(pointer->HitTestPoint(pointer->HandlePoint(4).x(), pointer->HandlePoint(4).y(), true), 4);

    // Dragging the right edge to hold n characters (and the mark) gives length n.
    for (int n : {1, 3, 9}) {
        value->m_rcPos = corners(40, 40, 88, 56);
        view.mode = 3;
        view.handle = 4;
        // The extra 3 units are less than a cell and must be dropped. For n = 3 the edge is
        // dragged to 75, a width of 35, which holds four whole cells: the mark and three
        // characters, so the width becomes 32.
        value->DragHandle(4, 40 + (n + 1) * 8 + 3, 48);
        EXPECT_EQ(value->m_recField.Length, n);
        EXPECT_EQ(value->m_rcPos.right() - value->m_rcPos.left(), (n + 1) * 8);
    }
    view.mode = 0;
}

TEST_F(DynFieldTest, VerticalPointerIsSizedAlongItsAxis)
{
    svPMIB row;
    row.CommonID = 77;
    row.Direction = 1;
    CDaoUserRecordset pointers(VPMIB_Def, db.get());
    // SetUp does not provide the pointer table, so tests that need a direction add it to the map
    // themselves.
    sets[EditorTable::Pmib] = std::make_unique<CDaoUserRecordset>(VPMIB_Def, db.get());
    ASSERT_EQ(sets[EditorTable::Pmib]->Write(77, &row), 0);
    auto pointer = field(ShapePointer);
    pointer->m_recField.SymLstID = 77;
    pointer->m_recField.Display = 12;
    // The record id has to be set before this call, so that the sub object is made for pointer 77
    // and its direction.
    pointer->CreateSubObject();
    pointer->m_rcPos = corners(40, 40, 60, 120);
    std::vector<int> grabbed;
    for (int h = 1; h <= 8; ++h) {
        const QPoint p = pointer->HandleRect(h).center();
        if (pointer->HitTestPoint(p.x(), p.y(), true) == h)
            grabbed.push_back(h);
    }
    // Only top and bottom middle answer, the two handles that lie on the axis of a vertical
    // pointer.
    EXPECT_EQ(grabbed, (std::vector<int>{2, 6}));
}

TEST_F(DynFieldTest, EveryKindStoresAndLoadsBackEqual)
{
    const qint32 analog = addAnalog(1);
    for (int kind : {5, 6, 7, 8, 10, 11, 12, 16, 17, 18, 19}) {
        SCOPED_TRACE(kind);
        // Each kind gets a page of its own, 1005 for kind 5 up to 1019 for kind 19, so load()
        // finds exactly the field stored in this round.
        const qint32 page = 1000 + kind;
        // Kind 19 shows a state text and is given a digital variable; the others share the analog
        // one.
        auto made = field(kind, kind == 19 ? 'D' : 'A', kind == 19 ? addDigital(QString()) : analog, {24, 32});
        // Value kinds took their size from the text in field(). The others have none yet and need
        // a rectangle that can be compared after loading.
        if (!CDrawDynField::IsValueKind(kind))
            made->m_rcPos = corners(24, 32, 80, 96);
        made->m_aColorSet[1].FgColor = 7;
        // One condition and one colour for it are added as a pair, so that the condition rows and
        // their colours are stored and read as well.
        svCondition condition;
        condition.MibType1 = 'A';
        condition.Mib1.assign(u"A7");
        condition.Condition = 2;
        made->m_aCondition.push_back(condition);
        svColor conditionColor;
        conditionColor.FgColor = 12;
        made->m_aConditionColor.push_back(conditionColor);
        made->m_recField.HelpID = 3;
        ASSERT_EQ(made->StoreToDatabase(page), 0);
        // Taken straight after the first store, over the four tables a field writes to here. The
        // second store has to leave exactly this text.
        const QString rows = dump("VDDIB") + dump("VFIELD") + dump("VCOLOR") + dump("VCONDITION");

        auto read = load(page);
        EXPECT_EQ(read->kind(), kind);
        EXPECT_EQ(read->m_recField.Display, made->m_recField.Display);
        EXPECT_EQ(read->m_recField.Type, made->m_recField.Type);
        EXPECT_EQ(read->m_recField.Length, made->m_recField.Length);
        EXPECT_EQ(read->m_recField.HelpID, 3);
        EXPECT_EQ(read->m_recDdib.ID, made->m_recDdib.ID);
        EXPECT_EQ(read->m_aColorSet[1].FgColor, 7);
        ASSERT_EQ(read->m_aCondition.size(), 1u);
        EXPECT_EQ(read->m_aConditionColor.at(0).FgColor, 12);
        EXPECT_EQ(read->m_rcPos, made->m_rcPos);
        // Compared as standard strings, so a mismatch is printed in readable form by the test
        // library.
        EXPECT_EQ(read->m_strText.toStdString(), made->m_strText.toStdString());
        // Storing what was read writes the same rows again.
        ASSERT_EQ(read->StoreToDatabase(page), 0);
        EXPECT_EQ((dump("VDDIB") + dump("VFIELD") + dump("VCOLOR") + dump("VCONDITION")).toStdString(), rows.toStdString());
    }
    // The golden rows of the last field (a digital state text).
    EXPECT_TRUE(dump("VFIELD").contains(QStringLiteral("|68|83|0|13|0|")));
}

TEST_F(DynFieldTest, DeleteReleasesUsesAndTheListRowKeepsTrack)
{
    // Type 1 matters at the end of the test, where the length returns to the default of that type.
    const qint32 analog = addAnalog(0, 1);
    addListRow(analog, 4);
    auto first = field(ShapeSetValue, 'A', analog);
    auto second = field(ShapeActualValue, 'A', analog, {16, 64});
    first->m_bEditMark = second->m_bEditMark = true;
    ASSERT_EQ(first->StoreToDatabase(500), 0);
    ASSERT_EQ(second->StoreToDatabase(500), 0);
    // Both fields name the same variable, so its counter stands at 2, one for each stored field.
    EXPECT_EQ(uses('A', analog), 2);
    // The list row carries the id of the field stored last.
    EXPECT_EQ(listRow(analog).State, second->m_recField.ParentID);

    // A store updates the other field of the variable to its length.
    first->BuildText(3);
    first->m_bEditMark = true;
    ASSERT_EQ(first->StoreToDatabase(500), 0);
    svFIELD other;
    // Read from the table, because the store of the first field changes the second one's row and
    // not the object held by this test.
    ASSERT_EQ(sets[EditorTable::Field]->Read(second->m_recField.ParentID, &other), 0);
    EXPECT_EQ(other.Length, 3);
    EXPECT_EQ(listRow(analog).Length, 3);

    // Deleting one: the other field's id goes into the list row.
    ASSERT_EQ(first->DeleteFromDatabase(), 0);
    EXPECT_EQ(uses('A', analog), 1);
    EXPECT_EQ(listRow(analog).State, second->m_recField.ParentID);
    svDDIB left;
    // Reading by page gives the remaining field. The read with key -1 after it must not find a
    // further row of the page.
    ASSERT_EQ(sets[EditorTable::Ddib]->Read(500, &left), 0);
    EXPECT_EQ(left.ID, second->m_recDdib.ID);
    EXPECT_NE(sets[EditorTable::Ddib]->Read(-1, &left), 0) << "only the second field is left";
    // Deleting the last: the length goes back to the default (6 for analog type 1).
    ASSERT_EQ(second->DeleteFromDatabase(), 0);
    EXPECT_EQ(uses('A', analog), 0);
    // The list length went from 4 to 3 with the store above and returns to 6, not to the 4 it
    // started with.
    EXPECT_EQ(listRow(analog).Length, 6);
    svDDIB none;
    // The result 1 means that no row was found, unlike the negative results of a failure.
    EXPECT_EQ(sets[EditorTable::Ddib]->Read(500, &none), 1);
}

TEST_F(DynFieldTest, DefaultListLengths)
{
    // Analog types 1 and 2 give 6 and type 0 gives 11, but a third argument of 7 or 15 makes it 2
    // whatever the type. Digital variables get 2 and strings 10.
    EXPECT_EQ(DefaultListLength('A', 1, 0), 6);
    EXPECT_EQ(DefaultListLength('A', 2, 0), 6);
    EXPECT_EQ(DefaultListLength('A', 0, 0), 11);
    EXPECT_EQ(DefaultListLength('A', 1, 7), 2);
    EXPECT_EQ(DefaultListLength('A', 0, 15), 2);
    EXPECT_EQ(DefaultListLength('D', 0, 0), 2);
    EXPECT_EQ(DefaultListLength('S', 0, 0), 10);
}

TEST_F(DynFieldTest, AFailedWriteLeavesRowsAndCounts)
{
    const qint32 analog = addAnalog(0), other = addAnalog(0);
    // Only the second variable has a list row, so the first store does not depend on that table
    // and the later one has to write to it.
    addListRow(other, 5);
    auto made = field(ShapeSetValue, 'A', analog);
    ASSERT_EQ(made->StoreToDatabase(500), 0);
    const QString before = dump("VDDIB") + dump("VFIELD") + dump("VCOLOR");
    // Rebound to another variable; the list row's write fails last.
    made->m_recField.MibID = other;
    // The changed colour gives the store a colour row to write too, so the rollback has to cover
    // more than the field's own rows.
    made->m_aColorSet[0].BgColor = 3;
    listSet->fail = true;
    EXPECT_LT(made->StoreToDatabase(500), 0);
    listSet->fail = false;
    EXPECT_EQ(dump("VDDIB") + dump("VFIELD") + dump("VCOLOR"), before);
    // The counters must go back along with the rows: the old variable keeps its one use and the
    // new one has none.
    EXPECT_EQ(uses('A', analog), 1);
    EXPECT_EQ(uses('A', other), 0);
    // The next store moves the use as if the failed one never happened.
    made->m_recField.MibID = other;
    // The same object is stored again, so its memory of the old variable must have survived the
    // failure. Otherwise the use of the first variable would not be released, or be released
    // twice.
    ASSERT_EQ(made->StoreToDatabase(500), 0);
    EXPECT_EQ(uses('A', analog), 0);
    EXPECT_EQ(uses('A', other), 1);
}

TEST_F(DynFieldTest, PaintingNeverAsksAndTheCutIsReportedOnLoad)
{
    ScriptedPrompts prompts;
    family = 1;
    const qint32 analog = addAnalog(0);
    // The variable's list length of 3 is shorter than the 9 given to the field below, so there is
    // something to cut.
    addListRow(analog, 3, 1);
    auto made = field(ShapeSetValue, 'A', analog);
    made->BuildText(9);
    made->FitWidthToText();
    made->m_bEditMark = true;
    ASSERT_EQ(made->StoreToDatabase(500), 0);
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    made->Paint(painter);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // Painting shows the field as it is and leaves the length alone, even where it exceeds the
    // list's.
    EXPECT_EQ(made->m_recField.Length, 9);

    // Messages from the store are dropped, so the count below covers the load and the painting
    // after it.
    output.lines.clear();
    auto read = load(500);
    // The load cuts 9 to 3 and reports it with one line. The count is checked again after
    // painting, which must add nothing.
    EXPECT_EQ(read->m_recField.Length, 3);
    EXPECT_EQ(output.lines.size(), 1);
    read->Paint(painter);
    painter.end();
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(output.lines.size(), 1);
}

TEST_F(DynFieldTest, ConfirmLengthAsksAboutTheVariable)
{
    ScriptedPrompts prompts;
    auto unbound = field(ShapeSetValue, 'A', addAnalog(0));
    // This variable has no list row, so there is nothing to ask about and the answer is 1. The
    // prompt count below also proves that this call asked nothing.
    EXPECT_EQ(unbound->ConfirmLength(), 1);
    const qint32 analog = addAnalog(0);
    addListRow(analog, 4);
    auto bound = field(ShapeSetValue, 'A', analog);
    // The scripted answer is queued before the call, and ConfirmLength returns it unchanged.
    prompts.answer(6);
    EXPECT_EQ(bound->ConfirmLength(), 6);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("A%1").arg(analog)));
}

TEST_F(DynFieldTest, PropertiesGoThroughTheRegistry)
{
    int runs = 0;
    // The callbacks replace the dialogs, and their results become the result of EditProperties: 0
    // for the field sheet, 1 for the touch sheet.
    fieldSheets().runFieldSheet = [&](CDrawDynField& f) {
        ++runs;
        f.m_recField.MibID = 0;
        return 0;
    };
    fieldSheets().runTouchSheet = [&](CDrawDynField&) { return 1; };
    auto value = field(ShapeSetValue);
    EXPECT_EQ(value->EditProperties(), 0);
    auto touch = field(ShapeTouchField);
    EXPECT_EQ(touch->EditProperties(), 1);
    // The touch field went to its own sheet, so the field sheet ran just once.
    EXPECT_EQ(runs, 1);
}

}  // namespace

// A multiplexed field shows the first element of its collection (by [Index]), whether
// the multiplex names a collection or holds its own element rows.
TEST_F(DynFieldTest, MultiplexedFieldShowsTheFirstElementOfItsCollection)
{
    // These three tables are not part of SetUp, so this test adds them.
    sets[EditorTable::Multiplex] = std::make_unique<CDaoUserRecordset>(VMULTIPLEX_Def, db.get());
    sets[EditorTable::Collection] = std::make_unique<CDaoUserRecordset>(VCOLLECTION_Def, db.get());
    sets[EditorTable::MibList] = std::make_unique<CDaoUserRecordset>(VMIBLIST_Def, db.get());
    const qint32 text = addString(QStringLiteral("ab"), 6), index = addAnalog(0);
    const qint32 second = addAnalog(2);
    const qint32 elements = ++lastId;
    // The element with position 2 is written first. The text must come from the string at position
    // 1, so going by row order instead of [Index] would show the analog variable.
    for (auto [position, type, id] : {std::tuple{2, 'A', second}, std::tuple{1, 'S', text}}) {
        svMibList row;
        row.ParentID = elements;
        row.Index = qint16(position);
        row.MibType = quint8(type);
        row.MibID = id;
        ASSERT_EQ(sets[EditorTable::MibList]->Write(0, &row), 0);
    }
    svCOLLECTION collection;
    collection.CommonID = ++lastId;
    collection.Name = QStringLiteral("Readings");
    collection.MIBListID = elements;
    ASSERT_EQ(sets[EditorTable::Collection]->Write(collection.CommonID, &collection), 0);
    // With state 1 the table id names a collection, which leads on to its element list. With state
    // 0 it is the id of the element list itself. Both end at the same rows, so one expected text
    // serves both.
    const struct {
        quint8 state;
        qint32 table;
    } multiplexes[] = {{1, collection.CommonID}, {0, elements}};
    for (const auto& m : multiplexes) {
        svMULTIPLEX row;
        row.ParentID = ++lastId;
        row.MibType = 'A';
        row.MibID = index;  // the index variable is not what the field shows
        row.State = m.state;
        row.MuxTabID = m.table;
        ASSERT_EQ(sets[EditorTable::Multiplex]->Write(row.ParentID, &row), 0);
        // The field has no variable of its own, so whatever it shows has to come through the
        // multiplex.
        auto multiplexed = field(ShapeSetValue, 'A', 0);
        multiplexed->m_recDdib.MultiplexID = row.ParentID;
        multiplexed->m_recField.Length = 6;
        multiplexed->LoadDefaultText();
        EXPECT_EQ(multiplexed->m_strText, QStringLiteral(">*ab**")) << int(m.state);
    }
    // While the properties edit the multiplex, the page's choice in [MibID] counts.
    auto editing = field(ShapeSetValue, 'A', second);
    // No multiplex row has the id 1. The text can therefore only come from the analog variable
    // with two decimals.
    editing->m_recDdib.MultiplexID = 1;
    editing->m_bMultiplexEdited = true;
    editing->m_recField.Length = 5;
    editing->LoadDefaultText();
    EXPECT_EQ(editing->m_strText, QStringLiteral(">1.345"));
}

// A pointer keeps room for its two marks: horizontal ones a cell high and two wide,
// vertical ones a cell wide and two cells and a line high; the dragged edge stays put.
// Its scale lies outside, so its repaints reach beyond the field.
TEST_F(DynFieldTest, PointerKeepsItsMinimumSizeAndRepaintsItsScale)
{
    sets[EditorTable::Pmib] = std::make_unique<CDaoUserRecordset>(VPMIB_Def, db.get());
    // A horizontal pointer needs 16 by 16, a vertical one 8 by 33, two cells of 16 and one line.
    // With handle 4 the right edge stays at 44 and the left moves to 28; with handle 6 the bottom
    // stays at 44 and the top moves to 11. A width of 60 is above the minimum and is kept.
    const struct {
        quint8 direction;
        int grabbed;
        QRect before;  // corners
        QRect after;
    } cases[] = {{0, 0, corners(40, 40, 44, 90), corners(40, 40, 56, 56)},
                 {0, 4, corners(40, 40, 44, 90), corners(28, 40, 44, 56)},
                 {1, 0, corners(40, 40, 90, 44), corners(40, 40, 48, 73)},
                 {1, 6, corners(40, 40, 90, 44), corners(40, 11, 48, 44)},
                 {0, 0, corners(40, 40, 100, 41), corners(40, 40, 100, 56)}};
    qint32 id = 500;
    for (const auto& c : cases) {
        svPMIB row;
        // Each case writes a pointer record of its own, from 501 on, so the direction of one case
        // cannot reach the next.
        row.CommonID = ++id;
        row.Direction = c.direction;
        ASSERT_EQ(sets[EditorTable::Pmib]->Write(row.CommonID, &row), 0);
        auto pointer = field(ShapePointer);
        pointer->m_recField.SymLstID = row.CommonID;
        pointer->m_recField.Display = 12;
        pointer->CreateSubObject();
        pointer->m_rcPos = c.before;
        pointer->m_nGrabbedHandle = c.grabbed;
        QImage image(200, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        // The size is corrected while painting, so the field has to be painted before its
        // rectangle is checked.
        pointer->Paint(painter);
        EXPECT_EQ(pointer->m_rcPos, c.after) << int(c.direction) << " " << c.grabbed;
    }
    auto pointer = field(ShapePointer);
    pointer->m_rcPos = corners(40, 40, 56, 56);
    pointer->Invalidate();
    // The field covers 40 to 56, and the repaint must reach at least 30 units to the left and
    // above and more than 20 to the right and below.
    EXPECT_TRUE(view.lastInvalidated.contains(QRect(10, 10, 70, 70))) << "the scale around the field";
    auto value = field(ShapeSetValue, 'A', addAnalog(0));
    value->Invalidate();
    // A value field draws nothing outside itself, so its repaint is exactly its own rectangle.
    EXPECT_EQ(view.lastInvalidated, normalisedRect(value->m_rcPos));
}

// Where the page shows tool tips, a stored field's tip names the PLC variable behind its
// variable; otherwise (or without one) the variable itself.
TEST_F(DynFieldTest, ToolTipNamesThePlcVariableWhereThePageShowsTips)
{
    sets[EditorTable::Pc] = std::make_unique<CDaoUserRecordset>(VPC_Def, db.get());
    svPC pc;
    pc.CommonID = ++lastId;
    pc.Name = QStringLiteral("PC_Level");
    ASSERT_EQ(sets[EditorTable::Pc]->Write(pc.CommonID, &pc), 0);
    const qint32 connected = addAnalog(0), loose = addAnalog(0);
    svAMIB row;
    // The row is read before it is changed, so that only the link to the PLC variable is added and
    // the name stays for the other cases.
    ASSERT_EQ(counting['A']->Read(connected, &row), 0);
    row.PVID = pc.CommonID;
    ASSERT_EQ(counting['A']->Write(connected, &row), 0);
    // The PLC name needs all three: a page with tips, a field with a record id and a variable with
    // a link. Each of the last three cases lacks one of them and falls back to the variable's own
    // name.
    const struct {
        bool tips;
        qint32 record;
        qint32 variable;
        QString tip;
    } cases[] = {{true, 7, connected, QStringLiteral("PC_Level")},
                 {false, 7, connected, QStringLiteral("A%1").arg(connected)},
                 {true, 0, connected, QStringLiteral("A%1").arg(connected)},
                 {true, 7, loose, QStringLiteral("A%1").arg(loose)}};
    for (const auto& c : cases) {
        view.toolTips = c.tips;
        auto made = field(ShapeActualValue, 'A', c.variable);
        // Set by hand, as the field is not stored here; 0 stands for a field without a record.
        made->m_nRecordId = c.record;
        made->UpdateTypeText();
        EXPECT_EQ(made->m_strToolTip, c.tip);
    }
    view.toolTips = false;
}
