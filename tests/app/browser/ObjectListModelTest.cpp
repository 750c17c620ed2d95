/*
 * Fills the object list model from tables in a project database and checks the rows, headers and
 * cell texts each kind of list shows. A test writes its records with add(), calls fill() with a
 * node number and, where needed, a context for panel type, start page or service flag, then reads
 * the display texts back. Later tests change the tables through a second recordset and call
 * refresh(), which has to bring an already filled model up to date. Column layouts are stored in
 * the same database, so a test with its own layout writes it before the fill.
 */
#include "BrowserFixture.h"
#include "PrivateProfile.h"
#include "Transaction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using ObjectListModelTest = BrowserFixture;

TEST_F(ObjectListModelTest, AnalogVariablesWithTheirReferencesSortedByName)
{
    svPC pc;
    pc.CommonID = 50;
    pc.Name = QStringLiteral("PLC_1");
    pc.PcInfo = QStringLiteral("DB10.DBW4");
    add(VPC_Def, pc);
    svFUNCT function;
    function.ParentID = 2;
    function.Description = QStringLiteral("Set bit");
    add(VFUNCT_Def, function);
    // This one variable follows two references: 50 leads to the connection row added above, and
    // FktID 2 to the function row whose ParentID is 2.
    svAMIB b = analog(2, QStringLiteral("beta"), 50);
    b.FktID = 2;
    b.Type = 11;
    b.Oplaus = QStringLiteral("A1");
    add(VAMIB_Def, analog(1, QStringLiteral("Gamma")));
    add(VAMIB_Def, b);
    add(VAMIB_Def, analog(3, QStringLiteral("Alpha")));

    ObjectListModel model;
    ASSERT_EQ(fill(model, 23), ObjectListModel::Complete);
    EXPECT_EQ(headers(model), QString("Name,Group,PLC connection,Function,Type,Upper limit,Lower limit,Default value,Comment")
                                  .split(u','));
    // The default row is never listed; the list starts sorted by its first column.
    EXPECT_EQ(column(model, 0), QStringList({"Alpha", "beta", "Gamma"}));
    // Key 2 is "beta", in the middle: sorting ignores case. A plain comparison of character codes
    // would put "Gamma" before it.
    EXPECT_EQ(model.keyAt(1), 2);
    EXPECT_EQ(model.cellText(1, 2), QStringLiteral("DB10.DBW4"));
    EXPECT_EQ(model.cellText(1, 3), QStringLiteral("Set bit"));
    EXPECT_EQ(model.cellText(1, 4), QStringLiteral("Floating point"));
    EXPECT_EQ(model.cellText(1, 5), QStringLiteral("Gamma"));  // limit "A1": the variable's name
    EXPECT_EQ(model.cellText(0, 5), QStringLiteral("100"));    // a constant limit "K100"
    // A reference below 1 shows nothing.
    EXPECT_EQ(model.cellText(0, 2), QString());
    // rowOfKey() goes the other way from keyAt(): key 3 is "Alpha", which sorts to row 0.
    EXPECT_EQ(model.rowOfKey(3), 0);
}

TEST_F(ObjectListModelTest, OnlyTheDefaultRowGivesAnEmptyListInStateOne)
{
    table(VAMIB_Def);
    ObjectListModel model;
    EXPECT_EQ(fill(model, 23), ObjectListModel::Empty);
    EXPECT_EQ(model.rowCount(), 0);
    // An empty list still has its nine columns, unlike a list without a device, which has none.
    EXPECT_EQ(model.columnCount(), 9);
    // A missing table lists nothing either.
    EXPECT_EQ(fill(model, 25), ObjectListModel::Empty);
    // A row written later shows once the list looks again.
    add(VAMIB_Def, analog(4, QStringLiteral("Late")));
    ASSERT_EQ(fill(model, 23), ObjectListModel::Complete);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(ObjectListModelTest, PageListMarksStartAndErrorPagesAndListsOnlyItsKind)
{
    // The state decides which list a page belongs to: 0 goes to node 5, 0x40 to node 6 and 0x20 to
    // node 8. State 1 shows in node 5 only while the service flag is set.
    auto page = [&](qint32 id, const char* name, quint8 state) {
        svFTAST p;
        p.CommonID = id;
        p.Name = QString::fromLatin1(name);
        p.State = state;
        add(VFTAST_Def, p);
    };
    page(1, "Start", 0);
    page(2, "Alarm", 0);
    page(3, "Plain", 0);
    page(4, "Window", 0x40);
    page(5, "Help", 0x20);
    page(6, "Service", 1);
    ListContext c = context();
    // The start and error pages are named by the context, not by the page rows, so they are set
    // before the fill.
    c.startPageId = 1;
    c.errorPageId = 2;

    ObjectListModel model;
    ASSERT_EQ(fill(model, 5, c), ObjectListModel::Complete);
    // Column 0 is the marker column; the list is sorted by the name in column 1.
    EXPECT_EQ(column(model, 1), QStringList({"Alarm", "Plain", "Start"}));
    // In sorted order: "Alarm" is the error page 2, "Plain" is neither, and "Start" is the start
    // page 1.
    EXPECT_EQ(column(model, 0), QStringList({"!", "", "*"}));
    EXPECT_EQ(model.sortColumn(), 1);

    // Nodes 6 and 8 have no marker column, so the name moves to column 0.
    ASSERT_EQ(fill(model, 6, c), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 0), QStringList({"Window"}));
    ASSERT_EQ(fill(model, 8, c), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 0), QStringList({"Help"}));
    // The flag swaps the list's contents: the service page replaces the ordinary pages instead of
    // joining them.
    c.serviceFlag = true;
    ASSERT_EQ(fill(model, 5, c), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 1), QStringList({"Service"}));
    EXPECT_EQ(column(model, 0), QStringList({"+"}));
}

TEST_F(ObjectListModelTest, StationListsShowTheStationsOfTheirPortsDriver)
{
    // The stations are reached over three steps: node 30 stands for port type 1, that port names
    // driver 20, and the driver's StationID 77 is the ParentID of its stations. "Other" hangs on
    // 78 and must stay out.
    svPORT port;
    port.CommonID = 10;
    port.PortType = 1;  // node 30
    port.DriverID = 20;
    add(VPORT_Def, port);
    svDRIVER driver;
    driver.CommonID = 20;
    driver.StationID = 77;
    add(VDRIVER_Def, driver);
    auto station = [&](qint32 parent, const char* name, qint16 number) {
        svSTATION s;
        s.ParentID = parent;
        s.Name = QString::fromLatin1(name);
        s.StationNo = number;
        add(VSTATION_Def, s);
    };
    // 0x8003 is the top bit plus 3, so this station shows "!" in column 0 and "3" as its number.
    station(77, "S2", qint16(0x8003));
    station(77, "S1", 5);
    station(78, "Other", 1);

    ObjectListModel model;
    ASSERT_EQ(fill(model, 30), ObjectListModel::Complete);
    // [PcInfo] is no field of VSTATION: its column stays hidden.
    EXPECT_EQ(headers(model), QString(" ,Name,Group,Station,Line,Link,Data master,Comment").split(u','));
    EXPECT_EQ(column(model, 1), QStringList({"S1", "S2"}));
    // [StationNo] twice: the top bit as "!", then the number without it.
    EXPECT_EQ(column(model, 0), QStringList({"", "!"}));
    EXPECT_EQ(column(model, 3), QStringList({"5", "3"}));
    // The stations of one driver share the key 77, so the key cannot tell these rows apart; the
    // row's own id is there for that.
    EXPECT_GT(model.idAt(0), 0);
    EXPECT_EQ(model.keyAt(0), 77);

    // Port 2 has no port row: nothing is listed.
    EXPECT_EQ(fill(model, 31), ObjectListModel::Empty);
    // Without a port row the lookup yields the largest signed 32-bit number, a parent that none of
    // the stations here has.
    EXPECT_EQ(StationParentForNode(db.get(), 31), 2147483647);
}

TEST_F(ObjectListModelTest, DigitalVariablesSplitByWhetherTheirFunctionOpensAPage)
{
    svFTAST page;
    page.CommonID = 9;
    page.Name = QStringLiteral("Motors");
    add(VFTAST_Def, page);
    auto digital = [&](qint32 id, const char* name, qint32 function) {
        svDMIB d;
        d.CommonID = id;
        d.Name = QString::fromLatin1(name);
        d.FktID = function;
        add(VDMIB_Def, d);
    };
    // The owner is the value a variable carries in its FktID; the row's own FktID holds the
    // function code instead.
    auto functionRow = [&](qint32 owner, qint16 code, const char* parameter) {
        svFUNCT f;
        f.ParentID = owner;
        f.FktID = code;
        f.FktParameter = QString::fromLatin1(parameter);
        add(VFUNCT_Def, f);
    };
    digital(1, "OpensPage", 1);
    // Code 0x2101 with parameter "P9" opens page 9, so variable 1 belongs to node 20 and shows
    // that page's name, "Motors".
    functionRow(1, 0x2101, "P9");
    digital(2, "SetsBit", 2);
    functionRow(2, 0x1000, "");
    digital(3, "Plain", 0);
    digital(4, "Dangling", 4);  // names a function that is gone

    ObjectListModel model;
    ASSERT_EQ(fill(model, 20), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 0), QStringList({"OpensPage"}));
    // The extra column shows the page the function opens, under the kind's name.
    EXPECT_EQ(headers(model).last(), QStringLiteral("Page"));
    EXPECT_EQ(model.cellText(0, model.columnCount() - 1), QStringLiteral("Motors"));

    // What does not open a page lands here, including a variable without a function and one whose
    // function row is missing. No variable drops out of both lists.
    ASSERT_EQ(fill(model, 22), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 0), QStringList({"Dangling", "Plain", "SetsBit"}));
    EXPECT_EQ(model.columnCount(), 7);  // no extra column on a graphic panel

    // On a text panel the start number from Project.ini, or "none".
    PrivateProfile(projectFolder + QStringLiteral("Project.ini"))
        .writeInt(QStringLiteral("Start_number_DMIB"), QStringLiteral("ID_3"), 12);
    ASSERT_EQ(fill(model, 22, context(1)), ObjectListModel::Complete);
    ASSERT_EQ(model.columnCount(), 8);
    EXPECT_EQ(headers(model).last(), QStringLiteral("Start number"));
    // In sorted order the rows are "Dangling", "Plain" and "SetsBit". The entry ID_3 belongs to
    // variable 3, "Plain", so 12 stands in the middle.
    EXPECT_EQ(column(model, 7), QStringList({g_strNoneElement, QStringLiteral("12"), g_strNoneElement}));
}

TEST_F(ObjectListModelTest, TextListsAndSemigraphicListsByTheirIndexRow)
{
    auto list = [&](qint32 id, const char* name, qint32 index, quint8 state, qint16 first) {
        svTMIB t;
        t.CommonID = id;
        t.Name = QString::fromLatin1(name);
        t.IndexID = index;
        add(VTMIB_Def, t);
        // The index row is tied to the list by ParentID and is written only for a positive index.
        // "NoIndex" therefore has none of its own.
        if (index > 0) {
            svTMIBTAB tab;
            tab.ParentID = index;
            tab.State = state;
            tab.First = first;
            add(VTMIBTAB_Def, tab);
        }
    };
    list(1, "Texts", 100, 1, 7);
    // State 10 makes this a semigraphic list, while state 1 above leaves "Texts" among the text
    // lists.
    list(2, "Symbols", 200, 10, 0);
    list(3, "NoIndex", 0, 0, 0);

    ObjectListModel model;
    ASSERT_EQ(fill(model, 13), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 0), QStringList({"NoIndex", "Texts"}));
    // Without an index the default index row decides, which is no semigraphic list.
    ASSERT_EQ(fill(model, 14), ObjectListModel::Complete);
    EXPECT_EQ(column(model, 0), QStringList({"Symbols"}));
    // A text panel shows the first number of lists whose index row has bit 0.
    ASSERT_EQ(fill(model, 13, context(1)), ObjectListModel::Complete);
    // "NoIndex" sorts first and has no number to show; "Texts" shows the 7 from its index row.
    EXPECT_EQ(column(model, model.columnCount() - 1), QStringList({"", "7"}));
}

TEST_F(ObjectListModelTest, LanguageListNotesCurrentLanguageAndPromSlots)
{
    // One record serves for both languages. State is set only before the second add, which makes
    // "Deutsch" the current language.
    svLNGUDEFTAB l;
    l.CommonID = 1;
    l.Name = QStringLiteral("English");
    l.PromID = 2;
    add(VLNGUDEFTAB_Def, l);
    l.CommonID = 2;
    l.Name = QStringLiteral("Deutsch");
    l.State = 1;
    l.PromID = 1;
    add(VLNGUDEFTAB_Def, l);

    ObjectListModel model;
    ASSERT_EQ(fill(model, 56), ObjectListModel::Complete);
    EXPECT_EQ(model.columnCount(), 15);
    EXPECT_EQ(model.currentLanguageKey(), 2);
    // Position n holds the key of the language with PromID n + 1: "Deutsch", key 2, has slot 1 and
    // "English", key 1, has slot 2. Free slots hold -1.
    EXPECT_EQ(model.languageSlots(), (std::array<qint32, 4>{2, 1, -1, -1}));
    // A text panel shows name, state and PROM slot only.
    ASSERT_EQ(fill(model, 56, context(1)), ObjectListModel::Complete);
    EXPECT_EQ(headers(model), QStringList({"Name", "State", "PROM"}));
}

TEST_F(ObjectListModelTest, WithoutADeviceNothingIsListed)
{
    add(VAMIB_Def, analog(1, QStringLiteral("A")));
    ListContext c = context();
    // The table does hold a variable, so the empty list comes from the missing device alone.
    c.hasDevice = false;
    ObjectListModel model;
    fill(model, 23, c);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(ObjectListModelTest, RowsOfOtherWritersAppearChangeAndVanishOnTheNextRefresh)
{
    svPC pc;
    pc.CommonID = 50;
    pc.PcInfo = QStringLiteral("MW10");
    add(VPC_Def, pc);
    for (int i = 1; i <= 5; ++i)
        add(VAMIB_Def, analog(i, QStringLiteral("V%1").arg(i), 50));
    ObjectListModel model;
    // Follows the model's signals throughout the test and aborts on an insert, removal or change
    // that breaks the rules of Qt's item models.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(fill(model, 23), ObjectListModel::Complete);
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.cellText(0, 2), QStringLiteral("MW10"));
    // Set up after the fill, so it counts only what refresh() appends.
    QSignalSpy appended(&model, &ObjectListModel::rowsAppended);

    CDaoUserRecordset other(VAMIB_Def, db.get());
    svAMIB row = analog(6, QStringLiteral("V6"));
    // Key 0 appends a new row. The write to key 2 below replaces an existing one, which is why
    // that row is read first: its other fields have to survive the renaming.
    ASSERT_EQ(other.Write(0, &row), 0);
    ASSERT_EQ(other.Read(2, &row), 0);
    row.Name = QStringLiteral("Renamed");
    ASSERT_EQ(other.Write(2, &row), 0);
    ASSERT_EQ(other.Del(3, 0, false), 0);  // detached: the key is negated
    ASSERT_EQ(model.refresh(), 0);
    // refresh() does not sort. "Renamed" keeps the place of V2 although it would sort before "V1",
    // and the new row goes to the end.
    EXPECT_EQ(column(model, 0), QStringList({"V1", "Renamed", "V4", "V5", "V6"}));
    ASSERT_EQ(appended.count(), 1);
    // The signal carries the first appended row. With V3 gone four rows remain, 0 to 3, so V6
    // arrives as row 4.
    EXPECT_EQ(appended.at(0).at(0).toInt(), 4);

    ASSERT_EQ(other.Del(4, 0, true), 0);
    CDaoUserRecordset connections(VPC_Def, db.get());
    pc.PcInfo = QStringLiteral("MW12");
    // The variables that show this connection are not written themselves; a change in the table
    // they refer to has to reach their cells as well.
    ASSERT_EQ(connections.Write(50, &pc), 0);
    ASSERT_EQ(model.refresh(), 0);
    EXPECT_EQ(column(model, 0), QStringList({"V1", "Renamed", "V5", "V6"}));
    EXPECT_EQ(model.cellText(0, 2), QStringLiteral("MW12"));

    // Nothing changed: nothing is read.
    ASSERT_EQ(model.refresh(), 0);
    EXPECT_EQ(model.rowCount(), 4);
    // The first call turns the order to descending, the second back to ascending. That moves
    // "Renamed" to its sorted place, and the rows are now "Renamed", "V1", "V5", "V6".
    model.sortByColumn(0);
    model.sortByColumn(0);

    // Rows gone in two runs leave in two removals, each run whole.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    for (const long key : {1, 2, 6})
        ASSERT_EQ(other.Del(key, 0, false), 0);
    ASSERT_EQ(model.refresh(), 0);
    EXPECT_EQ(column(model, 0), QStringList({"V5"}));
    ASSERT_EQ(removed.count(), 2);
    // The runs go from the bottom up, so the row numbers of those still to come stay valid: first
    // row 3 (V6), then rows 0 to 1 (keys 2 and 1) in one signal.
    EXPECT_EQ(std::pair(removed.at(0).at(1).toInt(), removed.at(0).at(2).toInt()), std::pair(3, 3));
    EXPECT_EQ(std::pair(removed.at(1).at(1).toInt(), removed.at(1).at(2).toInt()), std::pair(0, 1));
}

TEST_F(ObjectListModelTest, ChangesTheJournalCannotTellRefillTheListKeepingItsOrder)
{
    for (int i = 1; i <= 4; ++i)
        add(VAMIB_Def, analog(i, QStringLiteral("V%1").arg(i)));
    ObjectListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(fill(model, 23), ObjectListModel::Complete);
    ASSERT_TRUE(model.sortByColumn(0));  // descending now
    {
        // Nothing commits this transaction, so leaving the block undoes the write of V9, and the
        // list must not show that row.
        dao::Transaction tx(*db);
        CDaoUserRecordset set(VAMIB_Def, db.get());
        svAMIB row = analog(9, QStringLiteral("V9"));
        ASSERT_EQ(set.Write(0, &row), 0);
    }  // rolled back
    add(VAMIB_Def, analog(5, QStringLiteral("V5")));
    ASSERT_EQ(model.refresh(), 0);
    // A row merely appended would stand last. V5 at the top shows that the list was filled again
    // and sorted in the descending order chosen before.
    EXPECT_EQ(column(model, 0), QStringList({"V5", "V4", "V3", "V2", "V1"}));
    EXPECT_TRUE(model.sortDescending());
}

TEST_F(ObjectListModelTest, SortingToggleAndTypeAheadInANumericColumn)
{
    // The trend list with a layout of its own: name and the number of values (Integer).
    CDaoUserRecordset stored(VLISTSTRUCT_Def, db.get());
    svListStruct layout;
    // The layout number is not the node number: node 19 takes its columns from layout 13.
    layout.CommonID = 13;
    layout.Name = QStringLiteral("VHMIB");
    layout.Count = 2;
    layout.Display = 'H';
    // Fields, widths and types are parallel lists, each entry closed by a comma, and Count gives
    // the number of columns.
    layout.TableField = QStringLiteral("[Name],[ValueNumber],");
    layout.FieldSize = QStringLiteral("80,40,");
    layout.FieldType = QStringLiteral("0,0,");
    ASSERT_EQ(stored.Write(13, &layout), 0);
    // The values are picked for the edge cases: -3 needs a signed comparison, 5 against 12 would
    // go wrong as text, and the two 12s show whether equal rows keep their order.
    const qint16 numbers[] = {30, 5, 12, 12, 40, -3};
    for (int i = 0; i < 6; ++i) {
        svHMIB h;
        h.CommonID = i + 1;
        h.Name = QStringLiteral("T%1").arg(i + 1);
        h.ValueNumber = numbers[i];
        add(VHMIB_Def, h);
    }
    ObjectListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(fill(model, 19), ObjectListModel::Complete);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.columnKind(1), SortSigned16);

    // The list was sorted by name, so choosing a new column starts ascending; only choosing the
    // same column again reverses it.
    ASSERT_TRUE(model.sortByColumn(1));
    EXPECT_FALSE(model.sortDescending());
    EXPECT_EQ(column(model, 1), QStringList({"-3", "5", "12", "12", "30", "40"}));
    // Equal values keep their order: T3 before T4.
    EXPECT_EQ(column(model, 0).mid(2, 2), QStringList({"T3", "T4"}));
    // Typing "1" and "2": the first row whose value is 12 or more.
    EXPECT_EQ(model.findTyped(QStringLiteral("1"), true, -1), 1);
    // "1" stopped at row 1, whose value 5 is the first not below 1. The search for "12" goes on
    // from that row and ends at row 2.
    EXPECT_EQ(model.findTyped(QStringLiteral("12"), false, 1), 2);
    // No row holds 13, so the next larger value, 30 in row 4, is taken.
    EXPECT_EQ(model.findTyped(QStringLiteral("13"), true, -1), 4);
    // Beyond the largest value the search stays on the last row instead of failing.
    EXPECT_EQ(model.findTyped(QStringLiteral("99"), true, -1), 5);
    // A lone minus sign is no number yet and lands where 0 would, on the 5 in row 1 and not on the
    // -3 above it.
    EXPECT_EQ(model.findTyped(QStringLiteral("-"), true, -1), 1);

    ASSERT_TRUE(model.sortByColumn(1));
    EXPECT_TRUE(model.sortDescending());
    EXPECT_EQ(column(model, 1), QStringList({"40", "30", "12", "12", "5", "-3"}));
    // Descending, the answer is the last row whose value is still 12 or more: of the two 12s in
    // rows 2 and 3, the lower one.
    EXPECT_EQ(model.findTyped(QStringLiteral("12"), true, -1), 3);
    // Another column sorts ascending again.
    ASSERT_TRUE(model.sortByColumn(0));
    EXPECT_FALSE(model.sortDescending());
    // Text columns are searched without regard to case, so "t4" finds "T4".
    EXPECT_EQ(model.findTyped(QStringLiteral("t4"), true, -1), 3);
    // The layout row came from the project, not from the built-in layouts.
    EXPECT_EQ(headers(model), QStringList({"Name", "Group"}));
}

TEST_F(ObjectListModelTest, LayoutTableUnlikeItsDefinitionIsMadeAnew)
{
    dao::Error error;
    // [Count] as text: the stored layouts cannot be read as they are.
    ASSERT_TRUE(db->execute("CREATE TABLE VLISTSTRUCT (CommonID INTEGER, Name TEXT, Count TEXT(5))", &error));
    // The row bears the layout number that is read below, so a store that kept the old table would
    // come across it.
    ASSERT_TRUE(db->execute("INSERT INTO VLISTSTRUCT VALUES (5, 'VAMIB', 'x')", &error));
    ListLayoutStore store;
    // Opening has to succeed although the table in the database does not fit.
    ASSERT_TRUE(store.open(db.get()));
    svListStruct layout;
    bool stored = true;
    ASSERT_TRUE(store.read(5, &layout, &stored));
    EXPECT_FALSE(stored);  // the built-in layout
    EXPECT_EQ(layout.Count, 9);
    layout.FieldSize = QStringLiteral("90,");
    ASSERT_TRUE(store.write(layout));
    // The same number now comes from the table, which shows that the table made anew can be
    // written and read.
    ASSERT_TRUE(store.read(5, &layout, &stored));
    EXPECT_TRUE(stored);
    EXPECT_EQ(layout.FieldSize, QStringLiteral("90,"));
    // The fallback covers known layout numbers only; for others read() returns false.
    EXPECT_FALSE(store.read(25, &layout));  // no such layout number
}

// A column the user set up to hide negatives (0x5000) or cut the sign bit (0x6000) shows a
// Byte field as a number, as it shows an Integer or a Long.
TEST_F(ObjectListModelTest, AByteColumnWithoutNegativesOrSignBitShowsANumber)
{
    svAMIB a = analog(1, QStringLiteral("Level"));
    a.Type = 11;
    // 0x82 is the sign bit 0x80 plus 2, so cutting that bit leaves the 2 expected below.
    a.DecimalSet = 0x82;
    add(VAMIB_Def, a);
    ListLayoutStore store;
    ASSERT_TRUE(store.open(db.get()));
    svListStruct layout;
    // The built-in layout is read first, so that the fields not set below keep usable values.
    ASSERT_TRUE(store.read(5, &layout));
    layout.TableField = QStringLiteral("[Name],[Group1],[PVID],[FktID],[Type],[DecimalSet],[Uplaus],[DefVal],[Comment],");
    // The type entries are hexadecimal without a prefix and match the fields by position: the
    // fifth, 5000, belongs to [Type] and the sixth, 6000, to [DecimalSet].
    layout.FieldType = QStringLiteral("0,0,100,400,5000,6000,300,8000,0,");
    ASSERT_TRUE(store.write(layout));
    store.close();

    ObjectListModel model;
    ASSERT_EQ(fill(model, 23), ObjectListModel::Complete);
    // In the first test the same Type 11 reads "Floating point"; with 0x5000 on the column the
    // bare number is shown.
    EXPECT_EQ(model.cellText(0, 4), QStringLiteral("11"));
    EXPECT_EQ(model.cellText(0, 5), QStringLiteral("2"));
}

}  // namespace
