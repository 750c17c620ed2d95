/*
 * Checks the tables built from text lists, graphic lists and bar graphs. A list becomes one
 * fixed-size element that points at its first entry in a second table, where the entries stand
 * list by list, sorted by lower bound. Pictures are fetched through the state's storePicture hook,
 * which SetUp points at a recording double, so the picture numbers in the expected bytes depend on
 * the order of the calls.
 */
#include "TableFixture.h"
#include "TableRows.h"

#include "CID2Pos.h"
#include "ColorTable.h"

#include <QDir>
#include <QImage>

#include <QHash>
#include <QSize>

using namespace tablerows;

namespace {

// A picture store that knows each file's own size, scales to any size asked and numbers
// what it stores; an unknown file cannot be stored.
struct PictureStoreDouble {
    QHash<QString, QSize> files;
    struct Call {
        QString name;
        int width;
        int height;
        int state;
    };
    std::vector<Call> calls;

    void install(EmitterState& state)
    {
        // The hook keeps a pointer to this object, so the double must stay in place for as long as
        // run() can call it.
        state.storePicture = [this](CCodeGenerator&, const QString& name, int& width, int& height, int pictureState) {
            // Recorded before the lookup, so a refused picture also uses up a number: after 100
            // and one failure the next picture gets 102.
            calls.push_back({name, width, height, pictureState});
            if (!files.contains(name))
                return -1;
            // Width -1 asks for the file's own size, which goes back through the references; the
            // recorded call keeps the -1.
            if (width == -1) {
                width = files.value(name).width();
                height = files.value(name).height();
            }
            return int(calls.size()) + 99;
        };
    }
};

class ListTables : public TableEmitterTest {
protected:
    void SetUp() override
    {
        TableEmitterTest::SetUp();
        doc->add('P', page(900, QStringLiteral("Error")));
        doc->info.errorPageId = 900;
        doc->languages = {1, 0, 0, 0};
        svLNGUDEFTAB language;
        doc->set('L')->Read(1, &language);
        language.Font1 = language.Font2 = language.Font3 = language.Font4 = QString();
        doc->set('L')->Write(1, &language);
        pictures.install(*state);
    }
    void addText(int32_t id, const QString& text)
    {
        svHEADLINE_TEXT row;
        row.ParentID = id;
        row.UseCount = 1;
        row.Text_00 = text;
        doc->add('t', row);
    }
    void addTextList(int32_t id, qint16 number, int32_t indexId, qint16 uses = 1)
    {
        svTMIB row;
        row.CommonID = id;
        row.Name = QStringLiteral("T%1").arg(id);
        row.Number = number;
        row.IndexID = indexId;
        row.UseCount = uses;
        doc->add('T', row);
    }
    void addTextEntry(int32_t list, qint16 first, qint16 last, int32_t text, quint8 state = 0)
    {
        svTMIBTAB row;
        row.ParentID = list;
        row.First = first;
        row.Last = last;
        row.IndexID = text;
        row.State = state;
        doc->add(142, row);
    }
    // Returns the row without storing it, so a test can still change it, for instance to UseCount
    // 0 or IndexID 0. IndexID is set to the list's own id, the ParentID under which its entries
    // are added.
    svGMIB graphicList(int32_t id, qint16 size, bool sizable, quint8 state = 0)
    {
        svGMIB row;
        row.CommonID = id;
        row.Name = QStringLiteral("G%1").arg(id);
        row.Number = 2;
        row.IndexID = id;
        row.UseCount = 1;
        row.XSize = row.YSize = size;
        row.IsSizable = sizable ? 1 : 0;
        row.State = state;
        return row;
    }
    void addPictureEntry(int32_t list, const QString& file, qint16 first, quint8 state = 0)
    {
        svGMIBTAB row;
        row.ParentID = list;
        row.First = first;
        row.Last = qint16(first + 1);
        row.Grafic = file;
        row.State = state;
        doc->add(143, row);
    }
    int warnings() { return generator.warningCount(); }

    PictureStoreDouble pictures;
};

TEST_F(ListTables, TextListsAndTheirEntries)
{
    for (int i = 0; i < 6; ++i)
        addText(101 + i, QStringLiteral("text %1").arg(i));
    // Entries stored 20, 0, 10 with a default row between them; a list without entries
    // ([IndexID] 0, never used); a list with one entry and no default row.
    addTextList(10, 3, 10);
    addTextEntry(10, 20, 29, 101);
    addTextEntry(10, -1, -1, 102, 1);
    addTextEntry(10, 0, 9, 103);
    addTextEntry(10, 10, 19, 104, 2);
    // The use count of 0 doesn't remove this list: it keeps element 1, with FFFF for both first
    // entry and default, and list 12 stays at position 2.
    addTextList(11, 1, 0, 0);
    addTextList(12, 5, 12);
    addTextEntry(12, -5, 5, 106);
    EXPECT_EQ(run(), 0);

    const TableReader t = tables();
    ASSERT_EQ(t.count(7), 3);
    // The words are Number - 1, the first entry's position and the default text. List 12 has
    // Number 5 and starts at entry 3, behind the three entries of list 10.
    EXPECT_EQ(t.slot("tmib", 6), QByteArray::fromHex("0200 0000 0100"     // default text: position 1
                                                     "0000 FFFF FFFF"
                                                     "0400 0300 FFFF"));  // no default row
    // Five rows were added, but the default row goes into its list's element and takes no entry.
    ASSERT_EQ(t.count(8), 4);
    // Lower bound, upper bound, text position. The row from 0 to 9 comes first, with text 103 at
    // position 2; the last entry's FBFF is -5.
    EXPECT_EQ(t.slot("tmibtex", 6), QByteArray::fromHex("0000 0900 0200"
                                                        "0A00 1300 0300"
                                                        "1400 1D00 0000"
                                                        "FBFF 0500 0500"));
    EXPECT_EQ(t.word(472), 1);  // (3 + 15) / 16
    EXPECT_EQ(state->maps.find("VTMIB", 12), 2);
}

TEST_F(ListTables, GraphicListSizeFollowsItsFirstPictureUnlessSizable)
{
    struct Case {
        bool sizable;
        int size;
        int warnings;
        int askedWidth;
    };
    // The list is set to 40. When it isn't sizable it takes the 32 of its first picture, asks for
    // the second at its own size (-1) and warns that 48 differs; when sizable it keeps 40 and asks
    // for the second at 40.
    for (const Case c : {Case{false, 32, 1, -1}, Case{true, 40, 0, 40}}) {
        SCOPED_TRACE(c.sizable);
        use(QStringLiteral("dev___cgmode2.so"));
        SetUp();
        pictures.files = {{QStringLiteral("small.png"), QSize(32, 32)}, {QStringLiteral("big.png"), QSize(48, 48)}};
        doc->add('G', graphicList(20, 40, c.sizable));
        addPictureEntry(20, QStringLiteral("small.png"), 0);
        addPictureEntry(20, QStringLiteral("big.png"), 2);
        // The messages are counted per case, as are the recorded calls, which are cleared at the
        // end of the round.
        messages.messages.clear();
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(warnings(), c.warnings);
        EXPECT_EQ(messages.withId(51734).size(), size_t(c.warnings));
        const QByteArray gmib = tables().slot("gmib", 12);
        ASSERT_EQ(gmib.size(), 12);
        EXPECT_EQ(word(gmib, 4), c.size);
        EXPECT_EQ(word(gmib, 6), c.size);
        ASSERT_EQ(pictures.calls.size(), 2u);
        EXPECT_EQ(pictures.calls[1].width, c.askedWidth);
        EXPECT_EQ(pictures.calls[1].state, 0);
        EXPECT_EQ(generator.fieldCheck().pictureEntryCount(), 2u);
        pictures.calls.clear();
    }
}

TEST_F(ListTables, GraphicListElementsDefaultsFailuresAndStateBounds)
{
    pictures.files = {{QStringLiteral("a.png"), QSize(16, 8)}, {QStringLiteral("b.png"), QSize(16, 8)}};
    svGMIB unused = graphicList(29, 16, false);
    unused.UseCount = 0;
    doc->add('G', unused);
    doc->add('G', graphicList(30, 16, false));
    addPictureEntry(30, QStringLiteral("a.png"), 0, 1);        // default: picture 100
    addPictureEntry(30, QStringLiteral("missing.png"), -3);    // not stored: -1, a warning
    addPictureEntry(30, QStringLiteral("b.png"), 5);           // picture 102
    svGMIB keys = graphicList(31, 16, false, 0x80);            // bounds from each row's state
    doc->add('G', keys);
    // State 6 gives the bounds 6 to 6 in the table; the row's own 7 and 8 are not used.
    addPictureEntry(31, QStringLiteral("a.png"), 7, 6);
    svGMIB empty = graphicList(32, 12, false);
    empty.IndexID = 0;
    doc->add('G', empty);
    addPictureEntry(29, QStringLiteral("a.png"), 0);            // the unused list's: never asked
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(pictures.calls.size(), 4u);

    const TableReader t = tables();
    ASSERT_EQ(t.count(9), 3);
    // Number - 1, first entry, width, height, default picture and a zero word. List 30 takes the
    // 16 x 8 of its pictures over its own 16 x 16 and has default 0x64, which is 100. The empty
    // list keeps its 12 x 12 and has no first entry. The unused list gets no element, so list 32
    // is at position 2.
    EXPECT_EQ(t.slot("gmib", 12), QByteArray::fromHex("0100 0000 1000 0800 6400 0000"
                                                      "0100 0200 1000 0800 FFFF 0000"
                                                      "0100 FFFF 0C00 0C00 FFFF 0000"));
    ASSERT_EQ(t.count(10), 3);
    EXPECT_EQ(t.slot("gmibpic", 6), QByteArray::fromHex("FDFF FEFF FFFF"
                                                        "0500 0600 6600"
                                                        "0600 0600 6700"));
    EXPECT_EQ(t.word(474), 1);
    EXPECT_EQ(state->maps.find("VGMIB", 32), 2);
}

TEST_F(ListTables, WithoutADoubleTheRunsPictureStoreTakesThePictures)
{
    InitPalette256();
    state->storePicture = nullptr;
    ASSERT_TRUE(QDir(doc->folder.path()).mkpath(QStringLiteral("Grafic")));
    // The list says 8 x 8, so the height of 4 in its element can only have come from the file.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(doc->path(QStringLiteral("Grafic/Valve.png"))));
    doc->add('G', graphicList(30, 8, false));
    // Spelt valve.png here and Valve.png on disk; the expected picture 0 needs a lookup that
    // ignores case.
    addPictureEntry(30, QStringLiteral("valve.png"), 0);
    addPictureEntry(30, QStringLiteral("missing.png"), 2);
    // The softkey asks for 32 x 32: another picture of the same file.
    svSOFTKEY key;
    key.ParentID = 50;
    key.Grafic = QStringLiteral("Valve.png");
    doc->add(136, key);
    doc->owners[136] = {{50, 1}};
    EXPECT_EQ(run(), 0);
    const TableReader t = tables();
    EXPECT_EQ(t.slot("gmib", 12), QByteArray::fromHex("0100 0000 0800 0400 FFFF 0000"));
    EXPECT_EQ(t.slot("gmibpic", 6), QByteArray::fromHex("0000 0100 0000 0200 0300 FFFF"));
    EXPECT_EQ(word(t.slot("softk", 8), 0), 1);
}

TEST_F(ListTables, BarGraphsWithScaleAndFillPattern)
{
    // The bars' scales: owner 60 the first bar's.
    for (const int32_t owner : {61, 60}) {
        svSCAL scale;
        scale.ParentID = owner;
        scale.ScalOplType = 'K';
        scale.ScalOpl = QStringLiteral("K100");
        doc->add(135, scale);
    }
    // Owner 60 is listed second, so its scale has position 1, the 0100 in the first bar's element.
    doc->owners[135] = {{61, 1}, {60, 1}};
    struct Bar {
        qint16 notation;
        uint16_t pattern;
    };
    // Notations 1 to 3 have a pattern of their own; 0 and 4, on either side of that range, give
    // FFFF.
    const Bar bars[] = {{1, 0xAAAA}, {2, 0xCCCC}, {3, 0xF0F0}, {0, 0xFFFF}, {4, 0xFFFF}};
    int32_t id = 70;
    for (const Bar& b : bars) {
        svBMIB row;
        row.CommonID = id++;
        row.Name = QStringLiteral("Bar%1").arg(row.CommonID);
        row.UseCount = 1;
        row.Notation = b.notation;
        row.FrameColor = 3;
        row.Direction = 1;
        row.Axis = 0x42;
        // A ScalID of 0 means no scale and comes out as FFFF.
        row.ScalID = row.CommonID == 70 ? 60 : 0;
        doc->add('B', row);
    }
    svBMIB unused;
    unused.CommonID = 80;
    unused.Name = QStringLiteral("Unused");
    doc->add('B', unused);
    EXPECT_EQ(run(), 0);

    const TableReader t = tables();
    ASSERT_EQ(t.count(11), 5);
    const QByteArray bmib = t.slot("bmib", 7);
    EXPECT_EQ(bmib.left(7), QByteArray::fromHex("03 01 42 0100 AAAA"));
    // An element is 7 bytes without padding: three single bytes, the scale at 3 and the pattern at
    // 5. Bar 1 therefore has them at 10 and 12.
    for (size_t i = 1; i < std::size(bars); ++i) {
        EXPECT_EQ(word(bmib, int(7 * i + 3)), 0xFFFF) << i;
        EXPECT_EQ(word(bmib, int(7 * i + 5)), bars[i].pattern) << i;
    }
    EXPECT_EQ(state->maps.find("VBMIB", 74), 4);
    EXPECT_EQ(t.word(476), 1);
}

}  // namespace
