// The TCP plug-ins' driver pages standing in the driver sheet on the demo project: the
// address and mask, the station range with the "SaveInvalidGenDRV" rule, and the server
// connection's four options inside [Stopbits] and [Parity].
#include "QStringPrint.h"
#include "CDaoUserRecordset.h"
#include "CPageDriverBase.h"
#include "CSheetDriver.h"
#include "ControlIds.h"
#include "DocumentFixture.h"
#include "InstallPropertySheets.h"
#include "IpAddressEdit.h"
#include "NetrunFolder.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "ProgramSettings.h"
#include "TransferServices.h"
#include "ViewFixture.h"
#include "plc_api.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the driver sheet on the demo document as a user would and then reads the driver record
// back to see what was stored. A test opens the sheet with openSheet(), gets the plug-in's page
// from chooseProtocol(), edits controls by their numeric ids and ends with accept() or reject().
// The sheet works on the document owned by the fixture, so it has to be gone before TearDown()
// drops that document; holding the sheet in a local pointer of the test body ensures this.
class NetrunDriverPageTest : public DocumentFixture {
protected:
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
        // The TCP protocols serve the panel's Ethernet ports only.
        svPORT port;
        ASSERT_EQ(doc->recordset(TabPort)->Read(ids.port, &port), 0);
        port.PortType = 600;
        ASSERT_EQ(doc->recordset(TabPort)->Write(ids.port, &port), 0);
    }
    void TearDown() override
    {
        // The context is given a plain pointer to the document, so it is cleared before the
        // document is destroyed and never left dangling.
        appContext().activeDocument = nullptr;
        doc.reset();
        transferServices() = TransferServices();
        setPlcDriverHost(nullptr);
        appContext().starting = m_wasStarting;
        DocumentFixture::TearDown();
    }
    // The demo's driver with the protocol chosen in the sheet, as a user would.
    QWidget* chooseProtocol(CSheetDriver& sheet, const QString& protocol)
    {
        sheet.show();
        CPageDriverBase* host = sheet.hostPage();
        host->InitDriverProtocolType();
        const int index = host->protocolCombo()->findText(protocol);
        // findText() gives -1 for a name that is not in the list. ASSERT_GE cannot be used in a
        // function that returns a value, so the callers stop on a null page instead.
        EXPECT_GE(index, 0) << str(protocol);
        host->protocolCombo()->setCurrentIndex(index);
        // setCurrentIndex() emits currentIndexChanged but not activated, the signal of a user's
        // choice, so the handler is called directly before the plug-in page is fetched.
        host->DriverOnSelchangeProtocolType();
        QCoreApplication::processEvents();
        return host->pluginPage();
    }
    void openSheet(std::unique_ptr<CSheetDriver>& sheet)
    {
        doc->setCurrentCommand(32785);
        doc->setCurrentObjectId(0);
        doc->setCurrentObjectType(45);
        // The new sheet is built before the one already held is destroyed, so on a second call
        // both exist for a moment.
        sheet = std::make_unique<CSheetDriver>(doc.get(), 0);
    }
    QComboBox* combo(QWidget* page, int id) { return qobject_cast<QComboBox*>(GetDlgItem(page, id)); }
    static void type(QComboBox* box, const QString& text)
    {
        // Selecting all makes the keys replace the old text. Real key events also raise
        // textEdited, which setting the text from code does not.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }
    static IpAddressEdit* ipEdit(QWidget* page, int id)
    {
        QWidget* control = GetDlgItem(page, id);
        // inherits() compares class names, while qobject_cast compares metaobjects, which can be
        // separate copies in the test and in a plug-in library. A missing control or another class
        // gives nullptr.
        return control && control->inherits("IpAddressEdit") ? static_cast<IpAddressEdit*>(control) : nullptr;
    }
    bool leave(CSheetDriver& sheet) { return sheet.hostPage()->pageInSheet()->OnKillActive(); }
    svDRIVER demoDriver()
    {
        svDRIVER d;
        EXPECT_EQ(doc->recordset(TabDriver)->Read(ids.driver, &d), 0);
        return d;
    }
    QString saveInvalid() const
    {
        return ProgramSettings::getString(QStringLiteral("Flags"), QStringLiteral("SaveInvalidGenDRV"),
                                          QStringLiteral("absent"));
    }

    NetrunFolder folder;
    std::unique_ptr<CVisuDoc> doc;
    bool m_wasStarting = true;
};

TEST_F(NetrunDriverPageTest, TheAddressAndMaskReplaceTheSerialSettings)
{
    std::unique_ptr<CSheetDriver> sheet;
    openSheet(sheet);
    QWidget* page = chooseProtocol(*sheet, QStringLiteral("TCP download"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(str(page->windowTitle()), str(loadText(51550)));
    IpAddressEdit* ip = ipEdit(page, 1056);
    ASSERT_NE(ip, nullptr);
    EXPECT_TRUE(ip->isVisible());
    EXPECT_EQ(str(ip->text()), "127.0.0.1") << "the protocol's defaults came with the choice";
    ASSERT_NE(ipEdit(page, 1011), nullptr);
    EXPECT_EQ(str(ipEdit(page, 1011)->text()), "255.255.255.0");
    for (int id : {1023, 1028, 1058, 1061, 1044, 1046, 1048, 1050, 1052})
        EXPECT_TRUE(combo(page, id) && combo(page, id)->isVisible()) << id;
    const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    sheet->grab().save(shots + QStringLiteral("/driver_sheet_netrun.png"));

    ip->setText(QStringLiteral("192.168.0.10"));
    sheet->accept();
    const svDRIVER stored = demoDriver();
    EXPECT_EQ(stored.ProtocolType, 1007);
    EXPECT_EQ(str(stored.Baudrate), "K-1062731766");
    EXPECT_EQ(stored.BaudrateType, quint8('K'));
    EXPECT_EQ(str(stored.Databits), "K-256");
}

TEST_F(NetrunDriverPageTest, AStationNumberOutOfRangeIsStoredOnlyWhenTheSettingAllowsIt)
{
    struct Case {
        const char* setting;  // nullptr: key absent
        int answer;
        bool leaves;
        const char* written;
    } cases[] = {{nullptr, 0, false, "0"}, {"0", 0, false, "0"}, {"1", Answer::No, false, "1"},
                 {"1", Answer::Yes, true, "1"}};
    // The row with the absent key has to run first, since the later rows write the key and it
    // stays for the rest of the loop. That first row also expects the page itself to write "0".
    for (const Case& c : cases) {
        if (c.setting)
            ProgramSettings::writeString(QStringLiteral("Flags"), QStringLiteral("SaveInvalidGenDRV"),
                                         QLatin1StringView(c.setting));
        std::unique_ptr<CSheetDriver> sheet;
        openSheet(sheet);
        QWidget* page = chooseProtocol(*sheet, QStringLiteral("TCP download"));
        ASSERT_NE(page, nullptr);
        type(combo(page, 1058), QStringLiteral("40"));
        prompts.clear();
        if (c.answer) {
            prompts.answer(Answer::Ok);  // the range message comes first
            prompts.answer(c.answer);
        }
        EXPECT_EQ(leave(*sheet), c.leaves) << (c.setting ? c.setting : "absent");
        EXPECT_EQ(str(saveInvalid()), c.written);
        const bool asked = std::any_of(prompts.prompts().begin(), prompts.prompts().end(),
                                       [](const auto& p) { return p.text.contains(QStringLiteral("Save anyway?")); });
        EXPECT_EQ(asked, c.answer != 0);
        if (c.leaves) {
            sheet->accept();
            EXPECT_EQ(str(demoDriver().StationNo), "K40");
            EXPECT_EQ(demoDriver().StationNoType, quint8('K'));
        } else {
            sheet->reject();
        }
    }
}

TEST_F(NetrunDriverPageTest, TheServerOptionsAreKeptInStopBitsAndParity)
{
    std::unique_ptr<CSheetDriver> sheet;
    openSheet(sheet);
    QWidget* page = chooseProtocol(*sheet, QStringLiteral("TCP server connection"));
    ASSERT_NE(page, nullptr);
    // Captures page by reference, so after the sheet is opened again below the same lambda looks
    // in the new page.
    auto check = [&](int id) { return qobject_cast<QCheckBox*>(GetDlgItem(page, id)); };
    auto* backup = qobject_cast<QLineEdit*>(GetDlgItem(page, 2053));
    ASSERT_TRUE(check(2050) && check(2051) && check(2054) && backup);
    EXPECT_TRUE(backup->isEnabled());
    // Two clicks bring this box back to unchecked, which the stored value and the reopened page
    // below both depend on.
    check(2051)->click();
    EXPECT_FALSE(backup->isEnabled()) << "the disconnected state needs no backup value";
    check(2051)->click();
    EXPECT_TRUE(backup->isEnabled());
    const QString shots = QStringLiteral(VISTREL_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    sheet->grab().save(shots + QStringLiteral("/driver_sheet_servane.png"));

    check(2050)->click();
    check(2054)->click();
    type(combo(page, 1028), QStringLiteral("0"));
    type(combo(page, 1023), QStringLiteral("1"));
    backup->setText(QStringLiteral("101"));
    prompts.clear();
    EXPECT_FALSE(leave(*sheet)) << "a backup value above 100 is refused";
    EXPECT_FALSE(prompts.prompts().isEmpty());
    backup->setText(QStringLiteral("30"));
    ASSERT_TRUE(leave(*sheet));
    sheet->accept();
    svDRIVER stored = demoDriver();
    EXPECT_EQ(stored.ProtocolType, 1990);
    // 5 is 1 + 4, with boxes 2050 and 2054 checked and 2051 clear; the backup value 30 goes into
    // Stopbits.
    EXPECT_EQ(str(stored.Parity), "K5");
    EXPECT_EQ(str(stored.Stopbits), "K30");

    // Opened again, the page shows what was stored.
    openSheet(sheet);
    sheet->show();
    QCoreApplication::processEvents();
    page = sheet->hostPage()->pluginPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(check(2050)->isChecked());
    EXPECT_FALSE(check(2051)->isChecked());
    EXPECT_TRUE(check(2054)->isChecked());
    // Looked up afresh, as backup still points into the first sheet, which is destroyed by now.
    EXPECT_EQ(str(qobject_cast<QLineEdit*>(GetDlgItem(page, 2053))->text()), "30");
    sheet->reject();
}

}  // namespace
