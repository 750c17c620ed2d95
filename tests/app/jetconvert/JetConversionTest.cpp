/*
 * Runs the Jet-to-SQLite conversion on sources built in memory and checks the resulting file
 * through plain SQL. A test fills a scripted source with columns and rows, passes it to convertJet
 * with a target path in a temporary folder, then reads single values back as text. The converter
 * pulls the catalogue, columns and rows through the source's overrides, so a test controls exactly
 * what a Jet file would deliver. The report must be checked before the file is queried, because a
 * refused conversion leaves no file. Date and script helpers are tested directly at the end.
 */
#include "CodePage.h"
#include "Database.h"
#include "JetConversion.h"

#include <QFile>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A Jet file made of tables in code.
class ScriptedJetSource final : public jet::JetSource {
public:
    // A row's values stand in the order of the columns; nothing here checks that their counts
    // agree.
    struct Table {
        std::vector<jet::Column> columns;
        std::vector<std::vector<jet::Value>> rows;
    };
    // Kept apart from the tables so that a test can list a query or a link that has no columns or
    // rows. Asking for the columns of such an entry would throw from at().
    std::vector<jet::Object> catalogue;
    std::map<QString, Table> tables;

    // Catalogue order is the order of the calls. Adding a name twice lists it twice, but both
    // entries then lead to the last definition.
    void add(const QString& name, std::vector<jet::Column> columns, std::vector<std::vector<jet::Value>> rows = {})
    {
        catalogue.push_back({name, jet::ObjectKind::Table});
        tables[name] = Table{std::move(columns), std::move(rows)};
    }
    bool objects(std::vector<jet::Object>* out) override
    {
        *out = catalogue;
        return true;
    }
    bool columns(const QString& table, std::vector<jet::Column>* out) override
    {
        *out = tables.at(table).columns;
        return true;
    }
    qint64 readRows(const QString& table, const jet::RowSink& sink) override
    {
        qint64 n = 0;
        for (const auto& row : tables.at(table).rows) {
            // Counted before the sink is asked, so a row at which the sink stops is included in
            // the result.
            ++n;
            if (!sink(row))
                break;
        }
        return n;
    }
    // The full number of rows, even where a sink ended readRows early.
    qint64 storedRowCount(const QString& table) override { return qint64(tables.at(table).rows.size()); }
    QString error() const override { return {}; }
};

// Size 0 makes a memo column; a size such as 32 makes a text column of that width.
jet::Column textColumn(const char* name, int size = 0) { return {name, size ? dbText : dbMemo, size, dbVariableField}; }
jet::Column longColumn(const char* name, int attributes = dbFixedField) { return {name, dbLong, 4, attributes}; }

// Gives the first column of the first row. Failures come back as text too, so a failed comparison
// prints the reason instead of an empty value.
QString textAt(const QString& path, const QByteArray& sql)
{
    dao::Error error;
    auto db = dao::Database::open(path, &error, dao::Database::Access::ReadOnly);
    if (!db)
        return "open failed: " + error.message;
    dao::Statement* st = db->statement(sql, &error);
    if (!st)
        return "bad sql: " + error.message;
    dao::StatementScope scope(st);
    return st->step() == SQLITE_ROW ? st->columnText(0) : QStringLiteral("<no row>");
}

class JetConversionTest : public ::testing::Test {
protected:
    QString target() const { return m_dir.filePath("converted.mdb"); }
    QTemporaryDir m_dir;
};

TEST_F(JetConversionTest, TextsBecomeWhatThePanelShowedForTheirBytes)
{
    // A Jet 4 file keeps Unicode as the Windows page read the bytes the panel got.
    ScriptedJetSource jet4;
    // The second language's font names the Cyrillic script and governs Text_01; the first
    // language's plain Arial leaves Text_00 as it is. The letter Ï is byte 0xCF in page 1252, and
    // that byte is П in page 1251.
    jet4.add("VLNGUDEFTAB", {longColumn("CommonID"), textColumn("Name", 32), textColumn("Font1")},
             {{jet::Value::ofInteger(1), jet::Value::ofText16("Deutsch"), jet::Value::ofText16("Arial")},
              {jet::Value::ofInteger(2), jet::Value::ofText16("Russisch"), jet::Value::ofText16("Arial (Cyrillic)")}});
    jet4.add("VHEADLINE_TEXT", {longColumn("ParentID"), textColumn("Text_00"), textColumn("Text_01")},
             {{jet::Value::ofInteger(7), jet::Value::ofText16(QString::fromUtf8("Ïðèâåò")), jet::Value::ofText16(QString::fromUtf8("Ïðèâåò"))}});
    auto report = jet::convertJet(jet4, target(), {});
    ASSERT_EQ(report.result, jet::ConversionResult::Converted) << qPrintable(report.error);
    EXPECT_EQ(textAt(target(), "SELECT Text_01 FROM VHEADLINE_TEXT"), QString::fromUtf8("Привет"));
    EXPECT_EQ(textAt(target(), "SELECT Text_00 FROM VHEADLINE_TEXT"), QString::fromUtf8("Ïðèâåò"));

    // A Jet 3 file holds the bytes; 0x81 has no character in 1252 and still comes back.
    ScriptedJetSource jet3;
    jet3.add("VCOMMON", {longColumn("CommonID"), textColumn("Comment", 64)},
             {{jet::Value::ofInteger(1), jet::Value::ofText8(QByteArray("a\x81\x8d\x8f\x90\x9dz"))}});
    const QString second = m_dir.filePath("second.mdb");
    report = jet::convertJet(jet3, second, {});
    ASSERT_EQ(report.result, jet::ConversionResult::Converted) << qPrintable(report.error);
    // Encoding the stored text back to 1252 must return the same seven bytes, including the five
    // that the page leaves undefined.
    EXPECT_EQ(codepage::encode(textAt(second, "SELECT Comment FROM VCOMMON"), 1252), QByteArray("a\x81\x8d\x8f\x90\x9dz"));
}

TEST_F(JetConversionTest, CopiesUserTablesOnlyAndKeepsColumnsAndRowOrder)
{
    ScriptedJetSource source;
    source.add("MSysObjects", {longColumn("Id")}, {{jet::Value::ofInteger(1)}});
    // Currency is an integer in ten-thousandths, so 127500 is 12.75, and the file is expected to
    // keep the unscaled number.
    source.add("VCOLOR", {longColumn("ID", dbFixedField | dbAutoIncrField), textColumn("Name", 31),
                          {"Price", dbCurrency, 8, dbFixedField}, {"When", dbDate, 8, dbFixedField}},
               {{jet::Value::ofInteger(9), jet::Value::ofText16("z"), jet::Value::ofInteger(127500), jet::Value::ofDate(-1.25)},
                {jet::Value::ofInteger(5), jet::Value::null(), jet::Value::ofInteger(-1), jet::Value::ofDate(2958101)}});
    source.catalogue.push_back({"A query", jet::ObjectKind::Query});
    source.catalogue.push_back({"A link", jet::ObjectKind::LinkedTable});
    const auto report = jet::convertJet(source, target(), {});
    ASSERT_EQ(report.result, jet::ConversionResult::Converted) << qPrintable(report.error);
    ASSERT_EQ(report.tables.size(), 1u);
    // The query and the link are reported; the system table is left out without being counted
    // here.
    EXPECT_EQ(report.notConverted.size(), 2u);
    EXPECT_TRUE(jet::validateConversion(target(), report.tables, nullptr));
    // The IDs are added in descending order, so sorting by ID would give 5,9 and fail.
    EXPECT_EQ(textAt(target(), "SELECT group_concat(ID) FROM VCOLOR"), "9,5");
    EXPECT_EQ(textAt(target(), "SELECT sql FROM sqlite_master WHERE name = 'VCOLOR'"),
              "CREATE TABLE \"VCOLOR\" (\"ID\" INTEGER(4), \"Name\" TEXT(31), \"Price\" CURRENCY(8), \"When\" DATETIME(8))");
    EXPECT_EQ(textAt(target(), "SELECT \"When\" FROM VCOLOR WHERE ID = 9"), "1899-12-29 06:00:00");
    EXPECT_EQ(textAt(target(), "SELECT Price FROM VCOLOR WHERE ID = 9"), "127500");
    EXPECT_EQ(textAt(target(), "SELECT count(*) FROM sqlite_master WHERE name LIKE 'MSys%'"), "0");
}

TEST_F(JetConversionTest, RefusedFilesLeaveNothingBehind)
{
    ScriptedJetSource noProject;
    noProject.add("Orders", {longColumn("OrderID")});
    jet::ConversionOptions project;
    project.requireProject = true;
    EXPECT_EQ(jet::convertJet(noProject, target(), project).result, jet::ConversionResult::NoProject);
    EXPECT_FALSE(QFile::exists(target()));

    ScriptedJetSource nulName;
    nulName.add("VCOMMON", {longColumn("CommonID")});
    // A valid table comes before the name with the embedded NUL, so the refusal must leave no file
    // even though part of the source was acceptable.
    nulName.add(QString("Bad") + QChar(0) + "\"; DROP TABLE VCOMMON; --", {longColumn("x")});
    EXPECT_EQ(jet::convertJet(nulName, target(), {}).result, jet::ConversionResult::BadName);
    EXPECT_FALSE(QFile::exists(target()));

    // Quotes in names stay names.
    ScriptedJetSource quoted;
    quoted.add("VCOMMON", {longColumn("CommonID")});
    quoted.add("a\"b'; DROP TABLE VCOMMON; --", {{"c\"d", dbLong, 4, dbFixedField}}, {{jet::Value::ofInteger(3)}});
    // The same target path is free again because both refusals above left nothing there.
    const auto report = jet::convertJet(quoted, target(), {});
    ASSERT_EQ(report.result, jet::ConversionResult::Converted) << qPrintable(report.error);
    EXPECT_TRUE(jet::validateConversion(target(), report.tables, nullptr));
}

// Day 0 is 1899-12-30. The whole part counts days with its sign, while the fraction is always time
// forward from midnight: -1.25 is one day back, then 06:00. 1.9999999999 rounds to a full 24 hours
// and must carry into the next day, not print 24:00:00.
TEST(JetDateText, DayNumbersFrom1899)
{
    const struct {
        double days;
        const char* text;
    } cases[] = {
        {0, "1899-12-30 00:00:00"},       {2, "1900-01-01 00:00:00"},   {-0.5, "1899-12-30 12:00:00"},
        {-1.25, "1899-12-29 06:00:00"},   {44532, "2021-12-02 00:00:00"}, {2958101, "9999-01-01 00:00:00"},
        {-460000, "0640-07-23 00:00:00"}, {1.9999999999, "1900-01-01 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::dateText(c.days), QString::fromLatin1(c.text)) << c.days;
    EXPECT_EQ(jet::scriptCodePage("Arial (Cyrillic)"), 1251);
    EXPECT_EQ(jet::scriptCodePage("IBM437"), 0);
}

}  // namespace
