/*
 * Drives the rename dialog as a user would: text goes into the edit, OK is pressed, and the test
 * looks at whether the dialog closed and which message came. The typed name is checked against a
 * combo box or a name list, and the two differ in letter case and in how they treat the old name.
 * The remaining tests cover the number mode, the length limit and the captions.
 */
#include "CDlgRename.h"
#include "DataExchange.h"
#include "NameComboFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class RenameDialog : public NameComboFixture {
protected:
    // Opens the dialog, types text and presses OK: whether it closed.
    bool confirm(CDlgRename& dialog, const QString& text)
    {
        dialog.show();
        dialog.nameEdit()->setText(text);
        dialog.accept();
        const bool closed = dialog.result() == QDialog::Accepted;
        // The result is reset so that one dialog can be confirmed several times. Otherwise an
        // earlier Accepted would make a later refusal look like a close.
        dialog.setResult(QDialog::Rejected);
        return closed;
    }
};

TEST_F(RenameDialog, AgainstAComboBox)
{
    combo->Init(&list, 5L, 1001, 0);
    combo->GetList();
    struct Case {
        const char* typed;
        bool closes;
    };
    // The clash test ignores letter case, but the exception for the old name is exact: "Motor"
    // passes unchanged, while "MOTOR" clashes with the entry "Motor".
    const Case cases[] = {{"Motor", true}, {"VALVE", false}, {"MOTOR", false}, {"Pump", true}};
    for (const Case& c : cases) {
        CDlgRename dialog;
        dialog.m_pComboBox = combo;
        dialog.m_strName = QStringLiteral("Motor");
        prompts.clear();
        EXPECT_EQ(confirm(dialog, QString::fromUtf8(c.typed)), c.closes) << c.typed;
        EXPECT_EQ(lastMessage(), c.closes ? 0u : 51210u) << c.typed;
        if (c.closes)
            EXPECT_EQ(dialog.m_strName, QString::fromUtf8(c.typed));
        else
            EXPECT_EQ(dialog.nameEdit()->text(), QString::fromUtf8(c.typed)) << "the text stays as typed";
    }
}

TEST_F(RenameDialog, AgainstANameList)
{
    CDlgRename dialog;
    dialog.m_NameList.Init(VAMIB_Def, db.get());
    dialog.m_strName = QStringLiteral("Motor");
    // Init alone reads no names, so "Motor" passes here. The same text is refused once GetList has
    // filled the list.
    EXPECT_TRUE(confirm(dialog, QStringLiteral("Motor"))) << "a list never filled counts as empty";
    ASSERT_EQ(dialog.m_NameList.GetList(), 0);
    EXPECT_FALSE(confirm(dialog, QStringLiteral("Motor"))) << "no exception for the old name";
    EXPECT_EQ(lastMessage(), 51210u);
    EXPECT_TRUE(confirm(dialog, QStringLiteral("motor"))) << "the list compares exactly";
    EXPECT_TRUE(confirm(dialog, QStringLiteral("Pump")));
}

TEST_F(RenameDialog, NumberModeTakesDigitsAndChecksNothing)
{
    CDlgRename dialog;
    dialog.m_NameList.Init(VAMIB_Def, db.get());
    ASSERT_EQ(dialog.m_NameList.GetList(), 0);
    dialog.m_nMode = 1;
    dialog.m_strName = QStringLiteral("7");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Start number"));
    EXPECT_EQ(dialog.label()->text(), QStringLiteral("First number:"));
    dialog.nameEdit()->clear();
    // Letters and the minus sign are dropped one by one as they are typed, which leaves "123" of
    // "12ab-3".
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("12ab-3"));
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("123"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("123"));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(RenameDialog, LongNamesAndCaptions)
{
    CDlgRename dialog;
    dialog.show();
    QTest::keyClicks(dialog.nameEdit(), QString(32, u'n'));
    EXPECT_EQ(dialog.nameEdit()->text().size(), 31);
    // Text that is set past the limit fails the exchange, with the edit focused.
    dialog.m_strName = QString(32, u'n');
    CDataExchange dx(&dialog, true);
    // A line edit cuts set text to its maximum length, so the limit is raised to 40 to let 32
    // characters reach the check in DoDataExchange.
    dialog.nameEdit()->setMaxLength(40);
    dialog.nameEdit()->setText(QString(32, u'n'));
    EXPECT_FALSE(dialog.DoDataExchange(&dx));
    EXPECT_EQ(lastMessage(), 61715u);
    EXPECT_EQ(dx.lastControl(), dialog.nameEdit());

    // An empty caption falls back to "Rename". A given one must survive showing and accepting the
    // dialog.
    EXPECT_EQ(CDlgRenameAndSaveAs(QString()).windowTitle(), QStringLiteral("Rename"));
    CDlgRenameAndSaveAs named(QStringLiteral("Save symbol database as"));
    named.show();
    named.nameEdit()->setText(QStringLiteral("Line2"));
    named.accept();
    EXPECT_EQ(named.windowTitle(), QStringLiteral("Save symbol database as"));
}

}  // namespace
