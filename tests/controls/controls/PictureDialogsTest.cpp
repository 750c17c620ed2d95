// The picture dialogs on the demo project (a panel of 16 colours), prompts and dialogs scripted.
#include "AppContext.h"
#include "BitmapFiles.h"
#include "CDlgBitmapChoice.h"
#include "CDlgFourButtons.h"
#include "CDragOrderListBox.h"
#include "CDlgPictureFile.h"
#include "CDragSourceListBox.h"
#include "CFileNameCombo.h"
#include "CPicturePreview.h"
#include "ControlsFixture.h"
#include "ScriptedPrompts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the output window and keeps only the texts of tab 2 that are not blank, where the
// picture warnings are expected. The other members answer neutrally.
class OutputLines final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        if (tab == 2 && !text.trimmed().isEmpty())
            lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

// Gives each test the opened project and its picture folder. Pictures are written through
// bitmap(), which notes their names so that TearDown can remove them from the folder again.
class PictureDialogsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        openProject();
        folder = doc->GetProjectFolder() + QStringLiteral("Grafic/");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        // Runs before the base tears down. A name whose file was never written does no harm,
        // because QFile::remove just returns false.
        for (const QString& name : made)
            QFile::remove(folder + name);
        ControlsFixture::TearDown();
    }
    QString bitmap(const QString& name, int width, int height, int bits)
    {
        // Noted before the write, so even a partly written file is removed.
        made << name;
        EXPECT_TRUE(WriteBlankBitmap(folder + name, width, height, bits));
        return folder + name;
    }
    // The dialog starts in the first folder, the program's own pictures: on to the project's.
    static void showProjectFolder(CDlgBitmapChoice& dialog)
    {
        dialog.folderCombo()->setCurrentIndex(dialog.folderCombo()->ProjectEntry());
        // Called by hand after the index is set, so that the file list follows the folder.
        dialog.OnFolderChanged();
    }
    // Searches all the prompts since the last clear, not just the last one. Tests that expect the
    // same prompt twice must clear in between.
    static bool asked(const ScriptedPrompts& prompts, const char* id)
    {
        for (const auto& p : prompts.prompts())
            if (p.caption.contains(QLatin1String(id)))
                return true;
        return false;
    }

    QString folder;
    QStringList made;
    ScriptedPrompts prompts;
};

TEST_F(PictureDialogsTest, AnObjectWithoutPictureOpensOnTheNewEntryAndRefusesOk)
{
    svSTAGRAF record;
    record.Left = 10, record.Top = 20, record.Right = 30, record.Bottom = 40;
    CDlgBitmapChoice dialog;
    dialog.SetObject(doc.get(), &record);
    // Row 0 is the entry for a new picture and not a file. It is selected here, so OK has no
    // picture to store and must refuse and leave the record untouched.
    EXPECT_EQ(dialog.fileList()->currentRow(), 0);
    EXPECT_EQ(dialog.fileList()->item(0)->text(), loadText(51536));
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_TRUE(asked(prompts, "81803"));
    EXPECT_TRUE(record.BMPFile.isEmpty());
}

TEST_F(PictureDialogsTest, AnObjectWithoutPictureStartsInTheFirstFolder)
{
    // With the program's common picture folder there, the first folder is its own.
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("Grafic"));
    ASSERT_TRUE(WriteBlankBitmap(program.filePath(QStringLiteral("Grafic/Common.bmp")), 8, 8, 4));
    bitmap(QStringLiteral("Own.bmp"), 8, 8, 4);
    // The program folder is given with a trailing slash. It must be set before the dialog is built
    // up, since its folder list comes from there.
    appContext().programFolder = program.path() + QStringLiteral("/");
    svSTAGRAF record;
    CDlgBitmapChoice dialog;
    dialog.SetObject(doc.get(), &record);
    EXPECT_EQ(dialog.folderCombo()->currentIndex(), 0);
    // The project folder comes after the program's own, which is why the project's Own.bmp must be
    // missing from the list while Common.bmp is shown.
    EXPECT_GT(dialog.folderCombo()->ProjectEntry(), 0);
    QStringList files;
    for (int i = 0; i < dialog.fileList()->count(); ++i)
        files << dialog.fileList()->item(i)->text();
    EXPECT_TRUE(files.contains(QStringLiteral("Common.bmp"))) << files.join(u',').toStdString();
    EXPECT_FALSE(files.contains(QStringLiteral("Own.bmp")));
    EXPECT_EQ(dialog.fileList()->currentRow(), 0);
}

TEST_F(PictureDialogsTest, ClearingTheSizeBoxTakesThePicturesSizeFromTheTopLeft)
{
    bitmap(QStringLiteral("Wide.bmp"), 100, 50, 4);
    svSTAGRAF record;
    // The object is 20 wide and 20 high, unlike the picture's 100 by 50, so the width shown tells
    // which of the two sizes is in use.
    record.Left = 10, record.Top = 20, record.Right = 30, record.Bottom = 40;
    // State 1 goes with the checked size box: the object keeps its own size. After the box is
    // cleared, OK stores state 0.
    record.State = 1;
    CDlgBitmapChoice dialog;
    dialog.SetObject(doc.get(), &record);
    showProjectFolder(dialog);
    EXPECT_TRUE(dialog.sizeCheck()->isChecked());
    const auto found = dialog.fileList()->findItems(QStringLiteral("Wide.bmp"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog.fileList()->setCurrentItem(found.first());
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("20")) << "the object's size while checked";
    // click() toggles the box and emits its signals as a user would, so the dialog recalculates
    // the size.
    dialog.sizeCheck()->click();
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.heightEdit()->text(), QStringLiteral("50"));
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(record.Left, 10);
    // The top left corner stays and the far edges are moved: 10 + 100 = 110 to the right and 20 +
    // 50 = 70 at the bottom.
    EXPECT_EQ(record.Right, 110);
    EXPECT_EQ(record.Bottom, 70);
    EXPECT_EQ(record.State, 0);
    EXPECT_EQ(record.BMPFile, QStringLiteral("Wide.bmp"));

    // Opened again, the object's picture is selected.
    CDlgBitmapChoice again;
    again.SetObject(doc.get(), &record);
    ASSERT_NE(again.fileList()->currentItem(), nullptr);
    EXPECT_EQ(again.fileList()->currentItem()->text(), QStringLiteral("Wide.bmp"));
}

TEST_F(PictureDialogsTest, APictureOfManyColoursIsRefusedOnASixteenColourPanel)
{
    // Eight bits per pixel mean up to 256 colours, more than the panel's 16.
    bitmap(QStringLiteral("Deep.bmp"), 8, 8, 8);
    OutputLines output;
    // The host is only needed while SetObject fills the list. It is a local object, so it is taken
    // out again before the function ends.
    setOutputHost(&output);
    svSTAGRAF record;
    record.BMPFile = QStringLiteral("Deep.bmp");
    CDlgBitmapChoice dialog;
    dialog.SetObject(doc.get(), &record);
    setOutputHost(nullptr);
    EXPECT_TRUE(dialog.fileList()->findItems(QStringLiteral("Deep.bmp"), Qt::MatchExactly).isEmpty());
    // Exactly one line, so the refused file is not reported again if the list is filled more than
    // once.
    EXPECT_EQ(output.lines.filter(QStringLiteral("Deep.bmp")).size(), 1);
}

TEST_F(PictureDialogsTest, ADoubleClickOnThePreviewMakesAndSelectsANewPicture)
{
    svSTAGRAF record;
    // A size of 24 by 16 with the size box checked. The new picture dialog must propose these same
    // values.
    record.Left = 0, record.Top = 0, record.Right = 24, record.Bottom = 16;
    record.State = 1;
    CDlgBitmapChoice dialog;
    QString opened;
    // Takes the place of the external picture editor: it notes the path and claims success.
    dialog.openInEditor = [&opened](const QString& path) {
        opened = path;
        return true;
    };
    dialog.SetObject(doc.get(), &record);
    showProjectFolder(dialog);
    // The dialog creates this file, not bitmap(), so its name is added by hand for the cleanup.
    made << QStringLiteral("Fresh.bmp");
    onDialog = [](QDialog& d) {
        auto* file = qobject_cast<CDlgPictureFile*>(&d);
        // Any other dialog that appears is cancelled, so an unexpected one cannot block the test.
        if (!file)
            return int(QDialog::Rejected);
        EXPECT_EQ(file->widthEdit()->value(), 24);
        EXPECT_EQ(file->heightEdit()->value(), 16);
        file->nameEdit()->setText(QStringLiteral("Fresh.bmp"));
        return file->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    doubleClick(dialog.preview(), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Fresh.bmp")));
    ASSERT_NE(dialog.fileList()->currentItem(), nullptr);
    EXPECT_EQ(dialog.fileList()->currentItem()->text(), QStringLiteral("Fresh.bmp"));
    EXPECT_TRUE(opened.endsWith(QStringLiteral("Fresh.bmp")));
    EXPECT_TRUE(dialog.isModified());

    // An editor that cannot be started must lead to a prompt, not to silence.
    dialog.openInEditor = [](const QString&) { return false; };
    doubleClick(dialog.preview(), Qt::LeftButton);
    EXPECT_TRUE(asked(prompts, "51556"));
}

TEST_F(PictureDialogsTest, NewPictureDialogAsksBeforeReplacingAndNeedsEveryValue)
{
    // The file name a new dialog proposes is taken already, so OK without any input meets an
    // existing file and has to ask.
    bitmap(QStringLiteral("UNTITLED.BMP"), 4, 4, 1);
    CDlgPictureFile dialog(folder, 10, 10);
    prompts.answer(Answer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_TRUE(asked(prompts, "51539"));
    // Forgets the first question and its answer, so the next OK is judged alone.
    prompts.clear();
    prompts.answer(Answer::Yes);
    dialog.depthButton(1)->setChecked(true);
    EXPECT_TRUE(dialog.OnOK());
    // Shows that the file was really replaced. A 10 by 10 picture of one bit has 14 + 40 bytes of
    // headers, 8 bytes for two colours and ten rows padded to 4 bytes each: 54 + 8 + 40 = 102.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("UNTITLED.BMP")).size(), 102);

    // Each step spoils one value of an otherwise valid input: a width of zero, or a name that
    // leads out of the picture folder.
    for (auto edit : {std::function<void()>([&] { dialog.widthEdit()->setValue(0); }),
                      std::function<void()>([&] { dialog.nameEdit()->setText(QStringLiteral("../out.bmp")); })}) {
        // Restores valid values first, so the refusal can only come from the one value changed
        // next.
        dialog.widthEdit()->setValue(10);
        dialog.nameEdit()->setText(QStringLiteral("Other.bmp"));
        edit();
        prompts.clear();
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_TRUE(asked(prompts, "51538"));
    }
}

TEST_F(PictureDialogsTest, DragListRowZeroNotifiesWithoutDragAndDeepPicturesAreLeftOut)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(WriteBlankBitmap(pictures.filePath("a4.bmp"), 4, 4, 4));
    ASSERT_TRUE(WriteBlankBitmap(pictures.filePath("b8.bmp"), 4, 4, 8));
    ASSERT_TRUE(WriteBlankBitmap(pictures.filePath("c16.bmp"), 4, 4, 16));
    CDragSourceListBox list;
    list.resize(200, 200);
    list.show();
    QStringList dragged;
    // The callback replaces the real drag and takes over the data object, so it has to delete it.
    list.startDrag = [&dragged](QMimeData* data) {
        dragged << data->text();
        delete data;
    };
    int notified = 0;
    QObject::connect(&list, &CDragSourceListBox::notify, [&notified] { ++notified; });
    OutputLines output;
    setOutputHost(&output);
    // The result counts row 0, which is no picture: with a limit of 16 colours one picture passes,
    // 1 + 1 = 2. With the limit of 256 below all three are listed, 1 + 3 = 4.
    EXPECT_EQ(list.Fill(pictures.path(), QStringLiteral("*.*"), QStringLiteral("a4.bmp"), 16), 2);
    setOutputHost(nullptr);
    EXPECT_EQ(output.lines.size(), 2) << "one warning for each deeper picture";
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.Fill(pictures.path(), QStringLiteral("*.*"), QString(), 256), 4);

    // Taken after the last fill, since refilling the list replaces its items.
    const QRect row0 = list.visualItemRect(list.item(0)), row1 = list.visualItemRect(list.item(1));
    // Filling may have notified already, so the count restarts and covers the press alone.
    notified = 0;
    press(list.viewport(), Qt::LeftButton, row0.center());
    EXPECT_GE(notified, 1);
    EXPECT_TRUE(dragged.isEmpty());
    press(list.viewport(), Qt::LeftButton, row1.center());
    // Asserted before first() is used, which must not be called on an empty list.
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_EQ(QFileInfo(dragged.first()).fileName(), QStringLiteral("a4.bmp"));
}

}  // namespace

namespace {

TEST(FourButtonsBox, EachButtonAnswersItsIdAndEscapeCancels)
{
    testApp();
    for (int answer : {CDlgFourButtons::Yes, CDlgFourButtons::No, CDlgFourButtons::YesToAll, CDlgFourButtons::NoToAll,
                       CDlgFourButtons::Cancel}) {
        CDlgFourButtons box(QStringLiteral("Replace Panel.sys?"));
        ASSERT_NE(box.button(answer), nullptr);
        box.button(answer)->click();
        EXPECT_EQ(box.result(), answer);
    }
    CDlgFourButtons box(QStringLiteral("Replace?"));
    // Shown first, because the key has to reach the box as a window; the buttons above were
    // clicked without showing it.
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.result(), CDlgFourButtons::Cancel);
}

}  // namespace

namespace {

// Follows one list through drops, removals and a refill. The list keeps its items beside the
// widget's rows, and the test compares both, as a move that changed just one would store another
// order than the one shown.
TEST(DragOrderList, DropsMoveItemsWithTheirRowsAndRemovingSelectsTheRowBefore)
{
    testApp();
    CDragOrderListBox list;
    list.resize(200, 200);
    for (int i = 0; i < 4; ++i) {
        CDragOrderListBox::Item item;
        item.record.MibID = 100 + i;
        // A value that is wrong for every row, so the indexes checked after the drops must have
        // been written by the list itself.
        item.record.Index = 7;
        item.text = QStringLiteral("Var%1").arg(i);
        // Odd rows go in through AddItemCopy and even ones through AddItem, so both ways must give
        // rows that behave alike.
        i % 2 ? list.AddItemCopy(item) : list.AddItem(item);
    }
    list.show();
    // Calculated anew at each call, because the rows change after each drop.
    const auto rowPoint = [&](int row) { return list.visualItemRect(list.item(row)).center(); };

    // Var0 moves to row 2 and the order becomes Var1, Var2, Var0, Var3. The next drop takes Var2
    // from row 1 to the end: Var1, Var0, Var3, Var2.
    list.Dropped(0, rowPoint(2));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("Var0"));
    EXPECT_EQ(list.currentRow(), 2);
    list.Dropped(1, QPoint(5, 190));   // below the last row: to the end
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("Var2"));
    // There is no dragged row, so nothing may move.
    list.Dropped(-1, rowPoint(0));
    const auto& items = list.GetItems();
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[std::size_t(i)].text, list.item(i)->text()) << "row " << i;
        EXPECT_EQ(items[std::size_t(i)].record.Index, i);
    }
    EXPECT_EQ(items[1].record.MibID, 100);

    // Row 2 holds Var3 after the two drops, hence the 103 in the removed record.
    list.setCurrentRow(2);
    svMibList removed;
    ASSERT_TRUE(list.RemoveCurrent(&removed));
    EXPECT_EQ(removed.MibID, 103);
    EXPECT_EQ(list.currentRow(), 1) << "the row before the removed one is selected";
    list.setCurrentRow(0);
    ASSERT_TRUE(list.RemoveCurrent(&removed));
    EXPECT_EQ(list.currentRow(), 0) << "the new first row is selected";
    EXPECT_EQ(list.itemCount(), 2);

    // Empties only the widget. The two items are still kept by the list, and FillFromItems builds
    // the rows again from them.
    list.clear();
    list.FillFromItems();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), list.GetItems()[0].text);
    // Without a current row there is nothing to remove, and the call reports it by returning
    // false.
    list.setCurrentRow(-1);
    EXPECT_FALSE(list.RemoveCurrent(&removed));
}

}  // namespace
