// Copy as new of pages and print records on a small project written in code.
#include "CObjectCopier.h"
#include "CollectFixture.h"
#include "QStringPrint.h"

namespace {

// The fixture's document, noting every use the copy adds (the test project counts no
// collections).
class UseNotingDocument final : public ClipboardDocument {
public:
    // Keeps a reference to the wrapped document, which must outlive this object.
    explicit UseNotingDocument(ClipboardDocument& inner) : m_inner(inner) {}
    dao::Database* database() override { return m_inner.database(); }
    QString databasePath() const override { return m_inner.databasePath(); }
    QString projectName() const override { return m_inner.projectName(); }
    QString projectFolder() const override { return m_inner.projectFolder(); }
    int deviceFamily() const override { return m_inner.deviceFamily(); }
    int currentLanguage() const override { return m_inner.currentLanguage(); }
    CDAOConditionSet* conditionSet() override { return m_inner.conditionSet(); }
    CDAOColorSet* colorSet() override { return m_inner.colorSet(); }
    qint32 GetNewMasterID() override { return m_inner.GetNewMasterID(); }
    // Notes a use as letter and id, such as "P90". An id of 0 or below is not noted but is still
    // passed on, so the wrapped document sees the same calls as without the wrapper.
    int AddUse(int letter, qint32 id) override
    {
        if (id > 0)
            added.push_back(QStringLiteral("%1%2").arg(QChar(letter)).arg(id));
        return m_inner.AddUse(letter, id);
    }
    void setBusy(bool on) override { m_inner.setBusy(on); }
    bool isBusy() const override { return m_inner.isBusy(); }
    QStringList added;

private:
    ClipboardDocument& m_inner;
};

class ObjectCopierTest : public CollectFixture {
protected:
    void SetUp() override
    {
        CollectFixture::SetUp();
        svCommon common;
        CDaoUserRecordset info(VCOMMON_Def, database());
        // The row is read before it is written back, so that MasterID alone changes and the other
        // columns keep their values.
        ASSERT_EQ(info.Read(-2, &common), 0);
        // New ids start at a known number. The tests can therefore name the exact id of each
        // copied row: the first object copied gets 1000.
        common.MasterID = 1000;
        ASSERT_EQ(info.Write(-2, &common), 0);
        copier.Init(&noting);
    }
    // A missing row is reported as a test failure and a default row is returned, so the checks
    // after it still run.
    template <class Row>
    Row read(const TableDefinition& def, long key)
    {
        CDaoUserRecordset set(def, database());
        Row row;
        EXPECT_EQ(set.Read(key, &row), 0) << def.tableName().toStdString() << " " << key;
        return row;
    }
    // The first Read looks up the parent key, and each Read with -1 moves on to the next row until
    // the return code is no longer 0. A parent without rows gives an empty vector.
    template <class Row>
    std::vector<Row> rows(const TableDefinition& def, long parent)
    {
        CDaoUserRecordset set(def, database());
        std::vector<Row> out;
        Row row;
        for (int rc = set.Read(parent, &row); rc == 0; rc = set.Read(-1, &row))
            out.push_back(row);
        return out;
    }
    long count(const TableDefinition& def)
    {
        CDaoUserRecordset set(def, database());
        return set.GetRecordCount();
    }
    // Writes an object with little more than id and name. The state is stored only where the row
    // type has a State field; for other types the argument has no effect.
    template <class Row>
    void named(const TableDefinition& def, qint32 id, const QString& name, quint8 state = 0)
    {
        Row row;
        row.CommonID = id;
        row.Name = name;
        if constexpr (requires { row.State; })
            row.State = state;
        put(def, id, row);
    }
    // Reads the next id to be handed out without using it up, so a test can tell how many ids a
    // copy drew.
    qint32 nextMaster()
    {
        CDaoUserRecordset info(VCOMMON_Def, database());
        svCommon common;
        EXPECT_EQ(info.Read(-2, &common), 0);
        return common.MasterID;
    }

    // Declared before the copier, which gets its address in SetUp, so it is destroyed after the
    // copier.
    UseNotingDocument noting{doc};
    CObjectCopier copier;
};

}  // namespace

// Builds page 100 with rows of its own and references to shared objects. The copy must get the
// owned rows again under new ids and keep pointing to the same shared objects, whose use counts
// rise.
TEST_F(ObjectCopierTest, PageCopyDuplicatesOwnedRowsInTraversalOrder)
{
    analog(10, QStringLiteral("Level"));
    named<svTMIB>(VTMIB_Def, 50, QStringLiteral("States"));
    named<svCOLLECTION>(VCOLLECTION_Def, 60, QStringLiteral("Pumps"));
    page(90, 0x40);  // base page
    page(91, 0);     // help page
    svFTAST source;
    source.CommonID = 100;
    source.Name = QStringLiteral("Main");
    source.MenuKey = 0x12;
    source.BPageID = 90;
    source.HelpID = 91;
    // The groups owned by the page are filed under the page's own id. The copy has to follow this:
    // where rows exist, these fields hold the new page id.
    source.DDIBID = 100;
    source.HeadlineID = 100;
    source.SoftKeyID = 100;
    source.StagrafID = 100;  // no rows
    source.StalineID = 100;
    source.StapagID = 100;
    source.FktID = 300;
    source.DarkID = 77;
    put(VFTAST_Def, 100, source);
    // A dynamic field with its field (a text list shown), functions and a named collection.
    svDDIB ddib;
    ddib.ParentID = 100;
    ddib.ID = 200;
    ddib.FieldID = 200;
    // The field and the multiplex row share the id of the dynamic field row, while its functions
    // have a group id of their own. The copy keeps that pattern with 1001 for the first two and
    // 1002 for the functions.
    ddib.FktID = 201;
    ddib.MultiplexID = 200;
    put(VDDIB_Def, 0, ddib);
    svFIELD field;
    field.ParentID = 200;
    field.MibType = 'A';
    field.MibID = 10;
    field.Display = 14;
    field.SymLstID = 50;
    put(VFIELD_Def, 200, field);
    // The parameter text names variable 10 as A10, which is the reference counted for that
    // variable further down.
    function(201, QStringLiteral("A10;K3;"));
    svMULTIPLEX mux;
    mux.ParentID = 200;
    mux.State = 1;
    mux.MuxTabID = 60;
    put(VMULTIPLEX_Def, 200, mux);
    svHEADLINE_TEXT headline;
    headline.ParentID = 100;
    headline.Text_00 = QStringLiteral("Overview");
    put(VHEADLINE_TEXT_Def, 100, headline);
    svSOFTKEY key;
    key.ParentID = 100;
    key.FktID = 400;
    key.Index = 3;
    put(VSOFTKEY_Def, 0, key);
    function(400, QStringLiteral("P91;"));
    svSTALINE line;
    line.ParentID = 100;
    line.ID = 150;
    put(VSTALINE_Def, 0, line);
    svIDTAB texts;
    texts.ParentID = 100;
    texts.ID_00 = 500;  // has a text
    texts.ID_01 = 501;  // no rows
    put(VIDTAB_Def, 100, texts);
    svSTAPAG text;
    text.ParentID = 500;
    text.ID = 510;
    text.Text = QStringLiteral("Pressure");
    put(VSTAPAG_Def, 0, text);
    // [FktID] 300 names an empty function group.

    svFTAST copy = source;
    // For a page the caller chooses the name. It is stored as given, with no search for a free
    // one.
    copy.Name = QStringLiteral("Main_0");
    const qint32 id = copier.CopyObject('P', &copy, 0);
    ASSERT_EQ(id, 1000);
    // Page, dynamic field row, its function group, the soft key's group, the language
    // group before its row id, the line row id, then the page's own (empty) group.
    // The text group of a language without rows still takes its id (1007).
    const qint32 ddibRow = 1001, ddibFunctions = 1002, keyFunctions = 1003, textGroup = 1005, textRow = 1006,
                 lineRow = 1004, pageFunctions = 1008;
    // Nine ids were drawn, 1000 to 1008, including 1007, which ends up with no rows under it.
    EXPECT_EQ(nextMaster(), 1009);

    const svFTAST stored = read<svFTAST>(VFTAST_Def, id);
    EXPECT_EQ(stored.Name, QStringLiteral("Main_0"));
    // The source has 0x12 here. A copied page starts without a menu key, and with a use count of 0
    // because nothing refers to it yet.
    EXPECT_EQ(stored.MenuKey, 0);
    EXPECT_EQ(stored.UseCount, 0);
    EXPECT_EQ(stored.DDIBID, id);
    EXPECT_EQ(stored.HeadlineID, id);
    EXPECT_EQ(stored.SoftKeyID, id);
    // The source held 100, but there were no rows under it, so the copy gets 0 instead of a
    // reference to an empty group.
    EXPECT_EQ(stored.StagrafID, 0);
    EXPECT_EQ(stored.StalineID, id);
    EXPECT_EQ(stored.StapagID, id);
    EXPECT_EQ(stored.FktID, pageFunctions);
    // The condition reference is carried over unchanged because no flags were passed; compare the
    // sheet copy below, where it is cleared.
    EXPECT_EQ(stored.DarkID, 77);
    EXPECT_EQ(copy.CommonID, id);

    const auto fields = rows<svDDIB>(VDDIB_Def, id);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].ID, ddibRow);
    EXPECT_EQ(fields[0].FieldID, ddibRow);
    EXPECT_EQ(fields[0].FktID, ddibFunctions);
    EXPECT_EQ(fields[0].MultiplexID, ddibRow);
    // The collection is shared, not owned, so the copied multiplex row still names 60.
    EXPECT_EQ(read<svMULTIPLEX>(VMULTIPLEX_Def, ddibRow).MuxTabID, 60);
    EXPECT_EQ(rows<svFUNCT>(VFUNCT_Def, ddibFunctions).at(0).FktParameter, QStringLiteral("A10;K3;"));
    const auto keys = rows<svSOFTKEY>(VSOFTKEY_Def, id);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Index, 3);
    EXPECT_EQ(keys[0].FktID, keyFunctions);
    EXPECT_EQ(rows<svFUNCT>(VFUNCT_Def, keyFunctions).size(), 1u);
    EXPECT_EQ(rows<svSOFTKEY>(VSOFTKEY_Def, 100).size(), 1u);  // the source keeps its own
    EXPECT_EQ(read<svHEADLINE_TEXT>(VHEADLINE_TEXT_Def, id).Text_00, QStringLiteral("Overview"));
    const svIDTAB copiedTexts = read<svIDTAB>(VIDTAB_Def, id);
    EXPECT_EQ(copiedTexts.ID_00, textGroup);
    // Language text 501 had no rows, so its slot is cleared although an id was drawn for it.
    EXPECT_EQ(copiedTexts.ID_01, 0);
    EXPECT_EQ(rows<svSTAPAG>(VSTAPAG_Def, textGroup).at(0).ID, textRow);
    EXPECT_EQ(rows<svSTALINE>(VSTALINE_Def, id).at(0).ID, lineRow);
    // The page's function group is treated differently from the line graphics: it gets the new id
    // 1008 even though it is empty.
    EXPECT_TRUE(rows<svFUNCT>(VFUNCT_Def, pageFunctions).empty());

    // Uses: base and help page, the variable of the field's function (the field's own
    // [MibID] is no use: the item is multiplexed), the text list of display 14, the
    // collection of the multiplex, the page of the soft key.
    EXPECT_EQ(read<svFTAST>(VFTAST_Def, 90).UseCount, 1);
    // Page 91 is used twice by the copy, once as help page and once through the soft key's
    // function P91.
    EXPECT_EQ(read<svFTAST>(VFTAST_Def, 91).UseCount, 2);
    EXPECT_EQ(read<svAMIB>(VAMIB_Def, 10).UseCount, 1);
    EXPECT_EQ(read<svTMIB>(VTMIB_Def, 50).UseCount, 1);
    // The comparison covers order and repeats as well, which the stored counters cannot show.
    EXPECT_EQ(noting.added, (QStringList{QStringLiteral("P90"), QStringLiteral("T50"), QStringLiteral("A10"),
                                         QStringLiteral("N60"), QStringLiteral("P91"), QStringLiteral("P91")}));
}

TEST_F(ObjectCopierTest, DanglingReferencesCountNothingAndTheCopyGoesOn)
{
    // A page function naming a deleted analog variable; a field showing a removed text list.
    svFTAST source;
    // None of the ids 77, 78 and 79 named below exists in the project. The copy must neither fail
    // on them nor clear them.
    source.CommonID = 100;
    source.Name = QStringLiteral("Orphans");
    source.DDIBID = 100;
    source.FktID = 300;
    put(VFTAST_Def, 100, source);
    function(300, QStringLiteral("A77;QPump on;"));
    svDDIB ddib;
    ddib.ParentID = 100;
    ddib.ID = 200;
    ddib.FieldID = 200;
    put(VDDIB_Def, 0, ddib);
    svFIELD field;
    field.ParentID = 200;
    field.MibType = 'A';
    field.MibID = 78;
    field.Display = 14;
    field.SymLstID = 79;
    put(VFIELD_Def, 200, field);

    svFTAST copy = source;
    const qint32 id = copier.CopyObject('P', &copy, 0);
    ASSERT_EQ(id, 1000);
    EXPECT_EQ(read<svFTAST>(VFTAST_Def, id).Name, QStringLiteral("Orphans"));
    const auto fields = rows<svDDIB>(VDDIB_Def, id);
    ASSERT_EQ(fields.size(), 1u);
    // The missing text list keeps its number 79 in the copied field; the reference is taken over
    // as it stands.
    EXPECT_EQ(read<svFIELD>(VFIELD_Def, fields[0].FieldID).SymLstID, 79);
    // CopyObject writes the new ids back into the row it was given, so copy.FktID already names
    // the copied function group.
    EXPECT_EQ(rows<svFUNCT>(VFUNCT_Def, copy.FktID).at(0).FktParameter, QStringLiteral("A77;QPump on;"));
}

TEST_F(ObjectCopierTest, ZeroReferencesStayZeroAndSheetFlagsClearConditionsAndFunctions)
{
    svFTAST source;
    source.CommonID = 100;
    source.Name = QStringLiteral("Plain");
    source.DDIBID = 0;
    source.FktID = 0;
    source.DarkID = 5;
    put(VFTAST_Def, 100, source);
    svFTAST copy = source;
    // Only the page itself needs an id, so the next one is 1001. References of 0 draw no id and
    // stay 0.
    ASSERT_EQ(copier.CopyObject('P', &copy, 0), 1000);
    EXPECT_EQ(copy.DDIBID, 0);
    EXPECT_EQ(copy.FktID, 0);
    EXPECT_EQ(copy.DarkID, 5);
    EXPECT_EQ(nextMaster(), 1001);

    function(300, QStringLiteral("K1;"));
    const long functionRows = count(VFUNCT_Def);
    // The first call has changed the row, so it is set back to the source before the second.
    copy = source;
    copy.FktID = 300;
    // With PageSheet the functions and the condition are dropped instead of copied: FktID goes
    // from 300 to 0 and DarkID from 5 to 0.
    ASSERT_EQ(copier.CopyObject('P', &copy, CObjectCopier::PageSheet), 1001);
    EXPECT_EQ(copy.FktID, 0);
    EXPECT_EQ(copy.DarkID, 0);
    EXPECT_EQ(rows<svFUNCT>(VFUNCT_Def, 300).size(), 1u);
    // The table holds as many rows as before, so no function row was copied under some other group
    // id.
    EXPECT_EQ(count(VFUNCT_Def), functionRows);
    // Other codes copy nothing.
    EXPECT_EQ(copier.CopyObject('A', &copy, 0), 0);
}

TEST_F(ObjectCopierTest, PrintRecordCopiesItsPagesUnderFreeNames)
{
    analog(10, QStringLiteral("Cycle"));
    svDMIB trigger;
    trigger.CommonID = 20;
    trigger.Name = QStringLiteral("Trigger");
    put(VDMIB_Def, 20, trigger);
    // The base record (type 11) and its pages.
    for (qint32 p : {31, 32, 33})
        page(p, 16);
    // The base record supplies the base pages: the copied head, table and foot pages must refer to
    // 31, 32 and 33 in that order.
    svPRINTRECORD base;
    base.CommonID = 30;
    base.Name = QStringLiteral("Base");
    base.State = 1;
    base.HeadPageID = 31;
    base.TabPageID = 32;
    base.FeetPageID = 33;
    put(VPRINTRECORD_Def, 30, base);
    // The record copied, with a taken successor name.
    struct {
        qint32 id;
        const char* name;
    } own[] = {{41, "Protocol_7_Head"}, {42, "Protocol_7__Tab"}, {43, "Protocol_7_Feet"}};
    for (const auto& p : own) {
        svFTAST row;
        row.CommonID = p.id;
        row.Name = QString::fromLatin1(p.name);
        row.State = 16;
        row.Lines = 12;
        row.MenuKey = 0x44;
        put(VFTAST_Def, p.id, row);
    }
    // Takes the next name in the count. Protocol_7 is the source and Protocol_8 is this record, so
    // the copy becomes Protocol_9.
    named<svPRINTRECORD>(VPRINTRECORD_Def, 45, QStringLiteral("Protocol_8"));
    svPRINTRECORD source;
    source.CommonID = 40;
    source.Name = QStringLiteral("Protocol_7");
    source.BPageID = 30;
    source.HeadPageID = 41;
    source.TabPageID = 42;
    source.FeetPageID = 43;
    source.ProtoTrgID = 20;
    // With State 0x10 this is the id of variable 10, not a time, so copying the record counts a
    // use of it. With State 0 the same number is a constant.
    source.CycleTime = 10;
    source.State = 0x10;
    put(VPRINTRECORD_Def, 40, source);

    svPRINTRECORD copy = source;
    const qint32 id = copier.CopyObject('Z', &copy, 0);
    ASSERT_EQ(id, 1000);
    const svPRINTRECORD stored = read<svPRINTRECORD>(VPRINTRECORD_Def, id);
    EXPECT_EQ(stored.Name, QStringLiteral("Protocol_9"));
    EXPECT_EQ(stored.HeadPageID, 1001);
    EXPECT_EQ(stored.TabPageID, 1002);
    EXPECT_EQ(stored.FeetPageID, 1003);
    const char* suffixes[] = {"_Head", "__Tab", "_Feet"};
    // The pages draw their ids right after the record, in the order head, table, foot. For i = 1
    // this is page 1002, named Protocol_9__Tab, with base page 32.
    for (int i = 0; i < 3; ++i) {
        const svFTAST p = read<svFTAST>(VFTAST_Def, 1001 + i);
        EXPECT_EQ(p.Name, QStringLiteral("Protocol_9") + QLatin1String(suffixes[i]));
        EXPECT_EQ(p.BPageID, 31 + i);
        EXPECT_EQ(p.State, 16);
        EXPECT_EQ(p.Lines, 12);
        EXPECT_EQ(p.MenuKey, 0);
    }
    // Base record, cycle variable and trigger each gain one use from the copied record.
    EXPECT_EQ(read<svPRINTRECORD>(VPRINTRECORD_Def, 30).UseCount, 1);
    EXPECT_EQ(read<svAMIB>(VAMIB_Def, 10).UseCount, 1);
    EXPECT_EQ(read<svDMIB>(VDMIB_Def, 20).UseCount, 1);
    // The source is unchanged.
    const svPRINTRECORD after = read<svPRINTRECORD>(VPRINTRECORD_Def, 40);
    EXPECT_EQ(after.Name, QStringLiteral("Protocol_7"));
    EXPECT_EQ(after.HeadPageID, 41);
    EXPECT_EQ(read<svFTAST>(VFTAST_Def, 41).Name, QStringLiteral("Protocol_7_Head"));

    // Without a base and with a constant cycle time: no base pages, no use of [CycleTime].
    copy = source;
    copy.BPageID = 0;
    copy.State = 0;
    ASSERT_GT(copier.CopyObject('Z', &copy, 0), 0);
    // Protocol_9 was stored by the first copy, so the count now moves on to 10.
    EXPECT_EQ(copy.Name, QStringLiteral("Protocol_10"));
    EXPECT_EQ(read<svFTAST>(VFTAST_Def, copy.HeadPageID).BPageID, 0);
    // Still the one use from the first copy; the constant cycle time of the second adds none.
    EXPECT_EQ(read<svAMIB>(VAMIB_Def, 10).UseCount, 1);
}

// Two of the three pages exist and the third does not. The copy must be undone as a whole: rows,
// use counts, drawn ids and the id in the caller's row.
TEST_F(ObjectCopierTest, FailedPrintCopyLeavesNothingBehind)
{
    analog(10, QStringLiteral("Number"));
    page(41, 16);
    page(42, 16);
    svPRINTRECORD source;
    source.CommonID = 40;
    source.Name = QStringLiteral("Broken");
    source.HeadPageID = 41;
    source.TabPageID = 42;
    source.FeetPageID = 43;  // no such page
    source.PagenumMibID = 10;
    put(VPRINTRECORD_Def, 40, source);
    const long pages = count(VFTAST_Def), records = count(VPRINTRECORD_Def);
    svPRINTRECORD copy = source;
    EXPECT_EQ(copier.CopyObject('Z', &copy, 0), 0);
    EXPECT_EQ(copy.CommonID, 40);
    EXPECT_EQ(count(VFTAST_Def), pages);
    EXPECT_EQ(count(VPRINTRECORD_Def), records);
    // The id counter is back at its starting value too, so a failed copy uses up no ids.
    EXPECT_EQ(nextMaster(), 1000);
    EXPECT_EQ(read<svAMIB>(VAMIB_Def, 10).UseCount, 0);
}
