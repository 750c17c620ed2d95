// The import command on the demo project: the source choice with import plug-ins, the
// user's own workbook through the wizard, and the recount afterwards.
#include "AppContext.h"
#include "CDlgSelectList.h"
#include "CImportColumnDlg.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "Company.h"
#include "CDeviceDll.h"
#include "DemoProject.h"
#include "ExcelImportCommand.h"
#include "ExcelImportFixture.h"
#include "ExchangeRows.h"
#include "ExchangeServices.h"
#include "GlobalStrings.h"
#include "ModalDialogs.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QWizard>

#include <functional>

namespace xlscommand_test {
namespace {

using namespace xlsimport_test;

// Runs the import command against a demo project rebuilt for each test, with a modal runner and
// scripted prompts standing in for the user. A test writes a workbook in the exchange layout or
// offers import plug-ins, lets the wizard or the choice dialog run, then reads the stored rows
// back by name. Several tests also run the database recount afterwards, which must find each use
// counter already right. File names and answers have to be queued, and the runner installed,
// before the command starts, because it runs through to its end in one call.
class XlsCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testApplication();
    }
    void SetUp() override
    {
        // Settings go to a file in the temporary folder before anything is written to them.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        setOutputHost(&output);
        savedProgramFolder = appContext().programFolder;
        // An empty program folder of its own means that no import plug-in is found unless
        // addPlugins() puts one there. The real folder is kept for TearDown().
        programFolder = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(programFolder);
        appContext().programFolder = programFolder;
        appContext().activeDocument = nullptr;
        QString error;
        path = dir.filePath(QStringLiteral("Demo.mdb"));
        ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error)) << error.toStdString();
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(path));
        installExcelImport();
    }
    // Undoes the global state: the hooks point at members of this fixture, and the program folder
    // is about to be deleted. The document closes first, while the language pack and the output
    // host are still set.
    void TearDown() override
    {
        SetModalRunner(nullptr);
        doc.reset();
        appContext().activeDocument = nullptr;
        appContext().programFolder = savedProgramFolder;
        exchangeServices().OnImportPlugin = nullptr;
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    // Has to run before the command. With plug-ins in the folder the import first asks for a
    // source; without them it goes straight to the file dialog.
    void addPlugins()
    {
        for (const char* name : {"IMP___xlsfix.so", "IMP___xlshalf.so"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(XLS_FIXTURE_PLUGINS "/") + QLatin1String(name),
                                    programFolder + u'/' + QLatin1String(name)));
    }
    template <class Row>
    Row named(const TableDefinition& def, const QString& name)
    {
        CDaoUserRecordset set(def, doc->GetDatabase());
        Row row;
        return set.Find(QStringLiteral("[Name]"), name, &row, true) == 0 ? row : Row();
    }
    // A default station whose error bit array has room for bit 3; the array's id.
    qint32 addDefaultStation()
    {
        dao::Database* db = doc->GetDatabase();
        CDaoUserRecordset drivers(VDRIVER_Def, db), stations(VSTATION_Def, db), pcs(VPC_Def, db);
        svDRIVER driver;
        // The ids are drawn before the rows are written, because the station refers to the driver
        // and to the bit array by id.
        driver.CommonID = doc->GetNewMasterID();
        driver.Name = QStringLiteral("Line");
        EXPECT_EQ(drivers.Write(driver.CommonID, &driver), 0);
        svPC bits;
        bits.CommonID = doc->GetNewMasterID();
        bits.Name = QStringLiteral("FaultBits");
        // Sixteen bits are enough for the bit offset 3 that importMessage() uses.
        bits.Length = 16;
        EXPECT_EQ(pcs.Write(bits.CommonID, &bits), 0);
        svSTATION station;
        station.ParentID = driver.CommonID;
        station.Name = QStringLiteral("S1");
        station.FaultBitArrayPCID = bits.CommonID;
        // The station is written under 0 as a new row, and its ID is read only after that, for the
        // ini entry below.
        EXPECT_EQ(stations.Write(0, &station), 0);
        // The import finds the default driver and station through these two entries; that is how a
        // message with only a bit offset gets its bit array.
        PrivateProfile ini(doc->GetProjectFolder() + QStringLiteral("Project.ini"));
        ini.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID"), driver.CommonID);
        ini.writeInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID"), station.ID);
        // Drops what is cached of the ini file, so the import reads the entries just written.
        PrivateProfile::clearCache();
        return bits.CommonID;
    }
    // Imports one error message on bit 3 from a workbook of the user's.
    void importMessage(const char* name, const char* file)
    {
        Workbook book;
        // Row 0 carries the column names and row 1 the message, the same layout an export has.
        WorkbookSheet& sheet = book.addSheet(exchangeSheetName(ExchangeSheet::ERRORMSG));
        const QStringList header = exchangeColumnNames(ExchangeSheet::ERRORMSG);
        for (int c = 0; c < header.size(); ++c)
            sheet.setCell(0, c, header[c]);
        MessageExchangeValues m;
        m.name = QString::fromLatin1(name);
        m.text = QStringLiteral("Too hot: {A#Temperature}");
        // Each message imported here takes the same bit, so a second one clashes with the first
        // whatever its name is.
        m.bitOffset = 3;
        const QStringList row = exchangeRowERRORMSG(m);
        for (int c = 0; c < row.size(); ++c)
            sheet.setCell(1, c, row[c]);
        const QString workbook = dir.filePath(QLatin1String(file));
        // writeWorkbook() gives something true on failure, hence the EXPECT_FALSE.
        EXPECT_FALSE(writeWorkbook(workbook, book));
        // Queued before the command runs, as the file dialog opens inside it.
        prompts.answerText(workbook);
        OnImportPlugin(doc.get(), 31);
    }
    // The wizard finished as it opens; each import question goes to answer.
    void answerQuestions(const std::function<void(CImportColumnDlg&)>& answer)
    {
        // The callback is copied into the runner, which stays in use after this method has
        // returned. What the callback itself refers to must live in the test.
        SetModalRunner([answer](QDialog& dialog) {
            if (auto* question = qobject_cast<CImportColumnDlg*>(&dialog)) {
                // The callback has to close the question by clicking one of its buttons, since the
                // result is read straight afterwards.
                answer(*question);
                return question->result();
            }
            auto* wizard = qobject_cast<QWizard*>(&dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            wizard->show();
            // Next disappears on the last page, which ends the walk whatever the number of pages.
            // The wizard must be shown first, or no button counts as visible.
            while (wizard->button(QWizard::NextButton)->isVisible())
                wizard->next();
            wizard->button(QWizard::FinishButton)->click();
            return wizard->result();
        });
    }
    // Tells whether a library is loaded in this process by searching the Linux list of its memory
    // maps for the name. A list that can't be read counts as not loaded.
    static bool mapped(const char* library)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    XlsLines output;
    std::shared_ptr<LanguagePack> pack;
    QString savedProgramFolder;
    QString programFolder;
    QString path;
    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(XlsCommand, AWorkbookInTheExportLayoutImportsAndTheRecountFindsNothingToMend)
{
    // Settles the demo's own counters first, so whatever the recount at the end finds comes from
    // the import.
    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    Workbook book;
    // Adds a sheet with the column names in row 0 and the given rows from row 1 on. An empty list
    // leaves a sheet with a header only.
    const auto fill = [&](ExchangeSheet s, const QList<QStringList>& rows) {
        WorkbookSheet& sheet = book.addSheet(exchangeSheetName(s));
        const QStringList header = exchangeColumnNames(s);
        for (int c = 0; c < header.size(); ++c)
            sheet.setCell(0, c, header[c]);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.setCell(r + 1, c, rows[r][c]);
    };
    DmibExchangeValues valve{QStringLiteral("XValve"), QStringLiteral("XGroup"), 1, QStringLiteral("shut"),
                             QStringLiteral("open"), std::nullopt, QStringLiteral("a valve")};
    AmibExchangeValues level;
    level.name = QStringLiteral("XLevel");
    level.group1 = QStringLiteral("XGroup");
    level.type = 11;
    // The upper limit names a variable that stands one row further down, so the import has to
    // resolve a name it hasn't reached yet. The lower limit is a plain number.
    level.oplaus = QStringLiteral("XMax");
    level.uplaus = QStringLiteral("-5");
    AmibExchangeValues max;
    max.name = QStringLiteral("XMax");
    max.type = 3;
    SmibExchangeValues text{QStringLiteral("XText"), QString(), 1, QStringLiteral("abc"), 12, std::nullopt, {}};
    MessageExchangeValues alarm;
    alarm.name = QStringLiteral("XAlarm");
    alarm.text = QStringLiteral("Level {A#XLevel} with {D#XValve}");
    // With -1 the message belongs to no bit of an array; it must then refer to itself, as the
    // DDIBID check below shows.
    alarm.bitOffset = -1;
    alarm.errorGroup = 0x0003;
    fill(ExchangeSheet::SMIB, {exchangeRowSMIB(text)});
    fill(ExchangeSheet::AMIB, {exchangeRowAMIB(level), exchangeRowAMIB(max)});
    fill(ExchangeSheet::DMIB, {exchangeRowDMIB(valve)});
    // This sheet has no rows and so must bring no page, which leaves four steps with Next.
    fill(ExchangeSheet::STATUSMSG, {});
    fill(ExchangeSheet::ERRORMSG, {exchangeRowERRORMSG(alarm)});
    const QString workbook = dir.filePath(QStringLiteral("export.xlsx"));
    ASSERT_FALSE(writeWorkbook(workbook, book));

    prompts.answerText(workbook);
    int pages = 0;
    SetModalRunner([&](QDialog& dialog) {
        auto* wizard = qobject_cast<QWizard*>(&dialog);
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return int(QDialog::Rejected);
        wizard->show();
        while (wizard->button(QWizard::NextButton)->isVisible()) {
            wizard->next();
            ++pages;
        }
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result();
    });
    // Goes through the document's command routing, so the link from the menu command to the import
    // is tested as well.
    ASSERT_TRUE(doc->runCommand(Cmd::ImportExcel));
    EXPECT_EQ(pages, 4);  // digital, analog, string variables and error messages have rows
    const svAMIB x = named<svAMIB>(VAMIB_Def, QStringLiteral("XLevel"));
    const svAMIB xmax = named<svAMIB>(VAMIB_Def, QStringLiteral("XMax"));
    ASSERT_GT(x.CommonID, 0);
    // A limit is stored as a letter with a value: "A" and the id for a variable, so id 57 would
    // give A57, and "K" for a constant, so -5 gives K-5.
    EXPECT_EQ(x.Oplaus, QStringLiteral("A%1").arg(xmax.CommonID));
    EXPECT_EQ(x.Uplaus, QStringLiteral("K-5"));
    EXPECT_EQ(x.Type, 11);
    // The text "shut" is stored as a row of its own, and the variable keeps that row's id.
    EXPECT_GT(named<svDMIB>(VDMIB_Def, QStringLiteral("XValve")).Text_1ID, 0);
    EXPECT_EQ(named<svSMIB>(VSMIB_Def, QStringLiteral("XText")).Length, 12);
    const svERRORMSG a = named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("XAlarm"));
    EXPECT_EQ(a.DDIBID, a.CommonID);
    // Only group bits that the current device knows are kept: 3 with a device word of 1 would be
    // stored as 1.
    EXPECT_EQ(a.ErrorGroup, qint16(0x0003 & doc->currentDevice()->GetDescWord740()));

    CUpdateDatabase update;
    update.SetReportSwitch(1);
    // Answers the question the recount puts when its report is switched on.
    prompts.answer(1);
    EXPECT_EQ(update.Run(doc.get()), 0) << output.lines.join('\n').toStdString();
    EXPECT_EQ(update.ErrorCount(), 0);
}

TEST_F(XlsCommand, APlugInWorkbookImportsWithoutPagesAndHalfPlugInsAreLeftOut)
{
    addPlugins();
    const QString ioDyn = QString(doc->GetProjectFolder()) + QStringLiteral("ioDyn.xlsx");
    {
        QFile old(ioDyn);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The old file is made read-only, so the import has to replace it in spite of that. It holds 3
    // bytes, and a larger size below proves that it was replaced.
    QFile::setPermissions(ioDyn, QFile::ReadOwner);
    // The own format goes under the product's name that the branding gives.
    const QString savedProduct = g_strProductName;
    g_GetProductName(&g_strProductName);
    QStringList offered;
    // Any dialog other than the source choice is an error here: a plug-in's workbook imports
    // without the wizard.
    SetModalRunner([&](QDialog& dialog) {
        auto* choice = qobject_cast<CDlgImportPlugin*>(&dialog);
        EXPECT_NE(choice, nullptr) << "no page of the wizard may show";
        if (!choice)
            return int(QDialog::Rejected);
        for (int i = 0; i < choice->list()->count(); ++i)
            offered.append(choice->list()->item(i)->text());
        // Row 0 is the program's own format; row 1 is the one complete plug-in. The incomplete one
        // must not be in the list.
        choice->list()->setCurrentRow(1);
        choice->accept();
        return choice->result();
    });
    // Cleared first, so the check after the import shows whether that import changed anything.
    doc->SetModifiedFlag(false);
    // The mask lets only analog variables in, so nothing is imported, although the plug-in still
    // runs and writes its workbook.
    OnImportPlugin(doc.get(), ExchangeAnalog);  // the workbook holds digital variables only
    EXPECT_EQ(offered, (QStringList{QStringLiteral("XVL Text workbook"), QStringLiteral("Fixture tags")}));
    g_strProductName = savedProduct;
    EXPECT_FALSE(doc->IsModified());
    EXPECT_GT(QFileInfo(ioDyn).size(), 3);
    // (The full one links Qt, whose unique symbols keep it mapped after its close.)
    EXPECT_FALSE(mapped("IMP___xlshalf"));
    // The narrow mask was for that one call; the document still reports the full one.
    EXPECT_EQ(doc->importExportMask(), 31);

    // The same plug-in with the full mask now brings its digital variables in.
    OnImportPlugin(doc.get(), 31);
    EXPECT_GT(named<svDMIB>(VDMIB_Def, QStringLiteral("PlugA")).CommonID, 0);
    EXPECT_GT(named<svDMIB>(VDMIB_Def, QStringLiteral("PlugB")).CommonID, 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());  // no file dialog, no question for the later PlugA
}

TEST_F(XlsCommand, TheOwnFormatLeadsToTheFileDialogAndCancelDoesNothing)
{
    addPlugins();
    SetModalRunner([](QDialog& dialog) {
        auto* choice = qobject_cast<CDlgImportPlugin*>(&dialog);
        if (!choice)
            return int(QDialog::Rejected);
        // The program's own format means a workbook of the user's, so a file dialog must follow.
        // No file is queued for it, which stands for Cancel.
        choice->list()->setCurrentRow(0);
        choice->accept();
        return choice->result();
    });
    const int before = output.lines.size();
    OnImportPlugin(doc.get(), 31);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].kind, QStringLiteral("open"));
    EXPECT_EQ(output.lines.size(), before);

    // Cancel in the choice: not even the file dialog.
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    OnImportPlugin(doc.get(), 31);
    // Still the one prompt from the first call.
    EXPECT_EQ(prompts.prompts().size(), 1);
}

TEST_F(XlsCommand, AReplacedMessageGoesWithWhatItOwnedAndKeepsItsId)
{
    const qint32 bits = addDefaultStation();
    // The count before both imports. Each message text names Temperature once, so after the
    // replacement it may be higher by one and not by two.
    const qint16 used = named<svAMIB>(VAMIB_Def, QStringLiteral("Temperature")).UseCount;
    int questionsAsked = 0;
    answerQuestions([&](CImportColumnDlg& question) {
        ++questionsAsked;
        question.button(1)->click();  // overwrite
    });
    importMessage("HotOne", "one.xlsx");
    const svERRORMSG first = named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotOne"));
    ASSERT_GT(first.CommonID, 0);
    EXPECT_EQ(first.BitOffset, 3);
    EXPECT_EQ(first.PVID, bits);
    importMessage("HotTwo", "two.xlsx");
    // Only the second import meets a taken bit; the first found it free.
    EXPECT_EQ(questionsAsked, 1);
    const svERRORMSG second = named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotTwo"));
    EXPECT_EQ(second.CommonID, first.CommonID);
    // The old name is gone, so the row was overwritten and not joined by a second one.
    EXPECT_EQ(named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotOne")).CommonID, 0);
    CDaoUserRecordset list(VMIBLIST_Def, doc->GetDatabase());
    svMibList entry;
    int entries = 0;
    // The first Read() looks for the message's id; each Read(-1) goes on to its next entry until
    // the return value is no longer 0.
    for (int rc = list.Read(second.CommonID, &entry); rc == 0; rc = list.Read(-1, &entry))
        ++entries;
    // One variable in the text means one list entry. Two would mean that the entry of the replaced
    // message was left behind.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(named<svAMIB>(VAMIB_Def, QStringLiteral("Temperature")).UseCount, used + 1);
}

// The new row takes the old one's functions and help page over: they stay, and the
// recount finds every use counted (the help page, the bit array, what the functions name).
TEST_F(XlsCommand, AReplacedMessageKeepsItsFunctionsAndHelpPageAndTheRecountAgrees)
{
    ASSERT_EQ(CUpdateDatabase().Run(doc.get()), 0);
    const qint32 bits = addDefaultStation();
    answerQuestions([](CImportColumnDlg& question) { question.button(1)->click(); });
    importMessage("HotOne", "one.xlsx");
    svERRORMSG first = named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotOne"));
    ASSERT_GT(first.CommonID, 0);
    EXPECT_EQ(first.PVID, bits);
    // The user gives it a function and a help page, counted as the message sheet counts them.
    const qint32 pressure = named<svAMIB>(VAMIB_Def, QStringLiteral("Pressure")).CommonID;
    const qint32 details = named<svFTAST>(VFTAST_Def, QStringLiteral("Details")).CommonID;
    ASSERT_GT(pressure, 0);
    ASSERT_GT(details, 0);
    svFUNCT call;
    // The function hangs on the message through ParentID, and the message points back with the
    // same number in FktID below.
    call.ParentID = first.CommonID;
    call.Index = 1;
    call.FktID = 15;
    // The parameter names the variable by letter and id, so id 12 gives "A12;".
    call.FktParameter = QStringLiteral("A%1;").arg(pressure);
    ASSERT_EQ(doc->GetRecordsetForType(131)->Write(0, &call), 0);
    // The rows are written directly, past the code that would count uses, so both counters are
    // moved by hand: the variable the function names and the help page.
    ASSERT_GE(doc->GetStructSetForType('A')->MoveCounter(pressure, 1), 0);
    ASSERT_GE(doc->GetStructSetForType('P')->MoveCounter(details, 1), 0);
    first.FktID = first.CommonID;
    first.HelpID = details;
    ASSERT_EQ(doc->GetRecordsetForType('E')->Write(first.CommonID, &first), 0);
    // Every count settled before the replacement.
    CUpdateDatabase settle;
    settle.SetReportSwitch(1);
    prompts.answer(1);
    // The result isn't checked, because this run may still have something to mend; it only sets a
    // clean start for the replacement.
    settle.Run(doc.get());

    importMessage("HotTwo", "two.xlsx");
    const svERRORMSG second = named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotTwo"));
    ASSERT_EQ(second.CommonID, first.CommonID);
    // The stored row must carry on the old function link and help page, neither of which the
    // workbook mentions.
    EXPECT_EQ(second.FktID, first.CommonID);
    EXPECT_EQ(second.HelpID, details);
    svFUNCT kept;
    ASSERT_EQ(doc->GetRecordsetForType(131)->Read(second.FktID, &kept), 0) << "the functions stay";
    EXPECT_EQ(kept.FktParameter, call.FktParameter);

    CUpdateDatabase update;
    update.SetReportSwitch(1);
    prompts.answer(1);
    // A use counted twice or dropped during the replacement would turn up here as a mended
    // counter.
    EXPECT_EQ(update.Run(doc.get()), 0) << output.lines.join('\n').toStdString();
    EXPECT_EQ(update.ErrorCount(), 0);
}

// The clash box as the user meets it: the five answers once each in their order, a box
// that fits its question, and the question naming the stored message the row's bit
// offset belongs to, not the row's own name.
TEST_F(XlsCommand, TheClashBoxFitsItsTextAndNamesTheMessageThatHoldsTheBit)
{
    addDefaultStation();
    QStringList answers;
    QString text;
    bool fits = false;
    QList<int> defaults;
    answerQuestions([&](CImportColumnDlg& question) {
        // Shown first, because visibility and sizes mean nothing before the box is laid out.
        question.show();
        // One Enter answers for this object only, never for every one left.
        for (int k = 1; k <= 6; ++k)
            if (question.button(k)->isDefault())
                defaults << k;
        QStringList shown;
        // Six buttons are asked for but five are expected to show, so hidden ones are passed over
        // and the order of the numbers is the order of the answers.
        for (int k = 1; k <= 6; ++k)
            if (question.button(k)->isVisible())
                shown << question.button(k)->text();
        int visibleButtons = 0;
        // Counts each push button in the box, so one that isn't reachable through button() would
        // make the numbers differ.
        for (const QPushButton* b : question.findChildren<QPushButton*>())
            visibleButtons += b->isVisible();
        EXPECT_EQ(visibleButtons, shown.size()) << "no button beside the answers";
        answers = shown;
        const QLabel* label = question.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        text = label->text();
        // The label must be at least as high as its wrapped text needs at its present width, or
        // the last lines would be cut off.
        fits = label->height() >= label->heightForWidth(label->width()) && label->width() >= label->minimumWidth()
               && question.height() >= question.minimumSizeHint().height();
        // Closes the box. Without a click the runner would return a result nobody chose.
        question.button(2)->click();  // skip
    });
    importMessage("HotOne", "one.xlsx");
    // The callback fills the list only when a question comes up, so an empty list means that there
    // was none.
    EXPECT_TRUE(answers.isEmpty()) << "the first row clashes with nothing";
    importMessage("HotTwo", "two.xlsx");
    EXPECT_EQ(answers, (QStringList{loadText(5674), loadText(5676), loadText(739), loadText(5675), loadText(5677)}));
    EXPECT_EQ(defaults, QList<int>{1});
    EXPECT_TRUE(fits);
    // Both names must appear: the stored message that holds the bit and the row that wants it.
    for (const char* part : {"HotOne", "HotTwo", "bit offset 3"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << ": " << text.toStdString();
    // Skipped: the stored message stays, the row is not imported.
    EXPECT_GT(named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotOne")).CommonID, 0);
    EXPECT_EQ(named<svERRORMSG>(VERRORMSG_Def, QStringLiteral("HotTwo")).CommonID, 0);
}

}  // namespace
}  // namespace xlscommand_test
