/*
 * Checks how page texts become escape records, once through a whole generator run and twice by
 * handing single rows to StorePageTextRecord. The fixture builds a document with a window, error
 * page 900, one language without fonts and colour set 7; the tests add what else they need. A page
 * finds its texts through its 'i' row, whose ID_00 holds the group that text rows carry as
 * ParentID. The run test follows the address in the table header to a 20-byte record, and from
 * there to the text table.
 */
#include "CDAOColorSet.h"
#include "CVColorArray.h"
#include "TableFixture.h"
#include "TableRows.h"

namespace {

class PageTexts : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        svWINDOW w;
        w.CommonID = 1;
        w.Right = 320;
        w.Bottom = 240;
        doc->add('W', w);
        doc->add('P', tablerows::page(900, QStringLiteral("Error")));
        doc->info.errorPageId = 900;
        doc->languages = {1, 0, 0, 0};
        doc->bank = true;
        // No fonts: the fixture panel's areas hold the page texts alone.
        svLNGUDEFTAB language;
        doc->set('L')->Read(1, &language);
        language.Font1 = language.Font2 = language.Font3 = language.Font4 = QString();
        doc->set('L')->Write(1, &language);
        svColor colour;
        colour.ParentID = 7;
        colour.FgColor = 1;
        colour.BgColor = 2;
        colour.Attrib = 0x40;
        doc->add(134, colour);
    }
    void addPage(int32_t id, const QString& name, int32_t languageGroup, bool withIdRow = true)
    {
        svFTAST p = tablerows::page(id, name);
        p.StapagID = id;
        doc->add('P', p);
        // A page without this row has no group at all, which must give the same FFFF entry as a
        // row whose group is 0.
        if (withIdRow) {
            svIDTAB ids;
            ids.ParentID = id;
            ids.ID_00 = languageGroup;
            doc->add('i', ids);
        }
    }
    void addText(int32_t group, qint16 left, qint16 top, int32_t colour, quint8 font, const QString& text)
    {
        svSTAPAG row;
        row.ParentID = group;
        row.Left = left;
        row.Top = top;
        row.ColorID = colour;
        row.ChrSet = font;
        row.Text = text;
        doc->add(138, row);
    }
    // An address that cannot be read gives an empty array, so the size has to be checked before
    // words are taken from the result.
    QByteArray pageTextRecord()
    {
        const TableReader t = tables();
        return t.at(dword(t.header(), RunHeader::PageTexteAddress), -1, 20).value_or(QByteArray());
    }
};

TEST_F(PageTexts, EscapeRecordsPerPageWithTheirColoursOnceAndTheRowsThatCannotBeShownLeftOut)
{
    addPage(10, QStringLiteral("Boiler"), 100);
    addPage(11, QStringLiteral("No text in this language"), 0);
    addPage(12, QStringLiteral("No group row"), 0, false);
    addText(100, 24, 16, 7, 1, QStringLiteral("AB"));
    addText(100, 32, 24, 7, 1, QStringLiteral("C"));
    addText(100, 8, 8, 99, 1, QStringLiteral("X"));   // no such colour set: left out
    addText(100, 400, 8, 7, 1, QStringLiteral("Y"));  // beyond the page's width
    addText(100, 0, 0, 0, 0, QStringLiteral("D"));
    EXPECT_EQ(run(), 0);

    const QByteArray record = pageTextRecord();
    ASSERT_EQ(record.size(), 20);
    // One offset word per added page, low byte first: three words take 6 bytes, so Boiler's texts
    // start at 6, and FFFF marks the two pages without texts. Error page 900 gets no word.
    QByteArray golden = QByteArray::fromHex("0600 FFFF FFFF");
    // Row before column, from pixels: 16 / 8 + 31 = 33 (0x21), then 24 / 8 + 31 = 34 (0x22).
    golden += QByteArray::fromHex("1B 05 42 31 51 10 21 22 FF") + "AB";
    // Colour 7 and font 1 are still in force from "AB", so this record carries the position alone.
    golden += QByteArray::fromHex("1B 10 22 23 FF") + "C";
    golden += QByteArray::fromHex("1B 50 10 1F 1F FF") + "D";
    golden += '\0';
    const QByteArray table = tables().at(dword(record, 0), int16_t(word(record, 4)), word(record, 8)).value_or(QByteArray());
    EXPECT_EQ(table.toHex(' '), golden.toHex(' '));

    QByteArray index(20, '\0');
    std::memcpy(index.data(), record.constData(), 6);  // address and bank
    index[6] = 3;
    // 6 + 11 + 6 + 7 + 1 = 31 bytes, small enough for the low byte of each word; a golden table
    // beyond 255 bytes would need the high bytes set too.
    index[8] = index[10] = char(golden.size());
    std::memcpy(index.data() + 14, record.constData(), 6);  // address and bank again
    EXPECT_EQ(record.toHex(' '), index.toHex(' '));

    const auto outside = messages.withId(7211);
    // Two texts were left out, yet one message is expected, and it names the page, not the text.
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].inserts, QStringList{QStringLiteral("Boiler")});
    // The page table refers to the page's texts by their place in the list.
    EXPECT_EQ(state->maps.find("VSTAPAG", 11), 1);
}

TEST_F(PageTexts, RowAndColumnOfCharacterAndPixelPages)
{
    generator.AttachCodeGenerator(doc.get());
    struct Case {
        int kind;
        qint16 left, top;
    };
    // Kinds 16 and 80 share bit 16 and take left and top as characters; 0 and 32 lack it and take
    // pixels. Part cells are dropped: 31 / 8 = 3 and 23 / 8 = 2, so the four cases give the same
    // bytes.
    for (const Case& c : {Case{16, 3, 2}, Case{80, 3, 2}, Case{0, 24, 16}, Case{32, 31, 23}}) {
        SCOPED_TRACE(c.kind);
        svSTAPAG row;
        row.Left = c.left;
        row.Top = c.top;
        std::vector<uint8_t> out;
        // Starts afresh for each case, because a state kept from the case before could shorten the
        // next record.
        PageTextLast last;
        ASSERT_EQ(StorePageTextRecord(generator, out, row, c.kind, "T", nullptr, last), 7);
        EXPECT_EQ(out, (std::vector<uint8_t>{27, 0x50, 16, 33, 34, 255, 'T'}));
    }
}

TEST_F(PageTexts, PositionedRecordOnPanelsOfManyColours)
{
    use(QStringLiteral("dev___cgcolours.so"));
    svColor colour;
    colour.ParentID = 7;
    colour.FgColor = 200;
    colour.BgColor = 17;
    // The fixture already added a row for colour set 7 with colours 1 and 2; the record below must
    // show 200 and 17 from this one.
    doc->add(134, colour);
    generator.AttachCodeGenerator(doc.get());
    CDAOColorSet colours(doc->db.get());
    ASSERT_TRUE(colours.GetColorArray());
    colours.GetColorArray()->InitTarget(255, 0);
    svSTAPAG row;
    row.Left = -3;
    row.Top = 300;
    row.ChrSet = 0x12;
    row.ColorID = 7;
    std::vector<uint8_t> out;
    PageTextLast last;
    ASSERT_EQ(StorePageTextRecord(generator, out, row, 0, "Hi", colours.GetColorArray(), last), 10);
    // The position stays in pixels as signed words, low byte first: -3 is FD FF and 300 is 2C 01.
    // The text follows at once, without an FF.
    EXPECT_EQ(out, (std::vector<uint8_t>{28, 0x02, 200, 17, 0xFD, 0xFF, 0x2C, 0x01, 'H', 'i'}));
    row.ColorID = 99;
    // An unknown colour set must fail before anything is appended, so the 10 bytes of the first
    // record stay as they were.
    EXPECT_EQ(StorePageTextRecord(generator, out, row, 0, "Hi", colours.GetColorArray(), last), -1);
    EXPECT_EQ(out.size(), 10u);
}

}  // namespace
