// The message display options on the demo: the first store, a later store in another
// language, the option word and the status page's controls.
#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CPageOptionMeld.h"
#include "ControlIds.h"
#include "CSheetOptionen.h"
#include "LanguageFixture.h"
#include "MessageDisplayOptions.h"
#include "PropertyEntries.h"
#include "QStringPrint.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class MessageDisplayOptionsTest : public langtest::LanguageFixture {
protected:
    // Returns the first column of the first row, or -1 when the statement cannot be prepared or
    // yields no row, so a failed query is never mistaken for a count of 0. It asks the database
    // directly instead of going through the document's recordsets.
    long rows(const char* sql)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(QByteArray(sql), &error);
        return st && st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    // A failed read is reported with EXPECT_EQ because gtest's ASSERT macros only compile in
    // functions that return void. The caller then gets a default row and the test goes on.
    svHEADLINE_TEXT markText(qint32 id)
    {
        svHEADLINE_TEXT row;
        EXPECT_EQ(doc->recordset(TabErrorMsgText)->Read(id, &row), 0);
        return row;
    }
};

TEST_F(MessageDisplayOptionsTest, FirstStoreCreatesMarksElementsAndColours)
{
    MessageDisplayOptions model;
    ASSERT_EQ(model.Init(doc.get(), 1), 0);
    ASSERT_EQ(model.Read(), 0);
    // TextID 0 means that no mark elements exist yet, so the counts further down prove that
    // Store() created them.
    ASSERT_EQ(model.defaultRow().TextID, 0);
    model.marks[0] = QStringLiteral(">>");
    model.changed = true;
    ASSERT_EQ(model.Store(), 0);

    svERRORMSG row;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Read(0, &row), 0);
    ASSERT_GT(row.TextID, 0);
    EXPECT_EQ(row.ColorID, row.TextID);
    // The elements hang on the error row through ParentID = TextID, the colours through ParentID =
    // ColorID.
    EXPECT_EQ(rows(QByteArray("SELECT COUNT(*) FROM VELEMENTLIST WHERE ParentID = " + QByteArray::number(row.TextID))
                       .constData()),
              6);
    EXPECT_EQ(rows(QByteArray("SELECT COUNT(*) FROM VCOLOR WHERE ParentID = " + QByteArray::number(row.ColorID))
                       .constData()),
              3);

    // A second model shares nothing with the first, so its values come from Init() and Read().
    // Only marks[0] was edited: the other marks, the colours and the background are the defaults.
    MessageDisplayOptions again;
    again.Init(doc.get(), 1);
    ASSERT_EQ(again.Read(), 0);
    EXPECT_EQ(again.marks[0], QStringLiteral(">>"));
    EXPECT_EQ(again.marks[1], QStringLiteral("<---"));
    EXPECT_EQ(again.marks[2], QStringLiteral("+--+"));
    EXPECT_EQ(again.colors, (std::array<int, 3>{9, 10, 12}));
    EXPECT_EQ(again.background, 15);

    // In language 2 only [Text_01] changes.
    doc->setCurrentLanguage(2);
    MessageDisplayOptions german;
    german.Init(doc.get(), 1);
    ASSERT_EQ(german.Read(), 0);
    // Language 2 shows the default mark and not the ">>" stored for language 1: an edit in one
    // language does not spread to another.
    EXPECT_EQ(german.marks[0], QStringLiteral("--->"));
    german.marks[0] = QStringLiteral("DE");
    german.changed = true;
    ASSERT_EQ(german.Store(), 0);
    svElementList first;
    // The way to a mark's text runs from the error row's TextID to the first element, and from
    // that element's TargetID to the text record. Column n of the text record belongs to language
    // n + 1, so text(1) is language 2.
    ASSERT_EQ(doc->recordset(TabElementList)->Read(row.TextID, &first), 0);
    doc->recordset(TabErrorMsgText)->Requery();
    const svHEADLINE_TEXT text = markText(first.TargetID);
    EXPECT_EQ(text.text(0), QStringLiteral(">>"));
    EXPECT_EQ(text.text(1), QStringLiteral("DE"));
    EXPECT_EQ(text.text(2), QStringLiteral("--->"));
    doc->setCurrentLanguage(1);
}

TEST(MessageDisplayWord, RadioChoices)
{
    // The flag adds bit 0x2000: 0x8000 | 0x2000 = 0xA000. Without it the word comes back as it
    // was.
    EXPECT_EQ(msgdisplay::OptionWord(0x8000, true), 0xA000);
    EXPECT_EQ(msgdisplay::OptionWord(0, false), 0);
    EXPECT_EQ(msgdisplay::OptionWord(0x4000, false), 0x4000);
}

TEST_F(MessageDisplayOptionsTest, PageStoresTheOptionWordAndHidesPrintOnStatus)
{
    testApplication();
    CSheetOptionen sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    CPageOptionMeld* errors = sheet.errorPage();
    errors->button(1647)->setChecked(true);
    errors->button(1649)->setChecked(true);
    // setChecked() does not emit clicked(), so the test marks the model as changed itself and does
    // not count on a click handler.
    errors->model().changed = true;
    ASSERT_TRUE(sheet.Store());
    svERRORMSG row;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Read(0, &row), 0);
    // The cast keeps the comparison right for a signed field too: as a signed 16-bit value 0xA000
    // would read as -24576.
    EXPECT_EQ(quint16(row.ErrorGroup), 0xA000);
    sheet.statusPage()->Show();
    // isHidden() is true only for a widget that is itself hidden. isVisible() would also be false
    // just because a parent is not on screen.
    EXPECT_TRUE(GetDlgItem(sheet.statusPage(), CPageOptionMeld::IdPrint)->isHidden());
}

TEST_F(MessageDisplayOptionsTest, PrintRecordComboAndVariableButtonsStoreTheirObjects)
{
    testApplication();
    svPRINTRECORD protocol;
    ASSERT_EQ(doc->recordset(TabPrintRecord)->Read(ids.protocol, &protocol), 0);
    svDMIB pump;
    ASSERT_EQ(doc->recordset(TabDmib)->Read(ids.pumpOn, &pump), 0);
    int opened = 0;
    int openedCommand = 0;
    // The hook is global and the replacement refers to locals of this test, so the old one is put
    // back at the end.
    const auto saved = propertyEntries().OnPropertyDMIB;
    // Stands in for the variable editor. The command is noted during the call, while it is the one
    // the page has set, and the returned id is what the picker takes over.
    propertyEntries().OnPropertyDMIB = [&](CVisuDoc* d, const QString*) {
        ++opened;
        openedCommand = d->currentCommand();
        return int(ids.pumpOn);
    };
    CSheetOptionen sheet(doc.get());
    ASSERT_EQ(sheet.Init(), 0);
    CPageOptionMeld* errors = sheet.errorPage();
    CCBObjektName* print = errors->printCombo();
    print->GetList();
    EXPECT_EQ(print->itemText(0), loadText(51532));
    const int at = print->findText(protocol.Name);
    // Entry 0 is the fixed text 51532, so a real print record must stand behind it. A name that is
    // not found gives -1 and fails here as well.
    ASSERT_GT(at, 0);
    print->setCurrentIndex(at);
    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so the handler
    // is called by hand.
    print->OnSelchange();
    EXPECT_TRUE(errors->model().changed);

    // 1713 opens the editor of the first variable: a new one while the picker is empty.
    errors->button(CPageOptionMeld::IdEdit1)->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedCommand, 32898);
    EXPECT_EQ(errors->picker(CPageOptionMeld::IdDigital1)->GetID(), ids.pumpOn);
    ASSERT_TRUE(sheet.Store());

    svERRORMSG row;
    ASSERT_EQ(doc->recordset(TabErrorMsg)->Read(0, &row), 0);
    // In the element list index 4 points to the print record and index 5 to the first variable.
    // Each new reference also raises the UseCount of its object by one, measured against the rows
    // read at the start.
    EXPECT_EQ(rows(QByteArray("SELECT TargetID FROM VELEMENTLIST WHERE [Index] = 4 AND ParentID = " +
                              QByteArray::number(row.TextID))
                       .constData()),
              ids.protocol);
    EXPECT_EQ(rows(QByteArray("SELECT TargetID FROM VELEMENTLIST WHERE [Index] = 5 AND ParentID = " +
                              QByteArray::number(row.TextID))
                       .constData()),
              ids.pumpOn);
    EXPECT_EQ(rows(QByteArray("SELECT UseCount FROM VPRINTRECORD WHERE CommonID = " +
                              QByteArray::number(ids.protocol))
                       .constData()),
              protocol.UseCount + 1);
    EXPECT_EQ(rows(QByteArray("SELECT UseCount FROM VDMIB WHERE CommonID = " + QByteArray::number(ids.pumpOn))
                       .constData()),
              pump.UseCount + 1);

    // A name that is no print record is said and keeps the page unstored.
    print->setEditText(QStringLiteral("NoSuchProtocol"));
    errors->model().changed = true;
    EXPECT_FALSE(sheet.Store());
    EXPECT_EQ(promptsWith(loadText(51480)), 1);
    propertyEntries().OnPropertyDMIB = saved;
}

}  // namespace
