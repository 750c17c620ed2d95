// The dynamic-field sheet's display-code table and its general page on fields built in
// code: the pages and events per display code, the data types offered, the colour groups,
// the variable taken from a collection, the store into the field and the password rule.
#include "SheetFixture.h"

#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CaseBlindLookup.h"
#include "DocumentEditor.h"
#include "DynFieldSheetModel.h"
#include "FieldPreview.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>

namespace {

// The baseline has every capability on, so a test switches off just the one it is about. The panel
// type is a parameter because the data types and the representation depend on it.
FieldDeviceCaps richPanel(int type = 3)
{
    FieldDeviceCaps caps;
    caps.colorCount = 16;
    caps.specialAttribute = 1;
    caps.fieldConditions = 1;
    caps.fieldMultiplex = 1;
    caps.fieldColors = 1;
    caps.variableLimits = 1;
    caps.inputLevel = 1;
    caps.deviceType = type;
    caps.hasFeature = [](int) { return true; };
    return caps;
}

// A field as the page editor holds it: its records filled in code.
std::unique_ptr<CDrawDynField> makeField(int display, char mibType, qint32 mibId = 0, EditorDocument* editor = nullptr)
{
    // One type letter feeds both KindOf and the record, so the shape kind and the stored type
    // cannot disagree.
    const quint8 type = 'S';
    auto field = std::make_unique<CDrawDynField>(editor, QRect(10, 10, 60, 26), CDrawDynField::KindOf(display, type));
    field->m_recField.Display = quint8(display);
    field->m_recField.Type = type;
    field->m_recField.MibType = quint8(mibType);
    field->m_recField.MibID = mibId;
    field->m_recField.Length = 5;
    for (int i = 0; i < 3; ++i) {
        // Each group gets its own colours, foreground 0, 1, 2 and background 15, 14, 13, so
        // mixed-up groups would show.
        field->m_aColorSet[i].FgColor = quint8(i);
        field->m_aColorSet[i].BgColor = quint8(15 - i);
        field->m_aColorSet[i].State = quint8(i);
    }
    return field;
}

}  // namespace

TEST(FieldPageSet, PagesAndEventsFollowTheDisplayCode)
{
    // The two low event bits expected for every display code that has a function page.
    constexpr quint32 selectAndLeave = (1u << 13) | (1u << 14);
    const struct {
        int display;
        bool colour;
        bool function;
        // Numbered over both event words: 40 lands in the high word as bit 40 - 32 = 8.
        int event;  // -1 none
        int feature;
    } cases[] = {{0, true, true, 40, 21},  {5, true, true, 40, 21},  {6, false, true, 40, 21}, {7, true, true, 41, 13},
                 {8, false, true, 43, 15}, {9, true, true, 42, 17},  {10, false, false, -1, 0}, {11, true, true, -1, 16},
                 {12, true, true, 42, 18}, {14, true, true, -1, 0},  {15, true, true, 41, 13}, {16, false, true, 43, 15},
                 {20, true, true, -1, 0}};
    for (const auto& c : cases) {
        FieldDeviceCaps caps = richPanel();
        int asked = -1;
        // Captured by reference, so after the call it holds the last feature code the page rules
        // asked for. No case uses 99, so every feature in the table is granted.
        caps.hasFeature = [&asked](int code) {
            asked = code;
            return code != 99;
        };
        const FieldPageSet set = FieldPagesFor(c.display, caps, 5);
        EXPECT_EQ(set.colourCreated, c.colour) << c.display;
        EXPECT_EQ(set.colourShown, c.colour) << c.display;
        EXPECT_TRUE(set.conditionShown) << c.display;
        EXPECT_EQ(set.secondAction, c.display != 10) << c.display;
        EXPECT_EQ(set.functionCreated, c.function) << c.display;
        // Display 10 has no function page, so there is no gating feature and no event word to
        // compare.
        if (!c.function)
            continue;
        EXPECT_EQ(asked, c.feature) << "the feature that gates the function page, display " << c.display;
        EXPECT_EQ(set.eventLow, selectAndLeave) << c.display;
        EXPECT_EQ(set.eventHigh, c.event < 0 ? 0u : 1u << (c.event - 32)) << c.display;
    }
    // The feature missing: the page is made (its events set) but not shown.
    FieldDeviceCaps none = richPanel();
    none.hasFeature = [](int) { return false; };
    EXPECT_FALSE(FieldPagesFor(7, none, 5).functionShown);
    EXPECT_TRUE(FieldPagesFor(7, richPanel(), 5).functionShown);
}

TEST(FieldPageSet, DeviceLimitsHideColourAndConditionPages)
{
    FieldDeviceCaps caps = richPanel();
    // The colour page is hidden here by having one colour and no colour attributes together;
    // giving back the attributes alone is enough to show it again further down.
    caps.colorCount = 1;
    caps.colorAttributes = 0;
    caps.fieldConditions = 0;
    FieldPageSet set = FieldPagesFor(0, caps, 5);
    EXPECT_TRUE(set.colourCreated) << "made all the same: OK hands its lists back";
    EXPECT_FALSE(set.colourShown);
    EXPECT_FALSE(set.conditionShown);
    caps.colorAttributes = 1;
    EXPECT_TRUE(FieldPagesFor(0, caps, 5).colourShown);
    // No second action on print records or without the special attribute.
    EXPECT_FALSE(FieldPagesFor(0, richPanel(), 10).secondAction);
    EXPECT_FALSE(FieldPagesFor(0, richPanel(), 11).secondAction);
    caps = richPanel();
    caps.specialAttribute = 0;
    EXPECT_FALSE(FieldPagesFor(0, caps, 5).secondAction);
}

TEST(DdibGeneral, DataTypeMaskFollowsHostDisplayAndDevice)
{
    const struct {
        int host;
        int inputOnHelp;
        int display;
        int device;
        // The mask is compared whole. Panel type 3 offers 7 at most, and types 1 and 2 lose the
        // lowest bit and get 6. Hosts 10 and 11 as well as displays 8 and 9 come down to 2. The
        // help-page input flag makes a difference for hosts 8 and 9 but not for 5, 58 or 10.
        int mask;
    } cases[] = {{8, 1, 0, 3, 7}, {8, 0, 0, 3, 2}, {9, 1, 0, 3, 7}, {9, 0, 0, 3, 2}, {10, 1, 0, 3, 2},
                 {11, 0, 0, 3, 2}, {5, 0, 0, 3, 7}, {58, 0, 0, 3, 7}, {5, 0, 7, 3, 7}, {5, 0, 8, 3, 2},
                 {5, 0, 0, 1, 6}, {5, 0, 0, 2, 6}, {8, 1, 0, 2, 6}, {10, 0, 0, 1, 2}, {5, 0, 9, 2, 2}};
    for (const auto& c : cases) {
        auto field = makeField(c.display, 'A');
        FieldDeviceCaps caps = richPanel(c.device);
        caps.inputOnHelpPages = c.inputOnHelp;
        DdibGeneralModel page(nullptr, *field, caps, c.host);
        // Open loads the page from the field, so it has to run before anything is read from or
        // changed on the page.
        page.Open();
        EXPECT_EQ(page.DataTypeMask(), c.mask) << "host " << c.host << " display " << c.display << " device " << c.device;
    }
}

TEST(DdibGeneral, ListKindsNarrowTheVariableTypesAndCollectionElements)
{
    const struct {
        int display;
        int typeSwitch;
        char held;
        // Compared as a string, so the order of the letters counts too. A text list holding 'D'
        // offers "DS", or "AD" with the type switch on; holding 'A' without the switch it offers
        // "DSA", the held type being added at the end.
        const char* types;
        // An empty string means no element type is offered for a collection, as for displays 1 and
        // 10.
        const char* elements;
    } cases[] = {{7, 0, 'D', "DS", "AD"},  {7, 1, 'D', "AD", "AD"}, {15, 1, 'A', "A", "AD"}, {8, 0, 'D', "DA", "AD"},
                 {9, 0, 'A', "A", "A"},    {12, 0, 'A', "A", "A"},   {14, 0, 'A', "A", "AD"},  {10, 0, 'A', "A", ""},
                 {7, 0, 'A', "DSA", "AD"}, {1, 0, 'A', "DAS", ""}};
    for (const auto& c : cases) {
        auto field = makeField(c.display, c.held);
        FieldDeviceCaps caps = richPanel();
        caps.textListTypeSwitch = c.typeSwitch;
        DdibGeneralModel page(nullptr, *field, caps, 5);
        page.Open();
        EXPECT_EQ(page.VariableTypesOffered(), QString::fromLatin1(c.types)) << c.display << " " << c.held;
        EXPECT_EQ(page.CollectionLetters(), QString::fromLatin1(c.elements)) << c.display;
    }
}

TEST(DdibGeneral, AnalogToDigitalTakesBinaryAndHidesTheThirdGroup)
{
    auto field = makeField(1, 'A', 12);
    DdibGeneralModel page(nullptr, *field, richPanel(), 5);
    page.Open();
    EXPECT_TRUE(page.ShowColorGroups().group2);
    EXPECT_TRUE(page.ShowColorGroups().group3);
    // Display 1 does not fit a digital variable, so the page moves to 3 and drops the chosen id,
    // 12 becoming 0, instead of keeping an analog id under a digital type.
    page.ChangeVariableType('D');
    EXPECT_EQ(page.display, 3) << "binary";
    EXPECT_EQ(page.varId, 0);
    const auto groups = page.ShowColorGroups();
    EXPECT_TRUE(groups.group2);
    EXPECT_FALSE(groups.group3);
    EXPECT_EQ(groups.label1, DdibGeneralModel::TextDigitalOff);
    // For a string the display code moves on to 6 and the second group goes as well, not just the
    // third.
    page.ChangeVariableType('S');
    EXPECT_EQ(page.display, 6);
    EXPECT_FALSE(page.ShowColorGroups().group2);
    // Without field colours nothing shows.
    FieldDeviceCaps mono = richPanel();
    mono.fieldColors = 0;
    DdibGeneralModel plain(nullptr, *field, mono, 5);
    plain.Open();
    EXPECT_EQ(plain.ShowColorGroups().group1, 0);
}

TEST(DdibGeneral, MultiplexedFieldTakesTheFirstElementAtEveryActivation)
{
    auto field = makeField(1, 'A', 9);
    // A multiplex id other than 0 in the record is what makes Open set the page's multiplex flag.
    field->m_recDdib.MultiplexID = 400;
    std::vector<std::pair<char, qint32>> firsts = {{'D', 77}, {'S', 78}};
    std::size_t next = 0;
    bool pageShown = false;
    DdibGeneralModel page(nullptr, *field, richPanel(), 5);
    // Stands in for the collection and hands out a different element at each call, so the test can
    // tell whether the page asks again or reuses its first answer.
    page.firstElement = [&](char* type, qint32* id) {
        *type = firsts[next].first;
        *id = firsts[next].second;
        // Stops at the last entry: the index goes 0, 1 and then stays at 1, so further calls
        // cannot run past the list.
        next = std::min(next + 1, firsts.size() - 1);
        return true;
    };
    page.ensureCollectionPage = [&](bool shown) { pageShown = shown; };
    page.Open();
    EXPECT_TRUE(page.multiplex);
    // The page's own type and id, 'A' and 9, go in, and the checks show that the collection's
    // first element replaces them with 'D' and 77.
    page.ApplyMultiplexChoice(page.varType, page.varId, true, page.multiplex);
    EXPECT_EQ(page.varType, 'D');
    EXPECT_EQ(page.varId, 77);
    page.done = false;  // the page was left and is activated again
    page.ApplyMultiplexChoice(page.varType, page.varId, false, page.multiplex);
    EXPECT_EQ(page.varType, 'S');
    EXPECT_EQ(page.varId, 78);
    page.StoreToField();
    // The store writes 1 as a mark for "multiplexed", not the 400 the field came with.
    EXPECT_EQ(field->m_recDdib.MultiplexID, 1);
    EXPECT_EQ(field->m_recField.MibType, 'S');
    EXPECT_EQ(field->m_recField.MibID, 78);
    EXPECT_TRUE(field->m_bMultiplexEdited) << "the collection is stored with the field";

    // Clearing the check box takes the collection page away and stores no multiplex.
    page.ApplyMultiplexChoice(page.varType, page.varId, false, false);
    EXPECT_FALSE(pageShown);
    page.StoreToField();
    EXPECT_EQ(field->m_recDdib.MultiplexID, 0);
    // A panel without multiplex clears the flag.
    FieldDeviceCaps caps = richPanel();
    caps.fieldMultiplex = 0;
    DdibGeneralModel plain(nullptr, *field, caps, 5);
    plain.Open();
    // Set by hand after Open, so the check below proves that ApplyMultiplexChoice itself clears
    // the flag, even though the caller asks for multiplex.
    plain.multiplex = true;
    plain.ApplyMultiplexChoice('A', 3, true, true);
    EXPECT_FALSE(plain.multiplex);
}

TEST(DdibGeneral, StoreSetsTheDisplayCodeOfListKinds)
{
    const struct {
        int display;
        bool option;
        // Displays 7 and 15 are one pair and 8 and 16 the other; the list's option picks the
        // higher code. A 16 without the option goes back to 8, while 9, 10, 12 and 14 keep their
        // code whatever the option says.
        int stored;
    } cases[] = {{8, true, 16}, {8, false, 8}, {16, false, 8}, {7, true, 15}, {15, false, 7},
                 {9, true, 9},  {12, false, 12}, {14, true, 14}, {10, true, 10}};
    for (const auto& c : cases) {
        auto field = makeField(c.display, 'A', 5);
        field->m_recField.SymLstID = 321;
        DdibGeneralModel page(nullptr, *field, richPanel(), 5);
        // Answers yes for list 321 alone, so the higher codes come out only if the page asks about
        // the field's own list.
        page.listOption = [&](char, qint32 id) { return c.option && id == 321; };
        page.Open();
        page.StoreToField();
        EXPECT_EQ(field->m_recField.Display, c.stored) << c.display;
        EXPECT_EQ(field->m_recField.SymLstID, 321) << c.display;
    }
}

TEST(DdibGeneral, TrendFieldKeepsOnlyTheBackgroundAndNoVariable)
{
    // The field starts with variable 44, so the 0 expected after the store shows that the id was
    // dropped and not just never set.
    auto field = makeField(10, 'A', 44);
    DdibGeneralModel page(nullptr, *field, richPanel(), 5);
    page.Open();
    EXPECT_EQ(page.listLetter, 'H');
    const auto groups = page.ShowColorGroups();
    EXPECT_EQ(groups.group1, 1 | 4) << "label and background button";
    EXPECT_FALSE(groups.group2);
    EXPECT_EQ(groups.label1, DdibGeneralModel::TextTrendBackground);
    // Replaces the 15 from makeField, so the stored 9 can only come from the page.
    page.bg[0] = 9;
    page.StoreToField();
    EXPECT_EQ(field->m_recField.MibID, 0);
    EXPECT_EQ(field->m_recField.Display, 10);
    EXPECT_EQ(field->m_aColorSet[0].BgColor, 9);
}

TEST(DdibGeneral, VisuRepresentationGoesIntoAllThreeGroups)
{
    auto field = makeField(6, 'S', 3);
    // Preset in the middle group alone, to see that writing the representation bits does not wipe
    // a neighbouring attribute.
    field->m_aColorSet[1].Attrib = 0x40;
    DdibGeneralModel page(nullptr, *field, richPanel(3), 5);
    page.Open();
    EXPECT_EQ(page.ShowRepresentation(), 2) << "the string combo";
    page.representation = 3;
    page.special[1] = true;
    page.StoreToField();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(field->m_aColorSet[i].Attrib & 0x30, 0x30) << i;
    EXPECT_EQ(field->m_aColorSet[1].Attrib & 0x40, 0x40) << "the special attribute kept";

    // Read back: representation 3; a non-VISU panel clears the bits.
    DdibGeneralModel again(nullptr, *field, richPanel(2), 5);
    again.Open();
    // Panel type 2 still reads the 3 out of the field but shows no control for it, hence the 0 on
    // the next line. The bits go away at the store, not at opening.
    EXPECT_EQ(again.representation, 3);
    EXPECT_EQ(again.ShowRepresentation(), 0);
    again.StoreToField();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(field->m_aColorSet[i].Attrib & 0x30, 0) << i;
}

// --- the password rule, on the demo project

namespace {

class PasswordRule : public SheetFixture {
protected:
    QString iniPath() const
    {
        // The file may be spelled in any letter case. If there is none, the path it would be
        // created under is returned; the name is appended directly, so the project folder must end
        // with a separator.
        const QString found = findCaseBlind(doc->GetProjectFolder(), QStringLiteral("Project.ini"));
        return found.isEmpty() ? doc->GetProjectFolder() + QStringLiteral("Project.ini") : found;
    }
    QString storedId() const
    {
        // The fallback is the same word clearKey writes, so a missing key and a cleared one read
        // alike.
        return PrivateProfile(iniPath()).getString(QStringLiteral("PcDefault"), QStringLiteral("DefaultPasswordID"),
                                                   QStringLiteral("none"), 20);
    }
    void clearKey()
    {
        PrivateProfile ini(iniPath());
        ini.writeString(QStringLiteral("PcDefault"), QStringLiteral("DefaultPasswordID"), QStringLiteral("none"));
    }
    qint32 addTextList(const QString& name)
    {
        svTMIB list;
        CDaoUserRecordset* set = doc->recordset(TabTmib);
        // An existing list is read as a template, so every column not set below holds a valid
        // value. The new id must replace the old one before Write, or the record would be stored
        // under the id of the template.
        EXPECT_EQ(set->Read(ids.modes, &list), 0);
        list.CommonID = doc->GetNewMasterID();
        list.Name = name;
        // No field refers to the new list yet, so the count copied from the template would be
        // wrong.
        list.UseCount = 0;
        EXPECT_EQ(set->Write(list.CommonID, &list), 0);
        return list.CommonID;
    }
    // Builds a text-list field and applies the rule to it. The result tells whether the rule ran
    // without a failure, not whether it stored anything: the cases that leave the key alone return
    // true as well.
    bool run(int device, qint32 variable, qint32 list)
    {
        auto field = makeField(7, 'A', variable);
        field->m_recField.SymLstID = list;
        // A real document is needed here, unlike in the tests above, because the rule depends on
        // the name of the variable and writes to the project's file.
        DdibGeneralModel page(doc.get(), *field, richPanel(device), 5);
        page.Open();
        return page.PasswordRule();
    }
};

}  // namespace

TEST_F(PasswordRule, GraphicPanelTextListOfThePasswordVariableBecomesTheDefault)
{
    // The odd spelling shows that the variable's name is compared without regard to case.
    const qint32 password = addAnalog(QStringLiteral("pASSword"));
    const qint32 other = addAnalog(QStringLiteral("Speed"));
    // A list that is itself called "Password" is not taken as the default, even on the right panel
    // with the right variable.
    const qint32 named = addTextList(QStringLiteral("Password"));
    const struct {
        int device;
        qint32 variable;
        qint32 list;
        QString expected;
    } cases[] = {{2, password, ids.modes, QString::number(ids.modes)},
                 {1, password, ids.modes, QStringLiteral("none")},
                 {3, password, ids.modes, QStringLiteral("none")},
                 {2, password, named, QStringLiteral("none")},
                 {2, other, ids.modes, QStringLiteral("none")}};
    for (const auto& c : cases) {
        // Without this the id stored by the first case would still be there and the "none" cases
        // would fail.
        clearKey();
        EXPECT_TRUE(run(c.device, c.variable, c.list));
        EXPECT_EQ(storedId(), c.expected) << "device " << c.device << " list " << c.list;
    }
}

TEST_F(PasswordRule, AFailingWriteIsReported)
{
    const qint32 password = addAnalog(QStringLiteral("Password"));
    const QString ini = iniPath();
    const QString kept = ini + QStringLiteral(".kept");
    // QFile::rename refuses to overwrite, so a copy left by an interrupted run has to go first.
    QFile::remove(kept);
    const bool existed = QFile::exists(ini);
    if (existed) {
        ASSERT_TRUE(QFile::rename(ini, kept));
    }
    // A folder where the file should be: nothing can be written.
    ASSERT_TRUE(QDir().mkpath(ini));
    // Counted before and after, so lines already logged do not matter and exactly one new line is
    // demanded.
    const int before = linesWith(QStringLiteral("default password list"));
    EXPECT_FALSE(run(2, password, ids.modes));
    EXPECT_EQ(linesWith(QStringLiteral("default password list")), before + 1);
    // The folder has to go before the kept file can take its name back; later tests need the
    // project's file again.
    QDir().rmdir(ini);
    if (existed) {
        ASSERT_TRUE(QFile::rename(kept, ini));
    }
}

TEST(DdibGeneral, BarAndTrendFieldsLeaveTheirColoursForTheSheetsTheyOpen)
{
    const struct {
        int display;
        int fg, bg;       // chosen on the page for group 1
        // Starting from fresh defaults of 2, 10 and 14, displays 9 and 12 hand over both bar
        // colours, and display 10 hands over just its background, as the trend's. Display 1 leaves
        // all three alone.
        int barFg, barBg, trendBg;  // remembered afterwards
    } cases[] = {{9, 5, 6, 5, 6, 14}, {12, 7, 8, 7, 8, 14}, {10, 1, 9, 2, 10, 9}, {1, 3, 4, 2, 10, 14}};
    for (const auto& c : cases) {
        // The function returns a reference to shared state, so this assignment resets it and the
        // colours of the previous case cannot leak in.
        fieldPreview(nullptr) = FieldPreview();
        auto field = makeField(c.display, 'A', 5);
        DdibGeneralModel page(nullptr, *field, richPanel(), 5);
        page.Open();
        page.fg[0] = c.fg;
        page.bg[0] = c.bg;
        page.StoreToField();
        const FieldPreview& preview = fieldPreview(nullptr);
        EXPECT_EQ(preview.barForeground, c.barFg) << c.display;
        EXPECT_EQ(preview.barBackground, c.barBg) << c.display;
        EXPECT_EQ(preview.trendBackground, c.trendBg) << c.display;
    }
    // Puts the defaults back for whatever test runs next in the same process.
    fieldPreview(nullptr) = FieldPreview();
}
