/*
 * Checks the text tables of a generated project: an index record for each table and language leads
 * to a block of offsets followed by the zero-terminated texts. addText() fills the project, run()
 * generates it, record() then finds an index record through the run header, and textsOf() reads
 * the block that record points to. The shared error page keeps run() from counting an error of its
 * own.
 */
#include "TableFixture.h"
#include "TableRows.h"

using namespace tablerows;

namespace {

class TextTables : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        doc->add('P', page(900, QStringLiteral("Error")));
        doc->info.errorPageId = 900;
        // No language fonts: the fixture panel's areas hold the text tables alone.
        svLNGUDEFTAB language;
        doc->set('L')->Read(1, &language);
        language.Font1 = language.Font2 = language.Font3 = language.Font4 = QString();
        doc->set('L')->Write(1, &language);
    }
    void addText(int code, int32_t id, const QString& first, const QString& second = {})
    {
        svHEADLINE_TEXT row;
        row.ParentID = id;
        row.UseCount = 1;
        row.Text_00 = first;
        row.Text_01 = second;
        doc->add(code, row);
    }
    // The index record of a text table (0 headlines ... 5 text lists) in a language slot.
    QByteArray record(int table, int slot)
    {
        const TableReader t = tables();
        const uint32_t index = dword(t.header(), RunHeader::TextTableAddresses + 4 * table);
        // An index record has 20 bytes, and a table's language slots follow one another: address
        // at 0, bank at 4, number of texts at 6, size at 8.
        return t.at(index + uint32_t(20 * slot), -1, 20).value_or(QByteArray());
    }
    QByteArray textsOf(const QByteArray& record)
    {
        return tables().at(dword(record, 0), int16_t(word(record, 4)), word(record, 8)).value_or(QByteArray());
    }
};

// Three offsets take 6 bytes. "Overheat" and its zero fill bytes 6 to 14, the empty text takes no
// room and gets FFFF, and "Low" starts at 15, which makes 6 + 9 + 4 = 19 bytes.
TEST_F(TextTables, OffsetsEmptyTextsAndTheSecondLanguage)
{
    doc->languages = {1, 2, 0, 0};
    addText('e', 11, QStringLiteral("Overheat"));
    addText('e', 12, QString());
    addText('e', 13, QStringLiteral("Low"));
    EXPECT_EQ(run(), 0);

    const QByteArray first = record(1, 0);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(word(first, 6), 3);
    EXPECT_EQ(word(first, 8), 6 + 9 + 4);
    EXPECT_EQ(word(first, 10), 6 + 9 + 4);
    EXPECT_EQ(textsOf(first), QByteArray::fromHex("0600 FFFF 0F00") + QByteArray("Overheat\0Low\0", 13));

    // Same count and order, every text of this language empty.
    const QByteArray second = record(1, 1);
    EXPECT_EQ(word(second, 6), 3);
    EXPECT_EQ(word(second, 8), 6);
    EXPECT_EQ(textsOf(second), QByteArray::fromHex("FFFF FFFF FFFF"));
    EXPECT_EQ(record(1, 2), QByteArray(20, '\0'));
    EXPECT_EQ(record(0, 0), QByteArray(20, '\0'));  // no headline texts
}

TEST_F(TextTables, DigitalTextsAreReferredToByPosition)
{
    doc->languages = {1, 0, 0, 0};
    addText('d', 21, QStringLiteral("Off"));
    addText('d', 22, QStringLiteral("On"));
    svDMIB d = digital(5, QStringLiteral("Pump"));
    // Text 22 is the second one, so position 1 is written at offset 42; the missing 99 becomes
    // FFFF with one warning.
    d.Text_0ID = 22;
    d.Text_1ID = 99;  // no such text
    doc->add('D', d);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(missingReferences(), 1);
    EXPECT_EQ(generator.warningCount(), 1);
    const QByteArray dmib = tables().slot("dmib", 46);
    EXPECT_EQ(word(dmib, 42), 1);
    EXPECT_EQ(word(dmib, 44), 0xFFFF);
}

}  // namespace
