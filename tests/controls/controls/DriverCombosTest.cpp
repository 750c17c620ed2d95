/*
 * Checks the combo boxes for texts, drivers and driver parameters on a freshly opened demo
 * document. Recording fakes take the place of host functions, popup menus and the driver page;
 * they write to lists that SetUp empties, and the tests compare those lists with what the combos
 * show and store. A parameter combo is taken through PreInit, Init and PostInit, then validated
 * inside UpdateData, and only after that do OnSave and OnUpdateUseCount store the parameter and
 * move the use counters.
 */
#include "CCBDriverPage.h"
#include "CCBObjektDriverName.h"
#include "CCBObjektText.h"
#include "CDAOStructSet.h"
#include "CNameList.h"
#include "CTextList.h"
#include "CUpdateDatabase.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "DocumentFixture.h"
#include "DriverRecordModel.h"
#include "FaceSubstitutes.h"
#include "ProgramFonts.h"
#include "HostFunctions.h"
#include "UserMessages.h"
#include "TestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <map>
#include <vector>

namespace {

// Listed as the first base of the fixture, so its constructor runs before the other base and
// before the members. The page member is a widget made in its initialiser, and Qt allows no widget
// before the application exists.
struct DriverCombosApplicationFirst {
    DriverCombosApplicationFirst()
    {
        testApplication();
    }
};

// Host functions a test replaces, put back afterwards.
class HostTableGuard {
public:
    void set(const char* name, void* function)
    {
        // Only the first replacement saves the old function. Tests set the same name twice, first
        // to a fake and then to null, and saving again would keep the fake as the original.
        if (!m_saved.count(name))
            m_saved[name] = hostFunction(name);
        registerHostFunction(name, function);
    }
    // Runs when the test object is destroyed, which is after TearDown. A name that had no function
    // before gets its null back.
    ~HostTableGuard()
    {
        for (const auto& [name, function] : m_saved)
            registerHostFunction(name, function);
    }

private:
    std::map<std::string, void*> m_saved;
};

// Recording fakes of the program's exports.
struct PlcAnswerCall {
    // One question to the host about a driver. The port type is the number behind the data
    // pointer, or -99 if the pointer was null.
    int protocol;
    int code;
    int portType;
};
// The fakes are registered as plain function pointers and cannot capture a fixture, so their
// records live at file scope.
std::vector<PlcAnswerCall> g_plcCalls;
int fakeGetPlcAnswer(int protocol, int code, void* data)
{
    g_plcCalls.push_back({protocol, code, data ? *static_cast<qint32*>(data) : -99});
    return protocol == 5 ? 1 : 0;  // only protocol 5 takes the port
}

std::vector<std::pair<long, long>> g_minMaxCalls;
long fakeMinMax(CDataExchange* dx, long value, long minimum, long maximum)
{
    // Keeps the value and the maximum but not the minimum, so a pair reads as (150, 100).
    g_minMaxCalls.emplace_back(value, maximum);
    // An out-of-range value fails the exchange, which makes UpdateData return false. Without an
    // exchange the call is only recorded.
    if ((value < minimum || value > maximum) && dx)
        dx->Fail();
    return value;
}

QStringList g_sheetNames;
std::vector<int> g_sheetCommands;
// Plays the property sheet for a new variable: it notes the name and the document's command at the
// time of the call, then creates the variable with the fixed id 950.
qint32 fakeOnPropertyAMIB(CVisuDoc* doc, const QString* name)
{
    g_sheetNames.append(name ? *name : QString());
    g_sheetCommands.push_back(doc->currentCommand());
    svAMIB amib;
    amib.CommonID = 950;
    amib.Name = name ? *name : QString();
    CDaoUserRecordset set(VAMIB_Def, doc->GetDatabase());
    // The row is really added, so a second validation can find the name in the database. 0 reports
    // that nothing was created.
    return set.Add(&amib) == 0 ? 950 : 0;
}

// A driver page that allows what its policy says and names the parity constants as the
// real pages do.
class FakeDriverPage : public QWidget, public CDriverPageOwner {
public:
    int OnDrvPageConst(int message, QString* text) override
    {
        // Recorded before the brackets are added, so the list shows what the combo asked.
        asked.append({message, *text});
        // The allowed list is checked after this step, so for this message it has to hold the
        // bracketed form. Text that already starts with a bracket is not wrapped twice.
        if (message == UM_DRVPAGE_CONST4 && !text->startsWith(u'<'))
            *text = QLatin1Char('<') + *text + QLatin1Char('>');
        return allowed.isEmpty() || allowed.contains(*text) ? 1 : 0;
    }
    QList<QPair<int, QString>> asked;
    QStringList allowed;  // empty: everything
};

// Replaces the popup menu, which would wait for a user, by a scripted answer and a record of what
// was offered.
class RecordingTextCombo : public CCBObjektText {
public:
    using CCBObjektText::CCBObjektText;
    // The command to pick from the next menu. While no entry carries it, the menu ends as if
    // dismissed.
    int chooseCommand = 0;
    int menus = 0;
    std::map<int, bool> enabled;

protected:
    QAction* ExecPopup(QMenu& menu, const QPoint&) override
    {
        ++menus;
        // Holds the entries of the latest menu only. A command missing from it reads as false
        // through the map's index operator.
        enabled.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            enabled[action->data().toInt()] = action->isEnabled();
            if (action->data().toInt() == chooseCommand)
                chosen = action;
        }
        return chosen;
    }
};

class DriverCombos : private DriverCombosApplicationFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        g_plcCalls.clear();
        g_minMaxCalls.clear();
        g_sheetNames.clear();
        g_sheetCommands.clear();
    }
    void TearDown() override
    {
        // The combos are children of the page and were given the document, so they go first.
        delete page;
        doc.reset();
        DocumentFixture::TearDown();
    }
    void addTexts(std::initializer_list<std::pair<int, const char*>> rows)
    {
        CDaoUserRecordset set(VDMIB_TEXT_Def, doc->GetDatabase());
        for (const auto& [id, text] : rows) {
            svDMIB_TEXT t;
            t.ParentID = id;
            t.Text_00 = QString::fromUtf8(text);
            ASSERT_EQ(set.Add(&t), 0);
        }
        // The rows were added behind the text list's back; without this update its names and ids
        // would not be sure to include them.
        doc->GetTextList()->OnUpdate();
    }
    // The use count decides whether the driver is free, and the protocol is what the fake host
    // accepts or refuses.
    void addDriver(qint32 id, const char* name, qint16 uses, qint16 protocol)
    {
        svDRIVER d;
        d.CommonID = id;
        d.Name = QString::fromUtf8(name);
        d.UseCount = uses;
        d.ProtocolType = protocol;
        CDaoUserRecordset set(VDRIVER_Def, doc->GetDatabase());
        ASSERT_EQ(set.Add(&d), 0);
    }
    long textId(const QString& text) const
    {
        CTextList* texts = doc->GetTextList();
        // Fills the list before it is counted. The comparison is exact, so ON and On give
        // different ids, and 0 means not found.
        texts->GetList();
        for (int i = 0; i < texts->GetCount(); ++i)
            if (texts->GetName(i) == text)
                return texts->GetID(i);
        return 0;
    }
    QStringList entries(const QComboBox* combo) const
    {
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names.append(combo->itemText(i));
        return names;
    }
    int counter(qint32 id)
    {
        // Opens a new set at every call, so the counter is the one now in the table.
        CDAOStructSet set(VAMIB_Def, doc->GetDatabase());
        return set.GetCounter(id);
    }
    std::unique_ptr<CVisuDoc> doc;
    HostTableGuard host;
    FakeDriverPage* page = new FakeDriverPage;
};

// ---- Text combo

TEST_F(DriverCombos, TextSearchTellsLetterCase)
{
    addTexts({{901, "ON"}, {902, "On"}, {903, "Off"}});
    const long upper = textId(QStringLiteral("ON"));
    const long mixed = textId(QStringLiteral("On"));
    ASSERT_NE(upper, mixed);
    auto* combo = new RecordingTextCombo(page);
    combo->Init(doc.get(), mixed, QStringLiteral("On"));
    combo->GetList();
    const int index = combo->FindStringExact(-1, QStringLiteral("On"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(combo->itemText(index), QStringLiteral("On"));
    // Differs from two stored texts by case alone and must match neither.
    EXPECT_EQ(combo->FindStringExact(-1, QStringLiteral("oN")), -1) << "no exact match";
    EXPECT_EQ(combo->Validate(0, nullptr), 1);
    EXPECT_EQ(combo->GetID(), mixed);
    EXPECT_EQ(combo->matchingIndex(), index);

    combo->setEditText(QStringLiteral("ON"));
    EXPECT_EQ(combo->Validate(0, nullptr), 1);
    EXPECT_EQ(combo->GetID(), upper);
    // A text that is not in the list is still valid: Validate returns 1, but the id 0 and the
    // index -1 mark it as new.
    combo->setEditText(QStringLiteral("on"));
    EXPECT_EQ(combo->Validate(0, nullptr), 1);
    EXPECT_EQ(combo->GetID(), 0) << "a new text";
    EXPECT_EQ(combo->matchingIndex(), -1);
}

TEST_F(DriverCombos, FirstKeystrokeAsksHowToRename)
{
    addTexts({{901, "Running"}});
    page->show();
    for (auto [command, mode] : {std::pair{CCBObjektText::CmdGlobalRename, 0}, {CCBObjektText::CmdLocalRename, 1}}) {
        auto* combo = new RecordingTextCombo(page);
        combo->Init(doc.get(), textId(QStringLiteral("Running")), QStringLiteral("Running"));
        combo->show();
        // No command is set yet, so the menu is dismissed, the mode stays open and the next key
        // asks again.
        QTest::keyClick(combo->lineEdit(), Qt::Key_X);
        EXPECT_EQ(combo->menus, 1) << "menu 415 opened";
        EXPECT_TRUE(combo->enabled[CCBObjektText::CmdGlobalRename]);
        EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Running")) << "the key is swallowed";

        combo->chooseCommand = command;
        QTest::keyClick(combo->lineEdit(), Qt::Key_X);
        EXPECT_EQ(combo->renameMode(), mode);
        // The X that brought up the menu is not typed even after a choice. The Y is the first key
        // to get through and replaces the old text, which leaves just y.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Y);
        EXPECT_EQ(combo->menus, 2) << "after the choice typing goes through";
        EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("y"));
        delete combo;
    }
}

TEST_F(DriverCombos, NewTextOffersOnlyTheCharacterMap)
{
    // Adds the second interface, through which the combo asks for the character map. The counter
    // hides the list of the same name in FakeDriverPage.
    struct CharMapPage : FakeDriverPage, CCBObjektNameOwner {
        void OnObjCharMap(long, int) override { ++asked; }
        int asked = 0;
    };
    auto* owner = new CharMapPage;
    auto* combo = new RecordingTextCombo(owner);
    combo->Init(doc.get(), 0, QString());
    combo->OnRButtonDown();
    EXPECT_FALSE(combo->enabled[CCBObjektText::CmdGlobalRename]);
    EXPECT_FALSE(combo->enabled[CCBObjektText::CmdLocalRename]);
    EXPECT_TRUE(combo->enabled[CCBObjektText::CmdCharMap]);
    combo->chooseCommand = CCBObjektText::CmdCharMap;
    combo->OnRButtonDown();
    EXPECT_EQ(owner->asked, 1);
    // An empty new text takes the first key at once.
    owner->show();
    QTest::keyClick(combo->lineEdit(), Qt::Key_A);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("a"));
    // Both menus came from the right clicks; the key added none.
    EXPECT_EQ(combo->menus, 2);
    delete owner;
}

TEST_F(DriverCombos, MissingFaceOnlyIsReported)
{
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, doc->GetDatabase());
    svLNGUDEFTAB row;
    ASSERT_EQ(languages.Read(doc->currentLanguage(), &row), 0);
    QString caption, text;
    FormatUserMessage(51524, 0, &caption, &text);
    // The message has a placeholder for the face, so only the part before it is compared.
    const QString missingStart = text.left(text.indexOf(u'%'));
    for (auto [face, reported] : {std::pair{"DejaVu Sans", false}, {"NoSuchPanelFace", true}}) {
        row.Font1 = QString::fromUtf8(face);
        // Stored before the combo is made, because Init takes the face from the current language's
        // row.
        ASSERT_EQ(languages.Write(row.CommonID, &row), 0);
        prompts.clear();
        auto* combo = new RecordingTextCombo(page);
        combo->Init(doc.get(), 0, QString());
        const bool shown = !prompts.prompts().isEmpty() && prompts.prompts().back().text.startsWith(missingStart);
        EXPECT_EQ(shown, reported) << face;
        EXPECT_EQ(combo->font().family(), QString::fromUtf8(face));
        delete combo;
    }

    // The fonts a new project names are drawn in the program's substitute, without a word.
    InstallFaceSubstitutes(QStringLiteral(VISTREL_BIN_DIR));
    // Clears the substitutes on leaving the test, also when an ASSERT returns early, so later
    // tests do not draw with them.
    struct Back {
        ~Back() { g_SetFaceSubstitutes({}); }
    } back;
    for (const char* face : {"IBM437", "FON6X12", "QPT_DE", "QPT_RU"}) {
        row.Font1 = QString::fromUtf8(face);
        ASSERT_EQ(languages.Write(row.CommonID, &row), 0);
        prompts.clear();
        auto* combo = new RecordingTextCombo(page);
        combo->Init(doc.get(), 0, QString());
        EXPECT_TRUE(prompts.prompts().isEmpty()) << face;
        EXPECT_EQ(combo->font().family(), QStringLiteral("DejaVu Sans Mono")) << face;
        delete combo;
    }
}

TEST_F(DriverCombos, ControlCharacterFailsTheText)
{
    auto* combo = new RecordingTextCombo(page);
    combo->Init(doc.get(), 0, QString());
    combo->setEditText(QStringLiteral("A\tB"));
    // The failure has to travel through the exchange: Validate fails it and UpdateData then
    // returns false.
    bool ok = UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, dx); });
    EXPECT_FALSE(ok);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    QString caption, text;
    FormatUserMessage(51463, CaptionError, &caption, &text);
    EXPECT_EQ(prompts.prompts().back().caption, caption) << "error caption, message 51463";
    EXPECT_EQ(prompts.prompts().back().text, text);
}

// ---- Driver combo

TEST_F(DriverCombos, DriversOfferedOnlyFreeAndSupported)
{
    // One driver is offered, one is ruled out by its use count, and one is free but has a protocol
    // that the fake refuses.
    addDriver(701, "FreeDriver", 0, 5);
    addDriver(702, "UsedDriver", 1, 5);
    addDriver(703, "RefusedDriver", 0, 9);
    doc->setPortCode(44);
    CNameList drivers;
    drivers.Init(VDRIVER_Def, doc->GetDatabase());
    host.set("g_GetPlcAnswer", reinterpret_cast<void*>(&fakeGetPlcAnswer));

    auto* combo = new CCBObjektDriverName(page);
    // The combo starts on a driver that is in use, which is the case where a port shows the driver
    // it already has.
    combo->Init(doc.get(), &drivers, QStringLiteral("UsedDriver"), 1100, OBJNAME_UNIQUE);
    combo->GetList();
    EXPECT_EQ(entries(combo), (QStringList{g_strNoneElement, QStringLiteral("FreeDriver"), QStringLiteral("UsedDriver")}))
        << "its own driver in use shows as the temporary entry";
    EXPECT_EQ(combo->temporaryEntry(), 2);
    // The entry for no driver carries -3 where a real driver has its id.
    EXPECT_EQ(combo->itemData(0).toLongLong(), -3);
    // The driver in use is not even asked about; the others with the port type of code 44.
    ASSERT_EQ(g_plcCalls.size(), 2u);
    EXPECT_EQ(g_plcCalls[0].protocol, 5);
    EXPECT_EQ(g_plcCalls[1].protocol, 9);
    for (const PlcAnswerCall& call : g_plcCalls) {
        EXPECT_EQ(call.code, -1);
        EXPECT_EQ(call.portType, 200);
    }

    combo->setEditText(QStringLiteral("FreeDriver"));
    // The first argument is the id the caller already owns. FreeDriver has the id 701, so it is
    // refused with 0 and accepted with 701.
    EXPECT_EQ(combo->Validate(0, nullptr), 0) << "another port's driver";
    EXPECT_EQ(combo->Validate(701, nullptr), 1) << "its own driver";
    EXPECT_EQ(combo->GetID(), 701);
    combo->setEditText(QStringLiteral("UsedDriver"));
    EXPECT_EQ(combo->Validate(0, nullptr), 1) << "the temporary entry counts as not found";

    // Without the export no driver is offered.
    host.set("g_GetPlcAnswer", nullptr);
    // The list was built while the export was there, so it has to be built again to show the
    // change.
    combo->ReInit(QString(), 0);
    EXPECT_EQ(entries(combo), QStringList{g_strNoneElement});
}

// ---- Parameter combo

TEST_F(DriverCombos, StoredParametersShowAndStoreBack)
{
    // Stored parameters start with a letter: A and an id for a variable, K and a value for a
    // constant. What cannot be resolved, such as A777 or X7, shows empty and is saved as one
    // space. With type 4, K1 and K0 show as words in brackets, while K25 with type 5 shows as
    // plain 25.
    const struct {
        int type;
        const char* stored;
        QString shown;
        const char* saved;
    } cases[] = {
        {5, "A0", QString(), " "},
        {5, "A777", QString(), " "},
        {5, "A%1", QStringLiteral("Pressure"), "A%1"},
        {5, "X7", QString(), " "},
        {4, "K1", QStringLiteral("<") + loadText(722) + QStringLiteral(">"), "K1"},
        {4, "K0", QStringLiteral("<") + loadText(723) + QStringLiteral(">"), "K0"},
        {5, "K25", QStringLiteral("25"), "K25"},
    };
    for (const auto& c : cases) {
        auto* combo = new CCBDriverPage(page);
        combo->SetElementType(c.type);
        auto withId = [&](const char* text) {
            const QString s = QString::fromUtf8(text);
            // Only the case with a placeholder gets the id of the variable; QString::arg warns
            // when there is none.
            return s.contains(u'%') ? s.arg(ids.pressure) : s;
        };
        QString parameter = withId(c.stored);
        combo->PreInit(parameter);
        combo->Init(doc.get(), QString(), 1200, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
        combo->PostInit();
        EXPECT_EQ(combo->lineEdit()->text(), c.shown) << c.stored;
        combo->OnSave();
        EXPECT_EQ(combo->parameter(), withId(c.saved)) << c.stored;
        delete combo;
    }
}

TEST_F(DriverCombos, VariableNamesShowAndReferencesMoveCounters)
{
    // The demo data may already use both variables, so the test compares changes and not fixed
    // counts.
    const int before5 = counter(ids.temperature);
    const int before7 = counter(ids.pressure);
    auto* combo = new CCBDriverPage(page);
    QString parameter = QStringLiteral("A%1").arg(ids.temperature);
    combo->PreInit(parameter);
    combo->Init(doc.get(), QString(), 1200, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
    combo->PostInit();
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Temperature"));
    page->show();

    combo->setEditText(QStringLiteral("Pressure"));
    EXPECT_TRUE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    combo->OnSave();
    EXPECT_EQ(combo->parameter(), QStringLiteral("A%1").arg(ids.pressure));
    // OnSave only sets the parameter text. This call moves the use from the old variable to the
    // new one, so one counter falls by 1 and the other rises by 1.
    combo->OnUpdateUseCount();
    EXPECT_EQ(counter(ids.temperature), before5 - 1);
    EXPECT_EQ(counter(ids.pressure), before7 + 1);
    // The first round has made Pressure the stored variable, so a second one must find no
    // difference to count.
    combo->OnSave();
    combo->OnUpdateUseCount();
    EXPECT_EQ(counter(ids.temperature), before5 - 1) << "storing again moves nothing";
    EXPECT_EQ(counter(ids.pressure), before7 + 1);
}

TEST_F(DriverCombos, AVariableParameterStaysCountedUntilItsDriverGoes)
{
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    // A first recount brings the counters into line with the records, so that the later recount
    // can be compared with base.
    ASSERT_EQ(update.Run(doc.get()), 0);
    const int base = counter(ids.pressure);
    auto* combo = new CCBDriverPage(page);
    QString parameter;
    combo->PreInit(parameter);
    combo->Init(doc.get(), QString(), 1200, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
    combo->PostInit();
    page->show();
    combo->setEditText(QStringLiteral("Pressure"));
    EXPECT_TRUE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    combo->OnSave();
    combo->OnUpdateUseCount();
    ASSERT_EQ(combo->parameter(), QStringLiteral("A%1").arg(ids.pressure));
    ASSERT_EQ(counter(ids.pressure), base + 1);

    svDRIVER d;
    d.CommonID = doc->GetNewMasterID();
    d.Name = QStringLiteral("Parametrised");
    // From here on a driver record holds the reference. The combo has already counted it once, and
    // the recount must arrive at the same base + 1 and not add another.
    d.Parameter2 = combo->parameter();
    ASSERT_EQ(doc->recordset(TabDriver)->Write(d.CommonID, &d), 0);
    ASSERT_EQ(update.Run(doc.get()), 0);
    EXPECT_EQ(counter(ids.pressure), base + 1) << "the recount keeps the driver's use";

    // The model works on the document's current object, so command, object id and type are set
    // before Setup.
    doc->setCurrentCommand(32785);
    doc->setCurrentObjectId(d.CommonID);
    doc->setCurrentObjectType(30);
    DriverRecordModel model;
    model.Setup(doc.get(), QString());
    ASSERT_EQ(model.LoadRecord(d.CommonID), 0);
    // Read again after the load, so the difference below comes from the delete alone.
    const int held = counter(ids.pressure);
    EXPECT_EQ(model.DeleteDriver(d.CommonID), 0);
    EXPECT_EQ(counter(ids.pressure), held - 1) << "the delete releases the driver's use";
}

TEST_F(DriverCombos, RangeCheckGoesThroughTheProgram)
{
    host.set("g_DDV_MinMaxInt", reinterpret_cast<void*>(&fakeMinMax));
    page->show();
    auto* combo = new CCBDriverPage(page);
    combo->SetElementType(5);
    QString parameter = QStringLiteral(" ");
    combo->PreInit(parameter);
    combo->Init(doc.get(), QString(), 1200, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
    combo->PostInit();
    combo->show();
    combo->setEditText(QStringLiteral("150"));
    // The range is 1 to 100. 150 reaches the fake, which fails the exchange; 50 goes the same way
    // and passes, and the fake records both calls.
    EXPECT_FALSE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(1, 100, 0, dx); }));
    combo->setEditText(QStringLiteral("50"));
    EXPECT_TRUE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(1, 100, 0, dx); }));
    EXPECT_EQ(g_minMaxCalls, (std::vector<std::pair<long, long>>{{150, 100}, {50, 100}}));
    combo->OnSave();
    // A typed number is stored as a constant with K in front.
    EXPECT_EQ(combo->parameter(), QStringLiteral("K50"));

    // Without the export nothing is range-checked.
    host.set("g_DDV_MinMaxInt", nullptr);
    // A second combo on the same page. The lambda below validates this one only, so the first
    // one's text does not matter.
    auto* unchecked = new CCBDriverPage(page);
    unchecked->SetElementType(5);
    unchecked->PreInit(parameter);
    unchecked->Init(doc.get(), QString(), 1201, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
    unchecked->PostInit();
    unchecked->show();
    unchecked->setEditText(QStringLiteral("150"));
    EXPECT_TRUE(UpdateData(page, true, [&](CDataExchange* dx) { unchecked->Validate(1, 100, 0, dx); }));
    // Still the two calls from before: 150 passed because nobody was asked, not because the range
    // allowed it.
    EXPECT_EQ(g_minMaxCalls.size(), 2u);
}

TEST_F(DriverCombos, NewVariableNameOpensTheSheetAndFailsOnce)
{
    host.set("OnPropertyAMIB", reinterpret_cast<void*>(&fakeOnPropertyAMIB));
    page->show();
    auto* combo = new CCBDriverPage(page);
    combo->SetElementType(9);
    QString parameter = QStringLiteral(" ");
    combo->PreInit(parameter);
    combo->Init(doc.get(), QString(), 1200, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
    combo->PostInit();
    combo->show();
    // An arbitrary command, chosen to be told apart from 32898, which the document must carry
    // while the sheet is open.
    doc->setCurrentCommand(1234);
    combo->setEditText(QStringLiteral("Timeout"));
    // The validation fails although the sheet made the variable, but the combo already takes its
    // id 950. The next attempt finds it and passes without a second sheet.
    EXPECT_FALSE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    EXPECT_EQ(g_sheetNames, QStringList{QStringLiteral("Timeout")});
    EXPECT_EQ(g_sheetCommands, std::vector<int>{32898});
    EXPECT_EQ(doc->currentCommand(), 1234) << "the document's command is restored";
    EXPECT_EQ(combo->GetID(), 950);
    EXPECT_TRUE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    EXPECT_EQ(g_sheetNames.size(), 1);
    combo->OnSave();
    EXPECT_EQ(combo->parameter(), QStringLiteral("A950"));

    // Without the sheet no variable is made: 51213, and still no parameter.
    host.set("OnPropertyAMIB", nullptr);
    combo->setEditText(QStringLiteral("Retries"));
    EXPECT_FALSE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    QString caption, text;
    FormatUserMessage(51213, CaptionWarning, &caption, &text);
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.prompts().back().text, text);
    // The space is the kind of an empty parameter, so the A950 from before is no longer in force.
    EXPECT_EQ(combo->kind(), ' ');
}

TEST_F(DriverCombos, ConstantsListedAndRefusedByThePage)
{
    page->show();
    auto* label = new QLabel(QStringLiteral("Baud rate"), page);
    // The refusal message names the field, and this label supplies the name.
    SetDlgCtrlID(label, 1532);
    // Limits the page to two constants; the others of the table are refused and must not be
    // listed.
    page->allowed = {loadText(98), loadText(74)};
    auto* combo = new CCBDriverPage(page);
    combo->SetElementType(1);
    QString parameter = QStringLiteral("K") + loadText(98);
    combo->PreInit(parameter);
    combo->Init(doc.get(), QString(), 1200, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
    combo->PostInit();
    combo->show();
    ASSERT_GE(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), loadText(98));
    // Refused constants are left out of the list but keep their place in the numbering, so the two
    // neighbours here carry -5 and -7, and the step between them is 2.
    EXPECT_EQ(combo->itemData(0).toLongLong(), -5) << "data counts every constant of the table";
    EXPECT_EQ(combo->itemData(1).toLongLong(), -7);

    combo->setEditText(QStringLiteral("12345"));
    EXPECT_FALSE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    ASSERT_FALSE(prompts.prompts().isEmpty());
    const QString message = prompts.prompts().back().text;
    EXPECT_TRUE(message.contains(QStringLiteral("Baud rate"))) << str(message);
    // The message lists the allowed constants in table order, separated by a comma and a line
    // break.
    EXPECT_TRUE(message.contains(loadText(98) + QStringLiteral(",\n") + loadText(74))) << str(message);

    combo->setEditText(loadText(74));
    EXPECT_TRUE(UpdateData(page, true, [&](CDataExchange* dx) { combo->Validate(0, 0, 0, dx); }));
    combo->OnSave();
    // A constant is stored by its text after the K, not by its position in the list.
    EXPECT_EQ(combo->parameter(), QStringLiteral("K") + loadText(74));
}

}  // namespace
