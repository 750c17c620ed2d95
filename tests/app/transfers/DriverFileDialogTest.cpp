// The driver-file dialog over the demo's panel: the engineer takes the class or the file.
#include "DocumentFixture.h"

#include "CDeviceDll.h"
#include "CDriverFileDlg.h"
#include "ControlIds.h"
#include "ModalDialogs.h"
#include "TestApplication.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class DriverFileDialog : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        document = openDemo();
        ASSERT_TRUE(document && document->currentDevice());
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        document.reset();
        DocumentFixture::TearDown();
    }
    // Runs Choose with a runner that presses the button.
    int chooseWith(int button, int* code, QString* file)
    {
        SetModalRunner([button](QDialog& dialog) {
            if (button == 0)
                return int(QDialog::Rejected);
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (GetDlgCtrlID(b) == button)
                    b->click();
            return dialog.result();
        });
        return CDriverFileDlg::Choose(document.get(), code, file);
    }
    std::unique_ptr<CVisuDoc> document;
};

TEST_F(DriverFileDialog, TheDemoPanelOffersTheGenericEntryAndEveryButtonGivesItsCode)
{
    CDriverFileDlg dialog(document.get());
    ASSERT_EQ(dialog.list()->count(), 1);
    EXPECT_TRUE(dialog.list()->item(0)->text().endsWith("  Generic"));
    EXPECT_EQ(dialog.resultCode(), 10);
    for (const int button : {int(CDriverFileDlg::ClassButton), int(CDriverFileDlg::FileButton), 0}) {
        SCOPED_TRACE(button);
        int code = -1;
        QString file = "unchanged";
        EXPECT_EQ(chooseWith(button, &code, &file), 1);
        EXPECT_EQ(code, 10);
        // Only the file button hands a file name over; Cancel takes the class.
        EXPECT_EQ(file.isEmpty(), button != CDriverFileDlg::FileButton) << str(file);
    }
}

}  // namespace
