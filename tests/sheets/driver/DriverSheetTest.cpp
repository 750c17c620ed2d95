// The driver sheet: which port and driver it opens, the Ethernet defaults, the entry, and
// the window offscreen with the test plug-in's page standing in it.
#include "DriverFixture.h"

#include "CCBObjektDriverName.h"
#include "CBaseTreeView.h"
#include "CDeviceDll.h"
#include "CPageDriverBase.h"
#include "CSheetDriver.h"
#include "DriverSheetModel.h"
#include "InstallPropertySheets.h"
#include "MessageFormat.h"
#include "ModalDialogs.h"
#include "PrivateProfile.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Covers the sheet at three levels: DriverSheetModel alone, a CSheetDriver shown without being
// run, and the whole entry through OnPropertyDriver() with a modal runner playing the user.
class DriverSheetTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        installPropertySheets();
    }
    void TearDown() override
    {
        // The runners set in the tests capture local variables by reference, so none may stay
        // installed after its test.
        SetModalRunner(nullptr);
        DriverFixture::TearDown();
    }
    // Ethernet drivers on ports of types 600 and 601 with their address and mask.
    qint32 ethernetDriver(const QString& name, int portType, const QString& address, const QString& mask)
    {
        // Driver and port refer to each other, so the driver is written first, the port then takes
        // its id, and a second write gives the driver the port's id. The use count of 1 stands for
        // that port.
        const qint32 id = addDriver(name, 0);
        const qint32 port = addPort(portType, id);
        svDRIVER d = driver(id);
        d.PortID = port;
        d.Baudrate = address;
        d.Databits = mask;
        d.UseCount = 1;
        EXPECT_EQ(doc->recordset(TabDriver)->Write(id, &d), 0);
        return id;
    }
};

TEST_F(DriverSheetTest, ADriverWithoutPortAsksForAFreePortKindAndNothingWhenAllAreTaken)
{
    const qint32 loose = addDriver(QStringLiteral("Loose"), 0);
    QList<quint32> offered;
    select(32785, loose, 29);
    // The third argument is asked for a port kind when the driver has none; here it records the
    // offer and picks 31.
    DriverSheetModel chosen(doc.get(), 0, [&](const QList<quint32>& kinds, const QStringList&) {
        offered = kinds;
        return 31;
    });
    // QP-51 has COM1, COM2 and an Ethernet port; COM1's port has the demo driver.
    EXPECT_EQ(offered, (QList<quint32>{31, 45}));
    EXPECT_TRUE(chosen.IsValid());
    // The choice is written back to the document, which was selected with type 29, and type 31
    // stands for port type 2.
    EXPECT_EQ(doc->currentObjectType(), 31);
    EXPECT_EQ(chosen.portType(), 2);

    // Takes the two kinds offered above, 31 through port type 2 and 45 through 600. With COM1 held
    // by the demo driver, none is left.
    addPort(2, addDriver(QStringLiteral("Second"), 0));
    addPort(600, addDriver(QStringLiteral("Third"), 0));
    bool asked = false;
    select(32785, loose, 29);
    DriverSheetModel none(doc.get(), 0, [&](const QList<quint32>&, const QStringList&) {
        asked = true;
        return 31;
    });
    // With nothing to offer the question is left out, and the model becomes invalid instead.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(none.IsValid());
    // Selected anew because a model can change the document's object type, as the first one did.
    // The entry answers 0 for an invalid sheet.
    select(32785, loose, 29);
    EXPECT_EQ(OnPropertyDriver(doc.get(), 0), 0);
}

TEST_F(DriverSheetTest, PortIdZeroEditsThePortOfThatKindElseTheDefaultRecord)
{
    // Port id 0 with type 30 finds the demo project's port of that kind, and through it the
    // driver.
    select(32785, 0, 30);
    DriverSheetModel existing(doc.get(), 0, {});
    EXPECT_EQ(existing.portId(), ids.port);
    EXPECT_EQ(existing.driverId(), ids.driver);
    EXPECT_EQ(existing.driver().record.Name, QStringLiteral("Driver_COM1"));
    // The driver's file code is "K" and the device's kind code of the port type.
    EXPECT_EQ(existing.driver().record.Filecode,
              QStringLiteral("K%1").arg(doc->currentDevice()->MapKindCode(1)));
    EXPECT_EQ(existing.driver().record.FilecodeType, quint8('K'));

    select(32785, 0, 31);
    DriverSheetModel fresh(doc.get(), 0, {});
    // There is no port of this kind yet, so both ids stay 0, but the port type is already filled
    // in for the record to be created.
    EXPECT_EQ(fresh.portId(), 0);
    EXPECT_EQ(fresh.driverId(), 0);
    EXPECT_EQ(fresh.port().record.PortType, 2);
    EXPECT_FALSE(fresh.HasPortPage()) << "graphic panels have no port page";
}

TEST_F(DriverSheetTest, ApplyingAnEthernetDriverOffersItsAddressToTheOthers)
{
    // 10.0.0.1 / 255.255.255.0 against 10.0.0.2 / 255.255.0.0.
    const QString address1 = QStringLiteral("K167772161"), mask1 = QStringLiteral("K-256");
    const QString address2 = QStringLiteral("K167772162"), mask2 = QStringLiteral("K-65536");
    ethernetDriver(QStringLiteral("Net_A"), 600, address1, mask1);
    const qint32 b = ethernetDriver(QStringLiteral("Net_B"), 601, address2, mask2);
    // The order of the answers matters: No leaves Net_B as it was for the second pass, while Yes
    // first would give it Net_A's address and the prompt text expected below would no longer fit.
    for (const int answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer);
        prompts.clear();
        prompts.answer(answer);
        // Type 45 with id 0 leads to the port of type 600 and so to Net_A; Net_B on 601 is the
        // other driver that gets the offer.
        select(32785, 0, 45);
        DriverSheetModel sheet(doc.get(), 0, {});
        ASSERT_EQ(sheet.driver().record.Name, QStringLiteral("Net_A"));
        EXPECT_EQ(sheet.Apply(), 1);
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Net_B \t[10.0.0.2] [255.255.0.0]")));
        EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("[10.0.0.1]")));
        EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("[255.255.255.0]")));
        const svDRIVER other = driver(b);
        EXPECT_EQ(other.Baudrate, answer == Answer::Yes ? address1 : address2);
        EXPECT_EQ(other.Databits, answer == Answer::Yes ? mask1 : mask2);
    }
    const PrivateProfile ini(doc->GetProjectFolder() + QStringLiteral("Project.ini"));
    EXPECT_EQ(ini.getString(QStringLiteral("PcDefault"), QStringLiteral("DefaultIpAddress")), address1);
}

TEST_F(DriverSheetTest, TheDeleteCommandsDeleteThroughTheSheetWithoutShowingIt)
{
    const qint32 free = addDriver(QStringLiteral("Unused"), 0);
    select(57632, free, 29);
    // The answer is 1 after a delete and 0 when it was refused; the refusal below also raises one
    // prompt and leaves the row in place.
    EXPECT_EQ(OnPropertyDriver(doc.get(), 0), 1);
    svDRIVER gone;
    EXPECT_NE(doc->recordset(TabDriver)->Read(free, &gone), 0);
    // The demo driver is used by its port.
    select(57632, ids.driver, 29);
    EXPECT_EQ(OnPropertyDriver(doc.get(), 0), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(driver(ids.driver).CommonID, ids.driver);
}

TEST_F(DriverSheetTest, TheDefaultAddressExportsReadTheProjectsPcDefaults)
{
    PrivateProfile ini(doc->GetProjectFolder() + QStringLiteral("Project.ini"));
    unsigned char a = 0, b = 0, c = 0, d = 0;
    // Without an entry in the project file the export answers 0.
    EXPECT_EQ(g_GetDefaultIpAddress(&a, &b, &c, &d), 0);
    ASSERT_TRUE(ini.writeString(QStringLiteral("PcDefault"), QStringLiteral("DefaultIpAddress"),
                                QStringLiteral("K-1062731775")));
    // The new entry is seen at once. K-1062731775 is 0xC0A80001 as an unsigned number, and its
    // bytes from the highest down are 192, 168, 0 and 1.
    EXPECT_EQ(g_GetDefaultIpAddress(&a, &b, &c, &d), 1);
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d), QStringLiteral("192.168.0.1"));
    // Only the address was written, so the mask still has no entry and its export answers 0 on its
    // own account.
    EXPECT_EQ(g_GetDefaultSubNetMask(&a, &b, &c, &d), 0);
}

TEST_F(DriverSheetTest, TheProtocolComboPutsThePlugInPageAtTheSameTabActiveOrNot)
{
    // Exchanging the host page for the plug-in's page must neither move the tab nor change which
    // page is active, so both starting points are tried.
    for (const bool hostActive : {true, false}) {
        SCOPED_TRACE(hostActive);
        select(32898, 0, 31);
        CSheetDriver sheet(doc.get(), 0);
        PropertyPage other;
        sheet.AddPage(&other, QStringLiteral("Other"));
        // An untouched new driver lets the other page become active.
        if (!hostActive) {
            // Has to happen before show(), which marks a new driver as changed and makes leaving
            // the page subject to its checks.
            ASSERT_TRUE(sheet.SetActivePage(&other));
        }
        sheet.show();
        CPageDriverBase* host = sheet.hostPage();
        host->InitDriverProtocolType();
        host->protocolCombo()->setCurrentIndex(host->protocolCombo()->findText(QStringLiteral("Test 40")));
        host->DriverOnSelchangeProtocolType();
        ASSERT_NE(host->pluginPage(), nullptr);
        // pageInSheet() gives the page that currently stands for the host, which must still be at
        // index 0 after the exchange.
        EXPECT_EQ(sheet.GetPageIndex(host->pageInSheet()), 0);
        EXPECT_EQ(sheet.tabBar()->tabText(0), QStringLiteral("Test protocol"));
        EXPECT_EQ(sheet.GetActivePage(), hostActive ? host->pageInSheet() : &other);
        EXPECT_TRUE(host->pluginPage()->isAncestorOf(host->nameCombo()));
        // The other page is a local object that is destroyed before the sheet, so it is taken out
        // first and the sheet keeps no pointer to it.
        sheet.RemovePage(&other);
        sheet.reject();
    }
}

TEST_F(DriverSheetTest, ANewDriverStoredWithOkAndCancelGivesTheProtocolUseBack)
{
    // Starts at -1, which no use count gives, so a run that never reached the cancel branch cannot
    // pass by accident.
    int useAfterCancel = -1;
    // One runner serves both openings below. The document's command tells them apart: the new
    // driver is confirmed with OK, the existing one is cancelled.
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetDriver&>(dialog);
        dialog.show();
        CPageDriverBase* host = sheet.hostPage();
        host->nameCombo()->setEditText(QStringLiteral("Line_2"));
        host->InitDriverProtocolType();
        host->protocolCombo()->setCurrentIndex(host->protocolCombo()->findText(QStringLiteral("Test 40")));
        host->DriverOnSelchangeProtocolType();
        if (doc->currentCommand() == 32898) {
            dialog.accept();
            return dialog.result();
        }
        dialog.reject();
        // Read right after reject() while the sheet still exists, so the use has to be given back
        // by the cancel and not by the sheet's destruction.
        useAfterCancel = doc->plcDrivers().UseCount(40);
        return dialog.result();
    });
    select(32898, 0, 31);
    const qint32 id = OnPropertyDriver(doc.get(), 0);
    ASSERT_GT(id, 0);
    const svDRIVER stored = driver(id);
    EXPECT_EQ(stored.Name, QStringLiteral("Line_2"));
    EXPECT_EQ(stored.ProtocolType, 40);
    EXPECT_EQ(stored.Parameter1, QStringLiteral("K9600"));
    EXPECT_EQ(stored.UseCount, 1) << "its new port uses it";
    EXPECT_EQ(doc->plcDrivers().UseCount(40), 1);
    EXPECT_GT(qApp->property("drvpageForwarded").toInt(), 0) << "the page reached the host through the callbacks";

    // A protocol chosen and cancelled: the use it took goes back.
    select(32785, ids.driver, 29);
    EXPECT_EQ(OnPropertyDriver(doc.get(), 0), 0);
    // The remaining use is that of Line_2, stored in the first run. If the cancelled choice had
    // kept its own, this would be 2.
    EXPECT_EQ(useAfterCancel, 1);
    EXPECT_EQ(driver(ids.driver).ProtocolType, 0);
}

TEST_F(DriverSheetTest, F1OnTheDriverSheetSaysThereIsNoHelp)
{
    select(32785, 0, 30);
    CSheetDriver sheet(doc.get(), 0);
    sheet.show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent() delivers the key before it returns, so the prompt is already recorded on the
    // next line.
    QCoreApplication::sendEvent(&sheet, &f1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral(" 51470")));
    const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    // The result of save() is not looked at: the picture is a by-product and a failure to write it
    // does not fail the test.
    sheet.grab().save(shots + QStringLiteral("/driver_sheet.png"));
}

TEST_F(DriverSheetTest, TheUserReachesTheSheetFromThePortNodeAndTheDriverList)
{
    const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    QStringList titles;
    SetModalRunner([&](QDialog& dialog) {
        auto& sheet = static_cast<CSheetDriver&>(dialog);
        dialog.show();
        // Collected once per opening, so its size also tells the runner whether this is the first
        // or the second run.
        titles.append(dialog.windowTitle());
        CPageDriverBase* host = sheet.hostPage();
        host->InitDriverProtocolType();
        host->protocolCombo()->setCurrentIndex(host->protocolCombo()->findText(QStringLiteral("Test 40")));
        host->DriverOnSelchangeProtocolType();
        // Lets pending events be handled before the state of the Apply button is read and the
        // picture is taken.
        QCoreApplication::processEvents();
        // The second time the protocol is already chosen: nothing changes.
        EXPECT_EQ(sheet.applyButton()->isEnabled(), titles.size() == 1) << "a protocol change is a change";
        dialog.grab().save(shots + QStringLiteral("/driver_sheet_plugin.png"));
        dialog.accept();
        return dialog.result();
    });
    CBaseTreeView tree(doc.get(), nullptr);
    // The tree has to be filled before itemOfNode() can find the port's node.
    tree.FillTree(doc.get());
    ASSERT_NE(tree.itemOfNode(30), nullptr);
    tree.setCurrentItem(tree.itemOfNode(30));
    // The action goes to the selected node and no driver id is passed, so the sheet must find the
    // driver through its port.
    EXPECT_GT(tree.DoNodeAction(32785), 0);
    EXPECT_EQ(driver(ids.driver).ProtocolType, 40);
    // The tree's action must not have ended in a "not available" line in the output.
    EXPECT_TRUE(output.lines.filter(QStringLiteral("not available")).isEmpty());

    // The driver list opens the same driver by its row.
    EXPECT_GE(doc->EditObject('V', ids.driver), 0);
    // Exactly two openings, one from the tree and one from the list. Equal titles show that both
    // led to the same port, and the ending names it as COM1.
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], titles[1]);
    EXPECT_TRUE(titles[0].endsWith(QStringLiteral("COM1")));
}

}  // namespace
