// The converter process on the genuine Jet files of the test data.
#include "Database.h"
#include "FileSignature.h"
#include "JetProjectConversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder with writable copies. A test sets m_converted and runs
// the converter into that path before its first value() call, because value() opens the database
// once and keeps it for the rest of the test.
class JetFixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp, and the test body does not run. The probe looks for nwind.mdb
        // alone, so a folder that has it but lacks DateTestDatabase.mdb fails at the copy below
        // instead of skipping.
        const QString folder = QStringLiteral(VISTREL_JET_TESTDATA);
        if (!QFileInfo::exists(folder + "/nwind.mdb"))
            GTEST_SKIP() << "No Jet test files in " << qPrintable(folder);
        // Read-only originals: the tests work on copies.
        for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb"}) {
            ASSERT_TRUE(QFile::copy(folder + '/' + name, m_dir.filePath(name)));
            // QFile::copy carries the permissions of the source over, so the copy of a read-only
            // original would be read-only too.
            QFile::setPermissions(m_dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        setJetConverterPath(QStringLiteral(VISTREL_BIN_DIR "/vistrel-jetconv"));
    }
    void TearDown() override
    {
        // Converter path and time limit are set through free functions and outlive the fixture.
        // TearDown also runs after a skip or a failed assertion, so the 1 ms limit of the last
        // test cannot reach a later one.
        setJetConverterPath(QString());
        setJetConverterTimeLimit(120000);
    }
    JetConverterRun convert(const QString& source, const QString& target)
    {
        // With --project the converter turns down a database that is no project, with exit code 2
        // for Northwind. convertAny() leaves the switch out and takes the same file.
        return runJetConverter({"--project", source, target});
    }
    JetConverterRun convertAny(const QString& source, const QString& target)
    {
        return runJetConverter({source, target});
    }
    QString value(const QByteArray& sql)
    {
        // Failures come back as text, so a comparison in the test fails and shows the reason. "<no
        // row>" keeps an empty result apart from an empty column.
        dao::Error error;
        if (!m_db)
            m_db = dao::Database::open(m_converted, &error, dao::Database::Access::ReadOnly);
        if (!m_db)
            return "open failed: " + error.message;
        dao::Statement* st = m_db->statement(sql, &error);
        if (!st)
            return "bad sql: " + error.message;
        dao::StatementScope scope(st);
        return st->step() == SQLITE_ROW ? st->columnText(0) : QStringLiteral("<no row>");
    }
    QString path(const char* name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_converted;
    // Members are destroyed in reverse order, so the database object goes before m_dir deletes the
    // file under it.
    std::unique_ptr<dao::Database> m_db;
};

TEST_F(JetFixtureTest, RecognisesTheEngineOfEachFile)
{
    // Both files end in .mdb, so the extension alone cannot tell the two engines apart.
    EXPECT_EQ(dao::detectFileFormat(path("nwind.mdb")), dao::FileFormat::Jet3);
    EXPECT_EQ(dao::detectFileFormat(path("DateTestDatabase.mdb")), dao::FileFormat::Jet4);
}

TEST_F(JetFixtureTest, NorthwindComesOverWhole)
{
    m_converted = path("nwind.sqlite");
    const JetConverterRun run = convertAny(path("nwind.mdb"), m_converted);
    // Fatal on purpose: without a converted file the checks below would report failed opens and
    // hide the converter's own message.
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errorText);
    // "Order Details" holds a space and "Umsätze" a letter outside ASCII; the query therefore puts
    // the names in double quotes.
    const struct {
        const char* table;
        int rows;
    } counts[] = {{"Order Details", 2155}, {"Orders", 830},   {"Products", 77},   {"Shippers", 3},  {"Categories", 8},
                  {"Customers", 91},       {"Employees", 9},  {"Suppliers", 29},  {"Umsätze", 830}};
    for (const auto& c : counts)
        EXPECT_EQ(value("SELECT count(*) FROM \"" + QByteArray(c.table) + "\""), QString::number(c.rows)) << c.table;
    EXPECT_TRUE(run.output.contains("query\tInvoices"));
    EXPECT_EQ(value("SELECT type FROM pragma_table_info('Products') WHERE name = 'ProductName'"), "TEXT(40)");
    EXPECT_EQ(value("SELECT ShipName FROM Orders WHERE OrderID = 10331"), "Bon app'");
    EXPECT_EQ(value("SELECT Freight FROM Orders WHERE OrderID = 10330"), "127500");  // 12.75, scaled by 10000
    EXPECT_TRUE(value("SELECT ShipAddress FROM Orders WHERE OrderID = 10330").contains(QString::fromUtf8("Bolívar")));
    // SQLite's length() counts bytes for a blob but characters up to the first NUL for text, so a
    // picture stored as text would not give these sizes.
    EXPECT_EQ(value("SELECT length(Photo) FROM Employees WHERE EmployeeID = 2"), "21626");
    EXPECT_EQ(value("SELECT length(Picture) FROM Categories WHERE CategoryID = 1"), "10746");
}

TEST_F(JetFixtureTest, DatesOutsideThePrintableRangeSurvive)
{
    m_converted = path("dates.sqlite");
    const JetConverterRun run = convertAny(path("DateTestDatabase.mdb"), m_converted);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errorText);
    EXPECT_EQ(value("SELECT type FROM pragma_table_info('DateTest') WHERE name = 'ShortTextCol'"), "TEXT(255)");
    // Ten characters hold the date part only when the year has four digits, hence the zero in
    // 0632. A NULL in one of the three columns would make the whole joined string NULL.
    const struct {
        int row;
        const char* dates;
    } rows[] = {{1, "2021-12-02,2021-12-02,2021-12-02"},
                {2, "9999-01-01,9999-01-01,9999-01-01"},
                {3, "1898-01-01,1899-01-01,1900-01-01"},
                {4, "0632-01-01,0633-01-01,0634-01-01"}};
    for (const auto& r : rows)
        EXPECT_EQ(value("SELECT substr(DateTimeCol,1,10) || ',' || substr(DateCol,1,10) || ',' || substr(TimeCol,1,10) "
                        "FROM DateTest WHERE IDCol = " + QByteArray::number(r.row)),
                  r.dates)
            << r.row;
    EXPECT_EQ(value("SELECT LongTextCol FROM DateTest WHERE IDCol = 6"), "New line\r\nin field");
}

TEST_F(JetFixtureTest, DamagedFilesGiveAClearErrorAndNoFile)
{
    QFile source(path("nwind.mdb"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QFile cut(path("cut.mdb"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // 65536 bytes are 32 pages of 2048 bytes: the header is whole, but later pages are gone.
    cut.write(whole.left(65536));
    cut.close();
    // The catalogue lives on the pages after the header: garble them.
    QByteArray garbled = whole;
    // Bytes 2048 to 24575 are hit at every seventh place. The first page stays intact, so the file
    // still looks like a Jet file, and XOR with a value other than zero changes each byte it
    // touches.
    for (qsizetype i = 2048; i < 2048 * 12 && i < garbled.size(); i += 7)
        garbled[i] = char(0xA5 ^ garbled[i]);
    QFile bad(path("garbled.mdb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(garbled);
    bad.close();
    for (const char* name : {"cut.mdb", "garbled.mdb"}) {
        const QString target = path("out.sqlite");
        const JetConverterRun run = convertAny(path(name), target);
        // A crash or a timeout could also come with a nonzero exit code, so both are ruled out
        // separately.
        EXPECT_FALSE(run.crashed) << name;
        EXPECT_FALSE(run.timedOut) << name;
        EXPECT_NE(run.exitCode, 0) << name;
        // Both rounds use the same target, so a file left by the first would make the second fail
        // here as well.
        EXPECT_FALSE(QFile::exists(target)) << name;
    }
}

TEST_F(JetFixtureTest, NorthwindIsNoProjectAndAnOverTimeRunIsStopped)
{
    const JetConverterRun run = convert(path("nwind.mdb"), path("out.sqlite"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(QFile::exists(path("out.sqlite")));
    // One millisecond is too short for the process to start and convert the file.
    setJetConverterTimeLimit(1);
    const JetConverterRun slow = convertAny(path("nwind.mdb"), path("slow.sqlite"));
    EXPECT_TRUE(slow.timedOut);
}

}  // namespace
