// The where-used search on a small project written in code: one use of each family.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "WhereUsedSearch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The ids also occur as text in the test rows, a letter in front of the number: "A12" or "a12" for
// this variable, "C40" for the trend. Changing a number here means changing those strings as well.
constexpr qint32 Analog = 12;
constexpr qint32 PageOne = 1;
constexpr qint32 TrendId = 40;
constexpr qint32 PcId = 60;

// Keeps what a search reports in order of arrival, so that tests can check the sequence of lines
// as well as their number. AddLine accepts each line it is given.
class WhereUsedLines final : public WhereUsedSearch::Sink {
public:
    void ShowStatus(const QString& text) override { statuses.append(text); }
    bool AddLine(const QString& line) override
    {
        lines.append(line);
        return true;
    }
    // Counts the lines that contain the text, not its occurrences: contains() adds 0 or 1 for each
    // line, so a line with the text twice still counts once.
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(part);
        return n;
    }
    QString dump() const { return lines.join(u'\n'); }
    QStringList lines;
    QStringList statuses;
};

// Each test gets a new project database in its own temporary folder. A test writes rows through
// put() or the helpers above it, sets project where a use is kept in the project settings, then
// calls run(), which searches and returns the collected lines. The kinds passed to run() are 23
// for a variable, 19 for a trend, 27 for a PLC address and 5 for a page.
class WhereUsedSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language pack is program-wide and has to be current before the captions are loaded,
        // because the tests compare with its English texts.
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        ASSERT_EQ(NewProjekt(dir.filePath(QStringLiteral("Uses.mdb")), db), 1);
        // A plain pointer: the database stays owned by db, and project only refers to it.
        project.db = db.get();
        captions.LoadAll();
        svLNGUDEFTAB language;
        // Reads row 1, changes only the character size and writes it back, so its other columns
        // stay. The print record test depends on 8 x 16: column 7 becomes 56 and row 2 becomes 32.
        CDaoUserRecordset languages(VLNGUDEFTAB_Def, db.get());
        ASSERT_EQ(languages.Read(1, &language), 0);
        language.Width1 = 8;
        language.Height1 = 16;
        ASSERT_EQ(languages.Write(1, &language), 0);

        svAMIB amib;
        amib.CommonID = Analog;
        amib.Name = QStringLiteral("Temp");
        put(VAMIB_Def, Analog, amib);
        svFTAST page;
        page.CommonID = PageOne;
        page.Name = QStringLiteral("Main");
        // Gives function group 501 a real owner. A test that expects no line for a function of
        // group 501 therefore proves something about its parameters, not about a missing owner.
        page.FktID = 501;
        put(VFTAST_Def, PageOne, page);
    }
    // The pack outlives the fixture unless it is cleared here, and the next test would start with
    // it.
    void TearDown() override { setCurrentLanguagePack(nullptr); }

    // The row is a copy, because Write takes a pointer to a row it may change. Records with an id
    // of their own are written under that id; child rows use key 0, and several of them put into
    // one table must all be there for the search. Row has to be the structure that belongs to def,
    // which the template does not check. A failed ASSERT leaves only this function, so the test
    // goes on.
    template <class Row>
    void put(const TableDefinition& def, long key, Row row)
    {
        CDaoUserRecordset set(def, db.get());
        ASSERT_EQ(set.Write(key, &row), 0) << def.tableName().toStdString();
    }
    // FktID has two meanings here. In a page, message or variable it names a function group, which
    // is the ParentID of the function rows; in the function row itself it holds the code passed as
    // code.
    void function(qint32 owner, const QString& parameters, qint16 code = 0, const QString& description = {})
    {
        svFUNCT row;
        row.ParentID = owner;
        row.FktParameter = parameters;
        row.FktID = code;
        row.Description = description;
        put(VFUNCT_Def, 0, row);
    }
    void errorMessage(qint32 id, const QString& name, qint32 fkt, qint32 pv = 0)
    {
        svERRORMSG row;
        row.CommonID = id;
        row.Name = name;
        row.FktID = fkt;
        row.PVID = pv;
        put(VERRORMSG_Def, id, row);
    }
    // A page of a state with one dynamic field; field holds the element's field record.
    void fieldOnPage(qint32 pageId, const QString& name, quint8 state, qint32 fieldKey, svFIELD field,
                     qint32 condition = 0)
    {
        svFTAST page;
        page.CommonID = pageId;
        page.Name = name;
        page.State = state;
        put(VFTAST_Def, pageId, page);
        // A field hangs on its page through two links: the element's ParentID is the page id, and
        // the element's FieldID is the ParentID of the field row.
        svDDIB element;
        element.ParentID = pageId;
        element.FieldID = fieldKey;
        element.ConditionID = condition;
        put(VDDIB_Def, 0, element);
        // Set on the local copy, so callers need not fill in ParentID, and whatever they put there
        // is replaced.
        field.ParentID = fieldKey;
        put(VFIELD_Def, 0, field);
    }
    // Builds a new search for each call, so a test can change project and run again. The name is
    // the text the result lines show for the searched object itself, as in "Main" is the start
    // page.
    WhereUsedLines run(int kind, qint32 id, const QString& name = QStringLiteral("Obj"))
    {
        WhereUsedSearch search(project, captions, kind, id, name);
        WhereUsedLines lines;
        search.RunSearch(&lines);
        // Read after RunSearch, since the flag is a result of the search; the member keeps the
        // value of the latest run.
        recipe = search.recipeStructure();
        return lines;
    }

    // Members are destroyed in reverse order, so the database object goes before the folder that
    // holds its file is removed. Keep dir ahead of db.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    WhereUsedProject project;
    WhereUsedCaptions captions;
    bool recipe = false;
};

TEST_F(WhereUsedSearchTest, CaptionsCoverEveryPhaseAndTheNamedItems)
{
    EXPECT_GE(captions.captions().size(), 57);
    EXPECT_EQ(captions.item(10001, 1), QStringLiteral("Error messages"));
    EXPECT_EQ(captions.item(10004, 4), QStringLiteral("String variables"));
    EXPECT_EQ(captions.item(10002, 1), QString());  // past its own text
    // Every phase shows the caption of what it searches, the last ones included.
    const WhereUsedLines lines = run(23, Analog);
    // One status for each of the 57 phases, whether or not it finds anything. The check must be
    // fatal because the loop below indexes the list: phases count from 1 and the list from 0, so
    // phase 57 is statuses[56].
    ASSERT_EQ(lines.statuses.size(), 57);
    const std::pair<int, const char*> phases[] = {{30, "Drivers"},    {51, "Target system"},
                                                  {52, "Panel keys"}, {55, "Dialog pages"},
                                                  {56, "Conditions with a variable"}, {57, "Conditions"}};
    for (const auto& [phase, caption] : phases)
        EXPECT_EQ(lines.statuses[phase - 1], QStringLiteral("Searching: ") + QLatin1String(caption)) << phase;
}

TEST_F(WhereUsedSearchTest, FunctionParametersAreMatchedTokenByToken)
{
    // Tokens 2 and 3 name the variable (letter case ignored); the owner id is in two messages.
    errorMessage(100, QStringLiteral("Overheat"), 500);
    errorMessage(101, QStringLiteral("Overload"), 500);
    function(500, QStringLiteral("K5;a12;A12;"), 0, QStringLiteral("Open"));
    function(501, QStringLiteral("K1;A12"));         // last token without ";": not examined
    function(502, QStringLiteral("A12;"));           // owner found nowhere: no line
    // Group 503 is named by the project settings and not by a record, so its line must speak of
    // the user management entry.
    project.info.Anker03ID = 503;
    function(503, QStringLiteral("A12;"));           // the user management's function

    const WhereUsedLines lines = run(23, Analog);
    // Group 500 gives two lines, one for each matching token and not one for each message; 501 and
    // 502 give none and 503 gives one. Two messages name group 500, so the expected owner is
    // "(unknown)" and neither of their names.
    ASSERT_EQ(lines.lines.size(), 3) << lines.dump().toStdString();
    EXPECT_TRUE(lines.lines[0].startsWith(QStringLiteral("1. Functions: \"Open\" Parameter 2 of the function of Error messages \"(unknown)\"")))
        << lines.lines[0].toStdString();
    EXPECT_TRUE(lines.lines[1].contains(QStringLiteral("Parameter 3 of the function of Error messages \"(unknown)\"")));
    EXPECT_TRUE(lines.lines[2].contains(QStringLiteral("Entry 1 of Project settings\\Target system\\User management")));
    EXPECT_EQ(lines.statuses.first(), QStringLiteral("Searching: Functions"));
}

TEST_F(WhereUsedSearchTest, TrendIsFoundOnlyByTheFieldPhases)
{
    svHMIB trend;
    trend.CommonID = TrendId;
    trend.Name = QStringLiteral("Flow");
    // The trend's own time slice names the trend itself, and the single expected line shows that
    // this is not listed as a use.
    trend.TimeSlice = QStringLiteral("C40");
    put(VHMIB_Def, TrendId, trend);
    function(PageOne, QStringLiteral("C40;"));  // the page's function: not searched for trends
    svFIELD field;
    field.SymLstID = TrendId;
    // In the expected text "1, 2" is the left and top position, and "8 x 1" the size as plain
    // differences: 9 - 1 = 8 and 3 - 2 = 1.
    field.Left = 1, field.Right = 9, field.Top = 2, field.Bottom = 3;
    fieldOnPage(30, QStringLiteral("Overview"), 0, 31, field);

    const WhereUsedLines lines = run(19, TrendId);
    ASSERT_EQ(lines.lines.size(), 1) << lines.dump().toStdString();
    EXPECT_TRUE(lines.lines[0].contains(QStringLiteral("Page \"Overview\" (x = 1-9, y = 2-3 / = 1, 2; 8 x 1)")))
        << lines.lines[0].toStdString();
}

TEST_F(WhereUsedSearchTest, PlcAddressIsFoundThroughItsIdPhasesOnly)
{
    errorMessage(100, QStringLiteral("Overheat"), 0, PcId);
    svSTATUSMSG status;
    status.CommonID = 110;
    status.Name = QStringLiteral("Running");
    status.PVID = PcId;
    put(VSTATUSMSG_Def, 110, status);
    svDMIB dmib;
    dmib.CommonID = 20;
    dmib.Name = QStringLiteral("Pump");
    dmib.PVID = PcId;
    put(VDMIB_Def, 20, dmib);
    svCURVE curve;
    curve.CommonID = 21;
    curve.Name = QStringLiteral("Trace");
    curve.PV2QID = PcId;
    put(VCURVE_Def, 21, curve);
    svRECIPE recipe;
    recipe.CommonID = 22;
    recipe.Name = QStringLiteral("Batch");
    recipe.DemandBitPCID = PcId;
    put(VRECIPE_Def, 22, recipe);
    svDRIVER driver;
    driver.CommonID = 70;
    driver.Name = QStringLiteral("Drv");
    // The literal is split so that the hexadecimal escape ends after 01. Written as one string,
    // the escape would take in the digits 6 and 0 too, and the text would no longer be a character
    // 1 followed by "60".
    driver.Baudrate = QStringLiteral("\x01" "60");  // a text never names a PLC address
    put(VDRIVER_Def, 70, driver);
    svSTATION station;
    // The station belongs to driver 70, so its two uses are listed under the driver's name.
    station.ParentID = 70;
    station.Name = QStringLiteral("S1");
    station.FaultBitArrayPCID = PcId;
    station.KeyboardArrayPCID = PcId;
    put(VSTATION_Def, 0, station);
    svFASTKEY key;
    key.CommonID = 80;
    key.Name = QStringLiteral("F1");
    key.LedID = PcId;
    key.LedID2 = PcId;
    put(VFASTKEY_Def, 80, key);

    const WhereUsedLines lines = run(27, PcId);
    // One line each for the error message, status message, digital variable, curve and recipe, two
    // for the station's arrays and two for the key's LED bits. The driver's Baudrate text adds
    // none.
    EXPECT_EQ(lines.lines.size(), 9) << lines.dump().toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Error message \"Overheat\"")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("Digital variable \"Pump\"")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("PLC connection 2 (curve acknowledge array) \"Trace\"")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("Driver \"Drv\" on (no port): error array of station \"S1\"")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("keyboard array")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("LED bit2 \"F1\"")), 1);
}

TEST_F(WhereUsedSearchTest, PagesAreFoundAsStartPageAndInDynamicMenus)
{
    project.info.StartPageID = PageOne;
    // Set before both runs. The first run's two lines are the start page and the menu, so the
    // error page must not appear until errorPageShown is true.
    project.info.ErrorPageID = PageOne;
    svDMIB menu;
    menu.CommonID = 20;
    menu.Name = QStringLiteral("Menu");
    menu.FktID = 700;
    put(VDMIB_Def, 20, menu);
    function(700, QStringLiteral("P12;"), 8449);  // names page 12, which page 1's "P1" is part of

    WhereUsedLines lines = run(5, PageOne, QStringLiteral("Main"));
    ASSERT_EQ(lines.lines.size(), 2) << lines.dump().toStdString();
    EXPECT_TRUE(lines.lines[0].contains(QStringLiteral("\"Main\" is the start page")));
    EXPECT_TRUE(lines.lines[1].contains(QStringLiteral("Dynamic menu of the digital variable \"Menu\"")));
    // The error page only where the device has one.
    project.errorPageShown = true;
    lines = run(5, PageOne, QStringLiteral("Main"));
    EXPECT_EQ(lines.count(QStringLiteral("\"Main\" is the error page")), 1);
}

TEST_F(WhereUsedSearchTest, PrintRecordPageWithoutHeadKeepsItsNameAndSixColumns)
{
    svFIELD field;
    field.MibID = Analog;
    field.Type = 1;
    // Gives the size in the expected text: 5 - 1 = 4 characters of 8 make 32 wide, and equal top
    // and bottom make the height 0.
    field.Left = 1, field.Right = 5, field.Top = 2, field.Bottom = 2;
    // The field's line is expected under "Report", the page name up to the double underscore, and
    // not under "Daily", although that record names this page in TabPageID.
    fieldOnPage(30, QStringLiteral("Report__Tab"), 16, 31, field);
    svPRINTRECORD record;
    record.CommonID = 90;
    record.Name = QStringLiteral("Daily");
    record.TabPageID = 30;
    record.ProtoOnID = Analog;
    record.CycleTime = Analog;  // not a variable without the cyclic bit
    put(VPRINTRECORD_Def, 90, record);
    // The same structure is reused, so CycleTime still holds the variable's id. With ProtoOnID
    // cleared and the cyclic bit set in State, the cycle time is the one use left in this record.
    record.CommonID = 91;
    record.Name = QStringLiteral("Hourly");
    record.TabPageID = 0;
    record.ProtoOnID = 0;
    record.State = 0x10;
    put(VPRINTRECORD_Def, 91, record);

    const WhereUsedLines lines = run(23, Analog);
    ASSERT_EQ(lines.lines.size(), 3) << lines.dump().toStdString();
    EXPECT_TRUE(lines.lines[0].contains(QStringLiteral("Print record \"Daily\": print on/off")));
    EXPECT_TRUE(lines.lines[1].contains(QStringLiteral("Print record \"Hourly\": cycle time")));
    // (1 + 6) x 8 = 56, (5 + 6) x 8 = 88, 2 x 16 = 32.
    EXPECT_TRUE(lines.lines[2].contains(
        QStringLiteral("Print record \"Report\": Decimal (x = 56-88, y = 32-32 / = 56, 32; 32 x 0)")))
        << lines.lines[2].toStdString();
}

TEST_F(WhereUsedSearchTest, FieldsFollowThePagesAndTheirElementsAndOnlyAKeysFirstFieldCounts)
{
    auto page = [&](qint32 id, const QString& name, quint8 state) {
        svFTAST row;
        row.CommonID = id;
        row.Name = name;
        row.State = state;
        put(VFTAST_Def, id, row);
    };
    auto element = [&](qint32 pageId, qint32 fieldId, qint32 id = 0) {
        svDDIB row;
        row.ParentID = pageId;
        row.FieldID = fieldId;
        row.ID = id;
        put(VDDIB_Def, 0, row);
    };
    // Each matching field has its own left edge, so the x range in a result line tells which field
    // was found: "x = 3-4" is key 33.
    auto field = [&](qint32 key, qint32 mib, qint16 left) {
        svFIELD row;
        row.ParentID = key;
        row.MibID = mib;
        row.Left = left;
        row.Right = qint16(left + 1);
        put(VFIELD_Def, 0, row);
    };
    // Gamma's element is written first, Alpha's page first: pages give the order.
    element(50, 34);
    page(30, QStringLiteral("Alpha"), 0);
    // Beta is written before Gamma and has the lower id, yet its line is expected last: pages of
    // state 64 come after all those of state 0.
    page(40, QStringLiteral("Beta"), 64);
    page(50, QStringLiteral("Gamma"), 0);
    element(30, 31);
    element(30, 32);     // its first field shows another variable, the second ours: not a use
    element(30, 0, 33);  // no field key: the element's own id is the key
    element(40, 31);     // the same field on a page of another kind
    field(31, Analog, 1);
    // These two rows must stay in this order. With the matching row first, key 32 would count as a
    // use and a fifth line would appear.
    field(32, Analog + 1, 2);
    field(32, Analog, 2);
    field(33, Analog, 3);
    field(34, Analog, 4);

    const WhereUsedLines lines = run(23, Analog);
    const std::pair<const char*, const char*> expected[] = {
        {"\"Alpha\"", "x = 1-2"}, {"\"Alpha\"", "x = 3-4"}, {"\"Gamma\"", "x = 4-5"}, {"\"Beta\"", "x = 1-2"}};
    ASSERT_EQ(lines.lines.size(), std::size(expected)) << lines.dump().toStdString();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_TRUE(lines.lines[int(i)].contains(QLatin1String(expected[i].first)) &&
                    lines.lines[int(i)].contains(QLatin1String(expected[i].second)))
            << lines.lines[int(i)].toStdString();
    }
}

TEST_F(WhereUsedSearchTest, ConditionsListTheirUsersPerOperandAndNumberPerCall)
{
    svFTAST hidden;
    hidden.CommonID = 2;
    hidden.Name = QStringLiteral("Hidden");
    // A page names its condition set in DarkID, while an element names one in ConditionID, as the
    // field below does with set 901. Both kinds of user have to be found.
    hidden.DarkID = 900;
    put(VFTAST_Def, 2, hidden);
    // The field shows no variable of its own, so its line can come only from the condition set.
    svFIELD field;
    field.Left = 4, field.Right = 6, field.Top = 1, field.Bottom = 1;
    fieldOnPage(30, QStringLiteral("Panel"), 64, 31, field, 901);
    auto condition = [&](qint32 set, qint32 mib, const char* mib1, const char* mib2) {
        svCondition row;
        row.ParentID = set;
        row.MibID = mib;
        row.Mib1 = QString::fromLatin1(mib1);
        row.Mib2 = QString::fromLatin1(mib2);
        put(VCONDITION_Def, 0, row);
    };
    // Matches nothing, but takes number 1 in set 901, so that the matching row written later is
    // reported as condition 2.
    condition(901, 0, "K1", "");
    condition(900, 0, "A12", "a12");   // both operands: two lines per user
    condition(901, 0, "", "A12");      // second row of its set
    condition(900, Analog, "", "");    // the condition's own variable, numbered in its own call

    const WhereUsedLines lines = run(23, Analog);
    ASSERT_EQ(lines.lines.size(), 4) << lines.dump().toStdString();
    // The row with the condition's own variable is written last but listed first, and it has
    // number 1 although set 900 already holds a row: the count starts again for the operands,
    // whose first row is condition 1 too.
    EXPECT_TRUE(lines.lines[0].contains(QStringLiteral("Page \"Hidden\": condition variable (condition 1)")));
    EXPECT_TRUE(lines.lines[1].contains(QStringLiteral("Page \"Hidden\": operand 1 (condition 1)")));
    EXPECT_TRUE(lines.lines[2].contains(QStringLiteral("Page \"Hidden\": operand 2 (condition 1)")));
    EXPECT_TRUE(lines.lines[3].contains(QStringLiteral("Base page \"Panel\" Default (x = 4-6, y = 1-1): operand 2 (condition 2)")))
        << lines.lines[3].toStdString();
}

TEST_F(WhereUsedSearchTest, TextReferencesInScalesDriversAndTheRecipeStructure)
{
    svBMIB bar;
    bar.CommonID = 50;
    bar.Name = QStringLiteral("Level");
    bar.ScalID = 51;
    put(VBMIB_Def, 50, bar);
    svSCAL scale;
    scale.ParentID = 51;
    // The expected lines call ScalOpl the upper limit and ScalUpl the lower one. The lower case
    // letter checks that case is ignored here as well.
    scale.ScalOpl = QStringLiteral("a12");
    put(VSCAL_Def, 0, scale);
    svHMIB trend;
    trend.CommonID = TrendId;
    trend.Name = QStringLiteral("Flow");
    trend.Y1_ScalID = 52;
    trend.TimeSlice = QStringLiteral("A12");
    put(VHMIB_Def, TrendId, trend);
    // The structure is reused for the trend's Y1 scale. ScalOpl has to be cleared, or the old
    // "a12" would add an upper limit line for the trend.
    scale.ParentID = 52;
    scale.ScalID = 2;
    scale.ScalOpl.clear();
    scale.ScalUpl = QStringLiteral("A12");
    put(VSCAL_Def, 0, scale);
    svDRIVER driver;
    driver.CommonID = 70;
    driver.Name = QStringLiteral("Drv");
    driver.Parameter2 = QStringLiteral("A12");
    put(VDRIVER_Def, 70, driver);
    // The recipe structure is a list that the project settings name by id; its entries carry that
    // id as ParentID and the variable in MibID.
    project.info.Anker02ID = 950;
    svMibList entry;
    entry.ParentID = 950;
    entry.MibID = Analog;
    put(VMIBLIST_Def, 0, entry);

    const WhereUsedLines lines = run(23, Analog);
    ASSERT_EQ(lines.lines.size(), 5) << lines.dump().toStdString();
    EXPECT_TRUE(lines.lines[0].contains(QStringLiteral("Upper scale limit of bar graph \"Level\"")));
    EXPECT_TRUE(lines.lines[1].contains(QStringLiteral("Lower limit of the Y1-axis of trend \"Flow\"")));
    EXPECT_TRUE(lines.lines[2].contains(QStringLiteral("Time slice of trend \"Flow\"")));
    EXPECT_TRUE(lines.lines[3].contains(QStringLiteral("Recipe structure")));
    EXPECT_TRUE(lines.lines[4].contains(QStringLiteral("Parameter 2 of driver \"Drv\" on (no port)")));
    // Set by run() from the search just made, which found the variable in the recipe structure.
    EXPECT_TRUE(recipe);
}

}  // namespace
