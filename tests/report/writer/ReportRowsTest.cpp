// Row writers and lookups: label and value rows, reference names, bit addresses, lists
// and blocks at a page's bottom.
#include "QStringPrint.h"
#include "ReportFixture.h"

using namespace report_test;

namespace {

// Every test here starts with one connection and one analog that refers to it. The connection is
// stored first because the analog needs its id in PVID. Its DriverInfo and PcInfo are what the
// tests expect back joined as "S7; DB10.DBW4".
class ReportRows : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        svPC pc;
        pc.Name = QStringLiteral("Line1");
        pc.DriverInfo = QStringLiteral("S7");
        pc.PcInfo = QStringLiteral("DB10.DBW4");
        pcId = add(VPC_Def, pc);
        svAMIB analog;
        analog.Name = QStringLiteral("Temperature");
        analog.PVID = pcId;
        analogId = add(VAMIB_Def, analog);
    }
    qint32 pcId = 0;
    qint32 analogId = 0;
};

// The run's one set per table reads each key as a set made for it would: a row written
// after the set opened is found, and a negative key (a move) does not continue the set's
// last search.
TEST_F(ReportRows, OneSetPerTableReadsEachKeyAsAFreshSet)
{
    TableSets sets;
    CDaoUserRecordset& analogs = sets.of(db.get(), VAMIB_Def);
    // The addresses are compared, not the contents: a second request for the same table must hand
    // back the same open set.
    EXPECT_EQ(&sets.of(db.get(), VAMIB_Def), &analogs);
    svAMIB row;
    ASSERT_EQ(report_db::readKey(analogs, analogId, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("Temperature"));

    svAMIB later;
    later.Name = QStringLiteral("Pressure");
    // This row is added while the set is already open, so a set that only knew the rows present at
    // its opening would miss it.
    const qint32 laterId = add(VAMIB_Def, later);
    ASSERT_EQ(report_db::readKey(analogs, laterId, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("Pressure"));

    // A successful read comes first, so that the set has a last position that the read of key -1
    // could wrongly carry on from.
    ASSERT_EQ(report_db::readKey(analogs, analogId, &row), 0);
    CDaoUserRecordset fresh(VAMIB_Def, db.get());
    fresh.SetDisplayMode(0);
    svAMIB expected;
    // Only the return codes are compared. A set that has read nothing before gives the expected
    // value, so the test fixes no particular number for a move.
    EXPECT_EQ(report_db::readKey(analogs, -1, &row), fresh.Read(-1, &expected));
    EXPECT_NE(report_db::readKey(analogs, 999999, &row), 0);
}

TEST_F(ReportRows, LabelAndValueWithAndWithoutIndent)
{
    ReportOptions options;
    auto plain = fileWriter(&options, 100);
    plain->WriteLabelValue(0, 11, QStringLiteral("Name"), QStringLiteral("Motor"));
    // The size of 11 points appears as \fs22 because RTF counts half points. The comparison stops
    // at \tx, which leaves the value's exact tab position open.
    EXPECT_TRUE(written(*plain).startsWith("{}{\\b\\ul0\\f0\\fs22 Name \\b0{\\tx")) << str(written(*plain));

    auto indented = fileWriter(&options, 100);
    indented->WriteLabelValue(40, 11, QStringLiteral("Na{me}"), QStringLiteral("Motor"));
    // The indent adds a \tab before the label and a first stop at 40 * 10.202 = 408 twips. Braces
    // in the label come out escaped, so they can't open or close a group.
    EXPECT_TRUE(written(*indented).startsWith("{}{\\b\\ul0\\f0\\fs22\\tab Na\\{me\\} \\b0{\\tx408\\tx"))
        << str(written(*indented));
    EXPECT_EQ(braceBalance(written(*indented)), 0);
}

TEST_F(ReportRows, ReferenceNames)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    const QString none = QStringLiteral("<none>");
    const struct {
        QString ref;
        bool station;
        int id;
        QString name;
    } cases[] = {
        {QStringLiteral("K25"), false, 0, QStringLiteral("25")},
        {QStringLiteral("K25"), true, 0, QStringLiteral("25")},
        {QStringLiteral("Qhello world"), false, 0, QStringLiteral("hello world")},
        {QStringLiteral("A0"), false, 0, none},
        {QString(), false, 0, none},
        {QStringLiteral(" A5"), false, 0, none},
        {QStringLiteral("A%1").arg(analogId), false, 0, QStringLiteral("Temperature")},
        {QStringLiteral("A"), false, analogId, QStringLiteral("Temperature")},
        {QStringLiteral("A%1").arg(analogId), true, 0, QStringLiteral("S7; DB10.DBW4")},
        {QStringLiteral("P999"), false, 0, QString()},  // a page that is missing
        {QStringLiteral("X5"), false, 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer->GetReferenceName(c.ref, c.station, c.id), c.name) << str(c.ref) << " " << c.station;
}

TEST_F(ReportRows, BitAddressesAndStations)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    // Bit -1 means the address as a whole. From bit 0 up the text names the station array and the
    // bit, as the call with bit 3 shows.
    EXPECT_EQ(writer->FormatBitAddress(pcId, -1), QStringLiteral("(Own address)  S7; DB10.DBW4"));
    EXPECT_EQ(writer->FormatBitAddress(0, -1), QStringLiteral("<none>"));
    EXPECT_EQ(writer->FormatBitAddress(pcId, 3), QStringLiteral("(Station array: S7; DB10.DBW4)  Bit 3"));
    EXPECT_EQ(writer->GetStationText(0), QStringLiteral("<none>"));
    // A station that is gone gives no address, never the bare separator.
    EXPECT_EQ(writer->GetStationText(4711), QStringLiteral("<none>"));
}

TEST_F(ReportRows, EveryDisplayKindNamesWhatTheFieldShows)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    // Kinds 7 and 15 share a name, as do 8 and 16, but the step of 8 goes no further: 17 is
    // unknown and gives an empty text, like 14 and -1.
    const struct {
        int kind;
        const char* text;
    } cases[] = {{7, "Text list"},  {15, "Text list"},    {8, "Graphic list"}, {16, "Graphic list"},
                 {9, "Bar graph"},  {10, "Trend"},        {13, "Dynamic menu"}, {14, ""},
                 {17, ""},          {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(writer->GetFieldKindText(c.kind), QString::fromUtf8(c.text)) << c.kind;
}

TEST_F(ReportRows, ListsAndUniqueLists)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    QString list = QStringLiteral("a,b,a");
    EXPECT_EQ(writer->JoinUniqueList(list), QStringLiteral("a, b"));
    // The joined list is also written back into the argument, so callers see their own string
    // change.
    EXPECT_EQ(list, QStringLiteral("a, b"));
    QString empty;
    EXPECT_EQ(writer->JoinUniqueList(empty), QString());

    static const int widths[] = {300, 700, -1};
    writer->WriteListRows(QString(), QStringLiteral("Used by"), widths);
    writer->WriteListRows(QStringLiteral("<none>"), QStringLiteral("Used by"), widths);
    EXPECT_EQ(written(*writer), QByteArray());
    writer->WriteListRows(QStringLiteral("Start,Alarm"), QStringLiteral("Used by"), widths);
    const QByteArray rtf = written(*writer);
    // The title is repeated in the row of each entry: "Start,Alarm" is split at the comma into two
    // rows.
    EXPECT_EQ(rtf.count("Used by\\tab "), 2);
    EXPECT_TRUE(rtf.contains("Alarm\\tab "));
    EXPECT_EQ(braceBalance(rtf), 0);
}

TEST_F(ReportRows, EndBlockAtThePageBottomOnlyBreaks)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    writer->m_bFreshPage = 0;
    // Only 200 twips are left, too few for the closing line. The block then ends with a page break
    // alone, and the new page starts at position 0 without a stray rule at its top.
    writer->m_nPosY = writer->m_nHeight - 200;
    const int page = writer->m_nPage;
    writer->EndBlock(1);
    const QByteArray rtf = written(*writer);
    EXPECT_EQ(rtf, QByteArray("\\page"));
    EXPECT_EQ(writer->m_nPage, page + 1);
    EXPECT_EQ(writer->m_nPosY, 0);

    auto roomy = fileWriter(&options);
    roomy->EndBlock(1);
    // With room left, the block gets its bottom border, and its group is closed and a new one
    // opened at once, so the brace depth stays the same.
    EXPECT_EQ(written(*roomy), QByteArray("\\brdrb\\brdrs\\brdrw10 \\f0\\fs16\\par }{"));
}

}  // namespace
