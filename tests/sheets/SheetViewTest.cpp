// The analog sheet's window, offscreen: nesting, a new object typed in as a user would,
// and a failing entry that keeps its page.
#include "SheetFixture.h"

#include "CPageAMIB_Basis.h"
#include "CPageIndex.h"
#include "CSheetAMIB.h"
#include "ControlIds.h"
#include "InstallPropertySheets.h"
#include "ModalDialogs.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Widgets need an application before the fixture's sheet is made; the browser's
// fixture in this binary makes the same one.
struct SheetViewApplicationFirst {
    SheetViewApplicationFirst() { viewTestApp(); }
};

// Base classes are constructed from left to right, so the application exists before anything of
// SheetFixture. Swapping the two bases would undo that.
class SheetViewTest : private SheetViewApplicationFirst, public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        installPropertySheets();
    }
    void TearDown() override
    {
        // The runners capture locals of the test body, which are gone by now, so the runner is
        // removed before the document is torn down.
        SetModalRunner(nullptr);
        SheetFixture::TearDown();
    }
    // Gives null both when the page has no control with this id and when the control is of another
    // class; typeInto relies on the second to tell line edits from combo boxes.
    template <class W>
    W* item(QWidget* parent, int id)
    {
        return qobject_cast<W*>(GetDlgItem(parent, id));
    }
    // Replaces the whole text at once. QLineEdit::setText does not emit textEdited, so a test that
    // needs real user input sends key clicks instead.
    void typeInto(QWidget* parent, int id, const QString& text)
    {
        if (auto* edit = item<QLineEdit>(parent, id)) {
            edit->setText(text);
            return;
        }
        if (auto* combo = item<QComboBox>(parent, id))
            combo->setEditText(text);
    }
};

}  // namespace

// The depth falls when a sheet is rejected, not when it is destroyed: it goes 1, 2, then 1 on
// reject, and stays 1 after the reset. A sheet that counted in both places would take the first
// sheet's share away.
TEST_F(SheetViewTest, NestedSheetsCascadeAndBalanceTheDepth)
{
    doc->setCurrentObjectId(ids.temperature);
    doc->setCurrentCommand(SheetCommand::Edit);
    auto first = std::make_unique<CSheetAMIB>(doc.get(), nullptr);
    first->show();
    EXPECT_EQ(doc->sheetDepth(), 1);
    EXPECT_EQ(first->cascadeOffset(), QPoint());
    auto second = std::make_unique<CSheetAMIB>(doc.get(), nullptr);
    second->show();
    EXPECT_EQ(doc->sheetDepth(), 2);
    EXPECT_GT(second->cascadeOffset().x(), 0);
    // Equal shifts in x and y put the nested sheet diagonally below the one under it.
    EXPECT_EQ(second->cascadeOffset().x(), second->cascadeOffset().y());
    second->reject();
    EXPECT_EQ(doc->sheetDepth(), 1);
    second.reset();
    EXPECT_EQ(doc->sheetDepth(), 1);
    first->reject();
    first.reset();
    EXPECT_EQ(doc->sheetDepth(), 0);
    // With the depth back at 0 the cascade starts over, so this sheet gets no offset although
    // others were shown before it.
    CSheetAMIB third(doc.get(), nullptr);
    third.show();
    EXPECT_EQ(third.cascadeOffset(), QPoint());
    third.reject();
    EXPECT_EQ(doc->sheetDepth(), 0);
}

// The modal runner takes the place of the dialog's own event loop: it gets the built sheet, works
// its controls and returns the result code. The first run applies and then cancels, which must
// keep the stored record, answer its id and still set the cancelled flag.
TEST_F(SheetViewTest, NewVariableTypedInAppliedCopiedAndDeleted)
{
    const QString name = QStringLiteral("Flow");
    qint32 applied = 0;
    bool applyShown = true;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetAMIB&>(dialog);
        applyShown = sheet.IsApplyVisible();
        sheet.show();
        CPageAMIB_Basis* page = sheet.basicPage();
        auto* types = item<QComboBox>(page, AmibBasisModel::IdType);
        const int unsignedType = types->findData(2);
        types->setCurrentIndex(unsignedType);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal
        // is sent by hand to make the page react to the new type.
        emit types->activated(unsignedType);
        typeInto(page, AmibBasisModel::IdUpper, QStringLiteral("250"));
        typeInto(page, AmibBasisModel::IdLower, QStringLiteral("5"));
        typeInto(page, AmibBasisModel::IdDefault, QStringLiteral("12"));
        typeInto(page, AmibBasisModel::IdComment, QStringLiteral("litres per minute"));
        // The fields were filled by code, so the page is marked as changed explicitly before
        // Apply.
        page->SetModified(true);
        EXPECT_TRUE(sheet.ApplyNow());
        // Taken before the reject, so that the id returned by the entry function can be compared
        // with the one Apply stored.
        applied = sheet.model().ResultId();
        sheet.reject();
        return int(sheet.result());
    });
    doc->setCurrentObjectId(0);
    doc->setCurrentCommand(SheetCommand::New);
    const qint32 id = OnPropertyAMIB(doc.get(), nullptr);
    EXPECT_TRUE(applyShown);
    ASSERT_GT(applied, 0);
    EXPECT_EQ(id, applied);
    EXPECT_EQ(doc->lastSheetCancelled(), 1);
    svAMIB row = readAnalog(id);
    // Limits typed as bare numbers are stored as constants with a leading K, 250 as K250 and 5 as
    // K5, while the default value keeps the text as typed.
    EXPECT_EQ(row.Oplaus, QStringLiteral("K250"));
    EXPECT_EQ(row.Uplaus, QStringLiteral("K5"));
    EXPECT_EQ(row.Type, 2);
    EXPECT_EQ(row.DefVal, QStringLiteral("12"));
    EXPECT_EQ(row.Comment, QStringLiteral("litres per minute"));

    // Named by the caller: no Apply; OK stores it under that name.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetAMIB&>(dialog);
        applyShown = sheet.IsApplyVisible();
        sheet.show();
        sheet.accept();
        return int(sheet.result());
    });
    const qint32 named = doc->EditObject('A', 0, &name);
    EXPECT_FALSE(applyShown);
    ASSERT_GT(named, 0);
    EXPECT_EQ(readAnalog(named).Name, name);

    // The runner set above is still in place, so the copy is accepted unchanged and must come back
    // under an id of its own.
    const qint32 copy = doc->EditObject('A', named, nullptr, SheetCommand::CopyAs);
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, named);
    // Clear answers 1 for success rather than an id; the read below then has to fail, since the
    // record is no longer found under its key.
    EXPECT_EQ(doc->EditObject('A', copy, nullptr, SheetCommand::Clear), 1);
    svAMIB gone;
    EXPECT_NE(doc->recordset(TabAmib)->Read(copy, &gone), 0);
}

TEST_F(SheetViewTest, FailingEntryKeepsItsTabAndTypeThreeDropsScaling)
{
    doc->setCurrentObjectId(ids.temperature);
    doc->setCurrentCommand(SheetCommand::Edit);
    CSheetAMIB sheet(doc.get(), nullptr);
    sheet.show();
    ASSERT_EQ(sheet.GetPageCount(), 2);
    CPageAMIB_Basis* page = sheet.basicPage();
    // Apply is there for changes only.
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // Real key events, as textEdited is emitted for these; this first edit must switch Apply on.
    QTest::keyClicks(item<QLineEdit>(page, AmibBasisModel::IdComment), QStringLiteral(" (boiler 2)"));
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    // An upper limit of 5 under a lower limit of 10 is a reversed range, so the page must refuse
    // to be left.
    typeInto(page, AmibBasisModel::IdUpper, QStringLiteral("5"));
    typeInto(page, AmibBasisModel::IdLower, QStringLiteral("10"));
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), page);
    // The page and the tab bar keep their own current position, so both are checked: after a
    // refusal the tab must not point at a page that is not shown.
    EXPECT_EQ(sheet.tabBar()->currentIndex(), 0);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().last().caption.contains(QStringLiteral("51521")))
        << prompts.prompts().last().caption.toStdString() << " " << prompts.prompts().last().text.toStdString();
    // The range is now 0 to 5 and the default of 2.5 lies inside it, so the same page change goes
    // through.
    typeInto(page, AmibBasisModel::IdLower, QStringLiteral("0"));
    typeInto(page, AmibBasisModel::IdDefault, QStringLiteral("2.5"));
    EXPECT_TRUE(sheet.SetActivePage(1)) << prompts.prompts().last().text.toStdString();
    EXPECT_EQ(sheet.GetActivePage(), sheet.indexPage());

    // A class-2 panel scales 16-bit types only: choosing type 3 clears scaling.
    EXPECT_TRUE(sheet.SetActivePage(0));
    auto* scaling = item<QCheckBox>(page, AmibBasisModel::IdScaling);
    ASSERT_TRUE(scaling);
    // click toggles the box and emits its signals as a user's click does, which is how the model
    // learns of it.
    scaling->click();
    EXPECT_TRUE(sheet.model().ScalingPresent());
    auto* types = item<QComboBox>(page, AmibBasisModel::IdType);
    ASSERT_TRUE(types);
    const int three = types->findData(3);
    // findData answers -1 when the list has no such type, and choosing row -1 would merely clear
    // the selection.
    ASSERT_GE(three, 0);
    types->setCurrentIndex(three);
    emit types->activated(three);
    // The box, the model's flag and the scaling page must all follow the type; one left behind
    // would show or store scaling that the type cannot have.
    EXPECT_FALSE(scaling->isChecked());
    EXPECT_FALSE(sheet.model().ScalingPresent());
    EXPECT_FALSE(sheet.model().HasPage(AmibSheetModel::Page::Scaling));
    sheet.reject();
}

TEST_F(SheetViewTest, PasswordVariableInItsExactSpellingIsReadOnly)
{
    struct Case {
        const char* name;
        bool disabled;
    };
    // The index page is missing for both spellings, while the disabled comment field depends on
    // the exact case of the name.
    for (const Case& c : {Case{"Password", true}, Case{"password", false}}) {
        const QString name = QString::fromLatin1(c.name);
        doc->setCurrentObjectId(0);
        doc->setCurrentCommand(SheetCommand::New);
        CSheetAMIB sheet(doc.get(), &name);
        EXPECT_EQ(sheet.GetPageCount(), 1) << c.name;  // no index page
        EXPECT_EQ(!GetDlgItem(sheet.basicPage(), AmibBasisModel::IdComment)->isEnabled(), c.disabled) << c.name;
    }
}

// A picture of both pages for a look by eye, in the build folder's "screenshots".
TEST_F(SheetViewTest, PictureOfTheAnalogSheet)
{
    doc->setCurrentObjectId(ids.temperature);
    doc->setCurrentCommand(SheetCommand::Edit);
    CSheetAMIB sheet(doc.get(), nullptr);
    sheet.resize(460, 460);
    sheet.show();
    // Lets pending show and layout events run before the window is grabbed.
    QApplication::processEvents();
    const QString folder = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    // Saving a pixmap does not create folders, so the path has to exist first.
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/analog_sheet.png")));
    auto* index = item<QCheckBox>(sheet.indexPage(), IndexPageModel::IdEnabled);
    ASSERT_TRUE(index);
    // The index page has to be in front before its box is clicked, or the second picture would
    // show the basic page again.
    ASSERT_TRUE(sheet.SetActivePage(1));
    index->click();
    QApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/analog_sheet_index.png")));
    sheet.reject();
}

// Leaving the index page with an unknown variable name opens a nested sheet to create it. When
// that is cancelled the page must stay, report it and drop the name, so that no reference to a
// missing variable is left in the model.
TEST_F(SheetViewTest, IndexVariableNotCreatedIsClearedAndClassTwoKeepsOnlyItsVariable)
{
    doc->setCurrentObjectId(ids.pressure);
    doc->setCurrentCommand(SheetCommand::Edit);
    CSheetAMIB sheet(doc.get(), nullptr);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    CPageIndex* page = sheet.indexPage();
    // Switching indexing on frees the variable field, but on this panel the offset, the count and
    // the step stay disabled.
    item<QCheckBox>(page, IndexPageModel::IdEnabled)->click();
    for (int id : {int(IndexPageModel::IdEnabled), int(IndexPageModel::IdVariable)})
        EXPECT_TRUE(GetDlgItem(page, id)->isEnabled()) << id;
    for (int id : {int(IndexPageModel::IdOffset), int(IndexPageModel::IdCount), int(IndexPageModel::IdStep),
                   int(IndexPageModel::IdOffsetButton)})
        EXPECT_FALSE(GetDlgItem(page, id)->isEnabled()) << id;

    // The sheet opened for the new name is cancelled.
    int nested = 0;
    SetModalRunner([&](QDialog& dialog) {
        ++nested;
        EXPECT_EQ(static_cast<CSheetAMIB&>(dialog).model().basic().typedName, QStringLiteral("NewPointer"));
        // Rejected without touching the dialog, so nothing is stored under the new name.
        return int(QDialog::Rejected);
    });
    typeInto(page, IndexPageModel::IdVariable, QStringLiteral("NewPointer"));
    EXPECT_FALSE(sheet.SetActivePage(0));
    // Exactly one nested sheet: a second lookup of the same text during the page change would ask
    // the user twice.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(sheet.GetActivePage(), page);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().last().caption.contains(QStringLiteral("51213")));
    EXPECT_EQ(sheet.model().index().variableId, 0);
    EXPECT_TRUE(sheet.model().index().variableText.isEmpty());
    // A sheet takes its command and object from the document, so the nested one must put both back
    // or the outer sheet would go on with the wrong object.
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Edit);
    EXPECT_EQ(doc->currentObjectId(), ids.pressure);
    sheet.reject();
}

namespace {

class SheetFromListTest : public ViewFixture {
protected:
    void TearDown() override
    {
        // Removed first here too, as the runner refers to locals of a test that has ended.
        SetModalRunner(nullptr);
        ViewFixture::TearDown();
    }
};

}  // namespace

// Where a user reaches the sheet: a row of the analog variables' list, opened.
TEST_F(SheetFromListTest, OpeningAListRowShowsTheAnalogSheetOnIt)
{
    installPropertySheets();
    QString shown;
    int pages = 0;
    // The name and page count are copied out while the sheet is up, and Rejected keeps the project
    // unchanged.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetAMIB&>(dialog);
        shown = sheet.model().basic().typedName;
        pages = sheet.GetPageCount();
        return int(QDialog::Rejected);
    });
    selectNode(23);
    // indexOf gives -1 for a missing name, so the row is checked before it is opened.
    const int row = int(listColumn(0).indexOf(QStringLiteral("Pressure")));
    ASSERT_GE(row, 0);
    list->OpenItem(row);
    EXPECT_EQ(shown, QStringLiteral("Pressure"));
    EXPECT_EQ(pages, 2);
}
