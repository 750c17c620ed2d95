// The controller symbol import on a copy of the demo project, with the stand-in plug-in of
// the symbolic protocols: symbol file bytes, symbol databases, Project.ini and the binding
// of PLC variables.
#include "DocumentFixture.h"

#include "CPlcDriverList.h"
#include "CSymbolImport.h"
#include "ExchangeServices.h"
#include "ProjectCodeGenerator.h"
#include "PlcDriverHost.h"
#include "PrivateProfile.h"
#include "Statement.h"
#include "SymbolDatabase.h"
#include "StockSqlite.h"
#include "SymbolFiles.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>

namespace {

class ProgramHost final : public PlcDriverHost {
public:
    QString folder;
    QString programFolder() const override { return folder; }
    QString languageCode() const override { return QStringLiteral("GB"); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    // A null document gives a null database.
    dao::Database* database(CVisuDoc* document) const override { return document ? document->GetDatabase() : nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

// One workbook row: column 1 kind, 3 access, 5 name, 7 type.
struct Row {
    const char* kind;
    const char* access;
    QString name;
    const char* type;
};

// Builds one expected 48-byte record of the symbol file. A station's root record uses the same
// layout but carries the station's LineNo in the parent field and its LinkNo in the size field.
QByteArray record(const char* name, int depth, int parent, int sibling, int kind, int size)
{
    QByteArray r(48, '\0');
    const QByteArray n(name);
    // The name overwrites the zeros in place, so the record keeps its 48 bytes and the name its
    // zero padding. It must stay within 32 bytes, or the depth written next would overwrite its
    // end.
    r.replace(0, n.size(), n);
    auto put = [&r](int at, quint32 v, int bytes) {
        // Lowest byte first: a size of 12 is stored at offset 39 as 0C 00 00 00.
        for (int i = 0; i < bytes; ++i)
            r[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(32, quint32(depth), 2);
    put(34, quint32(parent), 2);
    put(36, quint32(sibling), 2);
    put(38, quint32(kind), 1);
    put(39, quint32(size), 4);
    return r;
}

// Opens the demo project with the plug-in loaded and offers writers for the rows and files an
// import reads, and readers for what it leaves behind. The import runs wholly in the constructor
// of CSymbolImport, so a test prepares everything first and checks right after that line.
class SymbolImportTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SYMBOLIC_PLUGIN), program.filePath(QStringLiteral("PLC___Symbolic.so"))));
        host.folder = program.path() + u'/';
        // The host has to be in place before ScanDrivers below, since the folder with the plug-in
        // is known only through it.
        setPlcDriverHost(&host);
        doc = openDemo();
        ASSERT_TRUE(doc);
        // Only the drivers a test makes take part.
        ASSERT_TRUE(doc->GetDatabase()->execute(
            "UPDATE VDRIVER SET ProtocolType = 0 WHERE ProtocolType IN (1440, 1441)", nullptr));
        list = std::make_unique<CPlcDriverList>();
        list->ScanDrivers();
        ASSERT_NE(CPlcDriverList::FindPlcDriver(1440), nullptr);
        PrivateProfile::clearCache();
    }
    void TearDown() override
    {
        // The document goes first, then the driver list, and only then is the host withdrawn. The
        // host is a member of this fixture, so the global pointer must not outlive it.
        doc.reset();
        list.reset();
        setPlcDriverHost(nullptr);
        DocumentFixture::TearDown();
    }
    QString folder() const { return doc->GetProjectFolder(); }
    // Writes a port and a driver that uses it. The port type decides the name of the symbol file:
    // type 7 gives TCP7.SMB.
    qint32 driver(const QString& name, qint32 portType, qint16 protocol = 1440)
    {
        svPORT port;
        port.CommonID = doc->GetNewMasterID();
        port.Name = QStringLiteral("Port_") + name;
        port.PortType = portType;
        EXPECT_EQ(doc->recordset(TabPort)->Write(port.CommonID, &port), 0);
        svDRIVER d;
        d.CommonID = doc->GetNewMasterID();
        d.Name = name;
        d.PortID = port.CommonID;
        d.StationID = d.CommonID;
        d.ProtocolType = protocol;
        EXPECT_EQ(doc->recordset(TabDriver)->Write(d.CommonID, &d), 0);
        return d.CommonID;
    }
    // The row's id is given by the table on writing, so it is looked up again by name. A test
    // should therefore not use a station name twice.
    qint32 station(qint32 driverId, const QString& name, qint16 lineNo = 0, qint16 linkNo = 0)
    {
        svSTATION s;
        s.ParentID = driverId;
        s.Name = name;
        s.LineNo = lineNo;
        s.LinkNo = linkNo;
        EXPECT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
        return qint32(scalar("SELECT ID FROM VSTATION WHERE Name = ?1", name));
    }
    // Gives the first column of the first row, or -1 when the statement fails or finds no row.
    // Tests rely on this: -1 for a name means that there is no such row, while a COUNT query
    // answers 0.
    qint64 scalar(const char* sql, const QString& text)
    {
        dao::Error error;
        dao::Statement* st = doc->GetDatabase()->statement(sql, &error);
        if (!st)
            return -1;
        dao::StatementScope scope(st);
        st->bindText(1, text);
        return st->step() == SQLITE_ROW ? st->columnInt(0) : -1;
    }
    // Writes a station's symbol sheet. Row 0 takes the column titles, so the symbols start at row
    // 1, and the columns a Row doesn't cover stay empty apart from the first.
    void workbook(const QString& fileName, const QList<Row>& rows)
    {
        Workbook book;
        WorkbookSheet& sheet = book.addSheet(QStringLiteral("access_vars"));
        for (int c = 0; c < 8; ++c)
            sheet.setCell(0, c, QStringLiteral("C%1").arg(c));
        int r = 1;
        for (const Row& row : rows) {
            sheet.setCell(r, 0, QStringLiteral("x"));
            sheet.setCell(r, 1, QString::fromLatin1(row.kind));
            sheet.setCell(r, 3, QString::fromLatin1(row.access));
            sheet.setCell(r, 5, row.name);
            sheet.setCell(r, 7, QString::fromLatin1(row.type));
            ++r;
        }
        // The result is true in a condition when writing failed, hence the negated check.
        ASSERT_FALSE(writeWorkbook(folder() + fileName, book));
    }
    // The symbol name goes into Symbol_Offs. Adr_Base and Adr_Offs are not set here, so an address
    // read back later was put there by the import.
    qint32 pc(const QString& name, const QString& symbol, qint32 driverId, qint32 stationId)
    {
        svPC row;
        row.CommonID = doc->GetNewMasterID();
        row.Name = name;
        row.Symbol_Offs = symbol;
        row.DriverID = driverId;
        row.StationID = stationId;
        row.Length = 2;
        EXPECT_EQ(doc->recordset(TabPc)->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    svPC readPc(qint32 id)
    {
        svPC row;
        EXPECT_EQ(doc->recordset(TabPc)->Read(id, &row), 0);
        return row;
    }
    // Reads a station's symbol database from start to end. Rows without a name are left out, and a
    // database that can't be opened fails the test, so an empty result means that the database
    // exists but holds no named symbol.
    QList<svSymbol> symbols(const QString& stationName)
    {
        dao::Error error;
        auto db = OpenSymbolDatabase(SymbolDatabasePath(folder(), stationName), &error);
        QList<svSymbol> rows;
        EXPECT_TRUE(db);
        if (!db)
            return rows;
        CDaoUserRecordset set(Symbol_Offs_Def, db.get());
        svSymbol row;
        for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
            if (!row.Symbolname.isEmpty())
                rows.append(row);
        return rows;
    }
    // Lays down a symbol database as an earlier import would have left it.
    void putSymbols(const QString& stationName, const QList<svSymbol>& rows)
    {
        const QString path = SymbolDatabasePath(folder(), stationName);
        ASSERT_TRUE(CreateSymbolDatabase(path));
        dao::Error error;
        auto db = OpenSymbolDatabase(path, &error);
        ASSERT_TRUE(db);
        CDaoUserRecordset set(Symbol_Offs_Def, db.get());
        for (svSymbol row : rows)
            ASSERT_EQ(set.Write(0, &row), 0);
    }
    // A missing file gives an empty array, so a comparison with expected bytes or a size fails for
    // it too.
    QByteArray fileBytes(const QString& name)
    {
        QFile file(folder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString ini(const char* section, const char* key)
    {
        PrivateProfile::clearCache();
        return PrivateProfile(folder() + QStringLiteral("Project.ini"))
            .getString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // Writes to the AutoCreate section only, and clears the cache so that the next import sees the
    // change.
    void setIni(const char* key, const char* value)
    {
        PrivateProfile(folder() + QStringLiteral("Project.ini"))
            .writeString(QStringLiteral("AutoCreate"), QString::fromLatin1(key), QString::fromLatin1(value));
        PrivateProfile::clearCache();
    }

    // Members are destroyed in reverse order, so this folder with the plug-in file goes after the
    // document and the driver list.
    QTemporaryDir program;
    ProgramHost host;
    std::unique_ptr<CPlcDriverList> list;
    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(SymbolImportTest, WorkbookBecomesSymbolFileRecordsAndDatabase)
{
    const qint32 d = driver(QStringLiteral("Tcp1"), 7);
    station(d, QStringLiteral("S1"), 3, 9);
    // File name, kind and access are matched without regard to case, but "acc " with its trailing
    // blank does not count as "acc". V and R are therefore left out.
    workbook(QStringLiteral("SYMBOL_s1.XLS"), {{"str", "ACC", "A", ""},
                                              {"var", "acc", "A_X", "DINT"},
                                              {"Str", "acc", "A_B", ""},
                                              {"var", "acc", "A_B_C", "INT"},
                                              {"var", "acc", "A_B_D", "DINT"},
                                              {"var", "acc", "A_Y", "INT"},
                                              {"var", "acc ", "V", "BOOL"},
                                              {"var", "rd", "R", "BOOL"},
                                              {"var", "acc", "W", "REAL"}});
    CSymbolImport run(doc.get(), d);

    QByteArray expected;
    expected += record("S1", 0, 3, 0, 0, 9);
    expected += record("A", 0, 0, 6, 9, 12);  // 4 + (2 + 4) + 2: the nested structure counts
    expected += record("X", 1, 1, 1, 0, 4);
    // Parent and sibling are distances between records, not positions. B is record 3: its parent A
    // is 2 back at record 1, and its next sibling Y is 3 ahead at record 6.
    expected += record("B", 1, 2, 3, 9, 6);
    expected += record("C", 2, 1, 1, 0, 2);
    // A sibling distance of 0 marks the last one of its level.
    expected += record("D", 2, 2, 0, 0, 4);
    expected += record("Y", 1, 5, 0, 0, 2);
    expected += record("W", 0, 0, 0, 0, 4);
    // Compared as hex so that a failure shows the differing bytes.
    EXPECT_EQ(fileBytes(QStringLiteral("TCP7.SMB")).toHex(), expected.toHex());

    const QList<svSymbol> rows = symbols(QStringLiteral("S1"));
    QStringList names;
    for (const svSymbol& s : rows)
        names.append(s.Symbolname);
    // The database keeps the full names, while the file holds only the last part of each: A_B_C
    // there is just C. The station's root record does not appear among the names.
    EXPECT_EQ(names.join(u','), QStringLiteral("A,A_X,A_B,A_B_C,A_B_D,A_Y,W"));
    ASSERT_EQ(rows.size(), 7);
    // A_B_C: base of the last depth-0 row (A at 1), its own index as offset, the plug-in's format.
    EXPECT_EQ(rows[3].Adr_Base, 1);
    EXPECT_EQ(rows[3].Adr_Offs, 4);
    EXPECT_EQ(rows[3].Adr_Frmt, 3);
    EXPECT_EQ(rows[3].Status, 1);
    EXPECT_EQ(rows[3].Adr_Type, -1);
    EXPECT_EQ(rows[0].Adr_Frmt, 16);
    // W is itself at depth 0, so its base is its own index 7.
    EXPECT_EQ(rows[6].Adr_Base, 7);

    EXPECT_EQ(ini("Download", "File0"), folder() + QStringLiteral("TCP7.SMB"));
    // The entry after the last file reads as empty, not as missing, which closes the list.
    EXPECT_EQ(ini("Download", "File1"), QString());
    // Both switches read 0 after a run. Here the test never set them; the binding test sets them
    // to 1 and finds the same.
    EXPECT_EQ(ini("AutoCreate", "PCs"), QStringLiteral("0"));
    EXPECT_EQ(ini("AutoCreate", "AttachMIBs"), QStringLiteral("0"));
}

TEST_F(SymbolImportTest, StationWithoutWorkbookKeepsItsRootAndCarriesUsedSymbolsOver)
{
    const qint32 d = driver(QStringLiteral("Tcp1"), 5);
    const qint32 s1 = station(d, QStringLiteral("S1"), 1, 2);
    station(d, QStringLiteral("Empty"), 4, 5);
    workbook(QStringLiteral("Symbol_S1.xls"), {{"var", "acc", "A", "INT"}});
    // Three symbols that the workbook no longer has. OLD is used by a PLC variable, GONE is used
    // too but has status 1, and UNUSED has no user. Only OLD may survive.
    svSymbol used, gone, unused;
    used.Symbolname = QStringLiteral("OLD");
    used.Adr_Frmt = 5;
    gone.Symbolname = QStringLiteral("GONE");
    gone.Status = 1;
    unused.Symbolname = QStringLiteral("UNUSED");
    putSymbols(QStringLiteral("S1"), {used, gone, unused});
    // The variable spells the symbol in lower case and still counts as a user of OLD.
    const qint32 user = pc(QStringLiteral("P_old"), QStringLiteral("old"), d, s1);
    const qint32 gonePc = pc(QStringLiteral("P_gone"), QStringLiteral("GONE"), d, s1);

    CSymbolImport run(doc.get(), d);

    // S1 root, A, carried-over OLD at index 2; then the root of the station without workbook.
    QByteArray expected;
    expected += record("S1", 0, 1, 0, 0, 2);
    // The sibling distance is 0 although OLD follows at the same depth: carried-over symbols are
    // not linked to the workbook's own.
    expected += record("A", 0, 0, 0, 0, 2);
    // The size of 4 comes from the stored format 5, since there is no workbook row to give a type.
    expected += record("OLD", 0, 0, 0, 0, 4);
    expected += record("Empty", 0, 4, 0, 0, 5);
    EXPECT_EQ(fileBytes(QStringLiteral("TCP5.SMB")).toHex(), expected.toHex());
    const QList<svSymbol> rows = symbols(QStringLiteral("S1"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].Symbolname, QStringLiteral("OLD"));
    // A carried-over symbol has status 0, a symbol taken from the workbook status 1.
    EXPECT_EQ(rows[1].Status, 0);
    EXPECT_EQ(rows[1].Adr_Offs, 2);
    // The variable gets the symbol's new address, index 2 after the root and A, although no
    // AutoCreate switch was set by the test.
    EXPECT_EQ(readPc(user).Adr_Base, 2);
    EXPECT_EQ(readPc(user).Adr_Offs, 2);
    EXPECT_EQ(readPc(gonePc).Adr_Offs, 0) << "a status-1 symbol that left the workbook is dropped";

    // Counts only the messages that name the missing workbook, so other prompts don't disturb the
    // check.
    int notRead = 0;
    for (const ScriptedPrompts::Prompt& p : prompts.prompts())
        notRead += p.text.contains(QStringLiteral("Symbol_Empty.xls"));
    EXPECT_EQ(notRead, 1);
    // The station without workbook still gets its symbol database, which is merely empty.
    EXPECT_TRUE(symbols(QStringLiteral("Empty")).isEmpty());
}

TEST_F(SymbolImportTest, AllDriversRunListsEachSymbolFileAndAsksWhenAsked)
{
    const qint32 d1 = driver(QStringLiteral("Tcp1"), 1);
    // Protocol 1441 takes part as well as 1440. The driver with 240 does not, so no file for port
    // type 3 shows up in the list below.
    const qint32 d2 = driver(QStringLiteral("Tcp2"), 2, 1441);
    driver(QStringLiteral("Other"), 3, 240);
    station(d1, QStringLiteral("S1"));
    station(d2, QStringLiteral("S2"));
    workbook(QStringLiteral("Symbol_S1.xls"), {{"var", "acc", "A", "INT"}});
    workbook(QStringLiteral("Symbol_S2.xls"), {{"var", "acc", "B", "INT"}});
    {
        // A symbol file that belongs to none of the drivers here, as no port has type 9. The run
        // over all drivers has to remove it, despite the lower-case name.
        QFile stale(folder() + QStringLiteral("tcp9.smb"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    // With this switch on, the run over all drivers asks before it does anything.
    setIni("SkipUpdate", "1");
    prompts.answer(Answer::No);
    { CSymbolImport run(doc.get()); }
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("tcp9.smb"))) << "No touches no file";
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("TCP1.SMB")));
    EXPECT_FALSE(QFile::exists(SymbolDatabasePath(folder(), QStringLiteral("S1"))));
    // The download list has not been started either: the key is missing, not empty.
    EXPECT_EQ(ini("Download", "File0"), QStringLiteral("<none>"));

    prompts.answer(Answer::Yes);
    { CSymbolImport run(doc.get()); }
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("tcp9.smb")));
    EXPECT_EQ(ini("Download", "File0"), folder() + QStringLiteral("TCP1.SMB"));
    EXPECT_EQ(ini("Download", "File1"), folder() + QStringLiteral("TCP2.SMB"));
    EXPECT_EQ(ini("Download", "File2"), QString());
    // The first 48 bytes are the root of S2, so byte 48 is the first letter of the symbol's name.
    EXPECT_EQ(fileBytes(QStringLiteral("TCP2.SMB")).mid(48, 1), QByteArray("B"));

    // One driver alone: File0, whichever driver it is.
    { CSymbolImport run(doc.get(), d2); }
    // The list is written anew for the single driver, and the second entry of the run before is
    // emptied.
    EXPECT_EQ(ini("Download", "File0"), folder() + QStringLiteral("TCP2.SMB"));
    EXPECT_EQ(ini("Download", "File1"), QString());
}

TEST_F(SymbolImportTest, BindingCreatesAttachesAndBindsByName)
{
    const qint32 d = driver(QStringLiteral("Tcp1"), 1);
    const qint32 s = station(d, QStringLiteral("S1"));
    // Holds both kinds of quote, so a lookup that pastes the name into SQL text would break
    // whichever one it used as delimiter.
    const QString quoted = QStringLiteral("Q\"x'y");
    // Sixteen parts joined by 15 underscores, which is too deep: the symbol is left out with a
    // warning.
    const QString deep = QStringLiteral("a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p");
    // Visited from the last row back: "Raw" no kind accepts, which ends the pass there.
    workbook(QStringLiteral("Symbol_S1.xls"), {{"var", "acc", QStringLiteral("Raw"), "LREAL"},
                                              {"var", "acc", QStringLiteral("Level"), "INT"},
                                              {"var", "acc", quoted, "INT"},
                                              {"var", "acc", deep, "INT"},
                                              {"var", "acc", QStringLiteral("Text"), "STRING[20]"},
                                              {"var", "acc", QStringLiteral("Flag"), "BOOL"},
                                              {"var", "acc", QStringLiteral("Speed"), "DINT"}});
    // An analog object without a PLC variable. AttachMIBs has to connect it to the variable
    // created under the same name.
    svAMIB speed;
    speed.Name = QStringLiteral("Speed");
    speed.CommonID = doc->GetNewMasterID();
    ASSERT_EQ(doc->recordset(TabAmib)->Write(speed.CommonID, &speed), 0);
    const qint32 speedId = speed.CommonID;
    // Two ways to be bound: this variable has the symbol's name but no symbol yet, the next one
    // has the symbol under a different name of its own.
    const qint32 level = pc(QStringLiteral("Level"), QString(), d, s);
    const qint32 quotedPc = pc(QStringLiteral("P_q"), quoted, d, s);
    setIni("PCs", "1");
    setIni("AttachMIBs", "1");
    setIni("SortSymbolToPcName", "1");

    CSymbolImport run(doc.get(), d);

    // Gives -1 when no variable has the name, which the checks for refused symbols use.
    auto pcNamed = [&](const QString& name) {
        return qint32(scalar("SELECT CommonID FROM VPC WHERE Name = ?1 AND CommonID > 0", name));
    };
    const qint32 speedPc = pcNamed(QStringLiteral("Speed"));
    ASSERT_GT(speedPc, 0);
    EXPECT_EQ(readPc(speedPc).PcType, 2);
    // The too-deep name takes no record, so the indexes are Raw 1, Level 2, the quoted name 3,
    // Text 4, Flag 5 and Speed 6.
    EXPECT_EQ(readPc(speedPc).Adr_Offs, 6);
    svAMIB attached;
    ASSERT_EQ(doc->recordset(TabAmib)->Read(speedId, &attached), 0);
    EXPECT_EQ(attached.PVID, speedPc);
    ASSERT_GT(pcNamed(QStringLiteral("Flag")), 0);
    EXPECT_EQ(readPc(pcNamed(QStringLiteral("Flag"))).PcType, 1) << "BOOL refused as analog, taken as digital";
    ASSERT_GT(pcNamed(QStringLiteral("Text")), 0);
    EXPECT_EQ(readPc(pcNamed(QStringLiteral("Text"))).PcType, 4);
    EXPECT_EQ(pcNamed(deep), -1);
    EXPECT_EQ(linesWith(deep), 1) << "the name with 15 '_' is named in a warning line";

    // By name: the PLC variable "Level" takes the symbol, and no second one is made.
    EXPECT_EQ(readPc(level).Symbol_Offs, QStringLiteral("Level"));
    EXPECT_EQ(readPc(level).Adr_Offs, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VPC WHERE Name = ?1", QStringLiteral("Level")), 1);
    EXPECT_EQ(readPc(quotedPc).Adr_Offs, 3) << "a name holding quotes is found";
    EXPECT_EQ(pcNamed(QStringLiteral("Raw")), -1);

    // Both were set to 1 above, so the run itself has switched them back.
    EXPECT_EQ(ini("AutoCreate", "PCs"), QStringLiteral("0"));
    EXPECT_EQ(ini("AutoCreate", "AttachMIBs"), QStringLiteral("0"));
    // The lookups by name and symbol left no index of our collation behind.
    stock_sqlite::expectEveryToolOpens(demoPath(), QStringLiteral("VPC"));
}

TEST_F(SymbolImportTest, FailedSymbolDatabaseKeepsTheOldOneAndWritesNoSymbolFile)
{
    const qint32 d = driver(QStringLiteral("Tcp1"), 1);
    station(d, QStringLiteral("S1"));
    workbook(QStringLiteral("Symbol_S1.xls"), {{"var", "acc", "NEW", "INT"}});
    svSymbol old;
    old.Symbolname = QStringLiteral("KEPT");
    // With status 1 and no place in the workbook, this symbol would be dropped by a successful
    // import. Finding it afterwards proves that the old database was left alone.
    old.Status = 1;
    putSymbols(QStringLiteral("S1"), {old});
    // The database is built beside the old one; a folder in its way makes that fail.
    const QString building = SymbolDatabasePath(folder(), QStringLiteral("S1")) + QStringLiteral(".new");
    // The folder is given a subfolder so that it is not empty and can't be cleared away by a plain
    // remove.
    ASSERT_TRUE(QDir().mkpath(building + QStringLiteral("/in-the-way")));

    CSymbolImport run(doc.get(), d);

    const QList<svSymbol> rows = symbols(QStringLiteral("S1"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Symbolname, QStringLiteral("KEPT"));
    // The symbol file would refer to indexes the old database doesn't have, so it must not appear
    // either.
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("TCP1.SMB")));
}

TEST_F(SymbolImportTest, StationNameLeavingTheFolderIsRefusedForFiles)
{
    const qint32 d = driver(QStringLiteral("Tcp1"), 1);
    // The station name becomes part of file names, and this one would lead to the folder above the
    // project.
    station(d, QStringLiteral("../evil"));
    CSymbolImport run(doc.get(), d);
    EXPECT_EQ(linesWith(QStringLiteral("../evil")), 1);
    EXPECT_FALSE(QFile::exists(QFileInfo(folder()).dir().filePath(QStringLiteral("evil.mdb"))));
    // The symbol file itself is still written, with the station's root record of 48 bytes and
    // nothing else.
    EXPECT_EQ(fileBytes(QStringLiteral("TCP1.SMB")).size(), 48);
}

}  // namespace

namespace {

TEST_F(SymbolImportTest, CodeGenerationStartsTheImportOnItsOwnDocument)
{
    CVisuDoc* seen = nullptr;
    // The service is replaced by a function that only notes the document it is given, so no import
    // runs here.
    exchangeServices().ImportAllSymbols = [&seen](CVisuDoc* d) { seen = d; };
    ProjectCodeGenerator generator(*doc);
    // The hook has to be set by the constructor of ProjectCodeGenerator alone; the test installs
    // nothing there.
    ASSERT_TRUE(generator.generator().hooks().beginSymbolImport);
    generator.generator().hooks().beginSymbolImport(generator.document());
    // Taken out before the test ends, because the function refers to a local variable and the
    // services are shared.
    exchangeServices().ImportAllSymbols = nullptr;
    EXPECT_EQ(seen, doc.get());
}

}  // namespace
