// The three sheets offscreen, used as a new user would: a text list of three ranges in two
// languages, a graphic list made by double-clicking picture files, a semigraphic object
// from the demo's panel font; and the entries the tree and the object list open.
#include "ListSheetFixture.h"

#include "CCBObjektName.h"
#include "CComboToolBar.h"
#include "CDaoUserRecordset.h"
#include "CFieldListCtrl.h"
#include "ControlIds.h"
#include "CFileListCtrl.h"
#include "CFileNameCombo.h"
#include "CFontCatalog.h"
#include "CDragSourceListBox.h"
#include "CSheetGMIB.h"
#include "CSheetSemigrafic.h"
#include "CSheetTMIB.h"
#include "DemoFont.h"
#include "InstallListSheets.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"
#include "SheetProtocol.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Adds to ListSheetFixture what the sheet tests here share: clean-up of settings that live outside
// the document, a screenshot folder, keyboard typing and a document with the demo font. A test
// typically announces an id with command, builds a sheet on doc, calls Read with the same id,
// where 0 stands for a new object, and drives the controls. It then checks the sheet's model, and
// where something is stored, reads the tables again through separate recordsets or rows.
class ListSheetView : public ListSheetFixture {
protected:
    // The settings are put back before the base class tears down, because the font index is set
    // through the document's pointer and needs doc as it stands now.
    void TearDown() override
    {
        // TheObjectListOpensEachKindItsOwnSheet installs a runner that captures a local list by
        // reference. Left in place, it would write to a destroyed list when a later test opened a
        // modal dialog.
        SetModalRunner(nullptr);
        SetGlyphenLibraryPath(QString());
        SetSemigraficFontIndex(doc.get(), 0);
        ListSheetFixture::TearDown();
    }
    static QString screenshots()
    {
        const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
        // mkpath also succeeds when the folder already exists, so the tests can ask for it in
        // whatever order they run.
        QDir().mkpath(folder);
        return folder;
    }
    // Uses key events instead of setText, because QLineEdit emits textEdited just for a user's
    // input. Handlers see an empty edit after Delete and then one change per character, so a range
    // passes through half-typed values, such as 3 on the way to 39.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void withDemoFont()
    {
        // The document is closed before the font is added to the file at demoPath and opened again
        // afterwards, so that the new doc sees the font. Tests must call this before they build a
        // sheet, since a sheet keeps working on the document it was given.
        doc.reset();
        QString error;
        ASSERT_TRUE(AddDemoFont(demoPath(), &error)) << str(error);
        doc = reopen();
        // The application context still holds the pointer of the document that was just destroyed,
        // so it has to be set to the new one.
        appContext().activeDocument = doc.get();
    }
};

}  // namespace

TEST_F(ListSheetView, ATextListOfThreeRangesInTwoLanguages)
{
    useModel("dev___visu.so", "QP-60");
    command(SheetCommand::New, 0);
    CSheetTMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.resize(560, 460);
    sheet.show();
    QApplication::processEvents();
    CPageTMIB_Attribut* page = sheet.attributes();
    ASSERT_TRUE(sheet.SetActivePage(page));
    // This goes into the row that is current when the page opens. It becomes row 0, the default
    // entry, as the checks of cell (0, 1) and of the stored rows show.
    QTest::keyClicks(page->textEdit(), QStringLiteral("Other"));
    const struct {
        const char* text;
        const char* first;
        const char* last;
    } entries[] = {{"Low", "0", "9"}, {"Mid", nullptr, nullptr}, {"High", "20", "39"}};
    // The last row of the grid is where a new entry is typed, so the index is taken again on each
    // pass. The null first and last of "Mid" mean that the test types no range and takes the
    // proposed one: after 0 to 9 that is 10 to 19, again ten values.
    for (const auto& e : entries) {
        ASSERT_TRUE(page->SelectRow(page->rowList()->GetItemCount() - 1));
        if (e.first) {
            retype(page->firstEdit(), QString::fromLatin1(e.first));
            retype(page->lastEdit(), QString::fromLatin1(e.last));
        } else {
            EXPECT_EQ(page->firstEdit()->text(), QStringLiteral("10")) << "the range after 0..9 is proposed";
            EXPECT_EQ(page->lastEdit()->text(), QStringLiteral("19"));
        }
        QTest::keyClicks(page->textEdit(), QString::fromLatin1(e.text));
    }
    // The default entry and the three ranges make four. The grid's row for a new entry is not part
    // of the model's count.
    ASSERT_EQ(sheet.model().rows().GetCount(), 4);
    EXPECT_EQ(page->rowList()->cellText(0, 1), loadText(TmibSheetModel::TextDefault));
    EXPECT_FALSE(page->rowList()->isColumnHidden(2)) << "ranges show first and last";

    // The German texts, in the second language.
    QComboBox* language = page->editLanguage();
    // findData looks for the language number 2, not for the second line of the combo. The same
    // number is used below to read the German texts back with GetText(i, 2).
    language->setCurrentIndex(language->findData(2));
    const char* const german[] = {"Sonst", "Niedrig", "Mittel", "Hoch"};
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(page->SelectRow(row));
        // Nothing is cleared before typing. The exact comparison with the stored texts therefore
        // also shows that no English text stays in the edit when the language has changed.
        QTest::keyClicks(page->textEdit(), QString::fromLatin1(german[row]));
    }
    // Lets pending layout and update events run, so the picture shows the last typed text.
    QApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(screenshots() + QStringLiteral("/textlist_sheet.png")));
    ASSERT_TRUE(sheet.SetActivePage(sheet.general()));
    retype(sheet.general()->nameCombo()->lineEdit(), QStringLiteral("Levels"));
    // The sheet is shown but not executed, so no event loop has to be left. A click on OK is
    // handled at once, and result then holds the code the dialog was closed with.
    sheet.okButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    const qint32 id = sheet.model().resultId();
    ASSERT_GT(id, 0);
    // A second set of rows, filled from the database by id, shows what was really stored. The
    // sheet's own model would still hold the typed values even if nothing had been written.
    FieldListRows stored;
    stored.Init(doc.get());
    ASSERT_EQ(stored.Fill(id), 0);
    ASSERT_EQ(stored.GetCount(), 4);
    // The default entry has no range of its own and is stored with -32768, the lowest 16-bit
    // value, as both first and last. It comes before the three ranges, which follow in rising
    // order.
    const struct {
        int first, last;
        const char* english;
        const char* german;
    } expected[] = {{-32768, -32768, "Other", "Sonst"}, {0, 9, "Low", "Niedrig"}, {10, 19, "Mid", "Mittel"},
                    {20, 39, "High", "Hoch"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(int(stored.GetRow(i)->First), expected[i].first) << i;
        EXPECT_EQ(int(stored.GetRow(i)->Last), expected[i].last) << i;
        EXPECT_EQ(stored.GetText(i, 1), QString::fromLatin1(expected[i].english));
        EXPECT_EQ(stored.GetText(i, 2), QString::fromLatin1(expected[i].german));
    }
    svTMIB list;
    ASSERT_EQ(doc->recordset(TabTmib)->Read(id, &list), 0);
    EXPECT_EQ(list.Name, QStringLiteral("Levels"));
}

TEST_F(ListSheetView, AGraphicListByDoubleClickingFiles)
{
    command(SheetCommand::New, 0);
    CSheetGMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.resize(560, 520);
    sheet.show();
    QApplication::processEvents();
    CPageGMIB_Attribut* page = sheet.attributes();
    ASSERT_TRUE(sheet.SetActivePage(page));
    QApplication::processEvents();
    CFileNameCombo* folders = page->folderCombo();
    // The pictures clicked below are looked for in the project's folder, so that entry is chosen
    // before the file list is read.
    folders->setCurrentIndex(folders->ProjectEntry());
    QListWidget* files = page->fileList();
    // The first item carries a text from the language pack and not a file name. The pictures are
    // therefore found by name and not by a fixed row.
    EXPECT_EQ(files->item(0)->text(), loadText(51536));
    for (const char* name : {"Valve_closed.png", "Tank.png"}) {
        const QList<QListWidgetItem*> found = files->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        // visualItemRect is given in viewport coordinates. Without scrolling first, the centre of
        // an item further down would lie outside the visible part and the clicks would miss it.
        files->scrollToItem(found[0]);
        const QPoint at = files->visualItemRect(found[0]).center();
        // Item views receive their mouse events in the viewport, so the clicks go there and not to
        // the list widget. The single click selects the file as a user's first click would, and
        // the double click adds it to the rows.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    }
    // The size is shown as width by height. The same 48 and 64 must turn up below as the stored
    // XSize and YSize.
    EXPECT_EQ(page->sizeLabel()->text(), QStringLiteral("48 x 64"));
    ASSERT_EQ(page->rowList()->GetItemCount(), 2);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(screenshots() + QStringLiteral("/graphiclist_sheet.png")));
    sheet.okButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(sheet.model().resultId(), &stored), 0);
    EXPECT_EQ(stored.XSize, 48);
    EXPECT_EQ(stored.YSize, 64);
    // Number holds the count of entries, here one for each of the two files that were
    // double-clicked.
    EXPECT_EQ(stored.Number, 2);
}

TEST_F(ListSheetView, ASemigraphicObjectFromThePanelFont)
{
    withDemoFont();
    command(SheetCommand::New, 0);
    CSheetSemigrafic sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.resize(620, 480);
    sheet.show();
    QApplication::processEvents();
    CPageSemigrafic_Attribut* page = sheet.attributes();
    ASSERT_TRUE(sheet.SetActivePage(page));
    QTableWidget* characters = page->characterList();
    // The table lists the codes from 32 to 255, which makes 256 - 32 = 224 rows, so a character's
    // row is its code less 32: 'A' is 65 and stands in row 33. On failure the first prompt is
    // printed, since it may tell why the font could not be read.
    ASSERT_EQ(characters->rowCount(), 224) << str(prompts.prompts().isEmpty() ? QString() : prompts.prompts()[0].text);
    EXPECT_EQ(characters->currentRow(), 60 - 32) << "the character table's current character";
    EXPECT_EQ(characters->item('A' - 32, 0)->text(), QStringLiteral("A"));
    // A row that is still selected, such as the current one, would be added along with A, B and C
    // and spoil the count of three.
    characters->clearSelection();
    for (int code : {'A', 'B', 'C'})
        characters->selectionModel()->select(characters->model()->index(code - 32, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A click on a disabled button does nothing. The rows were selected through the selection
    // model and not by mouse, so the test enables the button itself.
    page->addButton()->setEnabled(true);
    page->addButton()->click();
    ASSERT_EQ(sheet.model().rows().GetCount(), 3);
    EXPECT_EQ(page->rowList()->cellText(2, 0), QStringLiteral("C"));
    page->rowList()->SelectItem(1);
    QApplication::processEvents();
    // The preview counts glyphs from code 32 as the table does, so 'B', code 66, has index 34. The
    // pixel check after it makes sure that the glyph has something to draw.
    EXPECT_EQ(page->previewedIndex(), 'B' - 32);
    EXPECT_FALSE(page->glyphPreview().PixelRects('B' - 32).isEmpty());
    EXPECT_TRUE(sheet.grab().save(screenshots() + QStringLiteral("/semigraphic_sheet.png")));
    sheet.okButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    const qint32 id = sheet.model().resultId();
    ASSERT_GT(id, 0);
    FieldListRows stored;
    stored.Init(doc.get());
    ASSERT_EQ(stored.Fill(id), 0);
    ASSERT_EQ(stored.GetCount(), 3);
    // For a character entry, First holds the position in the object, 0 to 2, and not the character
    // code. The character itself is stored as the text of language 1, so row 2 gives "C".
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored.GetRow(i)->State, FieldEntryState::Character);
        EXPECT_EQ(int(stored.GetRow(i)->First), i);
        EXPECT_EQ(stored.GetText(i, 1), QString(QChar('A' + i)));
    }
}

TEST_F(ListSheetView, WithoutTheFontLibraryTheSheetStillStores)
{
    withDemoFont();
    // The font itself is in the document, so the library is the one thing that is absent. The path
    // has to be set before the sheet looks for the library, and TearDown sets it back to empty.
    SetGlyphenLibraryPath(QStringLiteral("/nonexistent/libGlyphen.so"));
    command(SheetCommand::Properties, ids.arrows);
    CSheetSemigrafic sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(ids.arrows), 0);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(sheet.attributes()));
    // Leaving the page and coming back activates it twice with the same font. A message shown on
    // each activation would be counted twice below.
    ASSERT_TRUE(sheet.SetActivePage(sheet.general()));
    ASSERT_TRUE(sheet.SetActivePage(sheet.attributes()));
    int boxes = 0;
    // The bool from contains counts as 0 or 1, so boxes is the number of prompts that name the
    // library.
    for (const auto& p : prompts.prompts())
        boxes += p.text.contains(QStringLiteral("libGlyphen.so is missing"));
    EXPECT_EQ(boxes, 1) << "once per font change";
    EXPECT_EQ(sheet.attributes()->characterList()->rowCount(), 0);
    ASSERT_EQ(sheet.model().rows().GetCount(), 3);
    // Without the library no characters are offered, but the three stored entries can still be
    // edited. Removing the third leaves two, and the stored Number must follow.
    sheet.attributes()->rowList()->SelectItem(2);
    sheet.attributes()->OnRemove();
    sheet.applyButton()->setEnabled(true);
    ASSERT_TRUE(sheet.ApplyNow());
    // A semigraphic object is a record of the same table as the text lists, which is why it is
    // read as svTMIB.
    svTMIB stored;
    ASSERT_EQ(doc->recordset(TabTmib)->Read(ids.arrows, &stored), 0);
    EXPECT_EQ(stored.Number, 2);
}

TEST_F(ListSheetView, TheObjectListOpensEachKindItsOwnSheet)
{
    installListSheets();
    QStringList opened;
    // The runner stands in for executing a dialog: it notes which sheet it was given and returns
    // at once, so the test does not wait for a user.
    SetModalRunner([&](QDialog& dialog) {
        // qobject_cast also succeeds for a derived class, so the order of these tests would matter
        // wherever one sheet class derives from another.
        if (qobject_cast<CSheetSemigrafic*>(&dialog))
            opened << QStringLiteral("CSheetSemigrafic");
        else if (qobject_cast<CSheetTMIB*>(&dialog))
            opened << QStringLiteral("CSheetTMIB");
        else if (qobject_cast<CSheetGMIB*>(&dialog))
            opened << QStringLiteral("CSheetGMIB");
        // The answer is the same as for a cancelled dialog. EditObject still returns 0 below, so
        // cancelling does not count as an error.
        return int(QDialog::Rejected);
    });
    // The case of the letter decides: 'g' opens the semigraphic sheet and 'G' the graphic list,
    // while 'T' opens the text list. The order of these calls is also the order expected in
    // opened.
    EXPECT_EQ(doc->EditObject('g', ids.arrows, nullptr, SheetCommand::Edit), 0);
    EXPECT_EQ(doc->EditObject('T', ids.modes, nullptr, SheetCommand::Edit), 0);
    EXPECT_EQ(doc->EditObject('G', ids.valve, nullptr, SheetCommand::Edit), 0);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("CSheetSemigrafic"), QStringLiteral("CSheetTMIB"),
                                   QStringLiteral("CSheetGMIB")}));
    EXPECT_EQ(linesWith(QStringLiteral("not available")), 0);
}

TEST_F(ListSheetView, TheNameComboPicksCopiesAndChecksNamesOfItsOwnKind)
{
    command(SheetCommand::Properties, ids.modes);
    CSheetTMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(ids.modes), 0);
    sheet.show();
    // On the demo's graphic panel an entry's position is its value: shown as first and last.
    CFieldListCtrl* rows = sheet.general()->rowList();
    EXPECT_FALSE(rows->isColumnHidden(2));
    // The qualified call reaches Qt's item model whatever CFieldListCtrl itself declares under the
    // name model. Both columns carry the same heading, since first and last are positions here.
    for (const int column : {1, 2})
        EXPECT_EQ(rows->QTableView::model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Position"));
    CCBObjektName* name = sheet.general()->nameCombo();
    // Fills the list of names. FindStringExact then gives an index from 0 on, or a negative value
    // when the name is not listed.
    name->GetList();
    EXPECT_GE(name->FindStringExact(-1, QStringLiteral("Modes")), 0);
    EXPECT_LT(name->FindStringExact(-1, QStringLiteral("Arrows")), 0) << "semigraphic objects are not text lists";
    // The row count before the copy is what both lists are compared with later. The check that it
    // is above 0 keeps those comparisons from passing on an empty list.
    const int modesRows = rowsOf("VTMIBTAB", ids.modes);
    ASSERT_GT(modesRows, 0);

    // Copy: a new list under a free name; the source's rows stay as they were.
    name->OnEditCopy();
    // With object id 0 the sheet is in the same state as for a new list, so ApplyNow stores a new
    // record and does not overwrite Modes.
    EXPECT_EQ(sheet.model().objectId(), 0);
    EXPECT_NE(name->currentText(), QStringLiteral("Modes"));
    sheet.applyButton()->setEnabled(true);
    ASSERT_TRUE(sheet.ApplyNow());
    const qint32 copy = sheet.model().resultId();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.modes);
    // Both counts are needed: the first would drop if the rows were moved to the copy, the second
    // would be too small if they were not copied.
    EXPECT_EQ(rowsOf("VTMIBTAB", ids.modes), modesRows);
    EXPECT_EQ(rowsOf("VTMIBTAB", copy), modesRows);
    EXPECT_EQ(name->GetID(), copy) << "the combo names the stored copy";

    // Picking a listed name loads that list; unapplied changes are given up when the user
    // agrees.
    QTest::keyClicks(sheet.general()->findChild<QLineEdit*>(), QStringLiteral("x"));
    // The list is filled again because the copy has been added since, and the index of Modes has
    // to be that of the current list.
    name->GetList();
    const int at = name->FindStringExact(-1, QStringLiteral("Modes"));
    ASSERT_GE(at, 0);
    // The answer must be ready before OnSelchange runs, since the question about the unapplied
    // change comes up inside that call.
    prompts.answer(Answer::Ok);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test sets the
    // index and calls the handler itself.
    name->setCurrentIndex(at);
    name->OnSelchange();
    EXPECT_EQ(sheet.model().objectId(), ids.modes);
    EXPECT_EQ(sheet.model().rows().GetCount(), modesRows);
    EXPECT_FALSE(sheet.general()->IsModified());

    // Another list's name is refused; the sheet stays on the general page.
    svTMIB stored;
    // The program chose the copy's name, so it is read from the table. The sheet holds Modes again
    // at this point, which makes that name one of another list.
    ASSERT_EQ(doc->recordset(TabTmib)->Read(copy, &stored), 0);
    retype(name->lineEdit(), stored.Name);
    sheet.applyButton()->setEnabled(true);
    EXPECT_FALSE(sheet.ApplyNow());
    EXPECT_EQ(sheet.GetActivePage(), sheet.general());
    // Nor may it share its name with a semigraphic object, which lives in the same table.
    const int refused = promptsWith(51210);
    // The stored name is "Arrows". The lower-case spelling is refused too, so the comparison
    // ignores case. The prompts are compared with the count taken just before, because the earlier
    // refusal may already have shown the same text.
    retype(name->lineEdit(), QStringLiteral("arrows"));
    sheet.applyButton()->setEnabled(true);
    EXPECT_FALSE(sheet.ApplyNow());
    EXPECT_EQ(promptsWith(51210), refused + 1);
}

TEST_F(ListSheetView, GraphicListNamesHoldOnlyListsOfTheirKind)
{
    command(SheetCommand::Properties, ids.valve);
    CSheetGMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(ids.valve), 0);
    CCBObjektName* name = sheet.general()->nameCombo();
    name->GetList();
    EXPECT_GE(name->FindStringExact(-1, QStringLiteral("Valve")), 0);
    svGMIB key;
    // This record is in the same table as Valve, but its name must not be offered: the combo
    // selects by the kind of list and not just by the table.
    ASSERT_EQ(doc->recordset(TabGmib)->Read(ids.valveKey, &key), 0);
    EXPECT_LT(name->FindStringExact(-1, key.Name), 0) << "two-picture lists belong to touch fields";
}

TEST_F(ListSheetView, RowKeysAndTheTextMenuOfTheEntryPage)
{
    useModel("dev___visu.so", "QP-60");
    command(SheetCommand::Properties, ids.modes);
    CSheetTMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(ids.modes), 0);
    sheet.show();
    CPageTMIB_Attribut* page = sheet.attributes();
    ASSERT_TRUE(sheet.SetActivePage(page));
    const int count = sheet.model().rows().GetCount();
    ASSERT_GE(count, 2);
    ASSERT_TRUE(page->SelectRow(0));
    page->textEdit()->setFocus();
    // The keys go to the edits and not to the grid, because the page has to move the row while the
    // user is typing. Down leads from row 0 to 1, Return in the other edit from 1 to 2, and the
    // three Ups go 1, 0 and 0 again.
    QTest::keyClick(page->textEdit(), Qt::Key_Down);
    EXPECT_EQ(page->currentRow(), 1);
    QTest::keyClick(page->firstEdit(), Qt::Key_Return);
    EXPECT_EQ(page->currentRow(), 2);
    QTest::keyClick(page->textEdit(), Qt::Key_Up);
    QTest::keyClick(page->textEdit(), Qt::Key_Up);
    QTest::keyClick(page->textEdit(), Qt::Key_Up);
    EXPECT_EQ(page->currentRow(), 0) << "Up stops at row 0";
    EXPECT_TRUE(sheet.isVisible()) << "Return never closes the sheet";

    // A refused range keeps the row: Down does not move on.
    ASSERT_TRUE(page->SelectRow(1));
    const FieldListRow* second = sheet.model().rows().GetRow(1);
    ASSERT_NE(second->State, FieldEntryState::Default);
    ASSERT_GE(count, 3);
    // The row pointer leads into the live model, which the edits change, so the values are kept as
    // text before anything is typed.
    const QString first = QString::number(second->First), last = QString::number(second->Last);
    // Row 1 is given exactly the range of row 2, so the two overlap. The conflict is reported
    // once, when Down tries to leave the row.
    retype(page->firstEdit(), QString::number(sheet.model().rows().GetRow(2)->First));
    retype(page->lastEdit(), QString::number(sheet.model().rows().GetRow(2)->Last));
    QTest::keyClick(page->textEdit(), Qt::Key_Down);
    EXPECT_EQ(page->currentRow(), 1);
    EXPECT_EQ(promptsWith(TmibSheetModel::TextRangeConflict), 1);
    // The old range has to be back before SelectRow(0), because a row with a refused range cannot
    // be left.
    retype(page->firstEdit(), first);
    retype(page->lastEdit(), last);

    // Menu 454: items enabled as the edit allows; pasting changes the row's text.
    ASSERT_TRUE(page->SelectRow(0));
    // Selecting a row may leave its text selected, and copy would then be enabled.
    page->textEdit()->deselect();
    std::unique_ptr<QMenu> menu = page->BuildTextMenu();
    // QMap sorts its keys, so the comparison below checks which commands are in the menu and not
    // their order.
    QMap<int, bool> enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            enabled[action->data().toInt()] = action->isEnabled();
    EXPECT_EQ(enabled.keys(), (QList<int>{846, 57634, 57635, 57637, 57642, 57643}));
    EXPECT_FALSE(enabled[57634]) << "copy needs a selection";
    EXPECT_TRUE(enabled[57642]);
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted"));
    // Selecting the whole text first makes the paste replace it. The model must then hold exactly
    // "Pasted", without the row having been left.
    page->OnTextCommand(CPageTMIB_Attribut::CmdSelectAll);
    page->OnTextCommand(CPageTMIB_Attribut::CmdPaste);
    EXPECT_EQ(sheet.model().rows().GetText(0, sheet.model().rows().language()), QStringLiteral("Pasted"));
    EXPECT_TRUE(page->IsModified());
}

TEST_F(ListSheetView, PicturesTooDeepForTheSixteenColourPanelAreLeftOut)
{
    // The test means something just for a panel of at most 16 colours, so this is checked before
    // anything is built on it.
    ASSERT_LE(doc->currentDevice()->GetColorCount(), 16);
    const QString folder = doc->GetProjectFolder() + QStringLiteral("Grafic");
    // The picture is filled with a single colour but stored with full colour depth. It is left out
    // all the same, so its depth counts and not the number of colours it uses.
    QImage deep(8, 8, QImage::Format_RGB32);
    deep.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(deep.save(folder + QStringLiteral("/Deep.png")));
    command(SheetCommand::New, 0);
    CSheetGMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(sheet.attributes()));
    CDragSourceListBox* files = sheet.attributes()->fileList();
    EXPECT_TRUE(files->findItems(QStringLiteral("Deep.png"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(files->findItems(QStringLiteral("Valve_open.png"), Qt::MatchExactly).size(), 1);
    // The picture does not vanish silently: one line of output names the file that was left out.
    EXPECT_EQ(linesWith(QStringLiteral("Deep.png")), 1);
}

TEST_F(ListSheetView, TheCatalogueFollowsTheDocumentsFontNamingFlag)
{
    const QString fonts = doc->GetProjectFolder() + QStringLiteral("Fonts");
    ASSERT_TRUE(QDir().mkpath(fonts));
    // The font consists of two files with the same base name. Both are written, so that the later
    // scan has no reason to report that one of the pair is absent.
    for (const char* name : {"/Own.zzz", "/Own.fnt"}) {
        QFile file(fonts + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is opened without the Text flag, so the line ends are written exactly as given
        // here on every platform.
        file.write("[TABDEF]\r\nLINEDISTANCE=12\r\n[ASC_20]\r\nHORPIXEL=6\r\nHORBYTES=1\r\n");
    }
    CFontCatalog catalog;
    catalog.ScanFontCatalog(doc.get());
    EXPECT_FALSE(catalog.GetCatalogFontNames().contains(QStringLiteral("Own"))) << "new projects want i_Own.fnt";
    SetFontNamingFlag(doc.get(), 1);
    // Counted after the first scan, so that just the prompts of the second one are compared.
    const int boxes = int(prompts.prompts().size());
    catalog.ScanFontCatalog(doc.get());
    // The flag is put back before the checks, which read what the catalogue has already collected.
    SetFontNamingFlag(doc.get(), 0);
    EXPECT_TRUE(catalog.GetCatalogFontNames().contains(QStringLiteral("Own")));
    EXPECT_EQ(catalog.GetCatalogFontLineDistance(QStringLiteral("Own")), 12);
    EXPECT_EQ(int(prompts.prompts().size()), boxes) << "its partner is there";
}

TEST_F(ListSheetView, AClosedDocumentLeavesNoFontSettingsBehind)
{
    // After doc.reset this address serves as a key and must not be dereferenced. Asking with the
    // old address tests its reuse directly, whether or not the reopened document happens to be
    // placed there.
    const CVisuDoc* closed = doc.get();
    SetFontNamingFlag(closed, 1);
    SetSemigraficFontIndex(closed, 2);
    doc.reset();
    // A document made later at the same address must not find them.
    EXPECT_EQ(FontNamingFlag(closed), 0);
    EXPECT_EQ(SemigraficFontIndex(closed), 0);
    doc = reopen();
    appContext().activeDocument = doc.get();
    EXPECT_EQ(FontNamingFlag(doc.get()), 0);
    EXPECT_EQ(SemigraficFontIndex(doc.get()), 0);
}

TEST_F(ListSheetView, TheEntryTextsTakeThePanelFontOfTheFontBar)
{
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, doc->GetDatabase());
    svLNGUDEFTAB language;
    ASSERT_EQ(languages.Read(doc->currentLanguage(), &language), 0);
    // The two character sets get cells of different height, 12 and 24 pixels, so the font height
    // in the edits tells which set was used.
    language.Font1 = language.Font2 = QStringLiteral("DejaVu Sans Mono");
    language.Width1 = 8;
    language.Height1 = 12;
    language.Width2 = 12;
    language.Height2 = 24;
    ASSERT_EQ(languages.Write(language.CommonID, &language), 0);
    // The record was written past the open document, which has to load its character sets again
    // before a sheet can use them.
    doc->LoadLanguageCharSets(-1);

    // Without a bound document no panel font applies. Set 0 gives the 12 pixel cell with the edits
    // one above the other, and set 1 gives the 24 pixel cell with the edits side by side.
    const struct {
        bool bound;
        int charSet;
        int cell;  // 0: the bar shows no panel font
        bool sideBySide;
    } cases[] = {{false, 0, 0, false}, {true, 0, 12, false}, {true, 1, 24, true}};
    for (const auto& c : cases) {
        // A new bar for each case keeps the selection of one case out of the next. It is declared
        // before the sheet and so is destroyed after it.
        CComboToolBar bar(0, 0, QString());
        if (c.bound) {
            bar.AttachDocument(doc.get());
            bar.SetSelection(c.charSet, {QStringLiteral("Small"), QStringLiteral("Tall")});
        }
        CSheetTMIB sheet(doc.get(), nullptr);
        ASSERT_EQ(sheet.Read(0), 0);
        sheet.resize(600, 460);
        sheet.show();
        CPageTMIB_Attribut* page = sheet.attributes();
        ASSERT_TRUE(sheet.SetActivePage(page));
        QApplication::processEvents();
        const QLineEdit* text = page->textEdit();
        const auto* reference = qobject_cast<QLineEdit*>(GetDlgItem(page, CPageTMIB_Attribut::IdReference));
        ASSERT_NE(reference, nullptr);
        if (c.cell > 0) {
            EXPECT_EQ(text->font().pixelSize(), c.cell) << c.charSet;
            EXPECT_EQ(reference->font().pixelSize(), c.cell);
            // The frame may add fewer than 12 pixels: a 24 pixel cell allows heights from 24 to
            // 35.
            EXPECT_EQ(text->height(), reference->height());
            EXPECT_GE(text->height(), c.cell) << "as tall as the cell within its frame";
            EXPECT_LT(text->height(), c.cell + 12);
        } else {
            // QWIDGETSIZE_MAX is Qt's default maximum, so this shows that no height was fixed for
            // the edit.
            EXPECT_EQ(text->maximumHeight(), QWIDGETSIZE_MAX) << "no panel font: sized as before";
        }
        if (c.sideBySide) {
            // Side by side means the same top edge, no overlap and widths that differ by at most a
            // tenth of the page.
            EXPECT_EQ(text->y(), reference->y());
            EXPECT_LT(text->x() + text->width(), reference->x());
            EXPECT_NEAR(text->width(), reference->width(), page->width() / 10);
            EXPECT_LT(text->width(), page->width() / 2);
        } else {
            // With whole pixels this means that the text edit ends at or above the top of the
            // reference.
            EXPECT_LT(text->y() + text->height(), reference->y() + 1);
            EXPECT_EQ(text->x(), reference->x());
        }
        if (c.sideBySide) {
            EXPECT_TRUE(sheet.grab().save(screenshots() + QStringLiteral("/textlist_tall_panel_font.png")));
        }
    }
}

TEST_F(ListSheetView, RowKeysOfThePicturePage)
{
    command(SheetCommand::Properties, ids.valve);
    CSheetGMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(ids.valve), 0);
    sheet.show();
    CPageGMIB_Attribut* page = sheet.attributes();
    ASSERT_TRUE(sheet.SetActivePage(page));
    CFileListCtrl* rows = page->rowList();
    ASSERT_EQ(rows->GetItemCount(), 2);
    rows->SelectItem(0);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(rows->currentRow(), 1);
    // In the rows Return moves down as Down does, and row 1 is the last of the two. Of the two Ups
    // that follow, the second shows that the first row is a stop as well.
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(rows->currentRow(), 1) << "not beyond the last row";
    QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Up);
    EXPECT_EQ(rows->currentRow(), 0);
    QTest::keyClick(page->firstEdit(), Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible()) << "Return elsewhere does nothing";
    // A result of 0 also fits a rejected dialog, so it proves that the sheet is still open just
    // together with the check of isVisible.
    EXPECT_EQ(sheet.result(), 0);
}

TEST_F(ListSheetView, FilesDroppedOnThePictureRowsAreStoredByTheirNameInThePictureFolders)
{
    command(SheetCommand::New, 0);
    CSheetGMIB sheet(doc.get(), nullptr);
    ASSERT_EQ(sheet.Read(0), 0);
    sheet.show();
    CPageGMIB_Attribut* page = sheet.attributes();
    ASSERT_TRUE(sheet.SetActivePage(page));
    const QString grafic = doc->GetProjectFolder() + QStringLiteral("Grafic");
    ASSERT_TRUE(QDir().mkpath(grafic + QStringLiteral("/Sub")));
    ASSERT_TRUE(QFile::copy(grafic + QStringLiteral("/Valve_open.png"), grafic + QStringLiteral("/Sub/Open.png")));
    QTemporaryDir outside;
    // This is a copy of a picture that is accepted in the project's folder, so its place is the
    // one reason to refuse it.
    ASSERT_TRUE(QFile::copy(grafic + QStringLiteral("/Valve_open.png"), outside.filePath(QStringLiteral("Far.png"))));
    // The last path begins with the picture folder but leads out of it: Sub/../.. is the project
    // folder. A plain comparison of the beginning would take it, so the path has to be resolved
    // first.
    const struct {
        QString path;
        bool taken;
    } drops[] = {{grafic + QStringLiteral("/Valve_closed.png"), true},
                 {grafic + QStringLiteral("/Sub/Open.png"), true},
                 {outside.filePath(QStringLiteral("Far.png")), false},
                 {grafic + QStringLiteral("/Sub/../../Demo.mdb"), false}};
    for (const auto& drop : drops) {
        QMimeData data;
        // The path travels as plain text and not as a URL, and OnDrop is called directly without a
        // simulated drag.
        data.setText(drop.path);
        EXPECT_EQ(page->rowList()->dropTarget().OnDrop(&data), drop.taken) << str(drop.path);
    }
    FileListRows& rows = sheet.model().rows();
    // The refused drops leave no row behind, so the two accepted files are rows 0 and 1.
    ASSERT_EQ(rows.GetCount(), 2);
    EXPECT_EQ(rows.GetFileName(0), QStringLiteral("Valve_closed.png"));
    // The name is stored relative to the picture folder and with a backslash, although the dropped
    // path used slashes.
    EXPECT_EQ(rows.GetFileName(1), QStringLiteral("Sub\\Open.png"));
}
