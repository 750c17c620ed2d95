/*
 * Runs the generator over small in-memory projects and compares the page, field, page-field,
 * picture and shape tables with expected bytes. The fixture supplies a document with one window
 * and an error page, a picture store that answers by file name, and builders that add the rows. A
 * test adds its rows first, uses fill() where a position from another table is needed, then calls
 * run() and reads tables, maps and messages. Rows hang together by group ids: a page names its
 * group, and the rows of that group carry the same id as ParentID.
 */
#include "TableFixture.h"
#include "TableRows.h"

#include "CID2Pos.h"

#include <tuple>

using namespace tablerows;

namespace {

// Table numbers as the reader expects them. The record size is passed separately wherever a table
// is read: 30 bytes for a page, 20 for a field, 21 for a page field, 6 for a picture and 16 for a
// shape.
constexpr int FtastSlot = 1, FieldSlot = 2, DdibSlot = 3, StagrafSlot = 15, StalineSlot = 16;

// The document values the page content steps ask for.
class PageContentDocument : public TableProjectDocument {
public:
    std::map<int32_t, int> longest;
    // Counts the questions, so that a test can tell whether the generator remembers a list's
    // answer or asks again for every field.
    int longestCalls = 0;
    int invisible = 0;
    // Stays -1 until the generator writes the setting back, which separates "not written" from
    // "written as 0".
    int written = -1;

    int longestListText(int32_t id, const std::function<int(int)>&) override
    {
        ++longestCalls;
        const auto found = longest.find(id);
        // A list without an entry answers 1, shorter than the Length values the tests give their
        // fields, so it does not lengthen them.
        return found == longest.end() ? 1 : found->second;
    }
    int generateInvisibleFields() const override { return invisible; }
    void setGenerateInvisibleFields(int value) override { written = value; }
};

struct PictureCall {
    QString name;
    int width, height, flag;
};

class PageContent : public TableEmitterTest {
protected:
    void SetUp() override
    {
        // The special document has to be in place before the base set-up runs. fresh(false) comes
        // last because it assigns storePicture through state, which must exist by then.
        doc = std::make_unique<PageContentDocument>();
        TableEmitterTest::SetUp();
        fresh(false);
    }
    // A new project with window 1 of 320 x 240 and the error page 1.
    void fresh(bool again = true)
    {
        // Tests that loop over cases call this once per case. Messages and output lines are
        // emptied too, since the checks count them and would otherwise include the previous case.
        if (again) {
            doc = std::make_unique<PageContentDocument>();
            state = InstallTableEmitters(generator);
            messages.messages.clear();
            output.lines.clear();
        }
        // pc does not own the document. It must be fetched again whenever doc is replaced, or it
        // would point to the destroyed one.
        pc = static_cast<PageContentDocument*>(doc.get());
        svWINDOW w;
        w.CommonID = 1;
        w.Right = 320;
        w.Bottom = 240;
        doc->add('W', w);
        doc->add('P', page(1, QStringLiteral("Error")));
        doc->info.errorPageId = 1;
        state->storePicture = [this](CCodeGenerator&, const QString& name, int& width, int& height, int flag) {
            // The call is logged before Big.png changes the width, so the log holds the size that
            // was asked for.
            pictures.push_back({name, width, height, flag});
            if (name == QLatin1String("Missing.png"))
                return -1;
            if (name == QLatin1String("Big.png"))
                width = 999;
            // The picture number comes from the first letter of the name, which makes it easy to
            // spot in the bytes: Alarm.png is 0, Cold.png is 2 and a name starting with D is 3.
            return int(name.at(0).unicode() - 'A');
        };
        pictures.clear();
    }
    // Positions another table's emitter would give, filled in its step of the run.
    void fill(const char* step, const char* map, std::vector<std::tuple<int32_t, int, int, int>> entries)
    {
        // The lambda runs later, inside run(), in place of the step's own emitter. It holds its
        // own copy of the entries but just the pointer to the map name, so that name must outlive
        // the run; the callers pass literals.
        generator.emitters().set(step, [this, map, entries](CCodeGenerator& g) {
            CID2Pos& m = state->maps.bind(map, nullptr, 0, &g.errorCount(), 0);
            for (const auto& [id, position, v1, v2] : entries)
                m.Store2(id, position, v1, v2);
            return 0;
        });
    }
    svFTAST contentPage(int32_t id, const QString& name, quint8 pageState = 0)
    {
        svFTAST row = page(id, name, 0, pageState);
        // The page uses its own id as field group, so field(2, ...) puts a field on page 2.
        row.DDIBID = id;
        return row;
    }
    // A page that lists its pictures or its shapes under its id, as the page editor stores them.
    svFTAST drawnPage(int32_t id, const QString& name, bool pictures)
    {
        svFTAST row = page(id, name);
        (pictures ? row.StagrafID : row.StalineID) = id;
        return row;
    }
    void picture(int32_t group, const char* name, qint16 left, qint16 top, qint16 right, qint16 bottom, quint8 flag = 0)
    {
        svSTAGRAF row;
        row.ParentID = group;
        row.Left = left;
        row.Top = top;
        row.Right = right;
        row.Bottom = bottom;
        row.State = flag;
        row.Grafic = QString::fromLatin1(name);
        doc->add(139, row);
    }
    void shape(int32_t group, quint8 type, qint16 left, qint16 top, qint16 right, qint16 bottom, int32_t colour = 0)
    {
        svSTALINE row;
        row.ParentID = group;
        row.Type = type;
        row.Left = left;
        row.Top = top;
        row.Right = right;
        row.Bottom = bottom;
        // These three values are fixed and differ from each other, so a swapped byte shows up in
        // the expected records.
        row.LineType = 2;
        row.LineWidth = 3;
        row.FillPattern = 4;
        row.ColorID = colour;
        doc->add(140, row);
    }
    void colour(int32_t set, quint8 fg, quint8 bg, quint8 attribute = 0, quint8 colourState = 0)
    {
        svColor row;
        row.ParentID = set;
        row.FgColor = fg;
        row.BgColor = bg;
        row.Attrib = attribute;
        row.State = colourState;
        doc->add(134, row);
    }
    // A field of the page's group; its key is returned.
    int32_t field(int32_t pageGroup, svFIELD row, int32_t colours = 0)
    {
        // A field takes two rows: the field itself under a new key, and the page item that joins
        // this key to the page's group. Keys start at 1001 and are not reset by fresh(), so they
        // stay unique within a test.
        row.ParentID = ++fieldKey;
        doc->add(141, row);
        svDDIB item;
        item.ParentID = pageGroup;
        item.FieldID = row.ParentID;
        item.ColorID = colours;
        doc->add(144, item);
        return row.ParentID;
    }
    static svFIELD fieldRow(quint8 display, char type, qint16 left, qint16 top, qint16 right, qint16 bottom)
    {
        svFIELD row;
        row.Display = display;
        row.Type = quint8(type);
        row.MibType = 'A';
        row.Left = left;
        row.Top = top;
        row.Right = right;
        row.Bottom = bottom;
        return row;
    }
    QByteArray table(int slot, int size) { return tables().slot(slot, size); }
    // Cuts one record out of the table by its position, which is right just when size is the
    // table's true record size.
    QByteArray element(int slot, int size, int index) { return table(slot, size).mid(index * size, size); }
    std::vector<RecordedMessage> warnings(unsigned id) { return messages.withId(id); }

    void TearDown() override
    {
        // The generator's output lines are printed for a failed test, where they help to find the
        // cause; a passing test stays quiet.
        if (HasFailure())
            for (const QString& line : output.lines)
                ADD_FAILURE() << line.toStdString();
        TableEmitterTest::TearDown();
    }

    PageContentDocument* pc = nullptr;
    std::vector<PictureCall> pictures;
    int32_t fieldKey = 1000;
};

TEST_F(PageContent, PicturesAreGroupedPerPageWithTheAlarmObjectFirst)
{
    doc->info.alarmObjId = 50;
    doc->add('P', drawnPage(2, QStringLiteral("Two"), true));
    doc->add('P', drawnPage(3, QStringLiteral("Refused"), true));
    picture(2, "Cold.png", 10, 20, 50, 40, 1);
    picture(2, "Drawn backwards.png", 100, 80, 60, 30);
    picture(3, "Big.png", 0, 0, 10, 10);
    picture(3, "Missing.png", 0, 0, 10, 10);
    picture(50, "Alarm.png", 5, 6, 7, 8);
    EXPECT_EQ(run(), 0);

    // Two records for the alarm object, three for page 2 and one for page 3, end records included.
    // Both pictures of page 3 were refused, so its position 5 is a bare end record.
    ASSERT_EQ(tables().count(StagrafSlot), 6);
    // A record is left, top and picture number. The corner is stored as drawn: the backwards
    // picture keeps 100, 80 (6400 5000), although its size is asked for as 40 x 50.
    EXPECT_EQ(table(StagrafSlot, 6), QByteArray::fromHex("0500 0600 0000  FFFF 0000 0000"
                                                          "0A00 1400 0200  6400 5000 0300  FFFF 0000 0000"
                                                          "FFFF 0000 0000"));
    EXPECT_EQ(state->maps.find("VSTAGRAF", 50), 0);
    EXPECT_EQ(state->maps.find("VSTAGRAF", 2), 2);
    EXPECT_EQ(state->maps.find("VSTAGRAF", 3), 5);
    EXPECT_EQ(word(element(FtastSlot, 30, 1), 12), 2);
    // The requested size is the rectangle's, whichever way it was drawn, with the row's flag.
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures[0].name, QStringLiteral("Alarm.png"));
    EXPECT_EQ(std::tuple(pictures[1].width, pictures[1].height, pictures[1].flag), std::tuple(40, 20, 1));
    EXPECT_EQ(std::tuple(pictures[2].width, pictures[2].height), std::tuple(40, 50));
    // A picture stored at another size or not at all is left out with a warning.
    const auto refused = warnings(51583);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].inserts, QStringList{QStringLiteral("Big.png")});
    EXPECT_EQ(refused[1].inserts, QStringList{QStringLiteral("Missing.png")});
    EXPECT_EQ(refused[0].caption, 51553u);
}

TEST_F(PageContent, ShapesKeepTheirColoursOrZerosAndZeroSizeShapesAreDropped)
{
    doc->add('P', drawnPage(2, QStringLiteral("Dots"), false));
    doc->add('P', drawnPage(3, QStringLiteral("Drawn"), false));
    shape(2, 0, 40, 40, 40, 40);
    shape(2, 3, 7, 9, 7, 9);
    shape(3, 0, 100, 50, 10, 5, 60);
    shape(3, 3, 100, 0, 10, 50, 61);
    // Lines and ellipses keep their corners as given, unlike the rectangle. For the line from 100,
    // 0 to 10, 50, sorting the corners would turn it into the other diagonal.
    shape(3, 2, 90, 80, 30, 20);
    colour(60, 4, 9);
    // The page table cannot find the dropped group of page 2: that is its own report.
    run();

    const auto dropped = warnings(51741);
    // Both shapes of page 2 have zero size, yet one warning is given, naming the page and not the
    // shapes.
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].inserts, QStringList{QStringLiteral("Dots")});
    ASSERT_EQ(tables().count(StalineSlot), 4);
    // After the four corners come the line type as a word, then type, line width, fill pattern and
    // three colour bytes. Set 60 gives 04 09 00, and set 61 has no rows, so its shape gets zeros.
    EXPECT_EQ(table(StalineSlot, 16),
              QByteArray::fromHex("0A00 0500 6400 3200 0200 00 03 04 04 09 00"     // rectangle, corners ordered
                                  "6400 0000 0A00 3200 0200 03 03 04 00 00 00"     // line kept; no colour set
                                  "5A00 5000 1E00 1400 0200 02 03 04 00 00 00"     // ellipse kept
                                  "FFFF 0000 0000 0000 0000 00 00 00 00 00 00"));
    // Page 2 lost all its shapes and has no map entry, nor an end record in the table, so the
    // group of page 3 starts at 0.
    EXPECT_EQ(state->maps.map("VSTALINE")->GetRecordCount(), 1);
    EXPECT_EQ(state->maps.find("VSTALINE", 3), 0);
    EXPECT_EQ(word(element(FtastSlot, 30, 2), 14), 0);
}

TEST_F(PageContent, FieldRectanglesKindsAndLengths)
{
    svFTAST print = contentPage(4, QStringLiteral("Print"), 16);
    print.Lines = 100;
    doc->add('P', print);
    doc->add('P', contentPage(2, QStringLiteral("Plant")));
    svPRINTRECORD record;
    record.CommonID = 90;
    record.TabPageID = 4;
    record.Columns = 200;
    doc->add('Z', record);
    svTMIB optioned;
    optioned.CommonID = 21;
    optioned.Name = QStringLiteral("Optioned");
    // A first character with code 1 in the comment marks the list as an option list. That changes
    // the stored kind from 7 to 15 for a text list and from 8 to 16 for a graphic list.
    optioned.Comment = QString(QChar(1)) + QStringLiteral("list");
    doc->add('T', optioned);
    svGMIB pictured;
    pictured.CommonID = 22;
    pictured.Name = QStringLiteral("Pictured");
    pictured.Comment = QString(QChar(1));
    doc->add('G', pictured);
    pc->longest = {{20, 12}, {21, 3}};
    fill("StoreVTMIB", "VTMIB", {{20, 0, 0, 0}, {21, 1, 0, 0}});
    fill("StoreVGMIB", "VGMIB", {{22, 0, 0, 0}});

    struct Case {
        const char* name;
        int32_t page;
        svFIELD row;
        qint16 length;
        int32_t list;
        QByteArray rectangle;  // left, top, right, bottom as stored
        qint16 storedLength;
        int kind;
        uint16_t symind;
        char direction;
    };
    auto with = [](svFIELD row, qint16 length, int32_t list) {
        row.Length = length;
        row.SymLstID = list;
        return row;
    };
    // Text fields are stored in cells of 8 pixels, rounded down: 80, 16, 159, 31 becomes 10, 2,
    // 19, 3. The print page and the graphic and touch kinds keep pixels. The stored length is the
    // larger of the field's own and the list's longest text: 12 over 5 for list 20, but 5 over 3
    // for list 21.
    const Case cases[] = {
        {"text list in cells", 2, with(fieldRow(7, 'I', 80, 16, 159, 31), 5, 20), 5, 20,
         QByteArray::fromHex("0A00 0200 1300 0300"), 12, 7, 0, 'I'},
        {"drawn backwards", 2, with(fieldRow(7, 'S', 159, 31, 80, 16), 5, 20), 5, 20,
         QByteArray::fromHex("0A00 0200 1300 0300"), 12, 7, 0, 'S'},
        {"print page in pixels", 4, with(fieldRow(7, 'I', 80, 16, 159, 31), 5, 20), 5, 20,
         QByteArray::fromHex("5000 1000 9F00 1F00"), 12, 7, 0, 'I'},
        {"list option, longer own length", 2, with(fieldRow(7, 'I', 0, 0, 8, 8), 5, 21), 5, 21,
         QByteArray::fromHex("0000 0000 0100 0100"), 5, 15, 1, 'I'},
        {"graphic list option in pixels", 2, with(fieldRow(8, 'I', 0, 0, 8, 8), 0, 22), 0, 22,
         QByteArray::fromHex("0000 0000 0800 0800"), 0, 16, 0, 'I'},
        {"touch field shows", 2, with(fieldRow(11, 'S', 16, 16, 40, 40), 0, 22), 0, 22,
         QByteArray::fromHex("1000 1000 2800 2800"), 0, 11, 0, 'I'},
    };
    std::vector<int32_t> keys;
    for (const Case& c : cases)
        keys.push_back(field(c.page, c.row));
    EXPECT_EQ(run(), 0);
    // The longest text is asked once per list and run.
    EXPECT_EQ(pc->longestCalls, 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const int position = state->maps.find("VFIELD", keys[i]);
        ASSERT_GE(position, 0);
        const QByteArray e = element(FieldSlot, 20, position);
        EXPECT_EQ(e.mid(2, 8), c.rectangle);
        EXPECT_EQ(int16_t(word(e, 12)), c.storedLength);
        EXPECT_EQ(word(e, 14), c.symind);
        EXPECT_EQ(uint8_t(e[19]), c.kind);
        // Reads the entry found by the find() above, so no other lookup in VFIELD may come between
        // them. The touch field was given type 'S' but is entered as 'I'.
        EXPECT_EQ(state->maps.map("VFIELD")->Get1(), c.direction);
    }
}

// Counted when the pages are numbered, the field table's size is what the run is sure to
// store for it later: the rows on no numbered page are not in it.
TEST_F(PageContent, FieldTableBytesCountedEarlyAreTheStoredOnes)
{
    doc->add('P', contentPage(2, QStringLiteral("Plant")));
    svFTAST unused = contentPage(3, QStringLiteral("Unused"), 64);
    unused.UseCount = 0;
    doc->add('P', unused);
    field(2, fieldRow(0, 'S', 16, 16, 40, 24));
    field(2, fieldRow(0, 'I', 16, 32, 40, 40));
    field(3, fieldRow(0, 'S', 16, 16, 40, 24));
    svFIELD orphan = fieldRow(0, 'S', 16, 16, 40, 24);
    orphan.ParentID = 77;
    doc->add(141, orphan);
    // The start value -1 would show that the probe below did not run.
    qint64 sureBeforeFields = -1;
    // The shape step is replaced by a probe that runs after the pages are numbered and before the
    // fields are stored. Two fields of page 2 count, 2 * 20 = 40 bytes; the field of the unused
    // page 3 and the orphan row do not.
    generator.emitters().set("StoreVSTALINE", [&](CCodeGenerator&) {
        sureBeforeFields = SureBytesOfStep(*state, "StoreVFIELD");
        return 0;
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tables().count(FieldSlot), 2);
    EXPECT_EQ(sureBeforeFields, 2 * 20);
}

TEST_F(PageContent, TrendFieldNarrowerThanItsBarsWarnsWithTheValuesThatFit)
{
    svHMIB trend;
    trend.CommonID = 70;
    trend.Name = QStringLiteral("History");
    doc->add('H', trend);
    doc->add('P', contentPage(2, QStringLiteral("Plant")));
    // The trend is given 50 values. At three pixels a value, a width of 150 holds them all, while
    // 100 holds 100 / 3 = 33, the number quoted in the warning.
    fill("StoreVHMIB", "VHMIB", {{70, 0, 3, 50}});
    svFIELD narrow = fieldRow(10, 'I', 0, 0, 100, 60);
    narrow.SymLstID = 70;
    field(2, narrow);
    svFIELD wide = narrow;
    wide.Right = 150;
    field(2, wide);
    EXPECT_EQ(run(), 0);
    const auto narrowWarnings = warnings(51611);
    ASSERT_EQ(narrowWarnings.size(), 1u);
    EXPECT_EQ(narrowWarnings[0].inserts, (QStringList{QStringLiteral("History"), QStringLiteral("33")}));
    // The field names no variable, and the word for the variable's position holds 0xFFFF without
    // making the run fail.
    EXPECT_EQ(word(element(FieldSlot, 20, 0), 10), 0xFFFF);
}

TEST_F(PageContent, FieldsThatCannotShow)
{
    struct Case {
        const char* name;
        svFIELD row;
        int invisibleSetting;
        unsigned warning;
        QStringList inserts;
        bool inDdib;
        int written;
    };
    // The window is 320 x 240, so a field starting at x 400 or at y 240 lies outside. Setting 1
    // keeps such a field on the page; 0 and 2 drop it and write 0 back to the document. A
    // zero-size field is dropped without touching the setting, and its warning gives the position.
    // The kind 2 input is warned about but kept.
    const Case cases[] = {
        {"outside, shown by the setting", fieldRow(0, 'S', 400, 16, 440, 24), 1, 51741, {"Plant"}, true, -1},
        {"outside, hidden", fieldRow(0, 'S', 16, 240, 40, 248), 0, 51741, {"Plant"}, false, 0},
        {"outside, other setting", fieldRow(0, 'S', 400, 16, 440, 24), 2, 51741, {"Plant"}, false, 0},
        {"zero size", fieldRow(0, 'S', 24, 32, 24, 32), 0, 51743, {"Plant", "24x32"}, false, -1},
        {"kind 2 input", fieldRow(2, 'S', 16, 16, 40, 24), 0, 51733, {"Plant"}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pc->invisible = c.invisibleSetting;
        doc->add('P', contentPage(2, QStringLiteral("Plant")));
        field(2, c.row);
        EXPECT_EQ(run(), 0);
        const auto shown = warnings(c.warning);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].inserts, c.inserts);
        EXPECT_EQ(shown[0].caption, 51554u);
        // The field row itself is stored in every case. What changes is the page item: two records
        // are the item and the end record, one is the end record alone.
        EXPECT_EQ(tables().count(FieldSlot), 1);
        EXPECT_EQ(tables().count(DdibSlot), c.inDdib ? 2 : 1);
        EXPECT_EQ(pc->written, c.written);
    }
}

// A missing reference is a warning in every map but the page map (and those of print
// records and error messages): a pointer instrument on a page (its map is never filled)
// generates and saves with one warning; a help page that is not there fails the run.
TEST_F(PageContent, PointerInstrumentFieldWarnsAMissingHelpPageFails)
{
    struct Case {
        const char* name;
        quint8 display;
        int32_t help;
        int errors, warnings, saves;
        const char* caption;
    };
    // List 33 is in no map. The pointer instrument looks it up and gets a warning, while kind 1
    // does not report it, so the second case shows just the missing help page. A HelpID of 0 is no
    // reference.
    const Case cases[] = {
        {"pointer instrument", 12, 0, 0, 1, 1, "Warning 51613 MISSING"},
        {"missing help page", 1, 99, 1, 0, 0, "Error 51613 MISSING"},
    };
    // The texts are set here so that the printed lines can be matched. The caption in front of
    // "51613 MISSING" is what tells a warning from an error in the output.
    auto pack = std::make_shared<LanguagePack>();
    pack->setText(51613, QStringLiteral("MISSING %s id %s in %s"));
    pack->setText(51553, QStringLiteral("Error"));
    pack->setText(51554, QStringLiteral("Warning"));
    pack->setText(51737, QStringLiteral("Warnings: %d Errors: %d"));
    setCurrentLanguagePack(pack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        doc->add('P', contentPage(2, QStringLiteral("Plant")));
        svFIELD row = fieldRow(c.display, 'I', 16, 16, 80, 80);
        row.SymLstID = 33;
        row.HelpID = c.help;
        field(2, row);
        EXPECT_EQ(run(), c.errors);
        EXPECT_EQ(generator.warningCount(), c.warnings);
        // Warnings alone still let the document be saved once; an error prevents the save.
        EXPECT_EQ(doc->saves, c.saves);
        EXPECT_EQ(missingReferences(), 1);
        EXPECT_EQ(output.count(QString::fromLatin1(c.caption)), 1);
        const auto summary = messages.withId(1171);
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_EQ(summary[0].inserts, QStringList{QStringLiteral("Warnings: %1 Errors: %2").arg(c.warnings).arg(c.errors)});
        const QByteArray element = this->element(FieldSlot, 20, 0);
        EXPECT_EQ(word(element, 14), 0xFFFF);
        EXPECT_EQ(word(element, 16), 0xFFFF);
    }
}

TEST_F(PageContent, GoldenFieldAndPageFieldsWithCountsAndColourSlots)
{
    svAMIB a = analog(57, QStringLiteral("A57"));
    doc->add('A', a);
    svFTAST plant = contentPage(2, QStringLiteral("Plant"));
    plant.HelpID = 1;
    doc->add('P', plant);
    doc->add(131, call(500, 0));
    doc->groups = {500};
    // The filled positions 4, 6, 7 and 8 differ, so each reference can be recognised in the
    // expected bytes below.
    fill("StoreVTMIB", "VTMIB", {{20, 4, 0, 0}});
    fill("StoreVMULTIPLEX", "VMULTIPLEX", {{80, 6, 0, 0}});
    fill("StoreVCONDITION", "VCONDITION", {{81, 7, 0, 0}, {82, 8, 0, 0}});
    // Normal and below-the-limit sets, one of another state; above the limit has none.
    colour(60, 1, 2, 3, 0);
    colour(60, 4, 5, 6, 2);
    colour(60, 7, 8, 9, 5);

    svFIELD golden = fieldRow(7, 'S', 80, 16, 159, 31);
    golden.MibID = 57;
    golden.SymLstID = 20;
    golden.Length = 6;
    golden.HelpID = 1;
    golden.ChrSet = 2;
    const int32_t key = field(2, golden, 60);
    field(2, fieldRow(0, 'I', 16, 56, 40, 64));
    // The golden field a second time, with every reference.
    {
        svDDIB item;
        item.ParentID = 2;
        item.FieldID = key;
        item.MultiplexID = 80;
        item.DarkID = 81;
        item.ConditionID = 82;
        item.FktID = 500;
        item.FktState = 3;
        item.KeyPos = 9;
        item.ColorID = 60;
        doc->add(144, item);
        // An item whose field row is gone is left out without a report.
        svDDIB dangling;
        dangling.ParentID = 2;
        dangling.FieldID = 9999;
        doc->add(144, dangling);
    }
    EXPECT_EQ(run(), 0);

    // In order: type, variable type, rectangle in cells, variable position 0, length 6, list
    // position 4, help page position 0, character set 2 and kind 7.
    EXPECT_EQ(element(FieldSlot, 20, 0), QByteArray::fromHex("53 41 0A00 0200 1300 0300 0000 0600 0400 0000 02 07"));
    const QByteArray ddib = table(DdibSlot, 21);
    ASSERT_EQ(tables().count(DdibSlot), 4);
    // Five positions come first (field, multiplex, dark, condition, function), then the function
    // state, nine colour bytes and the key position. Colours are grouped by foreground, background
    // and attribute, each as normal, above, below: 01 00 04, 02 00 05, 03 00 06. The set with
    // state 5 appears nowhere. The first and third items share field position 0 because they show
    // the same field.
    EXPECT_EQ(ddib, QByteArray::fromHex("0000 FFFF FFFF FFFF FFFF 00 01 00 04 02 00 05 03 00 06 00"
                                        "0100 FFFF FFFF FFFF FFFF 00 00 00 00 00 00 00 00 00 00 00"
                                        "0000 0600 0700 0800 0000 03 01 00 04 02 00 05 03 00 06 09"
                                        "FFFF 0000 0000 0000 0000 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(state->maps.find("VDDIB", 2), 0);
    // The three items split into 2 and 1, as their field types do: the 'S' field is shown twice
    // and the 'I' field once. The page record must carry the same two counts, at bytes 23 and 24.
    EXPECT_EQ(state->maps.map("VDDIB")->Get1(), 2);
    EXPECT_EQ(state->maps.map("VDDIB")->Get2(), 1);
    const QByteArray page = element(FtastSlot, 30, 1);
    EXPECT_EQ(word(page, 8), 0);
    EXPECT_EQ(uint8_t(page[23]), 2);
    EXPECT_EQ(uint8_t(page[24]), 1);
}

}  // namespace
