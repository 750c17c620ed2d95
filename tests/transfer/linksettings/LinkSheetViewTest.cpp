/*
 * Runs the real upload and download sheets and checks what their pages pass to the models, the
 * stored settings and the parameter blocks. A runner takes the place of the modal loop: DoModal
 * shows the sheet, a test's function works the controls, and its result accepts or rejects the
 * sheet. Changing a page or accepting lets the current page check its input, so tests use both to
 * provoke refusals. Controls are found by their dialog ids. The runner, the language pack and the
 * help display are global and have to be put back after use.
 */
#include "CHelp.h"
#include "CSheetDownload.h"
#include "CSheetUpload.h"
#include "ControlIds.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "LinkSettingsFixture.h"
#include "ModalDialogs.h"
#include "ScriptedPrompts.h"
#include "UploadSettingsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>

using namespace linksettings;

namespace {

class LinkSheetView : public LinkSettingsFixture {
protected:
    void SetUp() override
    {
        // Widgets need an application object, and a process may have just one, so later tests
        // reuse it. Qt keeps referring to argc and argv, which is why they are static. The object
        // is not deleted and lasts until the process ends.
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "linksheets";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        LinkSettingsFixture::SetUp();
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_DownloadLine = {};
        g_DownloadLineLoaded = {};
    }
    void TearDown() override
    {
        // The runner holds references to the finished test's local variables, so it must not
        // remain installed.
        SetModalRunner(nullptr);
        setCurrentLanguagePack(nullptr);
        LinkSettingsFixture::TearDown();
    }
    // Runs the sheet with the user's steps in place of the modal loop.
    void runAs(const std::function<bool(PropertySheet&)>& user)
    {
        // The user function is copied into the runner, since DoModal calls it after runAs has
        // returned. The cast relies on the dialog being a PropertySheet, so no other kind of
        // dialog may open meanwhile.
        SetModalRunner([user](QDialog& dialog) {
            auto& sheet = static_cast<PropertySheet&>(dialog);
            dialog.show();
            if (user(sheet))
                sheet.accept();
            else
                sheet.reject();
            // Takes the sheet's own result and not the user function's, because a page may refuse
            // accept().
            return dialog.result();
        });
    }
    template <class W>
    static W* item(QWidget* parent, int id)
    {
        return qobject_cast<W*>(GetDlgItem(parent, id));
    }
    static void choose(QComboBox* combo, const QString& text)
    {
        // Setting the index from code does not emit activated, which Qt keeps for choices by the
        // user. It is emitted by hand so that the page reacts as it would to a click.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }
    ScriptedPrompts prompts;
    std::shared_ptr<LanguagePack> pack;
};

TEST_F(LinkSheetView, UploadKeepsTheChosenPortAcrossTabs)
{
    // The stored port 1 is not available, so the page opens on COM2, the first one that is.
    device.ports = {{1, 0}, {2, 1}, {3, 1}};
    ProgramSettings::writeInt(QStringLiteral("ProjectUpload"), QStringLiteral("PortID"), 1);
    UploadSettingsModel model(device, recorder());
    CSheetUpload sheet(820, nullptr, 0, model);
    runAs([&](PropertySheet& s) {
        auto* port = item<QComboBox>(s.GetPage(0), 1360);
        EXPECT_EQ(port->currentText(), "COM2");
        EXPECT_EQ(item<QComboBox>(s.GetPage(0), 1357)->currentText(), "57600");
        choose(port, QStringLiteral("COM3"));
        // Going to the other page and back reloads the controls, which would lose COM3 if leaving
        // the page did not save it.
        EXPECT_TRUE(s.SetActivePage(1));
        EXPECT_TRUE(s.SetActivePage(0));
        EXPECT_EQ(port->currentText(), "COM3");
        return true;
    });
    ASSERT_EQ(sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(setting("ProjectUpload", "PortID"), "3");
    // A new model proves that the choice came from the settings file and not from the first
    // model's memory.
    UploadSettingsModel next(device, recorder());
    EXPECT_EQ(next.LoadSettings(), 0);
    EXPECT_EQ(next.pcPort, 3);
}

TEST_F(LinkSheetView, UploadEthernetTakesTheListsRateAndKeepsAnEmptyAddressOut)
{
    ProgramSettings::writeString(QStringLiteral("ProjectUpload"), QStringLiteral("IPaddress"),
                                 QStringLiteral("10.0.0.7"));
    UploadSettingsModel model(device, recorder());
    CSheetUpload sheet(820, nullptr, 0, model);
    runAs([&](PropertySheet& s) {
        QWidget* page = s.GetPage(0);
        // The rate is chosen before Ethernet, because Ethernet disables the list. The block still
        // carries the 19200 shown there.
        choose(item<QComboBox>(page, 1357), QStringLiteral("19200"));
        choose(item<QComboBox>(page, 1360), QStringLiteral("Ethernet"));
        EXPECT_FALSE(item<QComboBox>(page, 1357)->isEnabled());
        auto* ip = item<IpAddressEdit>(page, 2813);
        EXPECT_TRUE(ip->isEnabled());
        EXPECT_EQ(ip->text(), "10.0.0.7");
        // Address 0 counts as empty, and accepting the sheet then keeps the stored 10.0.0.7.
        ip->setAddress(0);
        return true;
    });
    ASSERT_EQ(sheet.DoModal(), QDialog::Accepted);
    sUploadParams block{};
    sheet.GetUploadParams(&block);
    EXPECT_EQ(block.pcPort, 600);
    EXPECT_EQ(block.pcBaud, 19200);
    EXPECT_EQ(block.ethernet, 1);
    EXPECT_STREQ(block.ipAddress, "10.0.0.7");
}

TEST_F(LinkSheetView, UploadTextPanelAtFastPcRateCannotLeaveTheConnectionPage)
{
    device.f.family = 1;
    // The rate 115200 leaves the disabled list on the connection page without a selection, index
    // -1. That counts as missing input, so leaving the page is refused with message 724.
    ProgramSettings::writeInt(QStringLiteral("ProjectUpload"), QStringLiteral("Baudrate"), 115200);
    UploadSettingsModel model(device, recorder());
    CSheetUpload sheet(820, nullptr, 0, model);
    runAs([&](PropertySheet& s) {
        EXPECT_TRUE(s.SetActivePage(1));
        auto* baud = item<QComboBox>(s.GetPage(1), 1357);
        EXPECT_FALSE(baud->isEnabled());
        EXPECT_EQ(baud->currentIndex(), -1);
        EXPECT_FALSE(s.SetActivePage(0));
        EXPECT_EQ(messages.back().text, 724);
        // Accepting goes through the same check, so the sheet stays open. Returning false lets the
        // runner reject it, which is the one way out here.
        s.accept();
        EXPECT_TRUE(s.isVisible());
        return false;
    });
    EXPECT_EQ(sheet.DoModal(), QDialog::Rejected);
}

TEST_F(LinkSheetView, BothSheetsOpenOnEveryFamily)
{
    for (int family : {1, 2, 3, 4}) {
        device.f.family = family;
        device.f.ethernetCount = 1;
        {
            UploadSettingsModel model(device, recorder());
            CSheetUpload sheet(820, nullptr, 0, model);
            // The result of the page changes decides the outcome: if either fails, the sheet is
            // rejected and the test with it.
            runAs([](PropertySheet& s) { return s.SetActivePage(1) && s.SetActivePage(0); });
            EXPECT_EQ(sheet.DoModal(), QDialog::Accepted) << family;
        }
        {
            int reload = 1;
            std::atomic<int> generated{0}, downloaded{0};
            // The two empty arguments leave out the driver lookup and the limits query, so the
            // sheet has to work without them.
            DownloadSettingsModel model(device, iniPath(), {&reload, &generated, &downloaded}, {}, {}, recorder());
            CSheetDownload sheet(9200, nullptr, 0, model);
            runAs([](PropertySheet& s) { return s.SetActivePage(1) && s.SetActivePage(0); });
            EXPECT_EQ(sheet.DoModal(), QDialog::Accepted) << family;
        }
    }
}

TEST_F(LinkSheetView, DownloadPortsEthernetAndStation)
{
    device.f.ethernetCount = 1;
    device.ports = {{1, 1}, {2, 0}, {3, 1}, {4, 0}};
    int reload = 1;
    std::atomic<int> generated{0}, downloaded{0};
    DownloadSettingsModel model(device, iniPath(), {&reload, &generated, &downloaded}, {}, {}, recorder());
    model.ipText = QString();
    // The address is stored after the model was built, so finding it in the block shows that it is
    // read when the sheet opens.
    ProgramSettings::writeString(QStringLiteral("ProjectDownload"), QStringLiteral("IPaddress"),
                                 QStringLiteral("192.168.0.9"));
    CSheetDownload sheet(9200, nullptr, 0, model);
    runAs([&](PropertySheet& s) {
        QWidget* transfer = s.GetPage(0);
        auto* port = item<QComboBox>(transfer, 1360);
        // Ports 1 and 3 are available, and Ethernet makes the third entry.
        EXPECT_EQ(port->count(), 3);
        choose(port, QStringLiteral("COM3"));
        EXPECT_TRUE(s.SetActivePage(1));
        auto* station = item<QLineEdit>(s.GetPage(1), 1568);
        // With no limits from a driver the range is 1 to 223, so 300 holds the user on the page
        // and 12 lets them go.
        station->setText(QStringLiteral("300"));
        EXPECT_FALSE(s.SetActivePage(0));
        EXPECT_EQ(messages.back().text, 725);
        station->setText(QStringLiteral("12"));
        EXPECT_TRUE(s.SetActivePage(0));
        EXPECT_EQ(port->currentText(), "COM3");
        choose(port, QStringLiteral("Ethernet"));
        EXPECT_FALSE(item<QComboBox>(transfer, 1357)->isEnabled());
        EXPECT_TRUE(item<IpAddressEdit>(transfer, 2813)->isEnabled());
        item<IpAddressEdit>(transfer, 2813)->setAddress(0);
        EXPECT_TRUE(item<QWidget>(transfer, 1714)->isEnabled());
        return true;
    });
    ASSERT_EQ(sheet.DoModal(), QDialog::Accepted);
    // Left uninitialised, as GetDownloadParams fills the whole block.
    sDownloadParams block;
    sheet.GetDownloadParams(&block, 1, QStringLiteral("Demo"));
    EXPECT_EQ(block.pcPort, 600);
    EXPECT_EQ(block.ethernet, 1);
    EXPECT_EQ(block.stationNo, 12);
    EXPECT_EQ(block.downloadBaud, 57600);
    EXPECT_STREQ(block.ipAddress, "192.168.0.9");
    // The station belongs to the project's port section, while the chosen connection, 600 for
    // Ethernet, goes to the program settings.
    EXPECT_EQ(project(QStringLiteral("Port1"), "StationNo"), "12");
    EXPECT_EQ(setting("ProjectDownload", "PortID"), "600");
}

// Records what help was asked for instead of opening the help window.
class HelpRecorder final : public HelpDisplay {
public:
    // Popups and pages land in the same list, so a test can count requests without knowing which
    // kind a control asks for.
    void showPopup(const QString& text, const QPoint&) override { shown.append(text); }
    void showPage(const QString& path, unsigned long) override { shown.append(path); }
    QStringList shown;
};

TEST_F(LinkSheetView, F1OnBothSheetsAsksTheSharedHelp)
{
    HelpRecorder help;
    // Just the address is handed over, so it has to be withdrawn before the recorder goes out of
    // scope.
    setHelpDisplay(&help);
    device.f.ethernetCount = 1;
    {
        int reload = 0;
        std::atomic<int> generated{0}, downloaded{0};
        DownloadSettingsModel model(device, iniPath(), {&reload, &generated, &downloaded}, {}, {}, recorder());
        CSheetDownload sheet(9200, nullptr, 0, model);
        runAs([&](PropertySheet& s) {
            QTest::keyClick(item<QComboBox>(s.GetPage(0), 1360), Qt::Key_F1);
            return true;
        });
        sheet.DoModal();
    }
    EXPECT_EQ(help.shown.size(), 1);
    {
        UploadSettingsModel model(device, recorder());
        CSheetUpload sheet(820, nullptr, 0, model);
        runAs([&](PropertySheet& s) {
            // The key goes to the control that has the focus on the page, or to the page itself if
            // none has it.
            QTest::keyClick(s.GetPage(0)->focusWidget() ? s.GetPage(0)->focusWidget() : s.GetPage(0), Qt::Key_F1);
            return true;
        });
        sheet.DoModal();
    }
    // The list is not cleared between the sheets, so two means one request from each.
    EXPECT_EQ(help.shown.size(), 2);
    setHelpDisplay(nullptr);
}

}  // namespace
