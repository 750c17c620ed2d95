// The byte scanner of worksheets and shared strings against the expat reader: whatever it takes it reads
// as expat does, and XML expat would refuse or judge otherwise it leaves to expat.
#include "XlsxExpatReader.h"
#include "XlsxSheetScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

// Byte arrays rather than plain literals, so that the cases below can join them with +. The root
// tag declares x14ac, which makes x14ac:dyDescent on a row a properly bound attribute.
const QByteArray c_Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray c_Open = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">";

XlsxContext context()
{
    XlsxContext ctx;
    ctx.path = QStringLiteral("book.xlsx");
    // Two strings, so the indexes 0 and 1 are valid and the index 5 used below is an error in the
    // data, not in the XML.
    ctx.sharedStrings = {QStringLiteral("Name"), QStringLiteral("Pump & valve")};
    return ctx;
}

// Flattens a sheet to (row, column, text) triples, so one EXPECT_EQ compares two sheets and prints
// the difference. A row without cells leaves no trace here.
QList<QStringList> cells(const WorkbookSheet& sheet)
{
    QList<QStringList> out;
    for (const WorkbookSheet::Row& row : sheet.rows())
        for (const WorkbookSheet::Cell& cell : row.cells)
            out.append({QString::number(row.index), QString::number(cell.column), cell.text});
    return out;
}

TEST(XlsxSheetScanner, ReadsWhatItTakesAsExpatDoes)
{
    // The cases vary the form, not just the data: blanks inside tags, either kind of quote, cells
    // without a position, named and numeric references. &#65;&#x42;&#x20AC; stands for "AB€". The
    // literal with "Pr" is split before "fer" because the compiler would otherwise take the f and
    // e as further digits of the \xBC escape.
    const struct {
        const char* name;
        QByteArray part;
    } cases[] = {
        {"as a spreadsheet program writes it",
         c_Decl + c_Open + "<dimension ref=\"A1:C2\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
         "<sheetData><row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
         "<c r=\"C1\" s=\"0\" t=\"s\"><v>1</v></c></row>\r\n<row r=\"2\"><c r=\"B2\"><v>2.5</v></c>"
         "<c r=\"C2\" t=\"str\"><f>A1&amp;\"x\"</f><v>a&lt;b&gt;&quot;&apos;&#65;&#x42;&#x20AC;</v></c>"
         "<c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\"/></row></sheetData>"
         "<pageMargins left=\"0.7\" right=\"0.7\"/></worksheet>\n"},
        {"no declaration, a byte order mark, single quotes, blanks in tags",
         "\xEF\xBB\xBF" + c_Open + "<sheetData >\n  <row r='3' ><c r='A3' t = 's' ><v >1</v ></c ></row >"
         "<row><c><v>7</v></c><c t=\"str\"><v>\tx\ny</v></c></row></sheetData></worksheet >"},
        {"text beyond ASCII and references in it",
         c_Decl + c_Open + "<sheetData><row r=\"1\"><c t=\"str\"><v>Pr\xC3\xBC" "fer &amp; \xE2\x82\xAC\xF0\x9F\x94\xA7</v></c>"
         "</row></sheetData></worksheet>"},
        {"a row error stops the reading",
         c_Decl + c_Open + "<sheetData><row r=\"1\"><c t=\"s\"><v>5</v></c></row></sheetData></worksheet>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XlsxContext ctx = context();
        const QString part = QStringLiteral("xl/worksheets/sheet1.xml");
        // Separate sheets for the two readers, so neither sees cells the other has stored.
        WorkbookSheet scanned(QStringLiteral("S")), parsed(QStringLiteral("S"));
        // The result has two levels: no value means the scanner left the part to expat, while a
        // value is its verdict, which may itself be an error. Both optionals must hold a value
        // before they are dereferenced below.
        const std::optional<WorkbookError> mine = scanWorksheet(ctx, part, c.part, &scanned);
        const std::optional<WorkbookError> expat = readWorksheetFast(ctx, part, c.part, &parsed);
        ASSERT_TRUE(mine.has_value()) << "left to expat";
        ASSERT_TRUE(expat.has_value());
        EXPECT_EQ(mine->kind, expat->kind);
        // For the row error the two readers must agree on the message and also on the cells stored
        // before they stopped.
        EXPECT_EQ(mine->detail, expat->detail);
        EXPECT_EQ(cells(scanned), cells(parsed));
    }
}

TEST(XlsxSheetScanner, LeavesToExpatWhatItCannotJudgeFully)
{
    const QByteArray row = "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>x</v></c></row>";
    // Wraps the given rows in a correct frame, so whatever the scanner objects to lies in the
    // inner part.
    const auto sheet = [&](const QByteArray& inside) {
        return c_Decl + c_Open + "<sheetData>" + inside + "</sheetData></worksheet>";
    };
    // In the UTF-8 cases, C3 must be followed by a byte from 80 to BF, which 28 is not; C0 AF is a
    // two-byte form of "/", which fits in one byte; EF BF BE is U+FFFE, which XML does not allow;
    // E2 82 lacks the third byte that E2 announces.
    const struct {
        const char* name;
        QByteArray part;
    } cases[] = {
        // Broken: expat refuses these.
        {"mismatched end tag", sheet("<row r=\"1\"><c><v>1</v></row>")},
        {"unclosed element", c_Decl + c_Open + "<sheetData>" + row},
        {"second root", sheet(row) + "<worksheet/>"},
        {"text after the root", sheet(row) + "junk"},
        {"]]> in text", sheet("<row r=\"1\"><c t=\"str\"><v>a]]>b</v></c></row>")},
        {"unknown entity", sheet("<row r=\"1\"><c t=\"str\"><v>&nbsp;</v></c></row>")},
        {"reference to no character", sheet("<row r=\"1\"><c t=\"str\"><v>&#1;</v></c></row>")},
        {"control character", sheet("<row r=\"1\"><c t=\"str\"><v>a\x01</v></c></row>")},
        {"duplicate attribute", sheet("<row r=\"1\" r=\"2\"><c><v>1</v></c></row>")},
        {"unbound attribute prefix", sheet("<row r=\"1\" q:x=\"1\"><c><v>1</v></c></row>")},
        {"attribute without blank before it", sheet("<row r=\"1\"s=\"2\"><c><v>1</v></c></row>")},
        {"< in an attribute", sheet("<row r=\"<1\"><c><v>1</v></c></row>")},
        {"declaration cut short", "<?xml version=\"1.0\" encoding?>" + c_Open + "<sheetData/></worksheet>"},
        {"element inside a value", sheet("<row r=\"1\"><c t=\"str\"><v>1<b/></v></c></row>")},
        // Well-formed, but more than the scanner judges.
        {"other encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + c_Open + "<sheetData/></worksheet>"},
        {"bytes that are no UTF-8", sheet("<row r=\"1\"><c t=\"str\"><v>\xC3\x28</v></c></row>")},
        {"overlong UTF-8", sheet("<row r=\"1\"><c t=\"str\"><v>\xC0\xAF</v></c></row>")},
        {"UTF-8 of no character", sheet("<row r=\"1\"><c t=\"str\"><v>\xEF\xBF\xBE</v></c></row>")},
        {"UTF-8 cut short", sheet("<row r=\"1\"><c t=\"str\"><v>\xE2\x82</v></c></row>")},
        {"attribute beyond ASCII", sheet("<row r=\"1\" spans=\"\xC3\xBC\"/>")},
        {"comment", sheet("<!-- x -->" + row)},
        {"CDATA", sheet("<row r=\"1\"><c t=\"str\"><v><![CDATA[x]]></v></c></row>")},
        {"carriage return in a value", sheet("<row r=\"1\"><c t=\"str\"><v>a\r\nb</v></c></row>")},
        {"prefixed element", sheet("<x14ac:row r=\"1\"/>")},
        {"namespace declared below the root", sheet("<row r=\"1\" xmlns:o=\"urn:o\" o:x=\"1\"/>")},
        {"inline rich text", sheet("<row r=\"1\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbookSheet scanned(QStringLiteral("S"));
        // Only the missing verdict counts. An error value would fail here too, since it would mean
        // that the scanner had judged the part itself.
        EXPECT_FALSE(scanWorksheet(context(), QStringLiteral("sheet.xml"), c.part, &scanned).has_value());
    }
}

TEST(XlsxSheetScanner, SharedStringsReadAsExpatReadsThem)
{
    // The count says 5 while six items follow, so the expected size shows that the items decide
    // and not this attribute.
    const QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"5\">";
    const QByteArray strings[] = {
        c_Decl + sst + "<si><t>Name</t></si><si><t xml:space=\"preserve\"> Pump &amp; valve </t></si>"
        "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>Va</t></r><r><t>lue</t></r></si>"
        "<si><t>Motor</t><rPh sb=\"0\" eb=\"1\"><t>MO</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t>Line_x000D__x000A_Two \xC3\xBC</t></si><si><t/></si></sst>",
    };
    for (const QByteArray& part : strings) {
        // The entry put in first shows that both readers append to the list rather than replace
        // it: "before" and six strings make 7.
        QStringList mine{"before"}, expat{"before"};
        ASSERT_TRUE(scanSharedStrings(part, &mine));
        ASSERT_TRUE(readSharedStringsFast(part, &expat));
        EXPECT_EQ(mine, expat);
        EXPECT_EQ(mine.size(), 7);
    }
    // Both parts start with a good item and fail in the second one. The list must still be as it
    // was, so that expat can read the part from the start without doubling "a".
    QStringList kept{"before"};
    EXPECT_FALSE(scanSharedStrings(c_Decl + sst + "<si><t>a</t></si><si><t>b<!-- c --></t></si></sst>", &kept));
    EXPECT_FALSE(scanSharedStrings(c_Decl + sst + "<si><t>a</t></si><si><t>b</si></sst>", &kept));
    EXPECT_EQ(kept, QStringList{"before"});
}

// Broken copies of good parts: whatever the scanner takes, expat takes alike.
TEST(XlsxSheetScanner, TakesNoBrokenCopyExpatReadsOtherwise)
{
    const QByteArray sheet = c_Decl + c_Open +
                             "<sheetData><row r=\"1\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                             "<c r=\"B1\" t=\"str\"><f>A1</f><v>a&amp;b \xC3\xBC</v></c></row><row r=\"2\">"
                             "<c r=\"C2\" s=\"1\"><v>2.5</v></c></row></sheetData><pageMargins left=\"0.7\"/></worksheet>";
    const QByteArray strings = c_Decl + "<sst xmlns=\"urn:s\"><si><t xml:space=\"preserve\">a &lt;\xC3\xBC</t></si>"
                                        "<si><r><rPr><b/></rPr><t>x</t></r><r><t>y</t></r></si></sst>";
    // Characters with a meaning in XML, some letters used in the tags, and bytes that build or
    // break UTF-8. The index is taken modulo sizeof - 1 to leave out the closing zero of the
    // literal.
    const char pieces[] = "<>/=\"'&;#x: \r\n\t]!?-aAvcrtsi0\xC3\xBC\x80\xFF";
    // A fixed seed with this standard generator gives the same numbers on each run, so a failure
    // can be repeated.
    std::mt19937 random(1234);
    // Takes its argument by value, so the good part stays whole for the next round. It makes one
    // to three edits, each replacing, inserting or removing one byte. The parts are far longer
    // than three bytes, so the size used as divisor cannot fall to 0.
    const auto mutate = [&](QByteArray bytes) {
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const int at = int(random() % uint(bytes.size()));
            const char piece = pieces[random() % (sizeof pieces - 1)];
            switch (random() % 3) {
            case 0: bytes[at] = piece; break;
            case 1: bytes.insert(at, piece); break;
            default: bytes.remove(at, 1); break;
            }
        }
        return bytes;
    };
    const XlsxContext ctx = context();
    int taken = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray part = mutate(sheet);
        WorkbookSheet scanned(QStringLiteral("S")), parsed(QStringLiteral("S"));
        const std::optional<WorkbookError> mine = scanWorksheet(ctx, QStringLiteral("p"), part, &scanned);
        // The comparison goes one way: the scanner may refuse a copy that expat reads, but what it
        // takes must read the same in both.
        if (!mine)
            continue;
        ++taken;
        const std::optional<WorkbookError> expat = readWorksheetFast(ctx, QStringLiteral("p"), part, &parsed);
        ASSERT_TRUE(expat.has_value()) << part.toStdString();
        EXPECT_EQ(mine->detail, expat->detail) << part.toStdString();
        EXPECT_EQ(cells(scanned), cells(parsed)) << part.toStdString();

        // Drawn only after a sheet was taken. Both kinds of copies use the same generator, so a
        // change in what the scanner takes also changes the copies that follow.
        const QByteArray list = mutate(strings);
        QStringList mineStrings, expatStrings;
        if (scanSharedStrings(list, &mineStrings)) {
            ASSERT_TRUE(readSharedStringsFast(list, &expatStrings)) << list.toStdString();
            EXPECT_EQ(mineStrings, expatStrings) << list.toStdString();
        }
    }
    // Without this floor a scanner that refused everything would pass the loop without a single
    // comparison.
    EXPECT_GT(taken, 100) << "the copies still hold parts the scanner reads";
}

}  // namespace
