/*
 * Runs the code generator on small projects built row by row and checks the page table it writes:
 * which pages get an element, in what order and with which bytes. Each test fills doc, calls run()
 * and then looks at the generated tables through tables(), at the position maps and page areas in
 * state, and at the messages. Rows must be in doc before run(), and tables() is taken after it.
 * Later tests also check what the run itself changes in the project: menu keys it hands out and
 * popup windows it adds.
 */
#include "TableFixture.h"
#include "TableRows.h"

using namespace tablerows;

namespace {

constexpr int FtastSlot = 1;

class PageTable : public TableEmitterTest {
protected:
    // Gives the menu keys in table order, so one comparison checks both the order of the pages and
    // their keys. An element is 30 bytes long and has its key in the word at offset 2: the second
    // page's key is read at 32.
    std::vector<uint16_t> menuKeys()
    {
        const TableReader t = tables();
        const QByteArray ftast = t.slot(FtastSlot, 30);
        std::vector<uint16_t> keys;
        for (int i = 0; i < t.count(FtastSlot); ++i)
            keys.push_back(word(ftast, i * 30 + 2));
        return keys;
    }
    // An id the map lacks gives -1, and such a lookup can also count and report a missing
    // reference. Call it after checking run()'s result and the output, as the tests here do.
    int position(int32_t id) { return state->maps.find("VFTAST", id); }
    void addFields(int32_t group, std::initializer_list<int32_t> fields)
    {
        for (int32_t field : fields) {
            svDDIB item;
            item.ParentID = group;
            item.FieldID = field;
            doc->add(144, item);
        }
    }
    // The corner lies at (10, 20), so a size check fails if the right or bottom edge is taken for
    // the width or height: width 320 gives Right 330.
    void addWindow(int32_t number, qint16 width, qint16 height)
    {
        svWINDOW w;
        w.CommonID = number;
        w.Left = 10;
        w.Top = 20;
        w.Right = qint16(10 + width);
        w.Bottom = qint16(20 + height);
        doc->add('W', w);
    }
};

// The error page comes first whatever its key, then the pages with a key by rising key, then the
// rest by id: 5, then 3 (key 1) and 1 (key 3), then 2 and 4.
TEST_F(PageTable, ErrorPageFirstThenMenuKeysThenPagesWithout)
{
    doc->add('P', page(1, "A", 3));
    doc->add('P', page(2, "B"));
    doc->add('P', page(3, "C", 1));
    doc->add('P', page(4, "D"));
    doc->add('P', page(5, "E", 7));
    doc->info.errorPageId = 5;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(position(5), 0);
    EXPECT_EQ(position(3), 1);
    EXPECT_EQ(position(1), 2);
    EXPECT_EQ(position(2), 3);
    EXPECT_EQ(position(4), 4);
    EXPECT_EQ(menuKeys(), (std::vector<uint16_t>{7, 1, 3, 0, 0}));
}

// Pages 1 and 2 both ask for key 3. The second gets no element and counts one error, yet its
// fields 400 and 401 still lead to page 2.
TEST_F(PageTable, SecondPageWithAMenuKeyIsRefusedButItsFieldsRegistered)
{
    doc->add('P', page(1, "A", 3));
    svFTAST twin = page(2, "Twin", 3);
    // DDIBID ties the page to its group of fields; addFields() below files the fields under the
    // same number.
    twin.DDIBID = 40;
    doc->add('P', twin);
    addFields(40, {400, 401});
    doc->add('P', page(5, "E"));
    doc->info.errorPageId = 5;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(output.count(QStringLiteral("DUPLICATE")), 1);
    EXPECT_EQ(menuKeys(), (std::vector<uint16_t>{0, 3}));
    EXPECT_EQ(position(2), -1);
    EXPECT_EQ(state->pages.pageOfField(400), 2);
    EXPECT_EQ(state->pages.pageOfField(401), 2);
}

// Pages 2 to 4 count as keyboard or calculator pages by their names alone; their other fields are
// those of an ordinary page. The first device leaves them out and keeps one element, the second
// writes all four.
TEST_F(PageTable, KeyboardPagesOnlyWherePanelsKeepThem)
{
    for (const auto& [library, expected] : {std::pair{"dev___cgmode2.so", 1}, std::pair{"dev___cgkeys.so", 4}}) {
        SCOPED_TRACE(library);
        use(QString::fromLatin1(library));
        // use() changes the device, so the emitters are installed again and state is replaced by
        // the one they fill.
        state = InstallTableEmitters(generator);
        doc->add('P', page(1, "Error"));
        doc->add('P', page(2, "Hex Taschenrechner"));
        doc->add('P', page(3, "xyzTastatur"));
        doc->add('P', page(4, "TASCHERRECHNER"));
        doc->info.errorPageId = 1;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(tables().count(FtastSlot), expected);
    }
}

// Having a position in the page table and having an area in state->pages are separate things. An
// unused hidden page has neither, while a print page that no print record names, and an unused
// page of state 32, have only the position.
TEST_F(PageTable, NumberingAndRegistrationByState)
{
    addWindow(1, 320, 240);
    addWindow(5, 100, 50);
    addWindow(13, 200, 80);
    struct Case {
        const char* name;
        quint8 state;
        qint16 uses;
        int32_t flags;
        bool numbered;
        bool registered;
        int width, height;
    };
    // The size comes from a different place by state. States 0 and 64 take window 1, state 32
    // takes window 5, and state 1 a popup window picked by Flags: 0x40 leads to window 13, while
    // 0x60 finds none here and leaves 0 by 0. The named print page takes the 80 columns of its
    // print record and its own 12 lines.
    const Case cases[] = {
        {"Ordinary", 0, 0, 0, true, true, 320, 240},
        {"Unused hidden", 64, 0, 0, false, false, 0, 0},
        {"Used hidden", 64, 1, 0, true, true, 320, 240},
        {"Popup 13", 1, 0, 0x40, true, true, 200, 80},
        {"Popup none", 1, 0, 0x60, true, true, 0, 0},
        {"Print unnamed", 16, 1, 0, true, false, 0, 0},
        {"Print named", 16, 1, 0, true, true, 80, 12},
        {"Window 5", 32, 1, 0, true, true, 100, 50},
        {"Unused window 5", 32, 0, 0, true, false, 0, 0},
    };
    int32_t id = 0;
    // Ids follow the order of the cases from 1, so inserting a case moves them: page 7, which the
    // print record below refers to, must stay "Print named", and page 1, the error page, an
    // ordinary one.
    for (const Case& c : cases) {
        svFTAST row = page(++id, QString::fromLatin1(c.name), 0, c.state);
        row.UseCount = c.uses;
        row.Flags = c.flags;
        row.Lines = 12;
        doc->add('P', row);
    }
    svPRINTRECORD print;
    print.CommonID = 100;
    print.TabPageID = 7;
    print.Columns = 80;
    doc->add('Z', print);
    doc->info.errorPageId = 1;
    EXPECT_EQ(run(), 0);
    id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        EXPECT_EQ(position(id) >= 0, c.numbered);
        const PageArea* area = state->pages.page(id);
        // A mismatch ends the test here; a case that is rightly unregistered skips the fields, as
        // there is no area to read.
        ASSERT_EQ(area != nullptr, c.registered);
        if (area) {
            EXPECT_EQ(area->width, c.width);
            EXPECT_EQ(area->height, c.height);
            EXPECT_EQ(area->state, c.state);
        }
    }
}

// Both header words hold positions, not ids, and 0xFFFF for none. In the last case the error page
// is at 0 and pages 2 to 4 follow, so start page 3 gives 2 and popup page 4 gives 3. A start page
// that does not exist, 99, does not fail the run.
TEST_F(PageTable, StartPageAndLastPopupInTheHeader)
{
    struct Case {
        int32_t startPage;
        bool popups;
        uint16_t start;
        uint16_t lastPopup;
    };
    for (const Case& c : {Case{0, false, 0xFFFF, 0xFFFF}, Case{99, false, 0xFFFF, 0xFFFF}, Case{3, true, 2, 3}}) {
        use(QStringLiteral("dev___cgmode2.so"));
        state = InstallTableEmitters(generator);
        doc->add('P', page(1, "Error"));
        doc->add('P', page(2, "Popup", 0, c.popups ? 1 : 0));
        doc->add('P', page(3, "Start"));
        doc->add('P', page(4, "Popup 2", 0, c.popups ? 1 : 0));
        doc->info.errorPageId = 1;
        doc->info.startPageId = c.startPage;
        EXPECT_EQ(run(), 0);
        const TableReader t = tables();
        EXPECT_EQ(t.word(RunHeader::StartPage), c.start) << c.startPage;
        // Whatever the field's name suggests, the value expected here is the position of the last
        // page of state 1.
        EXPECT_EQ(t.word(RunHeader::LastNumberedPage), c.lastPopup) << c.startPage;
    }
}

// Checks one element byte for byte. Page 11 has the only menu key, so it comes right after the
// error page and its element starts at byte 30. References are written as positions: help page 12
// as 0200, back page 13 as 0300. Of Flags 0x12345 only the low 16 bits remain, 4523 with the low
// byte first, and the last byte is the background colour 5 found through ColorID 60.
TEST_F(PageTable, GoldenElement)
{
    doc->add('P', page(10, "Error"));
    svFTAST row = page(11, "Golden", 4);
    row.HelpID = 12;
    row.BPageID = 13;
    row.FktID = 500;
    row.FktState = 2;
    row.Flags = 0x12345;
    row.ColorID = 60;
    doc->add('P', row);
    doc->add('P', page(12, "Help"));
    doc->add('P', page(13, "Back"));
    svColor colour;
    colour.ParentID = 60;
    colour.BgColor = 5;
    doc->add(134, colour);
    doc->add(131, call(500, 0));
    doc->groups = {500};
    doc->info.errorPageId = 10;
    EXPECT_EQ(run(), 0);
    const TableReader t = tables();
    ASSERT_EQ(t.count(FtastSlot), 4);
    EXPECT_EQ(t.slot(FtastSlot, 30).mid(30, 30),
              QByteArray::fromHex("FFFF 0400 0000 0200 FFFF FFFF FFFF FFFF FFFF 0300 0000 02 00 00 00 4523 00 05"));
}

// A project without pages is an error of its own, message 51727. With a page but no error page,
// message 5656 comes once on either device and the page is still written.
TEST_F(PageTable, ProjectWithoutPagesOrErrorPage)
{
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(messages.withId(51727).size(), 1u);

    // Panels that let the user choose an error page count its absence as an error; text and
    // graphic panels, which do not, only warn, so that a new project still goes to the panel.
    struct Case { const char* device; int result; int warnings; };
    for (const Case& c : {Case{"dev___cgfamily3.so", 1, 0}, Case{"dev___cgmode2.so", 0, 1}}) {
        SCOPED_TRACE(c.device);
        use(QString::fromLatin1(c.device));
        state = InstallTableEmitters(generator);
        doc->add('P', page(1, "Only"));
        // Without this the message of the case before would be counted again.
        messages.messages.clear();
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(messages.withId(5656).size(), 1u);
        EXPECT_EQ(generator.warningCount(), c.warnings);
        EXPECT_EQ(tables().count(FtastSlot), 1);
    }
}

// A protocol-1990 driver makes the run give the plain pages without a menu key the free
// numbers; other drivers, and drivers nobody uses, leave them alone.
TEST_F(PageTable, PagesWithoutMenuKeyNumberedForProtocol1990)
{
    struct Case {
        const char* what;
        qint16 protocol;
        const char* comment;
        qint16 useCount;
        bool numbers;
    };
    // A driver counts by its protocol number, or for protocols 1100 and 100 by a comment that
    // contains 1990. The last row shows that UseCount 0 rules out even a matching protocol.
    const Case cases[] = {
        {"server connection", 1990, "", 1, true},
        {"TCP download naming 1990", 1100, "via 1990 gateway", 1, true},
        {"download line naming 1990", 100, "1990", 1, true},
        {"TCP download without 1990", 100, "plain", 1, false},
        {"unused server connection", 1990, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(QStringLiteral("dev___cgmode2.so"));
        state = InstallTableEmitters(generator);
        svDRIVER driver;
        driver.CommonID = 500;
        driver.Name = QStringLiteral("Line");
        driver.ProtocolType = c.protocol;
        driver.Comment = QString::fromLatin1(c.comment);
        driver.UseCount = c.useCount;
        doc->add('V', driver);
        // Keys 1 and 3 are taken, so the gaps are filled in page order: Free A gets 2 and Free B
        // gets 4.
        doc->add('P', page(1, "One", 0x01));
        doc->add('P', page(2, "Free A"));
        doc->add('P', page(3, "Three", 0x03));
        doc->add('P', page(4, "Free B"));
        doc->add('P', page(5, "Start"));
        doc->add('P', page(6, "Error"));
        doc->add('P', page(7, "Help", 0, 64));
        doc->info.startPageId = 5;
        doc->info.errorPageId = 6;
        messages.messages.clear();
        run();
        std::map<int32_t, qint16> keys;
        svFTAST row;
        // The new keys are written back to the project, so they are read from its rows. Read(-2)
        // takes the first row and Read(-3) the next, until a non-zero result ends the loop.
        for (int rc = doc->set('P')->Read(-2, &row); rc == 0; rc = doc->set('P')->Read(-3, &row))
            keys[row.CommonID] = row.MenuKey;
        const auto numbered = messages.withId(2360);
        if (!c.numbers) {
            EXPECT_EQ(keys[2], 0);
            EXPECT_TRUE(numbered.empty());
            continue;
        }
        EXPECT_EQ(keys[2], 0x02);
        EXPECT_EQ(keys[4], 0x04);
        EXPECT_EQ(keys[5], 0) << "the start page keeps no key";
        EXPECT_EQ(keys[6], 0) << "the error page keeps no key";
        EXPECT_EQ(keys[7], 0) << "only plain pages are numbered";
        ASSERT_EQ(numbered.size(), 2u);
        EXPECT_EQ(numbered[0].inserts, (QStringList{QStringLiteral("Free A"), QStringLiteral("02")}));
        EXPECT_EQ(numbered[0].caption, 51554u);
        // Index 2, because the error page stands first and the page with key 1 second.
        EXPECT_EQ(menuKeys()[2], 0x02) << "the page table takes the new key";
    }
}

// Popup windows 9 to 14 that the project lacks and the panel has are added before the
// tables; a window the project has stays as it is.
TEST_F(PageTable, MissingPopupWindowsAddedFromThePanel)
{
    use(QStringLiteral("dev___cgvisu.so"));
    state = InstallTableEmitters(generator);
    svWINDOW own;
    own.CommonID = 11;
    own.Name = QStringLiteral("Mine");
    own.Right = 99;
    doc->add('W', own);
    doc->add('P', page(1, "Error"));
    doc->info.errorPageId = 1;
    run();
    std::map<int32_t, svWINDOW> windows;
    svWINDOW row;
    // The run has added rows to this table, so it is queried again before it is read through.
    doc->set('W')->Requery();
    for (int rc = doc->set('W')->Read(-2, &row); rc == 0; rc = doc->set('W')->Read(-3, &row))
        windows[row.CommonID] = row;
    // Indexed by id - 9. Window 11 keeps the project's own name, and the last name is not plain
    // ASCII, hence fromUtf8() below.
    const char* names[] = {"Popupfenster", "Dialogfenster", "Mine", "Tastatur", "Datenträger"};
    for (int id = 9; id <= 13; ++id) {
        SCOPED_TRACE(id);
        // Asserted first, because windows[id] would insert an empty row for an id that is missing.
        ASSERT_EQ(windows.count(id), 1u);
        EXPECT_EQ(windows[id].Name, QString::fromUtf8(names[id - 9]));
    }
    EXPECT_EQ(windows[11].Right, 99);
    // The panel's rectangle, its corner as the alternative place too.
    EXPECT_EQ(windows[12].Comment, QStringLiteral("Tastatur"));
    EXPECT_GT(windows[12].Right, windows[12].Left);
    EXPECT_GT(windows[12].Left, 0);
    EXPECT_EQ(windows[12].AltLeft, windows[12].Left);
    EXPECT_EQ(windows[12].AltTop, windows[12].Top);
    EXPECT_EQ(windows.count(14), 0u) << "the panel has no window 14";
}

// Codeinfo.txt names every table opened after the first with its field count and size.
TEST_F(PageTable, CodeinfoNamesEachTableOpenedAfterTheFirst)
{
    doc->codeInfo = true;
    doc->add('P', page(1, "Error"));
    doc->info.errorPageId = 1;
    EXPECT_EQ(run(), 0);
    const QString log = QString::fromLatin1(doc->read(QStringLiteral("Codeinfo.txt")));
    // Built from the table's definition, so the expected line follows when VFTAST gains a field.
    const QString line = QStringLiteral("\tTestOpen: Name: VFTAST; Type: 0; Elemente: %1; SSize: %2;\n")
                             .arg(VFTAST_Def.fieldCount())
                             .arg(VFTAST_Def.recordSize());
    // The page numbering opens the run's first table and writes no line; the page table's
    // open, late in the run, does.
    EXPECT_EQ(log.count(line), 1);
    EXPECT_GT(log.count(QStringLiteral("\tTestOpen: Name: ")), 10);
}

}  // namespace
