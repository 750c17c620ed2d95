// The settings sheet offscreen: its pages in tab order, select-all through the button,
// and printer output hiding the paper choices while the orientation stays.
#include "CReportSheet.h"
#include "ControlIds.h"
#include "ReportFixture.h"
#include "ReportSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace report_test;

namespace {

// Drives the sheet through its controls by number, as a user would by clicking. A control is
// looked up within one page, because the same number can stand for different controls on different
// pages.
class ReportSheetPages : public ReportFixture {
protected:
    template <class W>
    static W* item(QWidget* page, int id)
    {
        // Gives null when the page has no such control or it is of another class, so a wrong
        // number shows at the first use.
        return qobject_cast<W*>(GetDlgItem(page, id));
    }
};

TEST_F(ReportSheetPages, PagesStandInTabOrder)
{
    ReportOptions options;
    ReportSettings settings(doc.folder, doc.name, fullDevice(), &options);
    CReportSheet sheet(nullptr, settings);
    // The caption speaks the language of the program.
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Project report"));
    // The other tests reach pages by index, so a changed order here would make them look at the
    // wrong page.
    QStringList titles;
    for (int i = 0; i < sheet.tabs()->count(); ++i)
        titles << sheet.tabs()->tabText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("General"), QStringLiteral("Messages"), QStringLiteral("Pages"),
                                   QStringLiteral("Print records"), QStringLiteral("Picture objects"),
                                   QStringLiteral("Variables")}));
    // The header combo offers the default text.
    auto* header = item<QComboBox>(sheet.tabs()->widget(2), 1781);
    // The combo is used right below, so the test has to end here if it was not found.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->currentText(), QStringLiteral("Project Demo"));
}

TEST_F(ReportSheetPages, SelectAllSetsEverySupportedSwitch)
{
    ReportDevice device = fullDevice();
    // The graphic panel type and the missing system messages give two different reasons for a
    // switch to stay off, one on each page checked.
    device.deviceType = 2;
    device.systemMessages = 0;
    ReportOptions options;
    ReportSettings settings(doc.folder, doc.name, device, &options);
    CReportSheet sheet(nullptr, settings);
    QWidget* general = sheet.tabs()->widget(0);
    // One switch is cleared on the button's own page and one on another, which shows that the
    // click reaches pages not in front.
    item<QCheckBox>(general, 1714)->setChecked(false);
    item<QCheckBox>(sheet.tabs()->widget(1), 1148)->setChecked(false);
    item<QPushButton>(general, 1092)->click();
    EXPECT_TRUE(item<QCheckBox>(general, 1714)->isChecked());
    EXPECT_TRUE(item<QCheckBox>(sheet.tabs()->widget(1), 1148)->isChecked());
    EXPECT_FALSE(item<QCheckBox>(sheet.tabs()->widget(1), 1137)->isChecked()) << "no system messages";
    EXPECT_FALSE(item<QCheckBox>(sheet.tabs()->widget(1), 1137)->isEnabled());
    EXPECT_FALSE(item<QCheckBox>(general, 1783)->isChecked()) << "a graphic panel has no recipes";
    EXPECT_FALSE(item<QCheckBox>(general, 1783)->isEnabled());
    // Select all and Cancel: the file keeps what it had.
    const QByteArray before = readFile(doc.folder + QStringLiteral("Report.sht"));
    sheet.reject();
    EXPECT_EQ(readFile(doc.folder + QStringLiteral("Report.sht")), before);
}

TEST_F(ReportSheetPages, PrinterOutputHidesThePaperChoices)
{
    ReportOptions options;
    ReportSettings settings(doc.folder, doc.name, fullDevice(), &options);
    CReportSheet sheet(nullptr, settings);
    // Needed for the checks below: in Qt a control counts as visible only when its window is
    // shown, so without this every isVisible would be false.
    sheet.show();
    QWidget* general = sheet.tabs()->widget(0);
    item<QRadioButton>(general, 1777)->setChecked(true);
    for (int page = 0; page < 6; ++page) {
        // A control on a page that is not in front is invisible anyway. Each page is brought
        // forward first so that the check says something about the combo itself.
        sheet.tabs()->setCurrentIndex(page);
        EXPECT_FALSE(sheet.paperCombo(page)->isVisible()) << page;
    }
    sheet.tabs()->setCurrentIndex(3);
    EXPECT_TRUE(item<QRadioButton>(sheet.tabs()->widget(3), 1776)->isVisible()) << "orientation stays";
    // The General page is not in front at this point, so isVisible would be false. isHidden asks
    // only whether the button itself was hidden.
    EXPECT_FALSE(item<QPushButton>(general, 1093)->isHidden()) << "printer setup instead";
    // On this page the number belongs to the partner of the printer choice, while on page 3 above
    // it is an orientation button. The paper choices must come back at once.
    item<QRadioButton>(general, 1776)->setChecked(true);
    EXPECT_TRUE(sheet.paperCombo(3)->isVisible());
    sheet.accept();
    // Accepting carries the last choice into the options; 0 is the file as target.
    EXPECT_EQ(options.general.outputTarget, 0);
}

}  // namespace
