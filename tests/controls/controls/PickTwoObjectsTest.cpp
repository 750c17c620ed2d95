/*
 * Checks the dialog that binds two project variables and a machine text, and above all when it
 * moves use counters and when it writes the project record. The fixture puts BatchName in the
 * first field and counts its use before the dialog reads the record, so every test starts from a
 * consistent project. Tests type into the pickers, call accept or reject directly and compare
 * counters and record fields with the values noted before.
 */
#include "CCBObjektNameEdit.h"
#include "CDAOStructSet.h"
#include "CDlgPickTwoObjects.h"
#include "DocumentFixture.h"
#include "NameFieldScope.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Listed as the first base, so that a QApplication exists before DocumentFixture is constructed.
struct PickTwoAppFirst {
    PickTwoAppFirst()
    {
        if (!QApplication::instance()) {
            // QApplication keeps a reference to argc and uses argv for its whole life, so both are
            // static and outlive this constructor.
            static int argc = 1;
            static char name[] = "app_controls_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

class PickTwoObjectsTest : private PickTwoAppFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        svSMIB second;
        second.CommonID = doc->GetNewMasterID();
        second.Name = QStringLiteral("Operator");
        ASSERT_EQ(doc->GetRecordsetForType('S')->Write(second.CommonID, &second), 0);
        operatorId = second.CommonID;
        // The project refers to the batch name already, with its use counted.
        doc->projectInfo().Anker04ID = ids.batchName;
        // Counts the reference set above by hand. Without it, moving the use away would take one
        // that was never added.
        doc->GetStructSetForType('S')->MoveCounter(ids.batchName, +1);
        dlg = std::make_unique<CDlgPickTwoObjects>();
        dlg->Setup(doc.get());
        dlg->OnInitDialog();
    }
    void TearDown() override
    {
        // The dialog was set up with a pointer to the document, so it goes first.
        dlg.reset();
        g_SetNameFieldScope(nullptr);
        doc.reset();
        DocumentFixture::TearDown();
    }
    int uses(qint32 id) { return doc->GetStructSetForType('S')->GetCounter(id); }
    void type(CCBObjektNameEdit* picker, const QString& text)
    {
        // With everything selected, the first typed key replaces the old name instead of adding to
        // it.
        picker->lineEdit()->selectAll();
        QTest::keyClicks(picker->lineEdit(), text);
    }

    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<CDlgPickTwoObjects> dlg;
    qint32 operatorId = 0;
};

TEST_F(PickTwoObjectsTest, AnotherVariableMovesTheUseOnOk)
{
    EXPECT_EQ(appContext().currentDialog, dlg.get());
    EXPECT_EQ(dlg->firstPicker()->currentText(), QStringLiteral("BatchName"));
    EXPECT_EQ(dlg->secondPicker()->currentText(), QString());
    EXPECT_EQ(dlg->secondPicker()->GetID(), 0);
    const int batch = uses(ids.batchName), other = uses(operatorId);
    type(dlg->firstPicker(), QStringLiteral("Operator"));
    dlg->accept();
    EXPECT_EQ(doc->projectInfo().Anker05ID, 0) << "the empty second picker stays empty";
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    EXPECT_EQ(uses(ids.batchName), batch - 1);
    EXPECT_EQ(uses(operatorId), other + 1);
    EXPECT_EQ(doc->projectInfo().Anker04ID, operatorId);
    EXPECT_EQ(appContext().currentDialog, nullptr);
}

TEST_F(PickTwoObjectsTest, CancelTakesBackWhatAFailedOkMoved)
{
    const int batch = uses(ids.batchName), other = uses(operatorId);
    int editorCalls = 0;
    propertyEntries().OnPropertySMIB = [&](CVisuDoc*, const QString*, qint16) {
        ++editorCalls;
        return 0;
    };
    type(dlg->firstPicker(), QStringLiteral("Operator"));
    // The first name is known and the second is not, so OK gets as far as the first picker and
    // then fails on the second.
    type(dlg->secondPicker(), QStringLiteral("Nobody"));
    dlg->accept();
    // The unknown name opened its editor and the dialog stays open.
    EXPECT_EQ(editorCalls, 1);
    // Result 0 alone would also fit a rejected dialog; the context still naming it as current
    // shows that it is open.
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(appContext().currentDialog, dlg.get());

    dlg->reject();
    EXPECT_EQ(uses(ids.batchName), batch);
    EXPECT_EQ(uses(operatorId), other);
    EXPECT_EQ(doc->projectInfo().Anker04ID, ids.batchName);
}

TEST_F(PickTwoObjectsTest, OkWithoutAChangeWritesNothing)
{
    // Values put into the record after the dialog read it show whether it writes.
    doc->projectInfo().Anker04ID = 777;
    doc->projectInfo().MachineText = QStringLiteral("kept");
    // Cleared after the setup, so a set flag could only come from accept.
    doc->SetModifiedFlag(false);
    dlg->accept();
    EXPECT_EQ(doc->projectInfo().Anker04ID, 777);
    EXPECT_EQ(doc->projectInfo().MachineText, QStringLiteral("kept"));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(PickTwoObjectsTest, AMachineTextAloneWritesAllThreeFieldsPaddedToTwenty)
{
    doc->projectInfo().Anker04ID = 777;
    doc->projectInfo().Anker05ID = 778;
    type(dlg->firstPicker(), QStringLiteral("BatchName"));  // the same variable again
    dlg->machineTextEdit()->clear();
    QTest::keyClicks(dlg->machineTextEdit(), QStringLiteral("M-100"));
    const int batch = uses(ids.batchName);
    dlg->accept();
    // Five typed characters and 15 spaces give the full 20.
    EXPECT_EQ(doc->projectInfo().MachineText, QStringLiteral("M-100") + QString(15, u' '));
    EXPECT_EQ(doc->projectInfo().Anker04ID, ids.batchName);
    // The 778 put into the record is replaced by the empty second picker's 0, so one changed field
    // writes the others too.
    EXPECT_EQ(doc->projectInfo().Anker05ID, 0);
    EXPECT_EQ(uses(ids.batchName), batch);
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
