/*
 * Feeds readWorkbook real LibreOffice files, packages built by hand and damaged input, and checks
 * the cells, or the error and the emptied book, that come out. The hand-made packages start from
 * xlsxEntries, which gives the parts of a sound .xlsx; a test may then replace, drop or spoil
 * single parts before writeZip packs them. Good input is compared through table names, column
 * names, records and single cells. Bad input must yield the expected error kind and leave no
 * sheets behind, even if the book held some before.
 */
#include "Workbook.h"
#include "ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString c_Data = QStringLiteral(VISTREL_TEST_DATA "/workbook/");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure, so a test does not go on with half an input file.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the fixture mixed.fods holds, as the Excel driver would hand it over.
void expectMixedBook(const Workbook& book)
{
    // ASSERT macros need a function that returns void, and a failure here leaves only this helper;
    // the calling test goes on.
    ASSERT_EQ(book.tableNames(), (QStringList{"Vars$", "'My Sheet'$"}));
    // Tables are found regardless of case; the sheet is called Vars.
    const WorkbookSheet* vars = book.sheetOfTable("VARS$");
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->columnNames(), (QStringList{"Name", "Value", "Flag", "Date", "Note"}));
    const QList<QStringList> records{
        {"Motor1", "42", "1", "2024-03-15", QString::fromUtf8("Grüße")},
        {"Pump_2", "0.1", "0", "2023-12-31 13:45:30", ""}, // the stray cell beside it is no column
        {"Valve", "-12345678901", "", "07:05:00", "1.5e-07"}, // a formula error has no value
    };
    EXPECT_EQ(vars->records(), records);
    // Cells without a header are left out of the records but can still be reached by position.
    EXPECT_EQ(vars->cell(3, 6), "stray");
    const WorkbookSheet* mine = book.sheetOfTable("'My Sheet'$");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->records(), (QList<QStringList>{{"x", "3"}}));
}

}  // namespace

// The parameter is the fixture's file name. Both formats hold the same book, so one set of
// expected cells serves both readers.
class LibreOfficeFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(LibreOfficeFixture, ReadsToTheExpectedCells)
{
    Workbook book;
    const WorkbookError error = readWorkbook(c_Data + GetParam(), &book);
    ASSERT_FALSE(error) << workbookErrorDescription(error).toStdString();
    expectMixedBook(book);
}

INSTANTIATE_TEST_SUITE_P(Formats, LibreOfficeFixture, ::testing::Values("mixed.xls", "mixed.xlsx"));

TEST(WorkbookRead, FormatComesFromContentNotName)
{
    QTemporaryDir dir;
    // An .xls under an .xlsx name and the other way round.
    ASSERT_TRUE(QFile::copy(c_Data + "mixed.xls", dir.filePath("swapped.xlsx")));
    ASSERT_TRUE(QFile::copy(c_Data + "mixed.xlsx", dir.filePath("swapped.xls")));
    Workbook xls, xlsx;
    ASSERT_FALSE(readWorkbook(dir.filePath("swapped.xlsx"), &xls));
    ASSERT_FALSE(readWorkbook(dir.filePath("swapped.xls"), &xlsx));
    EXPECT_EQ(xls.format(), WorkbookFormat::Xls);
    EXPECT_EQ(xlsx.format(), WorkbookFormat::Xlsx);
    expectMixedBook(xls);
    expectMixedBook(xlsx);
}

TEST(WorkbookRead, HandMadeXlsxWithRichRunsInlineStringsAndSparseCells)
{
    // The shared strings are used by index, 0 to 4. Index 1 is joined from its runs to Value.
    // Index 2 is Motor without the phonetic text MO. In index 3 the escapes stand for CR, LF and
    // an underscore, so _x005F_x reads as _x and is not decoded a second time.
    const QByteArray strings =
        "<si><t>Name</t></si>"
        "<si><r><rPr><b/></rPr><t>Va</t></r><r><t>lue</t></r></si>"
        "<si><t>Motor</t><rPh sb=\"0\" eb=\"1\"><t>MO</t></rPh></si>"
        "<si><t>Line_x000D__x000A_Two _x005F_x</t></si>"
        "<si><t/></si>";
    // A cell's s attribute counts the entries of cellXfs only: 1 is the built-in date format 14,
    // and 2 is the custom hh:mm. The entry in cellStyleXfs is there to catch a reader that counts
    // it too: s="1" would then land on format 0 and show 45366 as a number.
    const QByteArray styles = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"hh:mm\"/></numFmts>"
                              "<cellStyleXfs count=\"1\"><xf numFmtId=\"164\"/></cellStyleXfs>"
                              "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/></cellXfs>";
    // Row 5 lists E5 before A5, and the cell after them has no reference, so it follows A5 and
    // becomes B5. The row without a number follows row 5 and is row 6; its 0.5 with the time
    // format reads as 12:00:00. Row 9 leaves a gap, which must not produce empty records.
    const QByteArray mySheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>Flag</t></is></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><r><t>Da</t></r><r><t>te</t></r></is></c>"
        "<c r=\"E1\" t=\"str\"><f>\"Note\"</f><v>Note</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\"><v>3.5</v></c><c r=\"C2\" t=\"b\"><v>1</v></c>"
        "<c r=\"D2\" s=\"1\"><v>45366</v></c><c r=\"E2\" t=\"e\"><v>#N/A</v></c>"
        "<c r=\"H2\" t=\"inlineStr\"><is><t>stray</t></is></c></row>"
        "<row r=\"3\"/>"
        "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>4</v></c><c r=\"B4\" s=\"2\"/></row>"
        "<row r=\"5\"><c r=\"E5\" t=\"s\"><v>3</v></c><c r=\"A5\" t=\"str\"><v>Valve</v></c><c t=\"b\"><v>0</v></c></row>"
        "<row><c><v>7</v></c><c s=\"2\"><v>0.5</v></c></row>"
        "<row r=\"9\"><c r=\"D9\" t=\"d\"><v>2024-01-02T00:00:00</v></c></row>";
    // B1 has no header cell though columns on both sides do, so the column gets the name F2 from
    // its position.
    const QByteArray dmib = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c>"
                            "<c r=\"C1\" t=\"inlineStr\"><is><t>Mode</t></is></c></row>"
                            "<row r=\"2\"><c r=\"C2\"><v>4</v></c></row>";
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.xlsx");
    ASSERT_TRUE(writeZip(path, xlsxEntries({{"My Sheet", mySheet}, {"DMIB", dmib}}, strings, styles)));

    Workbook book;
    const WorkbookError error = readWorkbook(path, &book);
    ASSERT_FALSE(error) << workbookErrorDescription(error).toStdString();
    ASSERT_EQ(book.tableNames(), (QStringList{"'My Sheet'$", "DMIB$"}));
    const WorkbookSheet* sheet = book.sheetOfTable("'my sheet'$");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->columnNames(), (QStringList{"Name", "Value", "Flag", "Date", "Note"}));
    const QList<QStringList> records{
        {"Motor", "3.5", "1", "2024-03-15", ""},
        // row 4 holds only an empty string and an empty styled cell: no row
        {"Valve", "0", "", "", "Line\r\nTwo _x"},
        {"7", "12:00:00", "", "", ""},
        {"", "", "", "2024-01-02", ""},
    };
    EXPECT_EQ(sheet->records(), records);
    // H2 is column 7 counted from zero, beyond the last header.
    EXPECT_EQ(sheet->cell(1, 7), "stray");

    const WorkbookSheet* gap = book.sheetOfTable("DMIB$");
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->columnNames(), (QStringList{"Name", "F2", "Mode"}));
    EXPECT_EQ(gap->columnIndex("mode"), 2);
    EXPECT_EQ(gap->records(), (QList<QStringList>{{"", "", "4"}}));
}

TEST(WorkbookRead, WorksheetXmlReadsAlikeHoweverItIsSpelled)
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray main = "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const struct {
        const char* name;
        QByteArray part;  // the whole worksheet part
        // placeholder
        QList<QPair<QPoint, QString>> cells;  // (column, row) and text
    } cases[] = {
        {"prefixed elements, a bound prefix on r, single quotes",
         "<x:worksheet xmlns:x=" + main + " xmlns:o='urn:other'><x:sheetData><x:row r='2'>"
         "<x:c o:r='D9' t='inlineStr'><x:is><x:r><x:t>a</x:t></x:r><x:t>b</x:t></x:is></x:c>"
         "</x:row></x:sheetData></x:worksheet>",
         {{{0, 1}, "ab"}}},
        {"entities, character references, CDATA, comments and instructions",
         "<worksheet " + ns + "><sheetData><row r=\"1\"><!-- x --><?pi y?>"
         "<c r=\"A1\" t=\"str\"><v>a&amp;b &lt;&#x41;&#66;<![CDATA[<c>]]><!-- c -->\xC3\xBC</v></c>"
         "</row></sheetData></worksheet>",
         {{{0, 0}, QString::fromUtf8("a&b <AB<c>\xC3\xBC")}}},
        {"content outside the sheet data and in skipped elements",
         "<worksheet " + ns + "><dimension ref=\"A1\"/><sheetData><row r=\"1\">"
         "<c r=\"B1\"><f>SUM(<x/>)</f><v>2</v><extLst><v>9</v></extLst></c><c t=\"str\"><v>next</v></c></row>"
         "<other><row r=\"7\"><c><v>1</v></c></row></other></sheetData>"
         "<sheetDataX><row><c><v>5</v></c></row></sheetDataX></worksheet>",
         {{{1, 0}, "2"}, {{2, 0}, "next"}}},
        {"rows count afresh in a second sheet data",
         "<worksheet " + ns + "><sheetData><row><c t=\"str\"><v>a</v></c></row><row><c t=\"str\"><v>b</v></c></row>"
         "</sheetData><sheetData><row><c><v>3</v></c></row></sheetData></worksheet>",
         {{{0, 0}, "3"}, {{0, 1}, "b"}}},
        {"a document type declaration", "<!DOCTYPE worksheet><worksheet " + ns +
         "><sheetData><row r=\"1\"><c t=\"str\"><v>x</v></c></row></sheetData></worksheet>",
         {{{0, 0}, "x"}}},
        {"text after the root element",
         "<worksheet " + ns + "><sheetData><row r=\"1\"><c t=\"str\"><v>x</v></c></row></sheetData></worksheet>junk",
         {{{0, 0}, "x"}}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet starts out empty and its whole part is then swapped for the case's XML, so
        // that the root element and its namespaces can vary too.
        ZipEntries entries = xlsxEntries({{"S", ""}});
        for (auto& e : entries)
            if (e.first == "xl/worksheets/sheet1.xml")
                e.second = xmlPart(c.part);
        const QString path = dir.filePath(QStringLiteral("case.xlsx"));
        ASSERT_TRUE(writeZip(path, entries));
        Workbook book;
        const WorkbookError error = readWorkbook(path, &book);
        ASSERT_FALSE(error) << workbookErrorDescription(error).toStdString();
        const WorkbookSheet* sheet = book.sheetOfTable("S$");
        ASSERT_TRUE(sheet);
        // Counting all stored cells catches extra ones that the lookups below would miss, such as
        // a value taken from a skipped element. In the case with two sheetData blocks three cells
        // are read but two remain, since the 3 replaces the a in A1.
        int filled = 0;
        for (const auto& row : sheet->rows())
            filled += int(row.cells.size());
        EXPECT_EQ(filled, c.cells.size());
        // The point's x is the column and its y the row, while cell takes the row first.
        for (const auto& [at, text] : c.cells)
            EXPECT_EQ(sheet->cell(at.y(), at.x()), text) << at.x() << "," << at.y();
    }
}

TEST(WorkbookRead, BrokenInputsAreRefusedWithAReason)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xlsx");
    ASSERT_TRUE(writeZip(good, xlsxEntries({{"S", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"}},
                                           "<si><t>x</t></si>")));
    const QByteArray goodBytes = readAll(good);
    const QByteArray xlsBytes = readAll(c_Data + "mixed.xls");
    // The returned function runs later, in the loop, so it has to hold copies of the rows and
    // strings; references to these parameters would dangle by then.
    auto sheetZip = [](const QByteArray& rows, const QByteArray& strings = {}) {
        return [=](const QString& path) { return writeZip(path, xlsxEntries({{"S", rows}}, strings)); };
    };
    auto bytes = [](const QByteArray& data) { return [=](const QString& path) { return writeAll(path, data); }; };

    QByteArray noise(4096, '\0');
    for (char& c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    // An N as first byte keeps the noise from passing for a zip, which starts with PK, or for an
    // .xls, whose first byte is 0xD0.
    noise[0] = 'N';

    ZipEntries noWorkbook = {{"[Content_Types].xml", "<Types/>"}, {"hello.txt", "hello"}};
    ZipEntries danglingSheet = xlsxEntries({{"S", ""}});
    // The workbook still lists the sheet and its relationship still names the part, but the part
    // itself is gone.
    danglingSheet.removeIf([](const auto& e) { return e.first == "xl/worksheets/sheet1.xml"; });
    // The target is resolved from the folder xl, so going up three levels ends above the package
    // root.
    ZipEntries escapingSheet = xlsxEntries({{"S", ""}});
    for (auto& e : escapingSheet)
        if (e.first == "xl/_rels/workbook.xml.rels")
            e.second.replace("worksheets/sheet1.xml", "../../../etc/passwd");

    // UnknownFormat is expected only where the first bytes match neither format; input with a
    // known start that fails later is Corrupt. The limits are tested one past the end: a sheet has
    // 1048576 rows, and its last column, the 16384th, is XFD. With one shared string the only
    // valid index is 0, so index 1 is already out of range.
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        WorkbookErrorKind kind;
    } cases[] = {
        {"random bytes", bytes(noise), WorkbookErrorKind::UnknownFormat},
        {"empty file", bytes({}), WorkbookErrorKind::UnknownFormat},
        {"truncated zip", bytes(goodBytes.left(goodBytes.size() / 2)), WorkbookErrorKind::Corrupt},
        {"zip without workbook.xml", [&](const QString& p) { return writeZip(p, noWorkbook); }, WorkbookErrorKind::Corrupt},
        {"sheet part missing", [&](const QString& p) { return writeZip(p, danglingSheet); }, WorkbookErrorKind::Corrupt},
        {"sheet outside the package", [&](const QString& p) { return writeZip(p, escapingSheet); }, WorkbookErrorKind::Corrupt},
        {"shared string index out of range", sheetZip("<row><c t=\"s\"><v>1</v></c></row>", "<si><t>x</t></si>"),
         WorkbookErrorKind::Corrupt},
        {"shared string index not a number", sheetZip("<row><c t=\"s\"><v>x</v></c></row>", "<si><t>x</t></si>"),
         WorkbookErrorKind::Corrupt},
        {"shared string without table", sheetZip("<row><c t=\"s\"><v>0</v></c></row>"), WorkbookErrorKind::Corrupt},
        {"row beyond the sheet", sheetZip("<row r=\"1048577\"><c><v>1</v></c></row>"), WorkbookErrorKind::Corrupt},
        {"column beyond the sheet", sheetZip("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), WorkbookErrorKind::Corrupt},
        {"bad cell reference", sheetZip("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"), WorkbookErrorKind::Corrupt},
        {"broken XML", sheetZip("<row r=\"1\"><c><v>1</v></row>"), WorkbookErrorKind::Corrupt},
        {"element inside a value", sheetZip("<row r=\"1\"><c t=\"str\"><v>1<b/></v></c></row>"),
         WorkbookErrorKind::Corrupt},
        {"undeclared prefix", sheetZip("<row r=\"1\"><q:c><v>1</v></q:c></row>"), WorkbookErrorKind::Corrupt},
        {"xls cut in half", bytes(xlsBytes.left(xlsBytes.size() / 2)), WorkbookErrorKind::Corrupt},
        {"xls header then noise", bytes(xlsBytes.left(8) + noise), WorkbookErrorKind::Corrupt},
        {"xls that crashes the library", bytes(readAll(c_Data + "damaged.xls")), WorkbookErrorKind::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("case.bin"));
        // Every case uses the same path, so the previous case's file is removed first.
        QFile::remove(path);
        ASSERT_TRUE(c.make(path));
        Workbook book;
        // The sheet put in beforehand shows that a failed read empties the book it was given.
        book.addSheet("left over");
        const WorkbookError error = readWorkbook(path, &book);
        EXPECT_EQ(error.kind, c.kind) << workbookErrorDescription(error).toStdString();
        EXPECT_EQ(error.path, path);
        EXPECT_TRUE(book.sheets().isEmpty());
        // Each error kind that occurs here must have a text to show to the user.
        EXPECT_TRUE(workbookErrorTextId(error.kind) != 0);
    }

    // The library's crash is told as such, in a sanitizer build too.
    Workbook book;
    // The .xls library runs in a child process, so its crash ends that child and arrives here as
    // an ordinary error whose detail names the signal.
    EXPECT_TRUE(readWorkbook(c_Data + "damaged.xls", &book).detail.contains(QStringLiteral("(signal ")))
        << "the reading child ends by its signal";

    EXPECT_EQ(readWorkbook(dir.filePath("missing.xlsx"), &book).kind, WorkbookErrorKind::NotFound);
    // A folder exists but cannot be read as a file, hence ReadFailed and not NotFound.
    EXPECT_EQ(readWorkbook(dir.path(), &book).kind, WorkbookErrorKind::ReadFailed);
}

// Sheets are read side by side: each lands in its own place in tab order, and of several
// broken sheets the first in tab order is the one reported.
TEST(WorkbookRead, ManySheetsKeepTheirOrderAndTheFirstBrokenOneIsReported)
{
    QTemporaryDir dir;
    const QByteArray strings = "<si><t>shared</t></si>";
    // Builds six sheets of 200 rows whose texts carry the sheet and row number, so a sheet that
    // lands in the wrong place is noticed. The numbers in broken say which sheets get a bad last
    // row.
    const auto sheets = [](const QList<int>& broken) {
        QList<QPair<QString, QByteArray>> list;
        for (int i = 0; i < 6; ++i) {
            QByteArray rows;
            for (int r = 1; r <= 200; ++r)
                rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                        "\" t=\"str\"><v>s" + QByteArray::number(i) + "r" + QByteArray::number(r) +
                        "</v></c><c r=\"B" + QByteArray::number(r) + "\" t=\"s\"><v>0</v></c></row>";
            // The bad row comes after 200 good ones, so the fault is met only at the end of the
            // sheet. Odd sheets use shared string 7 where only 0 exists; even ones have a cell
            // that is not closed.
            if (broken.contains(i))
                rows += i % 2 ? "<row><c t=\"s\"><v>7</v></c></row>" : "<row><c><v>1</v></row>";
            list.append({QStringLiteral("Sheet%1").arg(i), rows});
        }
        return list;
    };
    const QString good = dir.filePath("good.xlsx");
    ASSERT_TRUE(writeZip(good, xlsxEntries(sheets({}), strings)));
    Workbook book;
    ASSERT_FALSE(readWorkbook(good, &book));
    ASSERT_EQ(book.sheets().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const WorkbookSheet& sheet = book.sheets()[i];
        EXPECT_EQ(sheet.name(), QStringLiteral("Sheet%1").arg(i));
        ASSERT_EQ(sheet.rows().size(), 200u);
        // Row index 199 is the row numbered 200 in the XML.
        EXPECT_EQ(sheet.cell(199, 0), QStringLiteral("s%1r200").arg(i));
        EXPECT_EQ(sheet.cell(0, 1), QStringLiteral("shared"));
    }

    // Sheets count from 0 here but their parts from 1, so with 3 and 4 broken the report must name
    // sheet4.xml. A sheet that points outside the package takes its turn in the same order and is
    // reported by its name, Sheet1. Broken shared strings come before any sheet, even when sheets
    // 0 and 1 are broken as well.
    const struct {
        const char* name;
        QList<int> broken;
        int outside;  // the sheet whose relationship leaves the package; -1 none
        QString detail;
        bool brokenStrings = false;
    } cases[] = {
        {"two broken sheets", {3, 4}, -1, "xl/worksheets/sheet4.xml"},
        {"broken before outside", {1}, 4, "xl/worksheets/sheet2.xml"},
        {"outside before broken", {4}, 1, "sheet Sheet1 points outside"},
        {"last one broken", {5}, -1, "xl/worksheets/sheet6.xml"},
        {"strings broken before any sheet", {0, 1}, 2, "xl/sharedStrings.xml", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The added entry is not closed, which makes the shared strings part malformed XML.
        ZipEntries entries = xlsxEntries(sheets(c.broken), c.brokenStrings ? strings + "<si><t>" : strings);
        // Only the file name is replaced, so the target becomes worksheets/../../../etc/passwd.
        // Seen from xl, the three steps up lead to xl, to the package root and then out of it.
        if (c.outside >= 0)
            for (auto& e : entries)
                if (e.first == "xl/_rels/workbook.xml.rels")
                    e.second.replace("sheet" + QByteArray::number(c.outside + 1) + ".xml", "../../../etc/passwd");
        const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
        QFile::remove(path);
        ASSERT_TRUE(writeZip(path, entries));
        const WorkbookError error = readWorkbook(path, &book);
        EXPECT_EQ(error.kind, WorkbookErrorKind::Corrupt);
        EXPECT_TRUE(error.detail.contains(c.detail)) << error.detail.toStdString();
        // The same book is used throughout, so the first case also shows that the six sheets read
        // before are cleared.
        EXPECT_TRUE(book.sheets().isEmpty());
    }
}

TEST(WorkbookRead, PartBeyondTheSizeLimitIsNotUnpacked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bomb.xlsx");
    // 65 MB of blanks pack into a few dozen kilobytes.
    ZipEntries entries = xlsxEntries({{"S", ""}});
    // The blanks alone are 65 * 1024 * 1024 = 68157440 bytes, 1 MB more than the 64 MB limit,
    // whatever the sheet's own XML adds.
    for (auto& e : entries)
        if (e.first == "xl/worksheets/sheet1.xml")
            e.second = QByteArray(65 * 1024 * 1024, ' ') + e.second;
    ASSERT_TRUE(writeZip(path, entries));
    // The packed file has to be small, so that the refusal can only come from the unpacked size of
    // the part.
    ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
    Workbook book;
    const WorkbookError error = readWorkbook(path, &book);
    EXPECT_EQ(error.kind, WorkbookErrorKind::Corrupt);
    // The detail must name the limit, as Corrupt alone would also fit a part that was unpacked and
    // then failed to parse.
    EXPECT_TRUE(error.detail.contains("64 MB")) << error.detail.toStdString();
}
