// Cells to import rows, data types, sheet names, and the assignment of sheets to kinds.
#include "ExcelImportFixture.h"

#include <QFile>

namespace xlsimport_test {
namespace {

// The table pairs each spelling with the code and byte size it must give. Letter case and
// surrounding blanks do not matter, so " double " gives 12 and 8 like "Double". A name that
// matches nothing falls back to code 1 with size 2, as the empty text and "REALLY" do.
TEST(XlsImportRows, DataTypeNames)
{
    const struct {
        const char* text;
        int code;
        int size;
    } cases[] = {
        {"udint", 4, 4},   {"Long Unsigned", 4, 4}, {"LONGINT", 3, 4},         {"UINT", 2, 2},
        {"BOOL", 1, 2},    {" double ", 12, 8},     {"Integer", 1, 2},         {"Unsigned Integer", 2, 2},
        {"Long Integer", 3, 4}, {"Unsigned Long Integer", 4, 4}, {"Float", 11, 4}, {"Double", 12, 8},
        {"FLOAT", 11, 4},  {"INT32", 3, 4},         {"UINT32", 4, 4},          {"INT", 1, 2},
        {"", 1, 2},        {"VT_R8", 12, 8},        {"WORD", 2, 2},            {"REALLY", 1, 2},
        // Letters beyond ASCII as Unicode raises them; a blank of any kind around the name.
        {"\xC4\xB1nt32", 3, 4}, {"\xC2\xA0u32\t", 4, 4}, {"LONG\xC3\x9F", 3, 4},
        {"an unsigned long name longer than the usual ones", 1, 2},
    };
    for (const auto& c : cases) {
        const ImportDataType t = ParseDataType(QString::fromUtf8(c.text));
        EXPECT_EQ(t.code, c.code) << c.text;
        EXPECT_EQ(t.size, c.size) << c.text;
    }
}

// The table form of a sheet name ends in a dollar sign and has single quotes around a name with a
// blank, while the display form has neither. The first four checks run both ways, so My Sheet
// becomes 'My Sheet'$ and comes back as My Sheet.
TEST(XlsImportRows, SheetNamesRoundTrip)
{
    EXPECT_EQ(SheetDisplayName(QStringLiteral("'My Sheet'$")), QStringLiteral("My Sheet"));
    EXPECT_EQ(SheetTableName(QStringLiteral("My Sheet")), QStringLiteral("'My Sheet'$"));
    EXPECT_EQ(SheetDisplayName(QStringLiteral("DMIB$")), QStringLiteral("DMIB"));
    EXPECT_EQ(SheetTableName(QStringLiteral("DMIB")), QStringLiteral("DMIB$"));
    // Quotes only go with a blank; a name in table form stays.
    EXPECT_EQ(SheetDisplayName(QStringLiteral("'Odd'$")), QStringLiteral("'Odd'"));
    // A name that already ends in a dollar sign is not given a second one, so converting twice
    // does no harm.
    EXPECT_EQ(SheetTableName(QStringLiteral("Done$")), QStringLiteral("Done$"));
    EXPECT_EQ(SheetDisplayName(QStringLiteral("NoDollar")), QStringLiteral("NoDollar"));
}

// Cells are filled from column A on, and columns past the end of the list keep what a new row
// holds. The list must not be longer than the row's cell array, since the loop does not check the
// index.
svImportRow rowOf(const QStringList& cells)
{
    svImportRow row;
    for (int i = 0; i < cells.size(); ++i)
        row.cells[size_t(i)] = cells[i];
    return row;
}

TEST(XlsImportRows, CellConversion)
{
    // The empty column C gives Mode 4 here. No address cell is given, so the address counts as
    // absent and its parts stay at -1, not at 0, which would be a real address.
    const svImportDmib d = importDmibRow(rowOf({"Pump", "", "", "Off", "On"}));
    EXPECT_EQ(d.Mode, 4);
    EXPECT_TRUE(d.Address.none());
    EXPECT_EQ(d.Address.base, -1);
    EXPECT_EQ(d.Address.frmt, -1);

    // The 2 in column C is taken as the Mode, and the empty column E gives the length 20. Once
    // column F holds a base address, the parts not given become 0 instead of -1.
    const svImportSmib s = importSmibRow(rowOf({"Txt", "", "2", "abc", "", "12"}));
    EXPECT_EQ(s.Mode, 2);
    EXPECT_EQ(s.Length, 20);
    EXPECT_EQ(s.Address.base, 12);
    EXPECT_EQ(s.Address.offs, 0);
    EXPECT_EQ(s.Address.bit, 0);
    EXPECT_EQ(s.Address.type, 0);
    EXPECT_EQ(s.Address.frmt, 0);

    // A limit is stored with a leading K for a constant or A for the name of another variable, and
    // an empty cell stays empty. The start of the text decides: "5 Bar" begins with a digit and is
    // a constant, while "-x" has a sign with no number behind it and is a name.
    const struct {
        const char* cell;
        const char* stored;
    } limits[] = {{"100", "K100"}, {"MaxTemp", "AMaxTemp"}, {"-5", "K-5"}, {"-2.5", "K-2.5"},
                  {"+.5", "K+.5"},  {"", ""},               {"-x", "A-x"}, {"5 Bar", "K5 Bar"}};
    for (const auto& l : limits) {
        const svImportAmib a = importAmibRow(rowOf({"T", "", "", "Float", QString::fromUtf8(l.cell)}));
        EXPECT_EQ(a.Oplaus, QString::fromUtf8(l.stored)) << l.cell;
        EXPECT_EQ(a.Type, 11);
    }
    // Leading blanks are passed over, then sign and digits are read up to the first other
    // character. Text that does not start with a number gives 0 rather than an error.
    EXPECT_EQ(importNumber(QStringLiteral("  -42abc")), -42);
    EXPECT_EQ(importNumber(QStringLiteral("x1")), 0);

    // Numbers too large for their field are narrowed, not refused or clamped. 70000 becomes 70000
    // - 65536 = 4464 in 16 bits, and 300 becomes 300 - 256 = 44 in 8 bits.
    const svImportMsg e = importErrorMsgRow(rowOf({"E1", "", "T", "7", "70000", "300", "1", "0", "1", "1"}));
    EXPECT_EQ(e.BitOffset, 7);
    EXPECT_EQ(e.ErrorNumber, qint16(70000));
    EXPECT_EQ(e.Prio, quint8(300));
    // The last four cells are 1, 0, 1, 1. The three that are set each add one bit, 0x1003 in all,
    // and the 0 adds none.
    EXPECT_EQ(e.Flags, 0x0002 | 0x1000 | 0x0001);
}

class XlsSheetKinds : public XlsImportFixture {};

TEST_F(XlsSheetKinds, SheetsGoToKindsByColumnsNameAndContents)
{
    // Five sheets below share these column titles, so the titles cannot tell them apart and only
    // the cells beneath decide their kind.
    const QStringList eleven = exchangeColumnNames(ExchangeSheet::DMIB);
    const QString path = writeBook({
        // 13 columns under a digital name: analog.
        {QStringLiteral("dmib"), exchangeColumnNames(ExchangeSheet::AMIB), {amibRow("A1")}},
        // Text in column C: status messages; the second such sheet is nothing.
        {QStringLiteral("Stat one"), eleven, {{"S1", "", "Text", "1"}}},
        {QStringLiteral("Stat two"), eleven, {{"S2", "", "Text", "2"}}},
        // C and E numeric: strings; C numeric, E text: digital.
        {QStringLiteral("Strings"), eleven, {{"X1", "", "1", "abc", "20"}}},
        {QStringLiteral("Digital"), eleven, {{"D1", "", "1", "off", "on"}}},
        {QStringLiteral("Digital2"), eleven, {{"D2", "", "1", "off", "on"}}},
        {QStringLiteral("ERR"), exchangeColumnNames(ExchangeSheet::ERRORMSG), {errorRow("E1", "t", "1")}},
        {QStringLiteral("Odd"), {"a", "b"}, {{"x", "y"}}},
    });
    CExcelImport in(project.get(), &questions, path, true);
    ASSERT_TRUE(in.Scan());
    EXPECT_EQ(in.kind(ImportKind::Amib).currentSheet, QStringLiteral("dmib"));
    EXPECT_EQ(in.kind(ImportKind::StatusMsg).currentSheet, QStringLiteral("Stat one"));
    ASSERT_EQ(in.kind(ImportKind::StatusMsg).rowCount(), 1);
    EXPECT_EQ(in.kind(ImportKind::StatusMsg).messages[0].Name, QStringLiteral("S1"));
    EXPECT_EQ(in.kind(ImportKind::Smib).currentSheet, QStringLiteral("Strings"));
    // The first sheet of a kind wins; the later one can still be chosen.
    EXPECT_EQ(in.kind(ImportKind::Dmib).currentSheet, QStringLiteral("Digital"));
    EXPECT_EQ(in.kind(ImportKind::Dmib).rowCount(), 1);
    EXPECT_EQ(in.kind(ImportKind::ErrorMsg).rowCount(), 1);
    // The list of names holds all eight sheets, also those no kind took: Stat two, Digital2 and
    // Odd.
    EXPECT_EQ(in.SheetNames().size(), 8);

    // With an empty name, ReadSheet goes by the sheet selected for kind 3, the digital one. Its
    // row replaces the one loaded by the scan, so index 0 now holds D2 and not D1.
    in.kind(ImportKind::Dmib).selectedSheet = QStringLiteral("Digital2");
    EXPECT_EQ(in.ReadSheet(3, QString()), 1);
    EXPECT_EQ(in.kind(ImportKind::Dmib).dmibs[0].Name, QStringLiteral("D2"));

    // By name, case-blind, for 11 columns only.
    EXPECT_EQ(in.ReadSheet(0, QStringLiteral("Stat two")), 1);
    // The names are given in table form and judged by the name alone: the workbook has no sheet
    // smib, yet the answer is 5. A name that belongs to no kind gives 0.
    EXPECT_EQ(in.GetSheetKind(QStringLiteral("dMiB$")), 3);
    EXPECT_EQ(in.GetSheetKind(QStringLiteral("smib$")), 5);
    EXPECT_EQ(in.GetSheetKind(QStringLiteral("StatusMsg$")), 2);
    EXPECT_EQ(in.GetSheetKind(QStringLiteral("'Stat two'$")), 0);
}

TEST_F(XlsSheetKinds, DisabledKindsAreNotRead)
{
    project->supported = {3, 4, 5};
    // The two kinds are shut out in different ways. The mask lacks the analog bit although 4 is in
    // the supported list, while error messages keep their mask bit but are missing from that list.
    project->mask = 31 & ~ExchangeAnalog;
    const QString path = writeBook({exchangeSheet(ExchangeSheet::AMIB, {amibRow("A1")}),
                                    exchangeSheet(ExchangeSheet::ERRORMSG, {errorRow("E1", "t", "1")})});
    CExcelImport in(project.get(), &questions, path, true);
    ASSERT_TRUE(in.Scan());
    EXPECT_EQ(in.kind(ImportKind::Amib).rowCount(), 0);
    EXPECT_EQ(in.kind(ImportKind::ErrorMsg).rowCount(), 0);
    // With no rows loaded the wizard returns 0, which differs from the 1 of a finished import, and
    // the output says so.
    EXPECT_EQ(in.RunWizard(nullptr), 0);
    EXPECT_TRUE(hasLine(loadText(5696)));
}

TEST_F(XlsSheetKinds, ARowWithoutNameIsSkippedWithAWarning)
{
    // Only the sheets taken warn, each in sheet order and row order; a later sheet of a
    // kind already loaded says nothing.
    const QStringList amib = exchangeColumnNames(ExchangeSheet::AMIB);
    // A name made only of blanks counts as missing. Row numbers in the warnings are those of the
    // sheet, where the titles take row 1, so the second data row is reported as row 3.
    EXPECT_EQ(import({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("D1"), dmibRow(" ", "G"), dmibRow("D3")}),
                      {QStringLiteral("Tanks"), amib, {amibRow(""), amibRow("A1"), amibRow("  "), amibRow("A2")}},
                      {QStringLiteral("More tanks"), amib, {amibRow(""), amibRow("A3")}}}),
              1);
    QStringList warned;
    // Only the part before the first colon is kept, so the check covers sheet and row but not the
    // wording after them.
    for (const QString& l : output.lines)
        if (l.startsWith(QStringLiteral("Sheet ")))
            warned.append(l.section(u':', 0, 0));
    EXPECT_EQ(warned, QStringList({"Sheet DMIB, row 3", "Sheet Tanks, row 2", "Sheet Tanks, row 4"}))
        << output.lines.join('\n').toStdString();
    // Record 0 of a table holds the defaults for new objects, so counting ids above 0 leaves only
    // real objects.
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0"), 2);
    EXPECT_EQ(project->count("VDMIB", "CommonID > 0 AND TRIM(Name) = ''"), 0);
    EXPECT_EQ(project->count("VAMIB", "CommonID > 0"), 2);
}

// Without the wizard every kind takes its rows but the later repeats, each kind on its own.
TEST_F(XlsSheetKinds, WithoutTheWizardEachKindLeavesItsLaterRepeatsOut)
{
    CExcelImport in(project.get(), &questions,
                    writeBook({exchangeSheet(ExchangeSheet::DMIB, {dmibRow("Pump"), dmibRow("PUMP"), dmibRow("Tank")}),
                               exchangeSheet(ExchangeSheet::AMIB, {amibRow("Tank"), amibRow("tank"), amibRow("Pump")}),
                               exchangeSheet(ExchangeSheet::ERRORMSG,
                                             {errorRow("E1", "a", "5"), errorRow("E2", "b", "-1"),
                                              errorRow("E3", "c", "5"), errorRow("E4", "d", "-1")})}),
                    true);
    ASSERT_TRUE(in.Scan());
    ASSERT_EQ(in.RunWizard(nullptr), 1);
    // Each row has one flag, and 0 leaves it out. PUMP repeats Pump, whatever the letter case.
    // Tank and Pump also occur among the analog rows, but that has no effect across kinds.
    EXPECT_EQ(in.kind(ImportKind::Dmib).checked, std::vector<char>({1, 0, 1}));
    EXPECT_EQ(in.kind(ImportKind::Amib).checked, std::vector<char>({1, 0, 1}));
    // Error messages are compared by their number, not by name. The second 5 is left out, while -1
    // may occur any number of times, so both of its rows stay.
    EXPECT_EQ(in.kind(ImportKind::ErrorMsg).checked, std::vector<char>({1, 1, 0, 1}));
    EXPECT_TRUE(questions.asked.isEmpty());
}

TEST_F(XlsSheetKinds, ABadWorkbookChangesNothing)
{
    const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file starts with the signature of a zip archive, which an xlsx file is, but has no
    // archive behind it. The file type thus looks right and the failure comes from reading the
    // contents.
    f.write("PK\x03\x04 this is no zip at all");
    // The file must be closed before the import opens it, or the bytes might still sit in the
    // write buffer.
    f.close();
    const int before = project->count("VDMIB");
    CExcelImport in(project.get(), &questions, path, true);
    EXPECT_FALSE(in.Scan());
    EXPECT_TRUE(hasLine(loadText(5696)));
    EXPECT_GE(output.lines.size(), 2);  // what is wrong with the file, then that nothing came
    EXPECT_EQ(project->count("VDMIB"), before);

    CExcelImport missing(project.get(), &questions, dir.filePath(QStringLiteral("none.xls")), true);
    EXPECT_FALSE(missing.Scan());
}

}  // namespace
}  // namespace xlsimport_test
