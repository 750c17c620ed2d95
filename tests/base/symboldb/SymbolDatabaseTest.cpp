/*
 * Checks the symbol database files below the list control: how a file is created, how its path is
 * built from a station name, how rows and their status are looked up, and what happens with a file
 * in the Jet format. The tests work in the fixture's project folder and put rows in directly
 * through the record layer, so a lookup is compared with known content. Two rules recur: creation
 * leaves either a complete file or none, and a lookup that fails answers with a plain value and
 * does not create a file.
 */
#include "CListOfSymbols.h"
#include "Filter.h"
#include "SymbolFiles.h"
#include "SymbolFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using SymbolDatabaseFile = SymbolFixture;

TEST_F(SymbolDatabaseFile, NewFileHasFiveTablesEachWithOneRowWithoutName)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = file(QStringLiteral("Symbol_S1.mdb"));
    ASSERT_TRUE(CListOfSymbols::CreateSysmbolDB(path));
    // Nothing of the build is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Symbol_S1.mdb")});

    dao::Error error;
    auto db = dao::Database::open(path, &error);
    ASSERT_TRUE(db);
    QStringList tables = db->tableNames(&error);
    // Sorted because the order in which the database reports its tables is not part of what is
    // tested.
    tables.sort();
    EXPECT_EQ(tables, (QStringList{QStringLiteral("Liste der SPS-Symbollisten"), QStringLiteral("Symbol_Base"),
                                   QStringLiteral("Symbol_Msg_Bit"), QStringLiteral("Symbol_Offs"),
                                   QStringLiteral("Symbol_Trig_Bit")}));
    for (const QString& table : tables) {
        // One query answers both questions. The count has to be 1, and the largest name, with null
        // turned into an empty text, has to be empty, so the single row has no name. The table
        // name is quoted because one of them contains blanks and a hyphen; that table also has a
        // different name column.
        auto st = db->privateStatement("SELECT count(*), max(coalesce(" +
                                           QByteArray(table.startsWith(u'L') ? "Symbollistenname" : "Symbolname") +
                                           ", '')) FROM \"" + table.toUtf8() + "\"",
                                       &error);
        ASSERT_TRUE(st);
        ASSERT_EQ(st->step(), SQLITE_ROW);
        EXPECT_EQ(st->columnInt(0), 1) << table.toStdString();
        EXPECT_EQ(st->columnText(1), QString()) << table.toStdString();
    }
    // Symbol_Offs is Symbol_Base's definition under another name: the same fields.
    std::vector<dao::ColumnInfo> base, offs;
    ASSERT_TRUE(db->columns(u"Symbol_Base", &base, &error));
    ASSERT_TRUE(db->columns(u"Symbol_Offs", &offs, &error));
    // The sizes are asserted first, since the loop uses one index for both vectors.
    ASSERT_EQ(base.size(), 7u);
    ASSERT_EQ(offs.size(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(base[i].name, offs[i].name);
        EXPECT_EQ(base[i].declaredType, offs[i].declaredType);
    }
    EXPECT_FALSE(CListOfSymbols::CreateSysmbolDB(path)) << "an existing file is never replaced";
}

TEST_F(SymbolDatabaseFile, FailedCreationLeavesNoFile)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two fields of one name: the record layer refuses the third table.
    static const TableDefinition broken = TableDefinition::of<svSymbolMsgBit>(
        "Broken", {field<&svSymbolMsgBit::Symbolname>("[Symbolname]", dbText, 32, dbVariableField, ""),
                   field<&svSymbolMsgBit::Status>("[Symbolname]", dbLong, 4, dbFixedField, "0")});
    // Two good tables come before the broken one, so the build is already under way when it fails.
    // The folder has to be empty again afterwards, hidden files included.
    const TableDefinition* tables[] = {&Symbol_Base_Def, &Symbol_Offs_Def, &broken, &SymbolLists_Def};
    EXPECT_FALSE(CreateSymbolDatabase(file(QStringLiteral("Symbol_S1.mdb")), tables));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(CreateSymbolDatabase(dir.path() + QStringLiteral("/no/such/folder/Symbol_S1.mdb")));
}

TEST_F(SymbolDatabaseFile, StateOfComparesNamesExactlyAndNeverCreates)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = file(QStringLiteral("Symbol_S1.mdb"));
    ASSERT_TRUE(CListOfSymbols::CreateSysmbolDB(path));
    const QString longName(32, u'L');
    // "Twice" has status 1 in both rows, yet the lookup has to give 0 because the name is
    // ambiguous. The name with quotes has to match as ordinary text: the whole of it gives 5, and
    // its first letter alone gives 0.
    addRows(path, Symbol_Msg_Bit_Def,
            {{"Motor", 3, 12}, {"Twice", 1, 1}, {"Twice", 1, 2}, {"x\" OR \"1\"=\"1", 5, 0}, {"Plain", 0, 4}});
    addRows(path, Symbol_Msg_Bit_Def, {{"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL", 7, 0}});
    const struct {
        QString name;
        quint32 state;
    } cases[] = {
        {QStringLiteral("Motor"), 3},
        {QStringLiteral("motor"), 0},      // letter case counts
        {QStringLiteral("Twice"), 0},      // stored twice
        {QStringLiteral("x\" OR \"1\"=\"1"), 5},
        {QStringLiteral("x"), 0},
        {longName, 7},
        {longName + u'L', 0},              // 33 characters are never stored
        {QString(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CListOfSymbols::GetStateOf(c.name, QStringLiteral("Symbol_S1.mdb"), folder), c.state)
            << c.name.toStdString();
    // An absent file gives 0, the same answer as an unknown symbol, and asking must not bring the
    // file into being.
    EXPECT_EQ(CListOfSymbols::GetStateOf(QStringLiteral("Motor"), QStringLiteral("Symbol_S2.mdb"), folder), 0u);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Symbol_S2.mdb"))));
    // This name leads back to the very file that was just read, but it does so through a parent
    // folder and is therefore refused.
    EXPECT_EQ(CListOfSymbols::GetStateOf(QStringLiteral("Motor"), QStringLiteral("../Demo/Symbol_S1.mdb"), folder), 0u);
}

TEST_F(SymbolDatabaseFile, RowsAreFoundByTheirExactName)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = file(QStringLiteral("Symbol_S1.mdb"));
    ASSERT_TRUE(CreateSymbolDatabase(path));
    addRows(path, Symbol_Offs_Def, {{"Pump", 0, 1}, {"pump", 0, 2}, {"Pump", 0, 3}});
    dao::Error error;
    auto db = dao::Database::open(path, &error);
    ASSERT_TRUE(db);
    // The result is a row number above 0 when the name is found, 0 when it is not there, and -1
    // when the query fails, as with the missing table at the end.
    const qint64 upper = FindSymbolRow(*db, QStringLiteral("Symbol_Offs"), QStringLiteral("Pump"), &error);
    const qint64 lower = FindSymbolRow(*db, QStringLiteral("Symbol_Offs"), QStringLiteral("pump"), &error);
    EXPECT_GT(upper, 0);
    // The rows went in as Pump, pump, Pump. Had the lookup returned the last "Pump", its number
    // would be above that of "pump" and this would fail.
    EXPECT_GT(lower, upper);  // the first of the two "Pump" rows, and "pump" on its own
    EXPECT_EQ(FindSymbolRow(*db, QStringLiteral("Symbol_Offs"), QStringLiteral("PUMP"), &error), 0);
    EXPECT_EQ(FindSymbolRow(*db, QStringLiteral("Symbol_Base"), QStringLiteral("Pump"), &error), 0);
    EXPECT_EQ(FindSymbolRow(*db, QStringLiteral("NoSuchTable"), QStringLiteral("Pump"), &error), -1);
}

TEST(SymbolFilePaths, StationNamesThatLeaveTheFolderGiveNoPath)
{
    const QString folder = QStringLiteral("/p/Demo/");
    EXPECT_EQ(SymbolDatabasePath(folder, QStringLiteral("S1")), QStringLiteral("/p/Demo/Symbol_S1.mdb"));
    // Separators of either kind, the parent folder, control characters and blank names are refused
    // with an empty path, so callers have to test for that.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "", " ", "a\tb"})
        EXPECT_TRUE(SymbolDatabasePath(folder, QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_EQ(SymbolFileInFolder(folder, QStringLiteral("Symbol_S1.mdb")), QStringLiteral("/p/Demo/Symbol_S1.mdb"));
    // Here the file name is given whole. An absolute path and a leading blank are refused as well.
    for (const char* bad : {"Symbol_../x.mdb", "Symbol_a/b.mdb", "/etc/passwd", " Symbol_S1.mdb"})
        EXPECT_TRUE(SymbolFileInFolder(folder, QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_TRUE(SymbolFileInFolder(QString(), QStringLiteral("Symbol_S1.mdb")).isEmpty());
}

TEST_F(SymbolDatabaseFile, JetFileIsRefusedUnlessConverted)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = file(QStringLiteral("Symbol_Old.mdb"));
    QFile jet(path);
    ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
    // The file is only a head of zeros with the format's name at offset 4. The text has 15
    // characters and replaces 15 bytes, so the size stays 2048.
    QByteArray head(2048, '\0');
    head.replace(4, 15, "Standard Jet DB");
    jet.write(head);
    jet.close();
    dao::Error error;
    EXPECT_FALSE(OpenSymbolDatabase(path, &error));
    EXPECT_EQ(error.kind, dao::ErrorKind::JetDatabase);
    EXPECT_EQ(CListOfSymbols::GetStateOf(QStringLiteral("A"), QStringLiteral("Symbol_Old.mdb"), folder), 0u);

    // The converter, once there, is asked first and the converted file opens.
    QStringList asked;
    SetJetSymbolConverter([&](const QString& p) {
        asked.append(p);
        // The old file is moved aside first because CreateSymbolDatabase does not replace an
        // existing file.
        QFile::rename(p, p + QStringLiteral(".jet"));
        return CreateSymbolDatabase(p);
    });
    auto db = OpenSymbolDatabase(path, &error);
    // The converter is shared by the process and refers to a local list, so it has to be removed
    // before that list goes away, whatever the expectations below do.
    SetJetSymbolConverter(nullptr);
    EXPECT_TRUE(db);
    EXPECT_EQ(asked, QStringList{path});
    // The count covers the whole test, so the converted file is reported with one line and the
    // refused attempts add none.
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines.first().contains(QStringLiteral("Symbol_Old.mdb")));
}

}  // namespace
