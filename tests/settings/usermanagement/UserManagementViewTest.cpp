// The user reaches the users from the project browser: the password list of node 54, a
// double-click on a user opens the sheet on that user, a changed level is taken over and
// stored with OK, and the list shows it.
#include "CPagePassword.h"
#include "CSheetUserManagement.h"
#include "ControlIds.h"
#include "EventWait.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"
#include "ViewFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using UserManagementFromTheBrowser = ViewFixture;

}  // namespace

TEST_F(UserManagementFromTheBrowser, ADoubleClickedUserIsEditedAndStored)
{
    installUserManagement();
    const QString file = doc->GetProjectFolder() + QStringLiteral("PASSWORD.DAT");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("USER;PASSWORD;LEVEL;SETUP DATE\r\nadmin;demo9;9;00.00.00\r\noperator;demo3;3;01.02.24\r\n");
    }
    selectNode(54);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(listColumn(2).at(1), QStringLiteral("3 - Level 3"));

    bool ran = false;
    SetModalRunner([&](QDialog& dialog) {
        ran = true;
        auto& sheet = static_cast<CSheetUserManagement&>(dialog);
        dialog.show();
        CPagePassword* page = sheet.passwordPage();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->model().editMode(); }, EventWaitMs));
        EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("operator"));
        page->levelCombo()->setCurrentIndex(4);
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(page, CPagePassword::IdTakeOver)), Qt::LeftButton);
        EXPECT_FALSE(page->model().editMode());
        QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
        return dialog.result();
    });
    const QRect cell = list->visualRect(list->model()->index(1, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    SetModalRunner(nullptr);
    EXPECT_TRUE(ran);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.startsWith("USER;PASSWORD;LEVEL;SETUP DATE\r\nadmin;demo9;9;00.00.00\r\noperator;demo3;5;"));
    EXPECT_EQ(listColumn(2).at(1), QStringLiteral("5 - Level 5"));
    EXPECT_EQ(doc->currentListRow(), -1);
}
