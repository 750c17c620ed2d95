// PLC___Tabula's driver page standing in the driver sheet on the demo project: the profile's
// rows, the checks of the typed constants, and storing the twelve parameters.
#include "QStringPrint.h"
#include "CDaoUserRecordset.h"
#include "CCBObjektDriverName.h"
#include "CPageDriverBase.h"
#include "CPlcDriverList.h"
#include "CSheetDriver.h"
#include "ControlIds.h"
#include "DocumentFixture.h"
#include "InstallPropertySheets.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "Module.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "TabulaFolder.h"
#include "TransferServices.h"
#include "ViewFixture.h"
#include "plc_api.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class TabulaDriverPageTest : public DocumentFixture {
protected:
    TabulaDriverPageTest()
        : folder(protocolList({{"Tabula demo serial", 1101, "TABSER"}, {"Tabula demo Ethernet", 1102, "TABNET"}}))
    {
    }
    void SetUp() override
    {
        viewTestApp();
        installPropertySheets();
        DocumentFixture::SetUp();
        appContext().programFolder = folder.folder();
        m_wasStarting = appContext().starting;
        appContext().starting = false;
        installPlcDriverHooks();
        doc = openDemo();
        ASSERT_TRUE(doc);
        appContext().activeDocument = doc.get();
    }
    void TearDown() override
    {
        appContext().activeDocument = nullptr;
        doc.reset();
        transferServices() = TransferServices();
        setPlcDriverHost(nullptr);
        appContext().starting = m_wasStarting;
        DocumentFixture::TearDown();
    }
    // The demo's COM1 driver with the protocol chosen in the sheet, as a user would.
    CPageDriverBase* chooseProtocol(CSheetDriver& sheet, const QString& protocol)
    {
        sheet.show();
        CPageDriverBase* host = sheet.hostPage();
        host->InitDriverProtocolType();
        host->protocolCombo()->setCurrentIndex(host->protocolCombo()->findText(protocol));
        host->DriverOnSelchangeProtocolType();
        QCoreApplication::processEvents();
        return host;
    }
    QComboBox* combo(QWidget* page, int id) { return qobject_cast<QComboBox*>(GetDlgItem(page, id)); }
    // As the user types into the field: the combo box hears of each edit.
    static void type(QComboBox* box, const QString& text)
    {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }
    // The plug-in carries its own copy of the address entry, so its meta-object is not ours:
    // the class is checked by name.
    static IpAddressEdit* ipEdit(QWidget* page, int id)
    {
        QWidget* control = GetDlgItem(page, id);
        return control && control->inherits("IpAddressEdit") ? static_cast<IpAddressEdit*>(control) : nullptr;
    }
    // Leaving the page takes it over: false when a check failed.
    bool leave(CSheetDriver& sheet) { return sheet.hostPage()->pageInSheet()->OnKillActive(); }
    void writeDriver(svDRIVER d) { ASSERT_EQ(doc->recordset(TabDriver)->Write(d.CommonID, &d), 0); }
    svDRIVER demoDriver()
    {
        svDRIVER d;
        EXPECT_EQ(doc->recordset(TabDriver)->Read(ids.driver, &d), 0);
        return d;
    }

    TabulaFolder folder;
    std::unique_ptr<CVisuDoc> doc;
    bool m_wasStarting = true;
};

TEST_F(TabulaDriverPageTest, TheProfilesRowsStandWhereItPlacesThemWithItsLabels)
{
    doc->setCurrentCommand(32785);
    doc->setCurrentObjectId(0);
    doc->setCurrentObjectType(30);
    CSheetDriver sheet(doc.get(), 0);
    CPageDriverBase* host = chooseProtocol(sheet, QStringLiteral("Tabula demo serial"));
    QWidget* page = host->pluginPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isAncestorOf(host->nameCombo())) << "the program's own name combo moved onto the page";
    // The protocol's defaults came with the choice.
    ASSERT_NE(combo(page, 1056), nullptr);
    EXPECT_EQ(combo(page, 1056)->currentText(), QStringLiteral("19200"));
    EXPECT_TRUE(combo(page, 1056)->isVisible());
    EXPECT_FALSE(combo(page, 1048)->isVisible()) << "parameter 1 has no place in the profile";
    EXPECT_FALSE(GetDlgItem(page, 1057)->isVisible()) << "no IP address on a serial line";
    auto* label = qobject_cast<QLabel*>(GetDlgItem(page, 1532));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Baud rate"));
    // "010010140012": left 10 and top 10 of the 320 x 150 grid, on an area of 640 x 300.
    EXPECT_EQ(combo(page, 1056)->geometry(), QRect(20, 20, 280, 24));
    const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    sheet.grab().save(shots + QStringLiteral("/driver_sheet_tabula.png"));
    sheet.reject();
}

TEST_F(TabulaDriverPageTest, TypedConstantsAreCheckedAsTheProtocolAllows)
{
    doc->setCurrentCommand(32785);
    doc->setCurrentObjectId(0);
    doc->setCurrentObjectType(30);
    CSheetDriver sheet(doc.get(), 0);
    QWidget* page = chooseProtocol(sheet, QStringLiteral("Tabula demo serial"))->pluginPage();
    ASSERT_NE(page, nullptr);
    struct Case {
        int control;
        QString text;
        bool passes;
    } cases[] = {
        {1011, QStringLiteral("9"), false}, {1011, QStringLiteral("7"), true}, {1011, QStringLiteral("8"), true},
        {1023, QStringLiteral("3"), false}, {1023, QStringLiteral("2"), true},
    };
    for (const Case& c : cases) {
        prompts.clear();
        combo(page, c.control)->setEditText(c.text);
        EXPECT_EQ(leave(sheet), c.passes) << c.control << " " << str(c.text);
    }
    // The page puts the parity's own names (string 722 and its two partners) in angle
    // brackets when the list is filled; the entry so shown is taken.
    const QString odd = QLatin1Char('<') + loadText(722) + QLatin1Char('>');
    combo(page, 1028)->showPopup();
    combo(page, 1028)->hidePopup();
    EXPECT_GE(combo(page, 1028)->findText(odd), 0);
    type(combo(page, 1028), odd);
    EXPECT_TRUE(leave(sheet));
    EXPECT_EQ(combo(page, 1028)->currentText(), odd);

    // The highest station starts at the station typed.
    type(combo(page, 1058), QStringLiteral("5"));
    type(combo(page, 1061), QStringLiteral("3"));
    EXPECT_FALSE(leave(sheet));
    type(combo(page, 1061), QStringLiteral("6"));
    prompts.clear();
    EXPECT_TRUE(leave(sheet)) << (prompts.prompts().isEmpty() ? std::string("no prompt") : prompts.prompts().back().text.toStdString());
    sheet.reject();
}

// The Ethernet protocol serves the panel's Ethernet ports only (600 to 603): the demo's port
// becomes the first of them, so the stored protocol is offered when the sheet opens.
TEST_F(TabulaDriverPageTest, StoringWritesTheTwelveParametersAndTheAddress)
{
    svPORT port;
    ASSERT_EQ(doc->recordset(TabPort)->Read(ids.port, &port), 0);
    port.PortType = 600;
    ASSERT_EQ(doc->recordset(TabPort)->Write(ids.port, &port), 0);
    svDRIVER d = demoDriver();
    d.ProtocolType = 1102;
    d.ProtocolName = QStringLiteral("Tabula demo Ethernet");
    d.Baudrate = QStringLiteral("K2130706433");
    d.Databits = QStringLiteral("K-256");
    d.Parameter1 = QStringLiteral("K") + QString(40, u'7');
    d.Parameter1Type = 'K';
    writeDriver(d);
    doc->setCurrentCommand(32785);
    doc->setCurrentObjectId(0);
    doc->setCurrentObjectType(45);
    CSheetDriver sheet(doc.get(), 0);
    sheet.show();
    QCoreApplication::processEvents();
    QWidget* page = sheet.hostPage()->pluginPage();
    ASSERT_NE(page, nullptr);
    auto* ip = ipEdit(page, 1057);
    ASSERT_NE(ip, nullptr);
    EXPECT_TRUE(ip->isVisible());
    EXPECT_EQ(ip->text(), QStringLiteral("127.0.0.1"));
    ASSERT_NE(ipEdit(page, 1012), nullptr);
    EXPECT_EQ(ipEdit(page, 1012)->text(), QStringLiteral("255.255.255.0"));
    ASSERT_TRUE(leave(sheet));

    svDRIVER stored;
    auto save = reinterpret_cast<PlcSaveDriverFn>(
        Module::open(folder.path(QStringLiteral("PLC___Tabula.so")).toStdString())->symbol("SaveDriver"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save(page, &stored), 1);
    EXPECT_EQ(stored.Baudrate, QStringLiteral("K2130706433"));
    EXPECT_EQ(stored.Databits, QStringLiteral("K-256"));
    EXPECT_EQ(stored.Parameter1.size(), 31) << "a hidden parameter is copied, cut to 31";
    EXPECT_EQ(stored.Parameter1Type, quint8('K'));

    // The user's new address goes to the record on OK.
    ip->setText(QStringLiteral("192.168.0.1"));
    sheet.accept();
    EXPECT_EQ(demoDriver().Baudrate, QStringLiteral("K-1062731775"));
}

extern "C" void* tabulaPageNoCallbacks(const char*) { return nullptr; }

TEST_F(TabulaDriverPageTest, WithoutAnyCallbackThePageIsMadeShownAndStored)
{
    // A copy of its own: the program's binding of the other one keeps its callbacks.
    TabulaFolder bare(protocolList({{"Tabula demo serial", 1101, "TABSER"}}));
    std::unique_ptr<Module> module =
        Module::open(bare.path(QStringLiteral("PLC___Tabula.so")).toStdString(), nullptr, Module::Unload::Never);
    ASSERT_TRUE(module);
    ASSERT_EQ(module->function<PlcAttachHostFn>("AttachHost")(&tabulaPageNoCallbacks), 0);
    QWidget* page = module->function<PlcCreateDriverPageFn>("CreateDriverPage")(nullptr, 0);
    ASSERT_NE(page, nullptr);
    svDRIVER d;
    d.ProtocolType = 1101;
    d.Baudrate = QStringLiteral("K4800");
    d.Parameter2 = QStringLiteral("K12");
    int rows[2] = {1, 0};
    sPlcDriverInit init;
    init.rows = rows;
    EXPECT_EQ(module->function<PlcLoadDriverFn>("LoadDriver")(page, &d, &init, 0), 0);
    svDRIVER stored;
    EXPECT_EQ(module->function<PlcSaveDriverFn>("SaveDriver")(page, &stored), 0) << "not set up yet";
    PlcPageMessage init1(PLC_PAGE_INITDIALOG, 0, 0);
    QCoreApplication::sendEvent(page, &init1);
    page->show();
    // Rows hidden: nothing to check, but the twelve texts are copied.
    EXPECT_FALSE(combo(page, 1056)->isVisible());
    PlcPageMessage leaving(PLC_PAGE_KILLACTIVE, 0, 0);
    QCoreApplication::sendEvent(page, &leaving);
    EXPECT_EQ(leaving.result, 1);
    EXPECT_EQ(module->function<PlcSaveDriverFn>("SaveDriver")(page, &stored), 1);
    EXPECT_EQ(stored.Baudrate, QStringLiteral("K4800"));
    EXPECT_EQ(stored.Parameter2, QStringLiteral("K12"));
    delete page;
}

}  // namespace
