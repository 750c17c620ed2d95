// Object tables on a project made in code: empty kinds, the two page kinds on one page,
// page buttons, hidden columns, station kinds, cell formats and the widths of the key
// and language tables.
#include "QStringPrint.h"
#include "ReportFixture.h"

using namespace report_test;

namespace {

// Writes records through the database, runs one table kind into a fresh writer and takes the RTF
// apart again. A writer gathers all it is given, so tests use a new one for each table unless two
// tables are meant to share a page.
class ObjectTables : public ReportFixture {
protected:
    // As Run opens a table: a page break and a contents entry wait for the first row.
    static int openTable(CReportWriter& writer, int kind)
    {
        // All three are set before the call because the writer uses them up with the first row. A
        // table without rows leaves no page break and no contents entry.
        writer.m_bNewPagePending = 1;
        writer.m_nContentsKind = kind;
        writer.m_bContentsPending = 1;
        return writer.WriteObjectTable(kind);
    }
    // The cells of the table rows (after the heading and the titles).
    static QList<QByteArray> rows(const QByteArray& rtf)
    {
        QList<QByteArray> found;
        qsizetype at = 0;
        // A row is recognised by the group that opens with font size 16, and it runs to the next
        // paragraph mark. The tab marks between cells stay in, as tests count them.
        while ((at = rtf.indexOf("}{\\fs16 ", at)) >= 0) {
            // The length of the search text, so that the row starts with its first cell.
            at += 8;
            const qsizetype end = rtf.indexOf("\\par ", at);
            found.append(rtf.mid(at, end - at));
        }
        return found;
    }
    qint32 addDigital(const QString& name, bool ownFunctionList, int firstFunction)
    {
        svDMIB digital;
        digital.Name = name;
        const qint32 id = add(VDMIB_Def, digital);
        // Only the id given by add can name the variable's own list, so the record is read back,
        // changed and written again under that id.
        if (ownFunctionList) {
            CDaoUserRecordset set(VDMIB_Def, db.get());
            EXPECT_EQ(set.Read(id, &digital), 0);
            digital.FktID = id;
            EXPECT_EQ(set.Write(id, &digital), 0);
        }
        // 0 stands for no function at all. Together with ownFunctionList this allows a variable
        // that names a list with nothing in it.
        if (firstFunction) {
            svFUNCT function;
            function.ParentID = id;
            function.FktID = qint16(firstFunction);
            function.Description = QStringLiteral("call");
            CDaoUserRecordset set(VFUNCT_Def, db.get());
            EXPECT_EQ(set.Write(0, &function), 0);
        }
        return id;
    }
};

// An empty kind is a success that leaves no trace: the result is 0, and the file, the contents and
// the page number are as before. Only a kind that does not exist gives -1.
TEST_F(ObjectTables, AKindWithoutRowsWritesNothing)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    const int page = writer->m_nPage;
    EXPECT_EQ(openTable(*writer, 23), 0);
    EXPECT_EQ(openTable(*writer, 17), 0);  // a table the project does not have
    EXPECT_EQ(written(*writer), QByteArray());
    EXPECT_EQ(writer->m_nContentsCount, 0);
    EXPECT_EQ(writer->m_nPage, page);
    EXPECT_EQ(writer->WriteObjectTable(99), -1);
}

TEST_F(ObjectTables, BothPageKindsShareAPageAndHiddenColumnsStayOut)
{
    svFTAST page;
    page.Name = QStringLiteral("Start");
    page.Comment = QStringLiteral("First {page}");
    add(VFTAST_Def, page);
    page.Name = QStringLiteral("Help");
    // This state makes the record a help page, listed under kind 8 instead of kind 5. The rest of
    // the record is carried over, so only name and state differ from the first page.
    page.State = 0x20;
    add(VFTAST_Def, page);
    ReportOptions options;
    auto writer = fileWriter(&options);
    ASSERT_EQ(openTable(*writer, 5), 0);
    // Set by hand instead of through openTable, which would ask for a new page as well. So there
    // is one page break for two contents entries, both with the same page number.
    writer->m_nContentsKind = 8;
    writer->m_bContentsPending = 1;
    ASSERT_EQ(writer->WriteObjectTable(8), 0);
    const QByteArray rtf = written(*writer);
    EXPECT_EQ(rtf.count("\\page"), 1);
    ASSERT_EQ(writer->m_nContentsCount, 2);
    EXPECT_EQ(writer->m_contents[0].page, writer->m_contents[1].page);
    const QList<QByteArray> cells = rows(rtf);
    ASSERT_EQ(cells.size(), 2);
    // Kind 5: the state column (width 0) and the help page (no column) are left out.
    EXPECT_EQ(cells[0].count("\\tab "), 7) << str(cells[0]);
    EXPECT_TRUE(cells[0].startsWith("Start\\tab ")) << str(cells[0]);
    EXPECT_TRUE(cells[0].contains("First \\{page\\}"));
    // The help page has fewer columns than the 7 of kind 5.
    EXPECT_EQ(cells[1].count("\\tab "), 3);
    EXPECT_EQ(braceBalance(rtf), 0);
}

TEST_F(ObjectTables, PageButtonsAreSplitFromDigitalVariables)
{
    // The first function of the list decides: one starting with 8449 puts the variable under kind
    // 20, any other used here leaves it under kind 22.
    addDigital(QStringLiteral("GoStart"), true, 8449);
    addDigital(QStringLiteral("Valve"), true, 1);
    addDigital(QStringLiteral("Lamp"), false, 0);
    // Turns up in neither list below: it names a function list, but there is no first function to
    // sort it by.
    addDigital(QStringLiteral("Orphan"), true, 0);  // its own list has no function
    ReportOptions options;
    auto buttons = fileWriter(&options);
    ASSERT_EQ(openTable(*buttons, 20), 0);
    auto digital = fileWriter(&options);
    ASSERT_EQ(openTable(*digital, 22), 0);
    auto names = [](const QList<QByteArray>& cells) {
        QStringList list;
        for (const QByteArray& cell : cells)
            list << QString::fromLatin1(cell.left(cell.indexOf("\\tab")));
        return list;
    };
    EXPECT_EQ(names(rows(written(*buttons))), QStringList{QStringLiteral("GoStart")});
    // Lamp was added after Valve but is printed before it, so the rows do not follow the order of
    // adding.
    EXPECT_EQ(names(rows(written(*digital))), (QStringList{QStringLiteral("Lamp"), QStringLiteral("Valve")}));
}

// Goes through three stages, each with its own writer: no port, a port without a driver, and a
// port with a driver and a station. The first two must write nothing, not even a contents entry.
TEST_F(ObjectTables, StationKindsNeedAPortWithADriver)
{
    ReportOptions options;
    auto none = fileWriter(&options);
    EXPECT_EQ(openTable(*none, 30), 0);
    EXPECT_EQ(written(*none), QByteArray());

    svPORT port;
    port.Name = QStringLiteral("COM1");
    port.PortType = 1;
    const qint32 portId = add(VPORT_Def, port);
    auto noDriver = fileWriter(&options);
    EXPECT_EQ(openTable(*noDriver, 30), 0);
    EXPECT_EQ(written(*noDriver), QByteArray());
    EXPECT_EQ(noDriver->m_nContentsCount, 0);

    svDRIVER driver;
    driver.Name = QStringLiteral("S7 driver");
    driver.PortID = portId;
    const qint32 driverId = add(VDRIVER_Def, driver);
    // Port and driver name each other, and neither id is known before its record is stored. So the
    // port comes first, then the driver with the port's id, and then the port is written again
    // with the driver's id.
    CDaoUserRecordset ports(VPORT_Def, db.get());
    ASSERT_EQ(ports.Read(portId, &port), 0);
    port.DriverID = driverId;
    ASSERT_EQ(ports.Write(portId, &port), 0);
    svSTATION station;
    station.ParentID = driverId;
    station.Name = QStringLiteral("Press");
    station.StationNo = 3;
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    ASSERT_EQ(stations.Write(0, &station), 0);
    // This station differs in its parent, so the single row expected below shows that stations are
    // picked by the port's driver.
    station.ParentID = driverId + 1;  // another driver's station
    station.Name = QStringLiteral("Elsewhere");
    ASSERT_EQ(stations.Write(0, &station), 0);

    auto listed = fileWriter(&options);
    EXPECT_EQ(openTable(*listed, 30), 0);
    const QList<QByteArray> cells = rows(written(*listed));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_TRUE(cells[0].startsWith("Press\\tab ")) << str(cells[0]);
    EXPECT_TRUE(written(*listed).contains("COM1 (table)")) << "the tree's label of node 30";
}

// One small project gives every format a value that can be recognised in print: ids that must come
// out as names or texts, a type as a word, a constant without its letter and braces escaped for
// RTF.
TEST_F(ObjectTables, CellFormatsFollowTheDisplayFlags)
{
    svPC pc;
    pc.Name = QStringLiteral("Line1");
    pc.PcInfo = QStringLiteral("DB10.DBW4");
    const qint32 pcId = add(VPC_Def, pc);
    const qint32 functionGroup = nextId++;
    svFUNCT function;
    function.ParentID = functionGroup;
    function.Description = QStringLiteral("Open the valve");
    CDaoUserRecordset functions(VFUNCT_Def, db.get());
    ASSERT_EQ(functions.Write(0, &function), 0);
    svAMIB analog;
    analog.Name = QStringLiteral("Temperature");
    analog.PVID = pcId;          // group 1
    analog.FktID = functionGroup;  // group 4
    analog.Type = 1;             // group 7
    // A constant is stored with a K in front and printed without it, as 120.
    analog.Oplaus = QStringLiteral("K120");  // group 3
    const qint32 analogId = add(VAMIB_Def, analog);
    svCURVE curve;
    curve.Name = QStringLiteral("Trace");
    curve.MibID1 = analogId;  // group 2
    add(VCURVE_Def, curve);
    svPORT port;
    port.Name = QStringLiteral("COM2");
    // The port names no driver here. The driver's row finds it through PortID alone.
    const qint32 portId = add(VPORT_Def, port);
    svDRIVER driver;
    driver.Name = QStringLiteral("Modbus");
    driver.PortID = portId;  // group 5
    add(VDRIVER_Def, driver);
    svRECIPE recipe;
    recipe.Name = QStringLiteral("Batch");
    add(VRECIPE_Def, recipe);
    svERRORMSG_TEXT text;
    text.ParentID = nextId++;
    text.Text_00 = QStringLiteral("Too {hot}");
    text.Text_01 = QStringLiteral("Zu hei\u00df");
    CDaoUserRecordset texts(VERRORMSG_TEXT_Def, db.get());
    ASSERT_EQ(texts.Write(text.ParentID, &text), 0);
    svERRORMSG message;
    message.Name = QStringLiteral("Overheat");
    message.TextID = text.ParentID;  // 0x800, group 14
    add(VERRORMSG_Def, message);

    ReportOptions options;
    const struct {
        int kind;
        QByteArray expected;
    } cases[] = {
        {23, "DB10.DBW4\\tab "},
        {23, "Open the valve\\tab "},
        {23, "Integer\\tab "},
        {23, "120\\tab "},
        {24, "Temperature\\tab "},
        {29, "COM2\\tab "},
        // Drivers and recipes print their names: the stations' row, whose first place is 0
        // for the marker column, is not theirs.
        {29, "Modbus\\tab "},
        {28, "Batch\\tab "},
        {2, "Too \\{hot\\}\\tab "},
    };
    // Each kind has exactly one record, so the four cases for kind 23 look for different cells in
    // the same row.
    for (const auto& c : cases) {
        auto writer = fileWriter(&options);
        ASSERT_EQ(openTable(*writer, c.kind), 0);
        const QList<QByteArray> cells = rows(written(*writer));
        ASSERT_EQ(cells.size(), 1) << c.kind;
        EXPECT_TRUE(cells[0].contains(c.expected)) << c.kind << ": " << str(cells[0]);
        // The layout may list more columns than the width row has: those stay out.
        int printed = 0;
        // A width row ends at its first negative value, and a width of 0 marks a column that is
        // not printed. Counting the positive ones gives the most tabs a row may have.
        for (const int* width = CReportWriter::ColumnWidths(c.kind); *width >= 0; ++width)
            printed += *width > 0;
        EXPECT_LE(cells[0].count("\\tab "), printed) << c.kind << ": " << str(cells[0]);
    }
    // In the second language the text of that language.
    CDaoUserRecordset common(VCOMMON_Def, db.get());
    // The project's language is kept in the common record with the key -2. It is read first so
    // that writing it back changes only the language.
    svCommon info;
    ASSERT_EQ(common.Read(-2, &info), 0);
    // Language 2 takes the second text, Text_01.
    info.LanguageID = 2;
    ASSERT_EQ(common.Write(-2, &info), 0);
    auto german = fileWriter(&options);
    ASSERT_EQ(openTable(*german, 2), 0);
    // The sharp s has the code 223 and is written as an RTF Unicode escape, with a question mark
    // for readers that do not know it.
    EXPECT_TRUE(written(*german).contains("Zu hei\\u223?\\tab "));
}

// Every column a sheet sets gets a place in its row: a width row shorter than its kind's
// layout, or one with a 0 where the layout has a value, would drop the last columns.
TEST_F(ObjectTables, EveryColumnTheSheetSetsIsPrinted)
{
    svGMIB pictures;
    pictures.Name = QStringLiteral("Icons");
    pictures.Group1 = QStringLiteral("Lists");
    pictures.Number = 4;
    pictures.Comment = QStringLiteral("Second kind");
    // With this state the record is listed under kind 16.
    pictures.State = 0x80;
    add(VGMIB_Def, pictures);
    svPMIB pointer;
    pointer.Name = QStringLiteral("Gauge");
    pointer.Group1 = QStringLiteral("Dials");
    pointer.Comment = QStringLiteral("Pressure");
    // Unlike the analog limits below, this parameter is printed just as it is stored, letters and
    // semicolons included.
    pointer.FktParameter = QStringLiteral("K1;K65;");
    add(VPMIB_Def, pointer);
    svAMIB analog;
    analog.Name = QStringLiteral("Level");
    analog.Group1 = QStringLiteral("Tank");
    // The two limits also show that the sign survives when the letter is dropped: K90 becomes 90
    // and K-5 becomes -5.
    analog.Oplaus = QStringLiteral("K90");
    analog.Uplaus = QStringLiteral("K-5");
    analog.DefVal = QStringLiteral("12");
    analog.Comment = QStringLiteral("Litres");
    add(VAMIB_Def, analog);
    svSMIB string;
    string.Name = QStringLiteral("Operator");
    string.Group1 = QStringLiteral("Shift");
    string.Length = 16;
    string.DefStr = QStringLiteral("nobody");
    string.Comment = QStringLiteral("Logged in");
    add(VSMIB_Def, string);
    svRECIPE recipe;
    recipe.Name = QStringLiteral("Dough");
    recipe.Group1 = QStringLiteral("Bakery");
    recipe.Number = 7;
    recipe.Count = 23;
    recipe.Comment = QStringLiteral("Rye");
    add(VRECIPE_Def, recipe);
    svPORT port;
    port.Name = QStringLiteral("COM2");
    svDRIVER driver;
    driver.Name = QStringLiteral("Modbus");
    driver.Group1 = QStringLiteral("Lines");
    // Keeps the port's id, but the row must show the port's name, COM2.
    driver.PortID = add(VPORT_Def, port);
    driver.StationCount = 3;
    driver.CycleTime = 250;
    driver.Comment = QStringLiteral("Hall B");
    add(VDRIVER_Def, driver);

    ReportOptions options;
    // The complete row for each kind, in column order. An empty string is a column that is printed
    // without a value; it has to be listed, or the cells after it would be compared one place too
    // early.
    const struct {
        int kind;
        QList<QByteArray> cells;
    } cases[] = {
        {16, {"Icons", "Lists", "4", "Second kind"}},
        {18, {"Gauge", "Dials", "Pressure", "K1;K65;"}},
        {23, {"Level", "Tank", "", "", "None", "90", "-5", "12", "Litres"}},
        {25, {"Operator", "Shift", "", "", "16", "nobody", "Logged in"}},
        {28, {"Dough", "Bakery", "7", "23", "", "Rye"}},
        {29, {"Modbus", "Lines", "COM2", "3", "250", "Hall B"}},
    };
    for (const auto& c : cases) {
        auto writer = fileWriter(&options);
        ASSERT_EQ(openTable(*writer, c.kind), 0);
        const QList<QByteArray> cells = rows(written(*writer));
        ASSERT_EQ(cells.size(), 1) << c.kind;
        // Each cell ends in "\tab ".
        QList<QByteArray> values;
        QByteArray rest = cells[0];
        while (!rest.isEmpty()) {
            // Splits at each tab mark, which is 5 characters long: "Dough\tab Bakery\tab " gives
            // two values. Two marks in a row give an empty value, and text after the last mark is
            // left out.
            const qsizetype end = rest.indexOf("\\tab ");
            if (end < 0)
                break;
            values.append(rest.left(end));
            rest = rest.mid(end + 5);
        }
        EXPECT_EQ(values, c.cells) << c.kind << ": " << str(cells[0]);
    }
}

TEST_F(ObjectTables, KeysAndLanguagesTakeTheLastTwoWidthRows)
{
    // ColumnWidths returns a pointer into the table of widths, so this compares addresses: the two
    // kinds must share the very same row, not just equal numbers.
    EXPECT_EQ(CReportWriter::ColumnWidths(55), CReportWriter::ColumnWidths(52));
    EXPECT_EQ(CReportWriter::ColumnWidths(56), CReportWriter::ColumnWidths(53));
    ReportOptions options;
    auto writer = fileWriter(&options);
    ASSERT_EQ(openTable(*writer, 56), 0);  // the project's first language
    const QList<QByteArray> cells = rows(written(*writer));
    ASSERT_EQ(cells.size(), 1);
    // A tab follows each printed cell, so the language table shows 15 columns.
    EXPECT_EQ(cells[0].count("\\tab "), 15) << str(cells[0]);
}

}  // namespace
