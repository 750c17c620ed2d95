// The target system sheet: the model list, applying a model with its keys and functions,
// the configuration and driver pages, and the new-project wizard walked end to end.
#include "StationFixture.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CPageStationBase.h"
#include "CPageTargetPc.h"
#include "CSheetLnguDef.h"
#include "CSheetTargetSystem.h"
#include "CPageFunction.h"
#include "CSheetWindow.h"
#include "FunctionPageModel.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "ModalDialogs.h"
#include "CCBObjektNameEdit.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "PropertySheet.h"
#include "SharedVocabulary.h"
#include "TargetPagesModel.h"
#include "TargetSystemChoice.h"
#include "TargetSystemModel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QLabel>
#include <QTabBar>
#include <QTextStream>

namespace {

// Covers the choice of a target system from the rules and page models up to the complete wizard.
// The model tests initialise a model on the fixture's document, select or type something, let
// ApplyDevice or Exchange check it, and then look at the project record and the key, function,
// driver and port tables. The sheet tests build CSheetTargetSystem in one of its modes and watch
// which pages exist and what they show. The last test answers the modal wizard through a runner
// and inspects the project it made. Several tests change state outside the fixture, such as the
// active document, the page factories or the status bar pointer, and have to put it back.
class TargetSystemTest : public StationFixture {
protected:
    // The base fixture runs first because it supplies the plug-in folder. The function files are
    // copied there, so a test can add its own without touching the program's folder.
    void SetUp() override
    {
        StationFixture::SetUp();
        // The program's function folder beside the plug-in.
        QDir(plugins.path()).mkdir(QStringLiteral("Funct"));
        functFolder = plugins.filePath(QStringLiteral("Funct"));
        for (const QString& name : QDir(QStringLiteral(VISTREL_BIN_DIR "/Funct")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(VISTREL_BIN_DIR "/Funct/") + name, functFolder + u'/' + name);
    }
    // A runner set by a test refers to that test's local variables. Removing it here also covers a
    // test that an ASSERT ended early.
    void TearDown() override
    {
        SetModalRunner(nullptr);
        StationFixture::TearDown();
    }
    // The ASSERT leaves just this helper, not the test that calls it; the failure is still
    // recorded.
    void writeFunctionFile(const QString& name, const QString& text)
    {
        QFile file(functFolder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Walks the table with Read(-2) for the first row and Read(-3) for each next one until the
    // result is not 0. The requery comes first so that rows written through the model are seen.
    // Rows without a positive CommonID are skipped.
    QList<svFASTKEY> keys()
    {
        QList<svFASTKEY> rows;
        CDaoUserRecordset* set = doc->recordset(TabFastKey);
        set->Requery();
        svFASTKEY row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            if (row.CommonID > 0)
                rows.append(row);
        return rows;
    }
    // Returns -1 after recording a failure, so a caller must check the result before using it as
    // an index.
    int entryOf(const TargetSystemModel& model, const QString& name)
    {
        for (int i = 0; i < model.entries.size(); ++i)
            if (model.entries[i].modelName == name)
                return i;
        ADD_FAILURE() << name.toStdString();
        return -1;
    }
    QString promptTrace() const
    {
        QString t;
        for (const auto& p : prompts.prompts())
            t += QStringLiteral("\n  %1: %2 | %3").arg(p.kind, p.caption, p.text);
        return t;
    }
    // Adds one for each prompt that contains the text, so a test can demand exactly one message
    // and catch a repeated one.
    int promptsWith(const QString& text) const
    {
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.text.contains(text);
        return n;
    }

    // The same walk as keys(), but on a document the test made itself, where just the number
    // matters.
    static int keysOf(CVisuDoc* made)
    {
        int n = 0;
        CDaoUserRecordset* set = made->recordset(TabFastKey);
        set->Requery();
        svFASTKEY row;
        for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
            n += row.CommonID > 0;
        return n;
    }

    QString functFolder;
};

TEST(TargetSystemRules, KeyExtAndStationKinds)
{
    // The cases sit on the edges of three blocks of sixteen codes: 0x90 to 0x9F give 0x80, 0xA0 to
    // 0xAF give 0xC0, 0xB0 to 0xBF give 0x40. The neighbours 0x8F and 0xC0 give 0.
    const struct {
        int code;
        int ext;
    } keys[] = {{0xB0, 0x40}, {0xBF, 0x40}, {0x90, 0x80}, {0x9F, 0x80}, {0xA0, 0xC0}, {0xAF, 0xC0}, {0x8F, 0}, {0xC0, 0}, {0x70, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(KeyExtForCode(quint8(k.code)), k.ext) << k.code;
    // The second argument, 7, is the fallback. Values 1 and 8 map to 30 and 37, 600 and 603 to 45
    // and 48, while values outside the known ones, such as 0, 9 or 502, return the fallback
    // unchanged.
    const struct {
        int value;
        int kind;
    } kinds[] = {{1, 30}, {8, 37}, {100, 38}, {101, 39}, {200, 44}, {500, 40}, {501, 41},
                 {600, 45}, {603, 48}, {502, 7}, {503, 7}, {0, 7}, {9, 7}};
    for (const auto& k : kinds)
        EXPECT_EQ(StationKindForPortValue(k.value, 7), k.kind) << k.value;
}

TEST(TargetSystemRules, PreselectionTakesTheFirstMatchAfterTheFirstEntry)
{
    QList<sTargetEntry> entries(4);
    const char* names[] = {"A", "B", "A", "B"};
    for (int i = 0; i < 4; ++i)
        entries[i].modelName = QString::fromLatin1(names[i]);
    // The search starts behind entry 0. In A, B, A, B the name "A" therefore gives 2, not 0.
    EXPECT_EQ(PreselectTargetEntry(entries, QStringLiteral("B")), 1);
    EXPECT_EQ(PreselectTargetEntry(entries, QStringLiteral("A")), 2);
    // With A, B left there is no "A" behind the first entry, and the result falls back to 0. An
    // unknown name gives 0 too, so 0 does not prove a match.
    entries.resize(2);
    EXPECT_EQ(PreselectTargetEntry(entries, QStringLiteral("A")), 0);
    EXPECT_EQ(PreselectTargetEntry(entries, QStringLiteral("X")), 0);
}

// The property sheet as a wizard: Back, Next and Finish in place of OK and Apply.
TEST(WizardMode, ButtonsFollowThePageAndFinishEndsWith12325)
{
    // A page whose refusal can be switched: OnKillActive returning false is what keeps the sheet
    // from leaving it.
    class Page : public PropertyPage {
    public:
        bool OnKillActive() override { return !refuse; }
        bool refuse = false;
    };
    viewTestApp();
    PropertySheet sheet(QStringLiteral("Wizard"));
    Page pages[3];
    for (Page& page : pages)
        sheet.AddPage(&page, QStringLiteral("P"));
    // Wizard mode is set after the pages are added and before the sheet is shown, so the first
    // look at the buttons already sees the wizard's set.
    sheet.SetWizardMode();
    sheet.show();
    EXPECT_FALSE(sheet.okButton()->isVisible());
    EXPECT_FALSE(sheet.applyButton()->isVisible());
    EXPECT_FALSE(sheet.tabBar()->isVisible());
    EXPECT_FALSE(sheet.backButton()->isEnabled());
    EXPECT_TRUE(sheet.nextButton()->isEnabled());
    EXPECT_FALSE(sheet.finishButton()->isEnabled());
    // A refusing page holds the wizard: WizardGoNext reports false and the index stays 0.
    pages[0].refuse = true;
    EXPECT_FALSE(sheet.WizardGoNext());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    pages[0].refuse = false;
    ASSERT_TRUE(sheet.WizardGoNext());
    EXPECT_TRUE(sheet.backButton()->isEnabled());
    ASSERT_TRUE(sheet.WizardGoNext());
    EXPECT_FALSE(sheet.nextButton()->isEnabled());
    EXPECT_TRUE(sheet.finishButton()->isEnabled());
    // Finish asks the last page as well, so a refusal there keeps the wizard open just as it does
    // for Next.
    pages[2].refuse = true;
    EXPECT_FALSE(sheet.WizardDoFinish());
    pages[2].refuse = false;
    ASSERT_TRUE(sheet.WizardDoFinish());
    EXPECT_EQ(sheet.result(), PropertySheet::WizardFinishResult);
    // The pages were declared after the sheet and are destroyed before it. Taking them out first
    // leaves the sheet without pointers to pages that are gone.
    for (Page& page : pages)
        sheet.RemovePage(&page);
}

TEST_F(TargetSystemTest, OnlyVersionTwoModelsInAscendingOrder)
{
    const QList<sTargetEntry> entries = BuildTargetEntries(doc->deviceList());
    ASSERT_GT(entries.size(), 2);
    // Sorted by library file, then by model number within a file. Both comparisons are strict, so
    // an entry listed twice would fail as well.
    for (int i = 1; i < entries.size(); ++i) {
        const int byName = entries[i - 1].fileName.compare(entries[i].fileName);
        EXPECT_TRUE(byName < 0 || (byName == 0 && entries[i - 1].model < entries[i].model)) << i;
    }
    for (const sTargetEntry& entry : entries)
        EXPECT_TRUE(IsUsableDevice(doc->deviceList().FindDevice(entry.fileName, entry.modelName)));

    // A folder without plug-ins gives an empty list. The flag starts as true, so the check proves
    // that the call really writes it.
    CDeviceDllList empty(dir.path());
    bool any = true;
    EXPECT_TRUE(BuildTargetEntries(empty, &any).isEmpty());
    EXPECT_FALSE(any);
}

// Without a picture from the library each model's front is drawn from its description, so
// that the list tells the models apart.
TEST_F(TargetSystemTest, TheModelListDrawsEachFrontFromItsLibrary)
{
    CSheetTargetSystem sheet(QStringLiteral("W"), doc.get(), TargetSheetMode::NewProject);
    const TargetSystemModel& model = sheet.targetModel();
    const QListWidget* list = sheet.targetPage()->list();
    // One text panel with keys and one model that has softkeys but no keys. Their descriptions
    // must come through from the libraries, since the front is drawn from them.
    const int text = entryOf(model, QStringLiteral("QP-21")), visu = entryOf(model, QStringLiteral("QP-60"));
    ASSERT_GE(text, 0);
    ASSERT_GE(visu, 0);
    EXPECT_EQ(model.entries[text].keys.size(), 16);
    EXPECT_EQ(model.entries[text].colors, 1);
    EXPECT_TRUE(model.entries[visu].keys.isEmpty());
    EXPECT_EQ(model.entries[visu].softkeys, 10);

    QList<QImage> pictures;
    for (const char* name : {"QP-21", "QP-41", "QP-23", "QP-51", "QP-53", "QP-60", "rv-14"}) {
        const int row = entryOf(model, QString::fromLatin1(name));
        ASSERT_GE(row, 0);
        // An entry with a picture of its own would not test the drawing, so each model must come
        // without one.
        ASSERT_TRUE(model.entries[row].picture.isEmpty()) << name;
        const QImage picture = list->item(row)->icon().pixmap(list->iconSize()).toImage();
        // Each picture is compared with all those before it, so two equal fronts are found
        // wherever they stand in the list.
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << name;
        pictures.append(picture);
    }
    sheet.reject();
}

TEST_F(TargetSystemTest, NoModelsShowsTheMessageAndCancels)
{
    // The project is held by one document at a time.
    appContext().activeDocument = nullptr;
    // The document goes after the application's pointer to it has been cleared, so that the
    // pointer does not outlive it. This also frees the project for the second document, which is
    // made on a folder without device libraries.
    doc.reset();
    CVisuDoc lonely(dir.path());
    ASSERT_TRUE(lonely.OpenDatabase(demoPath()));
    EXPECT_EQ(RunTargetSystemSheet(&lonely, TargetSheetMode::Properties), 0);
    EXPECT_EQ(promptsWith(loadText(targetsys::TextNoModels)), 1);
}

TEST_F(TargetSystemTest, TheCurrentModelChangesOnlyTheTargetFields)
{
    TargetSystemModel model;
    model.Init(doc.get(), TargetSheetMode::Properties);
    // The function files are looked for below this folder, so it points to the copies made in
    // SetUp.
    model.programFolder = plugins.path();
    const QString current = doc->currentDevice()->GetModelName();
    model.selected = entryOf(model, current);
    const QList<svFASTKEY> before = keys();
    svCommon& info = doc->projectInfo();
    // With the flag at 0 the project counts as set up already. Creation date and StdobjID get
    // marked values, so an unwanted reset would show.
    info.IsFirstTime = 0;
    // Changed to upper case on purpose: applying the same model must still write the library's
    // name as the device gives it.
    info.TargetDLL = info.TargetDLL.toUpper();
    info.CreationDate = QStringLiteral("01.02.2003");
    info.StdobjID = 77;
    ASSERT_EQ(model.ApplyDevice(), 0);
    EXPECT_EQ(info.TargetDLL, doc->currentDevice()->GetFileName());
    EXPECT_EQ(info.CreationDate, u"01.02.2003");
    EXPECT_EQ(info.StdobjID, 77);
    EXPECT_EQ(keys().size(), before.size());
    // The first time the date is set and the flag cleared.
    info.IsFirstTime = 1;
    ASSERT_EQ(model.ApplyDevice(), 0);
    EXPECT_EQ(info.CreationDate, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(info.IsFirstTime, 0);
    // Applying the model the project already has neither adds nor removes key records, whatever
    // the flag says.
    EXPECT_EQ(keys().size(), before.size());
}

TEST_F(TargetSystemTest, ANewModelKeepsSharedKeysAndAddsFunctions)
{
    TargetSystemModel model;
    model.Init(doc.get(), TargetSheetMode::Properties);
    model.programFolder = plugins.path();
    // One key record the new model lacks, one it shares.
    CDaoUserRecordset* set = doc->recordset(TabFastKey);
    // Starts from what Read gives for id 0, then sets a fresh CommonID, name and key code, and
    // writes the row as a new one. The id is returned so that the test can recognise the record
    // later.
    const auto addKey = [&](quint8 code, const QString& name) {
        svFASTKEY k;
        set->Read(0, &k);
        k.CommonID = doc->GetNewMasterID();
        k.ID = 0;
        k.Name = name;
        k.Key = code;
        EXPECT_EQ(set->Write(0, &k), 0);
        return k.CommonID;
    };
    // The loop runs over the list that keys() returned, not over the table, so deleting rows does
    // not disturb it. Afterwards the two added keys are the whole table.
    for (const svFASTKEY& k : keys())
        set->Del(k.CommonID, 0, true);
    const qint32 lacking = addKey(0x05, QStringLiteral("Lacking"));
    const qint32 shared = addKey(0x70, QStringLiteral("Shared"));
    // Another graphic model with keys.
    int other = -1;
    // Takes the last entry that fits, not the first: a different device with at least three keys,
    // so that the second key can be examined below.
    for (int i = 0; i < model.entries.size(); ++i) {
        CDeviceDll* d = doc->deviceList().FindDevice(model.entries[i].fileName, model.entries[i].modelName);
        if (d && d != doc->currentDevice() && d->GetKeyCount() >= 3)
            other = i;
    }
    ASSERT_GE(other, 0);
    model.selected = other;
    doc->projectInfo().IsFirstTime = 0;
    ASSERT_EQ(model.ApplyDevice(), 0);
    EXPECT_EQ(doc->projectInfo().TargetDevice.trimmed(), model.entries[other].modelName);
    const QList<svFASTKEY> after = keys();
    CDeviceDll* device = doc->currentDevice();
    // The count matches the new device exactly: the key it lacks is gone, the shared one is not
    // doubled and the missing ones are added.
    EXPECT_EQ(after.size(), device->GetKeyCount());
    bool sharedKept = false;
    for (const svFASTKEY& k : after) {
        EXPECT_NE(k.CommonID, lacking);
        // The same id with the same name shows that the record itself was kept, not deleted and
        // made anew from the device's description.
        if (k.CommonID == shared)
            sharedKept = k.Name == u"Shared";
    }
    EXPECT_TRUE(sharedKept);
    // The second key (SetBit) got its function with the file's default conditions.
    const auto second = std::find_if(after.begin(), after.end(), [](const svFASTKEY& k) { return k.Key == 0x71; });
    ASSERT_NE(second, after.end());
    // The key's FktID is the id of a row in the function table, which the read below follows.
    ASSERT_GT(second->FktID, 0);
    svFUNCT function;
    ASSERT_EQ(doc->recordset(TabFunct)->Read(second->FktID, &function), 0);
    EXPECT_EQ(function.FktFile, u"SetBit.fct");
    EXPECT_EQ(function.Index, 1);
    // The key carries a copy of the function's description, so the two texts must agree.
    EXPECT_EQ(second->FuncDesc, function.Description);
    EXPECT_FALSE(function.Description.isEmpty());
}

TEST_F(TargetSystemTest, FunctionFilesNumbersConditionsAndMissingFiles)
{
    TargetSystemModel model;
    model.Init(doc.get(), TargetSheetMode::Properties);
    model.programFolder = plugins.path();
    // The key picks the line of the file that holds the name: "GB=Gap" gives the description
    // "Gap".
    model.languageKey = QStringLiteral("GB");
    // The number is hexadecimal, so 1A is read as 26. The conditions go from 1 straight to 3;
    // reading stops at the missing 2, and OnKeyReleased is not set although the file gives it a
    // default.
    writeFunctionFile(QStringLiteral("GAP.FCT"), QStringLiteral("[Function]\nNumber=1A\nGB=Gap\n"
                                                                "[Condition1]\nValue=OnKeyPressed\nDefault=1\n"
                                                                "[Condition3]\nValue=OnKeyReleased\nDefault=1\n"));
    sKeyEntry key;
    key.functionFile = QStringLiteral("gap.fct");  // found case-blind
    svFUNCT function;
    ASSERT_TRUE(model.LoadKeyFunction(key, function));
    EXPECT_EQ(function.FktID, 26);
    EXPECT_EQ(key.key.FuncDesc, u"Gap");
    const int pressed = FindFunctionEvent(QStringLiteral("OnKeyPressed"));
    const int released = FindFunctionEvent(QStringLiteral("OnKeyReleased"));
    // FindFunctionEvent gives a bit position that may lie in either word, so State becomes the
    // lower and State1 the upper half of one 64-bit mask. Going through quint32 first keeps a set
    // top bit of State from spreading into the upper half.
    const quint64 mask = quint64(quint32(function.State)) | (quint64(quint32(function.State1)) << 32);
    EXPECT_TRUE(mask & (quint64(1) << pressed));
    EXPECT_FALSE(mask & (quint64(1) << released)) << "condition 3 after a gap is not read";

    sKeyEntry missing;
    missing.functionFile = QStringLiteral("NOSUCH.FCT");
    // The description starts as the file name. A failed load clears functionFile but leaves this
    // text, so the key still shows what it was meant to call.
    missing.key.FuncDesc = missing.functionFile;
    svFUNCT none;
    EXPECT_FALSE(model.LoadKeyFunction(missing, none));
    EXPECT_TRUE(missing.functionFile.isEmpty());
    // The description keeps what the key held: the file's name.
    EXPECT_EQ(missing.key.FuncDesc, u"NOSUCH.FCT");
    EXPECT_EQ(promptsWith(QStringLiteral("NOSUCH.FCT")), 1);
    // A name that leaves the folder is never looked for outside it.
    sKeyEntry outside;
    // The path leads back to a file that exists and loads under its plain name. The refusal
    // therefore comes from the form of the name, not from a missing file.
    outside.functionFile = QStringLiteral("../Funct/GAP.FCT");
    EXPECT_FALSE(model.LoadKeyFunction(outside, none));
    // An empty name fails quietly.
    sKeyEntry empty;
    // Cleared so that the message about the missing file is not counted against the empty name.
    prompts.clear();
    EXPECT_FALSE(model.LoadKeyFunction(empty, none));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(TargetSystemTest, ConfigurationMachineTextAndVariables)
{
    svCommon& info = doc->projectInfo();
    info.IsFirstTime = 0;
    // The text is stored at a fixed length of 20 characters: twenty letters stay as they are,
    // "Press" gets 15 blanks behind it.
    const struct {
        QString typed;
        QString stored;
    } texts[] = {{QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("ABCDEFGHIJKLMNOPQRST")},
                 {QStringLiteral("Press"), QStringLiteral("Press") + QString(15, u' ')}};
    for (const auto& t : texts) {
        TargetConfigModel model;
        model.Init(doc.get(), QStringLiteral("QP"));
        model.machineText = t.typed;
        model.StoreTarget();
        EXPECT_EQ(info.MachineText, t.stored);
    }
    // Twenty blanks count as no text. The model's name is then proposed, and as long as nobody has
    // edited it the proposal follows the model when the page is shown again.
    info.MachineText = QString(20, u' ');
    TargetConfigModel blank;
    blank.Init(doc.get(), QStringLiteral("Model-X"));
    EXPECT_FALSE(blank.machineTextEdited);
    EXPECT_EQ(blank.machineText, u"Model-X");
    blank.OnActive(QStringLiteral("Model-Y"));
    EXPECT_EQ(blank.machineText, u"Model-Y");

    // The mode variable: counted when chosen, released when cleared.
    CNameList* analog = doc->nameList(TabAmib);
    // The list is read before it is counted, and index 1 is used below, hence the check for more
    // than one entry.
    analog->GetList();
    ASSERT_GT(analog->GetCount(), 1);
    const qint32 id = qint32(analog->GetID(1));
    const QString name = analog->GetName(1);
    // Reads the record anew on each call, so it shows the count as stored.
    const auto uses = [&] {
        svAMIB row;
        doc->recordset(TabAmib)->Read(id, &row);
        return row.UseCount;
    };
    TargetConfigModel model;
    model.Init(doc.get(), QString());
    // Exchange turns the names of the boxes into ids, and StoreTarget writes them and moves the
    // use counts, so they are called in this order. An empty name stands for no variable.
    QString names[TargetConfigModel::ComboCount] = {name, {}, {}, {}};
    ASSERT_EQ(model.Exchange(names, 0), 0);
    const int before = uses();
    // Storing adds one use to the chosen variable. Clearing the name and storing again sets ModeID
    // to 0 and takes that use back, so the count ends where it began.
    model.StoreTarget();
    EXPECT_EQ(info.ModeID, id);
    EXPECT_EQ(uses(), before + 1);
    names[0].clear();
    ASSERT_EQ(model.Exchange(names, 0), 0);
    model.StoreTarget();
    EXPECT_EQ(info.ModeID, 0);
    EXPECT_EQ(uses(), before);

    // A name that does not exist stops the exchange with 1503 and one message naming it. Nothing
    // is stored after that.
    names[1] = QStringLiteral("NoSuchVariable");
    EXPECT_EQ(model.Exchange(names, 0), 1503);
    EXPECT_EQ(promptsWith(QStringLiteral("NoSuchVariable")), 1);
}

TEST_F(TargetSystemTest, ConfigurationOptionFollowsTheDevice)
{
    TargetConfigModel model;
    // Set before Init, which takes the option from the project. The value 3 has the lowest bit set
    // too, and StoreTarget must leave that bit alone.
    doc->projectInfo().SortFlag = 3;
    model.Init(doc.get(), QString());
    EXPECT_TRUE(model.option);
    model.OnActive(QString());
    EXPECT_EQ(model.optionEnabled, doc->currentDevice()->GetDescInt1340() != 0);
    // A device without the option does not just disable the box, it clears the value as well.
    if (!model.optionEnabled) {
        EXPECT_FALSE(model.option);
    }
    model.StoreTarget();
    EXPECT_EQ(doc->projectInfo().SortFlag & 1, 1) << "the bank-mode bit stays";
}

TEST_F(TargetSystemTest, DriverPageProtocolsPortsAndStationKind)
{
    TargetDriverModel model;
    model.Setup(doc.get());
    int asked = 0;
    int answer = 1;
    // Takes the place of the protocol plug-ins. Code -1 asks whether a protocol runs on a port,
    // with the port in data; without data the answer is no. Changing "answer" later turns the same
    // pair from accepted to refused.
    model.pluginAnswer = [&](int, int code, void* data) {
        ++asked;
        EXPECT_EQ(code, -1);
        return data ? answer : 0;
    };
    ASSERT_TRUE(model.FillLists());
    ASSERT_FALSE(model.ports.isEmpty());
    EXPECT_EQ(model.ports[0].data, 1);
    // "S5-L1-RK" is not offered: the first protocol.
    EXPECT_EQ(model.protocolSelected, 0);
    EXPECT_TRUE(model.driverName.startsWith(model.ports[model.portSelected].text + u'-'));
    for (const auto& p : model.protocols)
        EXPECT_GE(p.data % 1000, 100);

    // The pair is refused after the lists were filled, so Exchange must ask again and not rely on
    // the preselection. It returns 1544 and names the protocol in one message.
    answer = 0;
    EXPECT_EQ(model.Exchange(), 1544);
    EXPECT_EQ(promptsWith(model.protocols[0].text), 1);
    answer = 1;
    // Reset to 0 so that the value found afterwards can come from Exchange alone. The first port
    // has the value 1, and by the rule tested above that is station kind 30, which is also
    // remembered for the port.
    doc->setCurrentObjectType(0);
    ASSERT_EQ(model.Exchange(), 0);
    EXPECT_EQ(doc->currentObjectType(), 30);
    EXPECT_EQ(model.rememberedPort, 30);

    // A driver name that is taken.
    model.driverName = QStringLiteral("DriverA");
    // Marks the name as typed by the user; a typed name that another driver has already is refused
    // with 1558.
    model.nameEdited = true;
    EXPECT_EQ(model.Exchange(), 1558);

    model.driverName = QStringLiteral("NewDriver");
    ASSERT_EQ(model.Exchange(), 0);
    // Storing follows a successful Exchange and writes driver and port together.
    ASSERT_EQ(model.StoreDriver(true), 0);
    const svDRIVER stored = driverRow(model.driver.CommonID);
    EXPECT_EQ(stored.Name, u"NewDriver");
    EXPECT_EQ(stored.FilecodeType, quint8('K'));
    EXPECT_TRUE(stored.Filecode.startsWith(u'K'));
    svPORT port;
    ASSERT_EQ(doc->recordset(TabPort)->Read(model.port.CommonID, &port), 0);
    // The two rows point at each other: the port holds the driver's id and the driver holds the
    // port's, so neither may be written without the other being updated.
    EXPECT_EQ(port.DriverID, stored.CommonID);
    EXPECT_EQ(stored.PortID, port.CommonID);
}

// The preselection never offers a pair the exchange refuses: the port stays when a
// protocol runs on it, else the protocol stays and the port moves.
TEST_F(TargetSystemTest, DriverPagePreselectsAPairThatRunsTogether)
{
    // A first model whose plug-in agrees to everything shows which protocols and ports are on
    // offer. The cases are then built from real numbers instead of fixed ones.
    TargetDriverModel probe;
    probe.Setup(doc.get());
    probe.pluginAnswer = [](int, int, void*) { return 1; };
    ASSERT_TRUE(probe.FillLists());
    ASSERT_GE(probe.protocols.size(), 2);
    ASSERT_GE(probe.ports.size(), 2);
    const int first = probe.protocols[0].data, lastPort = probe.ports.last().data;

    struct Case {
        const char* name;
        std::function<bool(int protocol, int port)> runs;
        int protocol, port;  // expected selections
    };
    // With the first protocol refused everywhere, port 0 stays and protocol 1 is chosen. If the
    // first protocol runs on the last port alone and no other protocol runs at all, port 0 has
    // nothing to offer: protocol 0 stays and the port moves to the end of the list.
    const Case cases[] = {
        {"first pair runs", [](int, int) { return true; }, 0, 0},
        {"another protocol on the port", [&](int protocol, int) { return protocol != first; }, 1, 0},
        {"the protocol on another port", [&](int protocol, int port) { return protocol == first && port == lastPort; },
         0, int(probe.ports.size()) - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetDriverModel model;
        model.Setup(doc.get());
        // Hands the question to the case's rule, with the port read through the data pointer.
        // Without data there is no port to judge, so the answer is no.
        model.pluginAnswer = [&](int protocol, int, void* data) {
            return data && c.runs(protocol, *static_cast<qint32*>(data)) ? 1 : 0;
        };
        ASSERT_TRUE(model.FillLists());
        EXPECT_EQ(model.protocolSelected, c.protocol);
        EXPECT_EQ(model.portSelected, c.port);
        // The point of the preselection: whatever it picked must pass the exchange unchanged, and
        // without a message about the pair.
        EXPECT_EQ(model.Exchange(), 0);
        EXPECT_EQ(promptsWith(loadText(targetsys::TextProtocolPort).left(12)), 0);
    }

    // The program's own plug-ins: what the wizard shows first is accepted.
    TargetDriverModel real;
    // No answer function is set here, so the plug-ins themselves are asked.
    real.Setup(doc.get());
    ASSERT_TRUE(real.FillLists());
    EXPECT_EQ(real.Exchange(), 0) << str(real.protocols[real.protocolSelected].text) << " on "
                                  << str(real.ports[real.portSelected].text);
}

TEST_F(TargetSystemTest, NoProtocolOfferedCancelsTheWizard)
{
    appContext().activeDocument = nullptr;
    doc.reset();
    // A document without PLC plug-ins.
    const auto plugins = transferServices().makePlcDriverList;
    // The factory is missing just while this document is constructed, which is enough to leave it
    // without plug-ins. It is put back at once so that documents made later get theirs.
    transferServices().makePlcDriverList = nullptr;
    CVisuDoc bare(QStringLiteral(VISTREL_BIN_DIR));
    transferServices().makePlcDriverList = plugins;
    ASSERT_TRUE(bare.OpenDatabase(demoPath()));
    TargetDriverModel model;
    model.Setup(&bare);
    // With nothing to offer, FillLists reports false and leaves the list of protocols empty.
    EXPECT_FALSE(model.FillLists());
    EXPECT_TRUE(model.protocols.isEmpty());

    CSheetTargetSystem sheet(QStringLiteral("W"), &bare, TargetSheetMode::NewProject);
    sheet.show();
    // Showing the driver page is what ends the wizard: the sheet is rejected as soon as the page
    // finds no protocol. One message is allowed for the whole test, the direct call above
    // included.
    sheet.SetActivePage(sheet.driverPage());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(promptsWith(loadText(targetsys::TextNoProtocol)), 1);
}

// The pages that follow the chosen family: address definition for text and graphic panels,
// the family's language page unless its table already holds 32 languages.
TEST_F(TargetSystemTest, FamilyPagesFollowTheChosenModel)
{
    CSheetTargetSystem sheet(QStringLiteral("W"), doc.get(), TargetSheetMode::NewProject);
    // Selects the first model of a family in the list and applies it as the wizard would. A family
    // without a model is a failure, and 0 is returned.
    const auto choose = [&](int family) {
        for (int i = 0; i < sheet.targetModel().entries.size(); ++i)
            if (sheet.targetModel().entries[i].family == family) {
                sheet.targetPage()->list()->setCurrentRow(i);
                return sheet.OnDeviceChosen();
            }
        ADD_FAILURE() << family;
        return 0;
    };
    // The order matters: the address page is there for family 1, has to go for family 3 and must
    // return for family 2, all within one sheet.
    const struct {
        int family;
        bool address;
        LanguageDefModel::Kind kind;
    } cases[] = {{1, true, LanguageDefModel::Kind::TextPanel},
                 {3, false, LanguageDefModel::Kind::Generic},
                 {2, true, LanguageDefModel::Kind::Graphic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        choose(c.family);
        // The page object may exist without being part of the sheet, so both are asked.
        EXPECT_EQ(sheet.addressPage() && sheet.HasPage(sheet.addressPage()), c.address);
        ASSERT_NE(sheet.languageModel(), nullptr);
        EXPECT_EQ(sheet.languageModel()->kind(), c.kind);
        // The language page stays last even when the address page is added again after it had been
        // removed.
        EXPECT_EQ(sheet.GetPage(sheet.GetPageCount() - 1), static_cast<PropertyPage*>(sheet.languagePage()));
        if (c.kind == LanguageDefModel::Kind::TextPanel) {
            // Reached in the wizard, the shown set counts as chosen.
            EXPECT_FALSE(sheet.languageModel()->setChanged);
            // Called directly instead of walking the wizard to this page. Showing it is enough to
            // mark the set as chosen, so a user who just goes on still gets the set that is
            // displayed.
            sheet.languagePage()->OnSetActive();
            EXPECT_TRUE(sheet.languageModel()->setChanged);
            EXPECT_EQ(sheet.languageModel()->setNames.size(), 3);
        }
    }

    // A full table: a new sheet leaves the graphic language page out.
    CDaoUserRecordset* languages = doc->recordset(TabLnguDef);
    svLNGUDEFTAB row;
    languages->Read(0, &row);
    // Counts on from the rows already there up to MaxLanguages + 1 inclusive, which leaves
    // MaxLanguages + 2 rows in the table, past the limit. Each row needs a new id, or it would
    // overwrite the one before.
    for (int n = int(languages->GetRecordCount()); n <= langdef::MaxLanguages + 1; ++n) {
        row.CommonID = doc->GetNewMasterID();
        row.Name = QStringLiteral("L%1").arg(n);
        ASSERT_EQ(languages->Write(row.CommonID, &row), 0);
    }
    // A new sheet is needed because the first one already has its language page.
    CSheetTargetSystem full(QStringLiteral("W"), doc.get(), TargetSheetMode::NewProject);
    for (int i = 0; i < full.targetModel().entries.size(); ++i)
        if (full.targetModel().entries[i].family == 2) {
            full.targetPage()->list()->setCurrentRow(i);
            break;
        }
    full.OnDeviceChosen();
    // Just the language page is left out; the address page of the graphic panel is not affected by
    // the full table.
    EXPECT_EQ(full.languagePage(), nullptr);
    EXPECT_TRUE(full.HasPage(full.addressPage()));
}

// The main window's pane 3 names the model the list shows; a sheet left without taking it
// gives the pane back to the project's model (properties) or to what it showed (wizard).
TEST_F(TargetSystemTest, StatusPaneThreeFollowsTheModelList)
{
    // A bare window takes the place of the main window. The label is found by its object name, so
    // "Pane3" must stay as it is.
    QMainWindow window;
    auto* pane = new QLabel(window.statusBar());
    pane->setObjectName(QStringLiteral("Pane3"));
    window.statusBar()->addPermanentWidget(pane);
    g_pwndStatusBar = window.statusBar();
    // Finds a row whose model name differs from the selected one, so that moving to it must change
    // the pane. It returns -1 if there is none.
    const auto otherRow = [](CSheetTargetSystem& sheet) {
        const TargetSystemModel& model = sheet.targetModel();
        for (int i = 0; i < model.entries.size(); ++i)
            if (model.entries[i].modelName != model.entries[model.selected].modelName)
                return i;
        return -1;
    };
    ASSERT_NE(doc->currentDevice(), nullptr);
    const QString projectModel = doc->currentDevice()->GetModelName();
    // A marker text: finding the selected model's name right after construction proves that the
    // sheet wrote to the pane before the user did anything.
    pane->setText(QStringLiteral("Before"));
    {
        CSheetTargetSystem sheet(QStringLiteral("T"), doc.get(), TargetSheetMode::Properties);
        EXPECT_EQ(pane->text(), sheet.targetModel().entries[sheet.targetModel().selected].modelName);
        const int row = otherRow(sheet);
        ASSERT_GE(row, 0);
        sheet.targetPage()->list()->setCurrentRow(row);
        EXPECT_EQ(pane->text(), sheet.targetModel().entries[row].modelName);
        EXPECT_EQ(MainPaneText(3), pane->text());
        // Leaving without taking the choice restores the pane and must not change the project's
        // device, which is checked once the sheet is gone.
        sheet.reject();
    }
    EXPECT_EQ(pane->text(), projectModel);
    EXPECT_EQ(doc->currentDevice()->GetModelName(), projectModel);

    // The marker is neither model's name, so finding it again shows that the wizard gives back the
    // earlier text and not the project's model.
    pane->setText(QStringLiteral("Before"));
    {
        CSheetTargetSystem sheet(QStringLiteral("W"), doc.get(), TargetSheetMode::NewProject);
        const int row = otherRow(sheet);
        ASSERT_GE(row, 0);
        sheet.targetPage()->list()->setCurrentRow(row);
        EXPECT_EQ(pane->text(), sheet.targetModel().entries[row].modelName);
        sheet.reject();
    }
    EXPECT_EQ(pane->text(), u"Before");
    // Cleared before the window is destroyed at the end of the test, as the pointer would
    // otherwise be left behind. It also sets up the last case, in which there is no main window.
    g_pwndStatusBar = nullptr;
    // Without a main window nothing is written and nothing breaks.
    CSheetTargetSystem lone(QStringLiteral("T"), doc.get(), TargetSheetMode::Properties);
    lone.targetPage()->list()->setCurrentRow(otherRow(lone));
    EXPECT_EQ(MainPaneText(3), QString());
}

// The target's functions: the page's own low word gains the three init events and the high
// word is cleared; shown, both words are cut to the device's events.
TEST_F(TargetSystemTest, FunctionPageWordsAddTheInitEvents)
{
    // A function page that does nothing but remember its event mask. It starts with 0x5 and 0x30,
    // so it can be seen what the sheet keeps, adds and clears.
    struct Recording final : FunctionPage {
        void SetDocument(CVisuDoc*) override {}
        void SetEventMask(quint32 l, quint32 h) override { low = l, high = h; }
        quint32 EventMaskLow() const override { return low; }
        int LoadObject(qint32) override { return 0; }
        int Reload(qint32) override { return 0; }
        int StoreFunctions(qint32) override { return 0; }
        qint32 GetFirstFunctionId() const override { return 0; }
        int DeleteFunctions(qint32) override { return 1; }
        quint32 low = 0x5, high = 0x30;
    };
    const SheetPageFactories saved = sheetPageFactories();
    // The sheet owns the page; this pointer just looks at it and is valid while the sheet lives,
    // so the checks stay inside the block.
    Recording* made = nullptr;
    sheetPageFactories().makeFunctionPage = [&]() -> std::unique_ptr<FunctionPage> {
        auto page = std::make_unique<Recording>();
        made = page.get();
        return page;
    };
    {
        CSheetTargetSystem sheet(QStringLiteral("T"), doc.get(), TargetSheetMode::Properties);
        ASSERT_NE(made, nullptr);
        // The low word keeps its 0x5 and gains the three top bits, giving 0xE0000005. The 0x30 of
        // the high word is dropped.
        EXPECT_EQ(made->low, 0xE0000005u);
        EXPECT_EQ(made->high, 0u);
    }

    // The real page on a graphic and on a text panel.
    installFunctionPage();
    doc->deviceList().BindAll();
    int shown = 0;
    for (const int family : {2, 1}) {
        SCOPED_TRACE(family);
        const QList<sTargetEntry> entries = BuildTargetEntries(doc->deviceList());
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const sTargetEntry& e) { return e.family == family; });
        ASSERT_NE(it, entries.end());
        // The sheet works with the document's current device, so the device is selected before the
        // sheet is built.
        doc->deviceList().SelectDevice(it->fileName, it->modelName);
        CDeviceDll* device = doc->currentDevice();
        ASSERT_NE(device, nullptr);
        CSheetTargetSystem sheet(QStringLiteral("T"), doc.get(), TargetSheetMode::Properties);
        auto* page = dynamic_cast<CPageFunction*>(sheet.functionPage());
        // A device without the target object's feature gets no function page at all. That is a
        // valid outcome, so the loop goes on, and the count after it makes sure that at least one
        // family did show the page.
        if (!device->HasFeature(targetsys::TargetObjectType)) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_NE(page, nullptr);
        // Before the page is shown the mask holds all the init events. Activating it cuts the mask
        // to those the device knows, which is why the check is repeated below.
        EXPECT_EQ(page->model().maskLow(), targetsys::InitEvents);
        sheet.show();
        sheet.SetActivePage(page);
        uint32_t low = 0, high = 0;
        device->GetEventMask(&low, &high);
        EXPECT_EQ(page->model().maskLow(), targetsys::InitEvents & low);
        EXPECT_EQ(page->model().maskHigh(), 0u);
        ++shown;
        // Looks up each offered file in the catalogue by its name; it must react to at least one
        // init event the device supports, or the page would offer a function that cannot run here.
        for (const auto& offer : page->model().offered()) {
            for (const auto& entry : doc->functionCatalogue().entries()) {
                if (entry.fileName == offer.fileName) {
                    EXPECT_TRUE(entry.lowEvents & targetsys::InitEvents & low) << offer.fileName.toStdString();
                }
            }
        }
    }
    EXPECT_GT(shown, 0);
    sheetPageFactories() = saved;
}

// The target object's properties on a VISU panel: the window page stores window 4 on OK;
// from the open command: no function page and a locked configuration page.
TEST_F(TargetSystemTest, PropertiesAndOpenModes)
{
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), 1);
    doc->deviceList().BindAll();
    doc->deviceList().SelectDevice(QStringLiteral("dev___visu.so"), QStringLiteral("QP-60"));
    ASSERT_NE(doc->currentDevice(), nullptr);
    ASSERT_EQ(doc->currentDevice()->GetDeviceType(), 3);
    doc->projectInfo().IsFirstTime = 0;
    CDaoUserRecordset* windows = doc->recordset(TabWindow);
    // Window 4 is written before the sheet is opened, so that the window page has a record to load
    // and to store.
    svWINDOW four;
    windows->Read(0, &four);
    four.CommonID = 4;
    four.Name = QStringLiteral("Error window");
    four.Left = 8;
    four.Top = 8;
    four.Right = 307;
    four.Bottom = 207;
    ASSERT_EQ(windows->Write(4, &four), 0);
    {
        CSheetTargetSystem sheet(QStringLiteral("T"), doc.get(), TargetSheetMode::Properties);
        ASSERT_NE(sheet.windowPage(), nullptr);
        sheet.show();
        sheet.SetActivePage(sheet.windowPage());
        sheet.windowPage()->edit(WindowPageModel::IdComment)->setText(QStringLiteral("Kept by OK"));
        // OK is pressed without Apply, so accept itself has to store the page.
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted) << promptTrace().toStdString();
    }
    svWINDOW window;
    ASSERT_EQ(windows->Read(4, &window), 0);
    EXPECT_EQ(window.Comment, u"Kept by OK");
    {
        // Opened by the open command the sheet shows the target without letting it be changed:
        // each box of the configuration is disabled, and the function, driver and station pages do
        // not exist.
        CSheetTargetSystem sheet(QStringLiteral("T"), doc.get(), TargetSheetMode::Open);
        EXPECT_EQ(sheet.functionPage(), nullptr);
        EXPECT_TRUE(sheet.configModel().locked);
        for (int c = 0; c < TargetConfigModel::ComboCount; ++c)
            EXPECT_FALSE(sheet.configPage()->combo(TargetConfigModel::Combo(c))->isEnabled());
        EXPECT_EQ(sheet.driverPage(), nullptr);
        EXPECT_EQ(sheet.stationPage(), nullptr);
    }
}

// File New on a graphic model, walked through the wizard as a user would.
TEST_F(TargetSystemTest, TheWizardMakesTheProject)
{
    installTargetSystemSheet();
    // Both folders point to the temporary directory, so the new project does not land among real
    // ones.
    appContext().projectsFolder = dir.path() + u'/';
    g_sSaveOpenDir = dir.path() + u'/';
    QStringList visited;
    QString graphicModel;
    // Called in place of the modal loop for each dialog that the new document opens. Anything but
    // the target sheet is rejected, so an unexpected dialog cannot block the test.
    SetModalRunner([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CSheetTargetSystem*>(&dialog);
        if (!sheet)
            return int(QDialog::Rejected);
        // Says yes to each protocol and port, so the driver page passes whichever plug-ins are
        // installed.
        sheet->driverModel().pluginAnswer = [](int, int code, void*) { return code == -1 ? 1 : 0; };
        // Proposes D addresses and parses "D<number>" into the offset.
        sheet->addressModel().pluginAnswer = [](int, int code, void* data) -> int {
            // The data pointer changes its type with the code: a string for the five proposals, an
            // address record for the codes below. This branch must therefore come before the cast
            // to svPC. Code -9 gives index -7 + 9 = 2 and so "D200".
            if (code <= -7 && code >= -11) {
                static const char* proposals[] = {"D500", "D305", "D200", "D300", "D400"};
                *static_cast<QString*>(data) = QString::fromLatin1(proposals[-7 - code]);
                return 1;
            }
            auto* pc = static_cast<svPC*>(data);
            // The text is copied before the record's comment is cleared. "D305" gives the offset
            // 305 and the answer 1; without the leading D or a number the answer is 0 and the
            // offset stays as it was.
            if (code == -12) {
                const QString text = pc->Comment.trimmed();
                bool ok = false;
                const int value = text.mid(1).toInt(&ok);
                pc->Comment.clear();
                if (!ok || !text.startsWith(u'D'))
                    return 0;
                pc->Adr_Offs = value;
                return 1;
            }
            // The way back: an offset of 305 becomes the text "D305" again.
            if (code == -13) {
                pc->Comment = QStringLiteral("D%1").arg(pc->Adr_Offs);
                return 1;
            }
            return 0;
        };
        sheet->show();
        // The limit is higher than the number of pages and ends the walk if the wizard should keep
        // moving without reaching the last page.
        for (int guard = 0; guard < 12; ++guard) {
            PropertyPage* page = sheet->GetActivePage();
            // Not each page has a window title; the text of its tab serves for those.
            visited.append(page->windowTitle().isEmpty() ? sheet->tabBar()->tabText(sheet->GetActiveIndex())
                                                         : page->windowTitle());
            // The model is chosen before Next is pressed, because the pages that follow depend on
            // its family.
            if (page == sheet->targetPage()) {
                for (int i = 0; i < sheet->targetModel().entries.size(); ++i)
                    // A graphic panel with keys.
                    if (sheet->targetModel().entries[i].modelName == u"QP-51") {
                        sheet->targetPage()->list()->setCurrentRow(i);
                        graphicModel = sheet->targetModel().entries[i].modelName;
                        break;
                    }
            }
            if (sheet->GetActiveIndex() == sheet->GetPageCount() - 1)
                break;
            // A page that refuses ends the walk, and the message carries the prompts and the state
            // of the driver page, the likeliest place to get stuck.
            if (!sheet->WizardGoNext()) {
                ADD_FAILURE() << "the wizard stayed on " << visited.last().toStdString() << promptTrace().toStdString()
                              << " ports " << sheet->driverModel().ports.size() << "/" << sheet->driverModel().portSelected
                              << " protocols " << sheet->driverModel().protocols.size() << "/"
                              << sheet->driverModel().protocolSelected << " name "
                              << sheet->driverModel().driverName.toStdString();
                return 0;
            }
        }
        EXPECT_TRUE(sheet->WizardDoFinish()) << sheet->GetActivePage()->windowTitle().toStdString()
                                             << promptTrace().toStdString();
        return sheet->result();
    });
    // Answers the question for the file name, so it has to be set before the new document is made.
    prompts.answerText(dir.filePath(QStringLiteral("Wizard.mdb")));
    auto made = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
    // The new document becomes the active one before OnNewDocument runs; the last line gives the
    // role back to the fixture's document, because the new one ends with this test.
    appContext().activeDocument = made.get();
    ASSERT_TRUE(made->OnNewDocument()) << promptTrace().toStdString() << output.lines.join(u'\n').toStdString();
    ASSERT_FALSE(graphicModel.isEmpty());
    const QStringList expected = {loadText(targetsys::TextPageSummary),   loadText(targetsys::TextPageTarget),
                                  loadText(targetsys::TextPageConfiguration), loadText(targetsys::TextPageDriver),
                                  loadText(targetsys::TextStationCaption).trimmed(),
                                  loadText(targetsys::TextPageAddresses), loadText(targetsys::TextPageLanguage)};
    EXPECT_EQ(visited, expected);
    const svCommon& info = made->projectInfo();
    EXPECT_EQ(info.TargetDevice.trimmed(), graphicModel);
    EXPECT_EQ(info.CreationDate, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // The machine text was never typed, so it is the model's name, filled up with blanks to 20
    // characters.
    EXPECT_EQ(info.MachineText, graphicModel.leftJustified(20, u' ').left(20));
    EXPECT_EQ(info.IsFirstTime, 0);
    CDaoUserRecordset* drivers = made->recordset(TabDriver);
    QList<svDRIVER> rows;
    svDRIVER d;
    drivers->Requery();
    for (int rc = drivers->Read(-2, &d); rc == 0; rc = drivers->Read(-3, &d))
        if (d.CommonID > 0)
            rows.append(d);
    // Exactly one driver with one station. Its StationID is its own id, and the station row is
    // found through its ParentID.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].StationCount, 1);
    EXPECT_EQ(rows[0].StationID, rows[0].CommonID);
    EXPECT_EQ(rows[0].FilecodeType, quint8('K'));
    svSTATION station;
    CDaoUserRecordset stations(VSTATION_Def, made->GetDatabase());
    ASSERT_EQ(stations.Find(dao::Filter::equals(u"[ParentID]", rows[0].CommonID), &station), 0);
    // Each of the five proposed addresses has become an address record of its own, and the station
    // holds its id.
    EXPECT_GT(station.KeyboardArrayPCID, 0);
    EXPECT_GT(station.LedBitArrayPCID, 0);
    EXPECT_GT(station.MsgRegArrayPCID, 0);
    EXPECT_GT(station.FaultBitArrayPCID, 0);
    EXPECT_GT(station.AckBitArrayPCID, 0);
    EXPECT_EQ(keysOf(made.get()), made->currentDevice()->GetKeyCount());
    EXPECT_EQ(info.TargetDLL, made->currentDevice()->GetFileName());
    // The first key's function file names its function.
    CDaoUserRecordset* keySet = made->recordset(TabFastKey);
    svFASTKEY first;
    bool withFunction = false;
    keySet->Requery();
    // Walks the whole table, since the order of the keys is not given. The key with code 0x70 must
    // have a function, and its KeyExt is 0 because the code lies outside the three blocks with an
    // extension.
    for (int rc = keySet->Read(-2, &first); rc == 0; rc = keySet->Read(-3, &first))
        withFunction = withFunction || (first.Key == 0x70 && first.FktID > 0 && first.KeyExt == 0);
    EXPECT_TRUE(withFunction) << promptTrace().toStdString();
    svWINDOW window;
    EXPECT_EQ(made->recordset(TabWindow)->Read(1, &window), 0);
    appContext().activeDocument = doc.get();
}

}  // namespace
