// The softkeys of a page on the demo project, with a softkey sheet double that stores
// and deletes the record as the sheet does.
#include "ViewFixture.h"

#include "CDaoUserRecordset.h"
#include "CDlgSoftkeys.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"

#include <QTreeWidget>

namespace {

// Tests the softkey list both directly, through SoftkeyList, and through CDlgSoftkeys, which gets
// its page by SetObject before anything else is asked of it. Edits and deletions in the dialog end
// in the hook that SetUp installs, which notes the running command and changes the softkey table.
// The helpers add functions, softkeys and key rows to the same document, and a test must add them
// before the list or dialog loads. The page record is shared too: the dialog gets its address, and
// the tests read the outcome from it.
class SoftkeysDialogTest : public ViewFixture {
protected:
    void SetUp() override
    {
        // Must come first, because the lines below already use the document and the ids.
        ViewFixture::SetUp();
        doc->recordset(TabFtast)->Read(ids.startPage, &page);
        // The lambda captures this, so functionList is read when the sheet is called. A test can
        // therefore set it after SetUp has run.
        propertyEntries().OnPropertySoftkey = [this](CVisuDoc* d, svSOFTKEY* record) -> int {
            CDaoUserRecordset* set = d->recordset(TabSoftkey);
            // Noted before the branches, so deletions and edits both appear in the list, in the
            // order they happened.
            commands.append(d->currentCommand());
            // A deletion answers with the record's ID on success and -1 on failure, while a stored
            // edit answers 1.
            if (d->currentCommand() == 57632)
                return set->Del(record->ParentID, record->ID, true) == 0 ? record->ID : -1;
            if (!storeOnEdit)
                return 0;
            record->FktID = functionList;
            record->Comment = QStringLiteral("stored");
            return set->Write(record->ID, record) == 0 ? 1 : -1;
        };
    }
    // Returns the new ParentID, not the ID of the record, because that is the value a softkey's
    // FktID refers to.
    qint32 addFunction(int number)
    {
        svFUNCT f;
        f.ParentID = doc->GetNewMasterID();
        f.FktID = qint16(number);
        f.Description = QStringLiteral("Function %1").arg(number);
        EXPECT_EQ(doc->recordset(TabFunct)->Write(0, &f), 0);
        return f.ParentID;
    }
    // The index counts from zero, so index 2 is the key shown as "Softkey 3". Nothing here
    // prevents two records at one index, which the test with two records relies on.
    void addSoftkey(int index, qint32 fktId, const QString& comment)
    {
        svSOFTKEY s;
        s.ParentID = page.CommonID;
        s.Index = qint16(index);
        s.FktID = fktId;
        s.Comment = comment;
        EXPECT_EQ(doc->recordset(TabSoftkey)->Write(0, &s), 0);
    }
    void addKeyNamingSoftkey(const QString& funcDesc)
    {
        svFASTKEY key;
        doc->recordset(TabFastKey)->GetDefault(&key);
        key.CommonID = doc->GetNewMasterID();
        // The fresh CommonID in the name keeps the names of several added keys apart.
        key.Name = QStringLiteral("K") + QString::number(key.CommonID);
        key.FuncDesc = funcDesc;
        key.Key = 0x55;
        EXPECT_EQ(doc->recordset(TabFastKey)->Write(key.CommonID, &key), 0);
    }
    // Counts this page's records at one index. With eight keys at indexes 0 to 7, index 8 lies
    // just past the last key and holds the marker.
    int markerCount(int index)
    {
        int n = 0;
        svSOFTKEY s;
        const auto f = dao::Filter::equals(u"ParentID", page.CommonID) && dao::Filter::equals(u"Index", index);
        for (int rc = doc->recordset(TabSoftkey)->Find(f, &s); rc == 0; rc = doc->recordset(TabSoftkey)->FindNext(&s))
            ++n;
        return n;
    }
    svFTAST page;
    QList<int> commands;
    bool storeOnEdit = true;
    qint32 functionList = 0;
};

TEST_F(SoftkeysDialogTest, EightKeysWithoutRecordsWriteTheMarkerOnce)
{
    SoftkeyList list(doc.get(), page.CommonID, 8);
    list.LoadSoftkeys();
    const QList<QStringList> rows = list.FillRows();
    ASSERT_EQ(rows.size(), 8);
    for (const QStringList& row : rows)
        EXPECT_EQ(row.at(1), QStringLiteral("-"));
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("Softkey 1"));
    EXPECT_EQ(markerCount(8), 1);
    // Also a cancelled dialog leaves it, and a second opening adds none.
    CDlgSoftkeys dialog(nullptr, 8);
    dialog.SetObject(doc.get(), &page);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(markerCount(8), 1);
    // The marker alone does not make the page one with softkeys, so its SoftKeyID stays 0.
    EXPECT_EQ(page.SoftKeyID, 0);
}

TEST_F(SoftkeysDialogTest, ASoftkeyDefinitionWidensOnlyToAvailableKeys)
{
    addKeyNamingSoftkey(QStringLiteral("Softkey 12"));
    // The key row asks for softkey 12, but without the matching function the list keeps the eight
    // rows it was given.
    SoftkeyList without(doc.get(), page.CommonID, 8);
    without.LoadSoftkeys();
    EXPECT_EQ(without.rowCount(), 8);

    addFunction(40);
    // A second list is loaded because the function was added after the first one had read the
    // project.
    SoftkeyList with(doc.get(), page.CommonID, 8);
    with.LoadSoftkeys();
    EXPECT_EQ(with.rowCount(), 12);
    const QList<QStringList> rows = with.FillRows();
    EXPECT_EQ(rows.at(11).at(1), QStringLiteral("-"));
    // Key 9 needs function 17, which the project lacks: marked and refused.
    EXPECT_EQ(rows.at(8).at(1), QStringLiteral("o"));

    CDlgSoftkeys dialog(nullptr, 8);
    dialog.SetObject(doc.get(), &page);
    // Item 8 is the ninth row. It exists only because SetObject widened the list beyond the 8
    // passed to the constructor.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(8));
    // Drops earlier prompts so that the count of one below covers this refusal alone.
    prompts.clear();
    dialog.EditSelected();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().back().caption.endsWith(QStringLiteral("8961")));
    EXPECT_TRUE(prompts.prompts().back().text.contains(QStringLiteral("9")));
    // The sheet notes every call, so an empty list proves that the refusal came before the sheet
    // was opened.
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(SoftkeysDialogTest, OfTwoRecordsAtOneKeyTheFirstIsShown)
{
    functionList = addFunction(30);
    addSoftkey(2, functionList, QStringLiteral("first"));
    addSoftkey(2, functionList, QStringLiteral("second"));
    SoftkeyList list(doc.get(), page.CommonID, 8);
    list.LoadSoftkeys();
    ASSERT_NE(list.item(2), nullptr);
    EXPECT_EQ(list.item(2)->Comment, QStringLiteral("first"));
    const QList<QStringList> rows = list.FillRows();
    // The text is found through the softkey's FktID, which holds the ParentID returned by
    // addFunction.
    EXPECT_EQ(rows.at(2).at(2), QStringLiteral("Function 30"));
    EXPECT_EQ(rows.at(2).at(4), QStringLiteral("first"));
}

TEST_F(SoftkeysDialogTest, EditingStoresAndDeletingTheOnlyRecordClearsTheSoftkeyId)
{
    functionList = addFunction(30);
    // Kept to check at the end that both dialogs put the document's command back after setting
    // their own for the sheet.
    const int commandBefore = doc->currentCommand();
    CDlgSoftkeys dialog(nullptr, 8);
    dialog.SetObject(doc.get(), &page);
    dialog.show();
    // The rectangle is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list itself.
    const QRect rect = dialog.list()->visualItemRect(dialog.list()->topLevelItem(3));
    // A view acts on a double click only on the item the press before it hit.
    QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(dialog.list()->viewport(), Qt::LeftButton, {}, rect.center());
    // Exactly one entry also shows that the single click before it opened nothing.
    ASSERT_EQ(commands, QList<int>{32937});
    ASSERT_NE(dialog.softkeys()->item(3), nullptr);
    EXPECT_EQ(dialog.list()->topLevelItem(3)->text(4), QStringLiteral("stored"));
    dialog.accept();
    EXPECT_EQ(page.SoftKeyID, page.CommonID);

    // Uses the same page, whose SoftKeyID is now set, so the final 0 can only come from this
    // second dialog.
    CDlgSoftkeys again(nullptr, 8);
    again.SetObject(doc.get(), &page);
    again.show();
    again.list()->setCurrentItem(again.list()->topLevelItem(3));
    QTest::keyClick(again.list(), Qt::Key_Delete);
    EXPECT_EQ(commands.back(), 57632);
    EXPECT_EQ(again.softkeys()->item(3), nullptr);
    // Even a cancelled dialog must clear the SoftKeyID, because the record was already deleted
    // when the key was pressed.
    again.reject();
    EXPECT_EQ(page.SoftKeyID, 0);
    EXPECT_EQ(doc->currentCommand(), commandBefore);
}

}  // namespace
