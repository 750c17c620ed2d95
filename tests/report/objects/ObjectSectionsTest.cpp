// Messages, variables, picture objects, recipes and character sets in the report: the
// sections' gates and placement, and the detail blocks' rows.
#include "ObjectsFixture.h"
#include "CharacterTableGeometry.h"
#include "PointerSymbol.h"

#include <QImage>

using namespace report_test;
namespace T = ReportObjectText;

namespace {

// Each helper runs writer code against a newly made file writer and returns what that code added,
// so a test can check one detail block on its own. Records and the flags in doc.dev have to be set
// before the helper is called, because the writer is both built and run inside it.
class ObjectSections : public ObjectsFixture {
protected:
    // What `write` adds to a writer's file, as plain words.
    QString output(const std::function<void(CReportWriter&)>& write, ReportOptions options = {})
    {
        auto writer = fileWriter(&options);
        // The position is taken after fileWriter returns, so anything it has already put in the
        // file stays out of the result.
        const qint64 from = writer->m_file.pos();
        write(*writer);
        return writtenSince(*writer, from);
    }
    // Works as output does but keeps the bytes of the file, control words included. The picture
    // tests need this to count "\pict{" groups, which do not show up as plain words.
    QByteArray raw(const std::function<void(CReportWriter&)>& write, ReportOptions options = {})
    {
        auto writer = fileWriter(&options);
        const qint64 from = writer->m_file.pos();
        write(*writer);
        return written(*writer).mid(from);
    }
    // Cuts out the text between the attributes label and the group label that follows it. A
    // missing attributes label gives an empty string, which a test can tell apart from the word
    // none() stands for, printed when the row exists but lists nothing.
    static QString attributes(const QString& text)
    {
        const QString label = t(T::Attributes) + u':';
        const qsizetype at = text.indexOf(label);
        const qsizetype end = text.indexOf(t(ReportPageText::Group), at);
        return at < 0 ? QString() : text.mid(at + label.size(), end - at - label.size()).trimmed();
    }
};

// ---- Messages

TEST_F(ObjectSections, MessageAttributesFollowTheDeviceMaskAndKind)
{
    svERRORMSG all;
    // With every group bit set in the message, the device mask alone decides what is listed. Mask
    // 0x0006 has two bits but three names are expected, so mask bits and printed names do not
    // match one to one.
    all.ErrorGroup = qint16(0xFFFF);
    doc.dev.errorAttributes = 0x0006;
    EXPECT_EQ(attributes(output([&](CReportWriter& w) { w.WriteMessageAttributes(all, 2); })),
              t(T::AttrAcknowledge) + QStringLiteral(", ") + t(T::AttrAcknowledgePlc) + QStringLiteral(", ") +
                  t(T::AttrHistory));

    svERRORMSG status;
    status.ErrorGroup = 0x1000 | 0x0080;
    // A full device mask leaves the message kind as the sole reason for the empty list: kind 3
    // prints none() for these bits, while kind 2 names two attributes for them.
    doc.dev.statusAttributes = 0xFFFF;
    EXPECT_EQ(attributes(output([&](CReportWriter& w) { w.WriteMessageAttributes(status, 3); })), none());
    // The same bits on an error message are listed.
    doc.dev.errorAttributes = 0xFFFF;
    EXPECT_EQ(attributes(output([&](CReportWriter& w) { w.WriteMessageAttributes(status, 2); })),
              t(T::AttrRelay) + QStringLiteral(", ") + t(T::AttrFlash));

    svERRORMSG nothing;
    EXPECT_EQ(attributes(output([&](CReportWriter& w) { w.WriteMessageAttributes(nothing, 2); })), none());
    // Kind 4, the system messages, has no attribute row at all. The call still returns 0, so
    // writing nothing counts as success and does not end the section.
    EXPECT_TRUE(output([&](CReportWriter& w) { EXPECT_EQ(w.WriteMessageAttributes(all, 4), 0); }).isEmpty());
}

TEST_F(ObjectSections, AnEmptyVariableListPrintsHeadingAndTitlesOnly)
{
    svERRORMSG m;
    // A list number without entries is still a list, so the heading and the column titles are
    // printed. Compare the 0 further down, which means no list and prints nothing.
    m.DDIBID = 4711;
    EXPECT_EQ(output([&](CReportWriter& w) { w.WriteMessageVariables(m); }),
              t(T::MessageVariables) + u' ' + t(T::NameColumn) + u' ' + t(T::KindColumn) + u' ' +
                  t(ReportPageText::Address));
    const qint32 v = digital(QStringLiteral("Motor"));
    // The entry is tied to the message through 4711, so the same unchanged message now prints the
    // variable below the titles.
    listEntry(4711, v, 'D');
    EXPECT_TRUE(output([&](CReportWriter& w) { w.WriteMessageVariables(m); }).contains(QStringLiteral("Motor")));
    m.DDIBID = 0;
    EXPECT_TRUE(output([&](CReportWriter& w) { w.WriteMessageVariables(m); }).isEmpty());
}

TEST_F(ObjectSections, SystemMessagesGetNoFunctionsNorVariables)
{
    svSYSTEMMSG s;
    s.Name = QStringLiteral("Battery");
    s.FktID = 55;
    // A list number other than 0 would give an error message at least the heading and titles, even
    // without entries. The missing heading below therefore shows that the kind suppresses the
    // block, not an empty list.
    s.DDIBID = 56;
    s.TextID = text(VSYSTEMMSG_TEXT_Def, QStringLiteral("Battery low"));
    add(VSYSTEMMSG_Def, s);
    function(55, 1, QStringLiteral("K1;"), QStringLiteral("Beep.fct"));
    ReportOptions options;
    // Both blocks are switched on, and function list 55 has an entry, so neither the options nor
    // missing data can explain their absence.
    options.messages.functions = options.messages.variables = 1;
    const QString text = output([](CReportWriter& w) { EXPECT_EQ(w.WriteMessagesSection(4), 0); }, options);
    EXPECT_TRUE(text.contains(QStringLiteral("Battery"))) << str(text);
    EXPECT_FALSE(text.contains(t(T::MessageVariables)));
    EXPECT_FALSE(text.contains(t(T::Attributes)));
    EXPECT_FALSE(text.contains(t(ReportPageText::MessageFunctions)));
}

TEST_F(ObjectSections, AMessageWithoutItsTextRecordEndsTheSection)
{
    svERRORMSG m;
    m.Name = QStringLiteral("Orphan");
    // The number refers to no text record. The section reports this with -1 instead of printing
    // the message with an empty text.
    m.TextID = 999999;
    add(VERRORMSG_Def, m);
    ReportOptions options;
    auto writer = fileWriter(&options);
    EXPECT_EQ(writer->WriteMessagesSection(2), -1);
}

// ---- Variables

TEST_F(ObjectSections, DigitalDefaultValueAndPropertyRow)
{
    // The default value and mode rows depend on these device flags, not on the report options.
    // Setting both to 0 further down removes the rows although the variable itself is unchanged.
    doc.dev.defaultValues = doc.dev.variableModes = 1;
    svDMIB v;
    v.Text_0ID = text(VDMIB_TEXT_Def, QStringLiteral("Off"));
    v.Text_1ID = text(VDMIB_TEXT_Def, QStringLiteral("On"));
    // The row shows the stored state as a quoted digit, not the state text: DefVal 1 gives '1'
    // although the variable has the text On for that state.
    for (auto [stored, shown] : {std::pair{1, "'1'"}, std::pair{0, "'0'"}}) {
        v.DefVal = quint8(stored);
        const QString text = output([&](CReportWriter& w) { EXPECT_EQ(w.WriteDigitalDetails(v), 0); });
        EXPECT_TRUE(text.contains(t(T::DefaultValue) + u' ' + t(T::State) + u' ' + QLatin1String(shown)))
            << stored << str(text);
    }
    doc.dev.defaultValues = doc.dev.variableModes = 0;
    const QString text = output([&](CReportWriter& w) { w.WriteDigitalDetails(v); });
    EXPECT_FALSE(text.contains(t(T::DefaultValue)));
    EXPECT_FALSE(text.contains(t(T::Mode)));
}

TEST_F(ObjectSections, AMissingStateTextEndsTheSection)
{
    svDMIB v;
    v.Name = QStringLiteral("Broken");
    v.Text_0ID = 999999;
    add(VDMIB_Def, v);
    ReportOptions options;
    // The section has to be asked for digital variables, otherwise it would not reach the broken
    // record. The -1 from the detail block then becomes the result of the whole section.
    options.variables.digital = 1;
    auto writer = fileWriter(&options);
    EXPECT_EQ(writer->WriteDigitalDetails(v), -1);
    EXPECT_EQ(writer->WriteVariablesSection(), -1);
}

TEST_F(ObjectSections, SpecialStateOnlyBeyondTextAndGraphicPanels)
{
    svAMIB a;
    a.VarState = 0x4000;
    // The variable keeps the same VarState throughout, so the device type alone switches the row:
    // types 1 and 2 leave it out, types 3 and 4 print it.
    for (auto [type, shown] : {std::pair{1, false}, {2, false}, {3, true}, {4, true}}) {
        doc.dev.deviceType = type;
        EXPECT_EQ(output([&](CReportWriter& w) { w.WriteAnalogDetails(a); }).contains(t(T::SpecialState)), shown)
            << type;
    }
}

TEST_F(ObjectSections, AnalogLimitsPrintTheConstantOrTheVariable)
{
    svAMIB limit;
    limit.Name = QStringLiteral("MaxLevel");
    const qint32 id = add(VAMIB_Def, limit);
    svAMIB a;
    // A limit is stored as text whose first letter tells how to read the rest. A followed by a
    // record number prints the name of that analog variable, here MaxLevel, and K followed by a
    // number prints the constant, so K-20 becomes -20.
    a.Oplaus = QStringLiteral("A%1").arg(id);
    a.Uplaus = QStringLiteral("K-20");
    a.Type = 40;  // beyond the type texts: the number
    const QString text = output([&](CReportWriter& w) { w.WriteAnalogDetails(a); });
    EXPECT_TRUE(text.contains(t(T::UpperLimit) + QStringLiteral(" MaxLevel ") + t(T::LowerLimit) +
                              QStringLiteral(" -20")))
        << str(text);
    EXPECT_TRUE(text.contains(t(T::Type) + QStringLiteral(" 40"))) << str(text);
}

TEST_F(ObjectSections, PageButtonsAreListedAmongPictureObjectsOnTextAndGraphicPanels)
{
    const qint32 target = page(QStringLiteral("Target"));
    const qint32 button = digital(QStringLiteral("GoTarget"), 500);
    // Function list 500 is the one given to GoTarget above. Function 8449 with the parameter P and
    // a page number is what makes that digital variable a page button; Plain has no such function
    // and stays an ordinary variable.
    function(500, 8449, QStringLiteral("P%1;").arg(target));
    digital(QStringLiteral("Plain"));
    ReportOptions options;
    options.variables.digital = 1;
    options.pictureObjects.pageButtons = 1;
    (void)button;
    // The button must appear in exactly one of the two sections. On device type 2 it moves to the
    // picture objects, together with the name of the page it calls; on type 3 it stays among the
    // variables.
    for (auto [type, inPictures] : {std::pair{2, true}, std::pair{3, false}}) {
        doc.dev.deviceType = type;
        const QString vars = output([](CReportWriter& w) { EXPECT_EQ(w.WriteVariablesSection(), 0); }, options);
        const QString pics = output([](CReportWriter& w) { EXPECT_EQ(w.WritePictureObjectsSection(), 0); }, options);
        EXPECT_TRUE(vars.contains(QStringLiteral("Plain")));
        EXPECT_EQ(vars.contains(QStringLiteral("GoTarget")), !inPictures) << type;
        EXPECT_EQ(pics.contains(QStringLiteral("GoTarget")), inPictures) << type;
        if (inPictures) {
            EXPECT_TRUE(pics.contains(t(T::CalledPage) + QStringLiteral(" Target"))) << str(pics);
        }
    }
}

TEST_F(ObjectSections, AKindWhoseGateFailsWritesNothing)
{
    svTMIB list;
    list.Name = QStringLiteral("States");
    add(VTMIB_Def, list);
    ReportOptions options;
    // The options ask for these kinds in both runs, so the change in the output comes from limitE5
    // alone. At 0 not even the heading of the text lists is written.
    options.pictureObjects.textLists = options.pictureObjects.tables = 1;
    doc.dev.limitE5 = 0;
    EXPECT_FALSE(output([](CReportWriter& w) { w.WritePictureObjectsSection(); }, options)
                     .contains(loadText(51559)));
    doc.dev.limitE5 = 1;
    EXPECT_TRUE(output([](CReportWriter& w) { w.WritePictureObjectsSection(); }, options)
                    .contains(loadText(51559) + QStringLiteral(": States")));
}

// ---- Picture objects

TEST_F(ObjectSections, TextListDefaultRangeShowsDefaultTwice)
{
    svTMIB list;
    list.IndexID = 800;
    // The first range covers the value 3 and prints its bounds, giving "Three 3 3". The second has
    // State 1, which marks the default, so its stored bounds of 9 are replaced by the default word
    // in both columns.
    for (auto [state, first] : {std::pair{0, 3}, std::pair{1, 9}}) {
        svTMIBTAB range;
        range.ParentID = 800;
        range.First = range.Last = qint16(first);
        range.State = quint8(state);
        range.IndexID = text(VTMIB_TEXT_Def, state ? QStringLiteral("Other") : QStringLiteral("Three"));
        ASSERT_EQ(CDaoUserRecordset(VTMIBTAB_Def, db.get()).Write(0, &range), 0);
    }
    const QString text = output([&](CReportWriter& w) { EXPECT_EQ(w.WriteTextListDetails(list), 0); });
    EXPECT_TRUE(text.contains(QStringLiteral("Three 3 3 Other ") + loadText(51533) + u' ' + loadText(51533)))
        << str(text);
}

TEST_F(ObjectSections, GraphicListsHeadersEntriesAndPictures)
{
    QDir().mkpath(doc.folder + QStringLiteral("Grafic"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The file is saved as Pump.bmp while the list entry says PUMP.BMP. Where the file system
    // tells case apart, the picture is embedded only if the lookup ignores case.
    ASSERT_TRUE(image.save(doc.folder + QStringLiteral("Grafic/Pump.bmp")));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("x.bmp"))));  // beside the project folder
    svGMIB touch;
    touch.IndexID = 900;
    touch.State = 0x80;
    // State chooses the word printed after the file name: 0 gives text 37 and 1 gives text 56. An
    // entry is listed by name even when its picture cannot be embedded, as Missing.bmp shows.
    for (auto [state, file] : {std::pair{0, "PUMP.BMP"}, std::pair{1, "..\\x.bmp"}, std::pair{0, "Missing.bmp"}}) {
        svGMIBTAB e;
        e.ParentID = 900;
        e.State = quint8(state);
        e.Grafic = QLatin1String(file);
        ASSERT_EQ(CDaoUserRecordset(VGMIBTAB_Def, db.get()).Write(0, &e), 0);
    }
    ReportOptions options;
    options.pictureObjects.entryPictures = 1;
    auto write = [&](CReportWriter& w) { EXPECT_EQ(w.WriteGraphicListDetails(touch), 0); };
    const QString text = output(write, options);
    EXPECT_TRUE(text.startsWith(loadText(51634) + u' ' + t(T::State) + QStringLiteral(" PUMP.BMP ") + loadText(37)))
        << str(text);
    EXPECT_TRUE(text.contains(QStringLiteral(".bmp ") + loadText(56) + QStringLiteral(" Missing.bmp ") + loadText(37)))
        << str(text);
    // Only the picture inside the project's folder is embedded.
    EXPECT_EQ(raw(write, options).count("\\pict{"), 1);
    // The entry pictures are optional: with the option off the same list still succeeds but embeds
    // none.
    options.pictureObjects.entryPictures = 0;
    EXPECT_EQ(raw(write, options).count("\\pict{"), 0);
}

TEST_F(ObjectSections, TrendWithoutChannelsAndScalingLimits)
{
    const qint32 level = analog(QStringLiteral("Level"));
    svSCAL y1;
    // The trend finds this scaling through ParentID, which equals its Y1_ScalID of 950. Each limit
    // has its own type letter: A prints the name of the variable, Level, and K prints the constant
    // 0.
    y1.ParentID = 950;
    y1.ScalID = 2;
    y1.ScalOpl = QStringLiteral("A%1").arg(level);
    y1.ScalOplType = 'A';
    y1.ScalUpl = QStringLiteral("K0");
    y1.ScalUplType = 'K';
    ASSERT_EQ(CDaoUserRecordset(VSCAL_Def, db.get()).Write(0, &y1), 0);
    // No channel is set up, so the trend must not print a row for channel 0, while its scaling is
    // still written.
    svHMIB trend;
    trend.Y1_ScalID = 950;
    trend.Axis = 0x01;
    const QString text = output([&](CReportWriter& w) { EXPECT_EQ(w.WriteTrendDetails(trend), 0); });
    EXPECT_FALSE(text.contains(t(T::Channel) + QStringLiteral(" 0:"))) << str(text);
    EXPECT_TRUE(text.contains(t(T::ScaleUpper) + u' ' + t(T::Type) + u' ' + t(T::AnalogVariable) + u' ' +
                              loadText(51244) + QStringLiteral(": Level")))
        << str(text);
    EXPECT_TRUE(text.contains(t(T::ScaleLower) + u' ' + t(T::Type) + u' ' + loadText(51832) + u' ' +
                              loadText(51244) + QStringLiteral(": 0")))
        << str(text);
}

TEST_F(ObjectSections, BarScaleRowOnlyWhereTheDeviceHasScales)
{
    svSCAL scale;
    scale.ParentID = 970;
    scale.DecimalSet = 2;
    ASSERT_EQ(CDaoUserRecordset(VSCAL_Def, db.get()).Write(0, &scale), 0);
    svBMIB bar;
    bar.ScalID = 970;
    // Direction and Axis each pack several settings into one number. Direction 0x09 has to come
    // out as two words, downwards and framed, and the low part of Axis sits beside the separate
    // flag 0x40.
    bar.Direction = 0x01 | 0x08;
    bar.Axis = 0x40 | 2;
    doc.dev.barScales = 1;
    const QString text = output([&](CReportWriter& w) { EXPECT_EQ(w.WriteBarDetails(bar), 0); });
    EXPECT_TRUE(text.contains(t(T::Downwards) + QStringLiteral(", ") + t(T::Framed))) << str(text);
    EXPECT_TRUE(text.contains(t(T::Scale) + u' ' + loadText(51227) + u' ' + t(T::AxisSide) + u' ' + t(T::SideRight) +
                              u' ' + t(T::DecimalSet) + QStringLiteral(" 2")))
        << str(text);
    doc.dev.barScales = 0;
    EXPECT_FALSE(output([&](CReportWriter& w) { w.WriteBarDetails(bar); }).contains(t(T::Scale)));
    // The device flag is still 0 here, so the scaling is looked up even where its row would not be
    // printed. A bar whose scaling is missing therefore fails on such devices too.
    bar.ScalID = 971;  // no scaling row
    ReportOptions options;
    EXPECT_EQ(fileWriter(&options)->WriteBarDetails(bar), -1);
}

// The pointer symbol as the instrument sheet stores it: the face of its font and its
// character code; a text the sheet cannot read shows code 0.
TEST_F(ObjectSections, PointerSymbolRowNamesTheFaceAndTheCharacterCode)
{
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, db.get());
    svLNGUDEFTAB language;
    ASSERT_EQ(languages.Find(QStringLiteral("[CommonID]"), 1L, &language, true), 0);
    // Distinct names in the first two font slots show which slot a symbol was resolved to.
    language.Font1 = QStringLiteral("FIRST");
    language.Font2 = QStringLiteral("SECOND");
    ASSERT_EQ(languages.Write(language.CommonID, &language), 0);
    svSCAL scale;
    scale.ParentID = 980;
    ASSERT_EQ(CDaoUserRecordset(VSCAL_Def, db.get()).Write(0, &scale), 0);
    const struct {
        QString symbol;
        const char* face;
        int code;
    } cases[] = {{FormatPointerSymbol({1, 65}), "SECOND", 65}, {QString(), "FIRST", 60}, {QStringLiteral("K1"), "FIRST", 0}};
    for (const auto& c : cases) {
        svPMIB pointer;
        pointer.ScalID = 980;
        pointer.FktParameter = c.symbol;
        const QString text = output([&](CReportWriter& w) { EXPECT_EQ(w.WriteVpmibDetails(pointer), 0); });
        EXPECT_TRUE(text.contains(t(T::Font) + u' ' + QLatin1String(c.face) + u' ' + t(T::Character) + u' ' +
                                  QString::number(c.code)))
            << str(c.symbol) << ": " << str(text);
    }
}

// ---- Recipes and character sets

TEST_F(ObjectSections, RecipeWithoutAcknowledgeShowsNone)
{
    svRECIPE r;
    r.Name = QStringLiteral("Bread");
    r.MIBListID = 960;
    add(VRECIPE_Def, r);
    const qint32 v = digital(QStringLiteral("Oven"));
    // Temp is entered first but with index 2, and Oven second with index 1. Output in order of
    // entry would put Temp first, so the comparison at the end can tell the two orders apart.
    listEntry(960, analog(QStringLiteral("Temp")), 'A', 2);
    listEntry(960, v, 'D', 1);
    const QString text = output([](CReportWriter& w) { EXPECT_EQ(w.WriteRecipeTables(), 0); });
    EXPECT_TRUE(text.contains(t(T::RecipeAcknowledge) + u' ' + none())) << str(text);
    // In [Index] order.
    EXPECT_LT(text.indexOf(QStringLiteral("Oven")), text.indexOf(QStringLiteral("Temp")));
}

TEST(CharacterTableGeometry, SixByEightFont)
{
    const CharacterTableGeometry g = CharacterTableGeometry::of(6, 8);
    EXPECT_EQ(g.label, 12);
    // The expected sizes fit together: 113 is 16 * (6 + 1) + 1 and 127 is 14 * (8 + 1) + 1. Two
    // grids plus the label space give the full picture, 18 + 2 * 113 = 244 wide and 24 + 2 * 127 =
    // 278 high.
    EXPECT_EQ(g.gridWidth, 113);
    EXPECT_EQ(g.gridHeight, 127);
    EXPECT_EQ(g.labelColumn, 18);
    EXPECT_EQ(g.labelRow, 24);
    EXPECT_EQ(g.width, 244);
    EXPECT_EQ(g.height, 278);
}

TEST_F(ObjectSections, OneTablePerDistinctFaceAndNoneForPlaceholders)
{
    CDaoUserRecordset set(VLNGUDEFTAB_Def, db.get());
    svLNGUDEFTAB language;
    ASSERT_EQ(set.Find(QStringLiteral("[CommonID]"), 1L, &language, true), 0);
    language.Font1 = language.Font2 = QStringLiteral("DEMO8X16");
    language.Font3 = QStringLiteral("<none>");
    language.Font4 = QString();
    language.Width1 = language.Width2 = 8;
    language.Height1 = language.Height2 = 16;
    ASSERT_EQ(set.Write(language.CommonID, &language), 0);
    const QString text = output([](CReportWriter& w) { EXPECT_EQ(w.WriteCharacterSetTables(), 0); });
    EXPECT_EQ(text.count(t(T::CharacterSet)), 1) << str(text);
    EXPECT_TRUE(text.contains(t(T::CharacterSet) + QStringLiteral("DEMO8X16")));
    // The sample and the table.
    EXPECT_EQ(raw([](CReportWriter& w) { w.WriteCharacterSetTables(); }).count("\\pict{"), 2);
}

}  // namespace
