// What a copy gathers, as element sequences over a small project: messages, lists,
// variables, pages, and the draw objects of the page editor.
#include "ClipArchive.h"
#include "ClipCollectSupport.h"
#include "ClipboardPayload.h"
#include "CollectFixture.h"

namespace {

// Adds to the base fixture a small project that the tests share, and a copy helper that gathers
// one object of it. The rows refer to each other by id, and the tests compare the order in which a
// copy follows those references. Tests that need a broken or unusual reference put further rows of
// their own before they copy.
class ClipCollect : public CollectFixture {
protected:
    // Each object copied alone, in order: what it gathered and the lines it wrote.
    std::vector<std::pair<Seq, std::vector<QString>>> copyEach(const std::vector<std::pair<qint32, int>>& objects)
    {
        std::vector<std::pair<Seq, std::vector<QString>>> gathered;
        for (const auto& [id, kind] : objects) {
            auto data = copy(id, kind);
            std::vector<QString> lines;
            // The output is emptied before each copy, so these lines belong to this object alone.
            for (const ClipOutputLine& line : output.lines)
                lines.push_back(line.text);
            gathered.emplace_back(sequence(*data), lines);
        }
        return gathered;
    }
    void SetUp() override
    {
        CollectFixture::SetUp();
        analog(11, QStringLiteral("Level"));
        analog(12, QStringLiteral("Limit"));
        // Variables 41 and 42 name each other as limits, 41 through its upper limit and 42 through
        // its lower one. A copy that followed limits without end would go round between them.
        analog(41, QStringLiteral("Tank"), QStringLiteral("A42"));
        svAMIB max;
        max.CommonID = 42;
        max.Name = QStringLiteral("Max");
        max.OplType = 'A';
        max.Oplaus = QStringLiteral("A41");
        max.UplType = 'K';
        max.Uplaus = QStringLiteral("K9");
        put(VAMIB_Def, 42, max);

        // Error message 100 with text, variable list, function, PLC address and help page.
        svERRORMSG msg;
        msg.CommonID = 100;
        msg.Name = QStringLiteral("Overheat");
        msg.TextID = 101;
        msg.DDIBID = 102;
        msg.FktID = 103;
        msg.PVID = 104;
        msg.HelpID = 105;
        put(VERRORMSG_Def, 100, msg);
        svERRORMSG_TEXT text;
        text.ParentID = 101;
        text.text(0) = QStringLiteral("Too hot");
        put(VERRORMSG_TEXT_Def, 101, text);
        mibList(102, 11, 'A');
        // The function names variable 12, which a copy of the message brings along after the
        // function.
        function(103, QStringLiteral("A12;"));
        pc(104);
        page(105, 0x20);

        // Text list 200: count 3, entries 201 with texts 202 and 203, one without text.
        svTMIB list;
        list.CommonID = 200;
        list.Name = QStringLiteral("Modes");
        list.Number = 3;
        list.IndexID = 201;
        put(VTMIB_Def, 200, list);
        // The list's IndexID 201 is the parent of its entries, and an entry's IndexID is the
        // parent of its text. Entry 204 is the one whose text is not put below.
        for (qint32 index : {202, 203, 204}) {
            svTMIBTAB entry;
            entry.ParentID = 201;
            entry.IndexID = index;
            put(VTMIBTAB_Def, 0, entry);
        }
        for (qint32 index : {202, 203}) {
            svTMIB_TEXT t;
            t.ParentID = index;
            t.text(0) = QStringLiteral("Mode %1").arg(index);
            put(VTMIB_TEXT_Def, index, t);
        }
    }
    void mibList(qint32 parent, qint32 mib, char type)
    {
        svMibList row;
        row.ParentID = parent;
        row.MibID = mib;
        row.MibType = quint8(type);
        put(VMIBLIST_Def, 0, row);
    }
    void pc(qint32 id)
    {
        svPC p;
        p.CommonID = id;
        p.Name = QStringLiteral("PLC_%1").arg(id);
        put(VPC_Def, id, p);
    }
    // Empties the output first, so the line counts and texts a test checks are those of its latest
    // copy. The 'L' is the origin that each gathered element carries. A nonzero single asks for
    // the object without its log and without some of the objects it refers to.
    std::unique_ptr<CClipboardData> copy(qint32 id, int kind, int single = 0)
    {
        output.lines.clear();
        return std::make_unique<CClipboardData>(id, qint16(kind), &doc, 'L', single);
    }
};

// An expected entry is the element's kind and id. A bare number is a marker: 200 and 202 stand
// before and after the entries of a list. Each reference is followed to its end before the next
// one, so variable 12 comes right after function 103 that names it, and the PLC address and the
// help page come last.
TEST_F(ClipCollect, MessageBringsItsTextListFunctionsPlcAndHelpPage)
{
    auto data = copy(100, 2);
    EXPECT_EQ(sequence(*data), (Seq{"2 100", "129 101", "137 102", "200", "23 11", "202", "120 103", "23 12",
                                    "27 104", "5 105"}));
    EXPECT_TRUE(data->success());
    EXPECT_EQ(redLines(), 0);
    EXPECT_EQ(plainLines(), 4);  // two variables, the address, the message
    // What the message refers to is logged before the message itself, so variable 11 has the first
    // line and the message the last.
    EXPECT_EQ(output.lines.front().text, QStringLiteral("Copied to the clipboard: Analog variable: Level"));
    EXPECT_EQ(output.lines.back().text, QStringLiteral("Copied to the clipboard: Error message: Overheat"));
    // The help page is copied without the placeholder comment that a page named by a function
    // gets.
    const auto help = decoded<svFTAST>(*data, 5);
    EXPECT_EQ(help.Comment, QString());
    for (const sClipElement& e : data->elements())
        EXPECT_EQ(e.origin, 'L');
}

// No row exists for text 999. The message's own element is still gathered, but the copy as a whole
// fails.
TEST_F(ClipCollect, MessageWithoutTextFailsWithOneRedLine)
{
    svERRORMSG msg;
    msg.CommonID = 110;
    msg.Name = QStringLiteral("Broken");
    msg.TextID = 999;
    put(VERRORMSG_Def, 110, msg);
    auto data = copy(110, 2);
    EXPECT_EQ(sequence(*data), (Seq{"2 110"}));
    EXPECT_FALSE(data->success());
    ASSERT_EQ(redLines(), 1);
    EXPECT_EQ(output.lines.back().text,
              QStringLiteral("Error message: Broken: reference to a missing Text removed"));
}

// Field 555 has no row. Unlike a missing message text, this does not fail the copy: the reference
// is written as 0 in the copied row and one red line tells of it.
TEST_F(ClipCollect, SystemMessageChecksItsFieldAndClearsAMissingOne)
{
    svSYSTEMMSG msg;
    msg.CommonID = 130;
    msg.Name = QStringLiteral("Battery");
    msg.TextID = 131;
    msg.DDIBID = 555;
    put(VSYSTEMMSG_Def, 130, msg);
    svSYSTEMMSG_TEXT text;
    text.ParentID = 131;
    put(VSYSTEMMSG_TEXT_Def, 131, text);
    auto data = copy(130, 4);
    EXPECT_EQ(sequence(*data), (Seq{"4 130", "130 131"}));
    EXPECT_TRUE(data->success());
    EXPECT_EQ(redLines(), 1);
    EXPECT_EQ(decoded<svSYSTEMMSG>(*data, 4).DDIBID, 0);
}

// Three entries are there but only two have texts, so two pairs are written and entry 204 costs
// one red line. An entry is shown with its parent's id, which is why "127 201" comes twice.
TEST_F(ClipCollect, TextListWithAMissingTextStillSucceeds)
{
    auto data = copy(200, 13);
    EXPECT_EQ(sequence(*data), (Seq{"13 200", "200", "127 201", "128 202", "127 201", "128 203", "202"}));
    EXPECT_TRUE(data->success());
    EXPECT_EQ(redLines(), 1);
    EXPECT_EQ(plainLines(), 1);
}

// The list claims two pictures and has one row. The row that exists is still gathered, yet the
// copy fails, whereas a text list short of a text succeeds.
TEST_F(ClipCollect, GraphicListMissingAPictureRowFails)
{
    svGMIB list;
    list.CommonID = 210;
    list.Name = QStringLiteral("Icons");
    list.Number = 2;
    list.IndexID = 211;
    put(VGMIB_Def, 210, list);
    svGMIBTAB entry;
    entry.ParentID = 211;
    entry.Grafic = QStringLiteral("pump.bmp");
    put(VGMIBTAB_Def, 0, entry);
    auto data = copy(210, 15);
    EXPECT_EQ(sequence(*data), (Seq{"15 210", "125 211"}));
    EXPECT_FALSE(data->success());
    EXPECT_EQ(redLines(), 1);
    // The bare file name in the project becomes a full path in the copy.
    EXPECT_EQ(decoded<svGMIBTAB>(*data, 125).Grafic, doc.folder + QStringLiteral("Grafic\\pump.bmp"));
}

TEST_F(ClipCollect, VariablesAndWhatTheyName)
{
    // A digital variable whose first function is 8449 is a dynamic menu.
    svDMIB menu;
    menu.CommonID = 50;
    menu.Name = QStringLiteral("Menu");
    menu.FktID = 51;
    put(VDMIB_Def, 50, menu);
    function(51, QString(), 8449);
    // A collection whose list names a variable with functions and a multiplex.
    svCOLLECTION collection;
    collection.CommonID = 70;
    collection.Name = QStringLiteral("Set");
    collection.MIBListID = 71;
    put(VCOLLECTION_Def, 70, collection);
    mibList(71, 43, 'A');
    analog(43, QStringLiteral("Mixed"), QString(), 44);
    function(44, QStringLiteral("A11;"));
    // A variable whose function names page 17.
    analog(46, QStringLiteral("Caller"), QString(), 47);
    // Of this list only page 17 is expected in the copy, and no red line.
    function(47, QStringLiteral("P17;K3;D9"));
    svFTAST target;
    target.CommonID = 17;
    target.Name = QStringLiteral("Target");
    target.Comment = QStringLiteral("kept?");
    // Each of these fields starts out nonzero, so a zero found in the copy shows that the copy
    // cleared it and not that it was never set.
    target.FktID = target.SoftKeyID = target.HeadlineID = target.HelpID = target.BPageID = 5;
    target.DDIBID = target.ColorID = target.StapagID = target.StagrafID = target.StalineID = target.DarkID = 5;
    target.MenuKey = 5;
    target.Lines = 5;
    target.Flags = 5;
    put(VFTAST_Def, 17, target);
    // A function key with three addresses.
    svFASTKEY key;
    key.CommonID = 80;
    key.Name = QStringLiteral("F1");
    key.FktID = 81;
    key.FKeyID = 82;
    key.LedID = 83;
    key.LedID2 = 84;
    put(VFASTKEY_Def, 80, key);
    function(81, QString());
    for (qint32 id : {82, 83, 84})
        pc(id);

    struct Case {
        qint32 id;
        int kind;
        Seq expected;
    };
    // Variable 50 is asked for as kind 22 but is gathered as kind 20, because its first function
    // makes it a menu. The collection brings variable 43 but neither function 44 nor variable 11,
    // which that function names. The function key brings its function first and then its three
    // addresses.
    const Case cases[] = {
        {41, 23, {"23 41", "23 42"}},
        {50, 22, {"20 50", "120 51"}},
        {70, 26, {"26 70", "137 71", "200", "23 43", "202"}},
        {46, 23, {"23 46", "120 47", "5 17"}},
        {80, 55, {"55 80", "120 81", "27 82", "27 83", "27 84"}},
    };
    for (const Case& c : cases) {
        auto data = copy(c.id, c.kind);
        EXPECT_EQ(sequence(*data), c.expected) << c.id;
        EXPECT_TRUE(data->success()) << c.id;
        EXPECT_EQ(redLines(), 0) << c.id;
    }

    // Asking for 41 keeps its limit A42 and brings 42 along. In the copy of 42 the limit that
    // points back to 41 is replaced by the constant K0, which ends the circle while both rows stay
    // usable.
    auto limit = copy(41, 23);
    EXPECT_EQ(decoded<svAMIB>(*limit, 23, 0).Uplaus, QStringLiteral("A42"));
    const auto max = decoded<svAMIB>(*limit, 23, 1);
    EXPECT_EQ(max.Oplaus, QStringLiteral("K0"));
    EXPECT_EQ(max.OplType, 'K');

    // A variable that comes through a collection loses its function reference, since the function
    // is not gathered with it.
    auto dependency = copy(70, 26);
    const auto mixed = decoded<svAMIB>(*dependency, 23);
    EXPECT_EQ(mixed.FktID, 0);
    EXPECT_EQ(mixed.MultiplexID, 0);

    // A page reached through a function is only stood in for: its name and flags stay, the comment
    // marks it, and its references, menu key and line count are cleared. So the copy does not pull
    // in the content of page 17.
    auto caller = copy(46, 23);
    const auto placeholder = decoded<svFTAST>(*caller, 5);
    EXPECT_EQ(placeholder.Comment, QStringLiteral("_placeholder_"));
    for (qint32 v : {placeholder.FktID, placeholder.SoftKeyID, placeholder.HeadlineID, placeholder.HelpID,
                     placeholder.BPageID, placeholder.DDIBID, placeholder.ColorID, placeholder.StapagID,
                     placeholder.StagrafID, placeholder.StalineID, placeholder.DarkID, qint32(placeholder.MenuKey),
                     qint32(placeholder.Lines)})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(placeholder.Flags, 5);
    EXPECT_EQ(placeholder.Name, QStringLiteral("Target"));
}

// Each scale, curve and time slice is followed by the variables it names. The scale's lower end is
// the constant K0 and brings nothing, its upper end brings variable 12. The curve row 62 leads to
// curve 63 and its variable 11. The time slice names variable 41, which brings its limit 42 as it
// does when copied on its own.
TEST_F(ClipCollect, TrendBringsScalesCurvesAndTimeSlice)
{
    svHMIB trend;
    trend.CommonID = 60;
    trend.Name = QStringLiteral("History");
    trend.X_ScalID = 61;
    trend.CurveID = 62;
    trend.TimeSlice = QStringLiteral("A41");
    trend.TimeSliceType = 'A';
    put(VHMIB_Def, 60, trend);
    svSCAL scale;
    scale.ParentID = 61;
    scale.ScalOplType = 'K';
    scale.ScalOpl = QStringLiteral("K0");
    scale.ScalUplType = 'A';
    scale.ScalUpl = QStringLiteral("A12;");
    put(VSCAL_Def, 0, scale);
    svHCURVE curve;
    curve.ParentID = 62;
    curve.CurveID = 63;
    put(VHCURVE_Def, 0, curve);
    svCURVE c;
    c.CommonID = 63;
    c.Name = QStringLiteral("Flow");
    c.MibID1 = 11;
    put(VCURVE_Def, 63, c);

    auto data = copy(60, 19);
    EXPECT_EQ(sequence(*data),
              (Seq{"19 60", "140 61", "23 12", "141 62", "24 63", "23 11", "23 41", "23 42"}));
    EXPECT_TRUE(data->success());
}

// The same objects as in the tests above, copied with single set: variable 41 comes without its
// limit 42, and message 100 without its help page 105.
TEST_F(ClipCollect, SingleObjectWritesNoLogAndFollowsNoHelpPageOrLimit)
{
    auto variable = copy(41, 23, 1);
    EXPECT_EQ(sequence(*variable), (Seq{"23 41"}));
    EXPECT_TRUE(output.lines.empty());
    auto message = copy(100, 2, 1);
    const Seq seq = sequence(*message);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "5 105"), 0);
    EXPECT_EQ(plainLines(), 0);
}

// A copy keeps the rows it read: objects that share rows, copied one after the other,
// gather what they gathered with every row read afresh, missing rows and the red lines
// of their references included.
TEST_F(ClipCollect, KeptRowsGatherWhatFreshReadsGather)
{
    svERRORMSG broken;
    broken.CommonID = 110;
    broken.Name = QStringLiteral("Broken");
    broken.TextID = 999;
    broken.PVID = 104;
    put(VERRORMSG_Def, 110, broken);
    // Variable 43 shares limit 42 with variable 41 and function 103 with message 100, so a kept
    // row is asked for again by another object.
    analog(43, QStringLiteral("Mixed"), QStringLiteral("A42"), 103);
    // Messages 100 and 110 are copied twice, so each round meets its own rows again. Positions 2
    // and 5 are both the broken message.
    const std::vector<std::pair<qint32, int>> objects = {{100, 2}, {41, 23}, {110, 2}, {43, 23},
                                                         {100, 2}, {110, 2}, {42, 23}};
    const auto copyAll = [&] { return copyEach(objects); };
    // The fresh round has to run before rows are kept, since it is what the later rounds are
    // measured against.
    const auto fresh = copyAll();
    doc.keepRowsRead();
    EXPECT_EQ(copyAll(), fresh);
    // Answers kept from the first round give the same again.
    EXPECT_EQ(copyAll(), fresh);
    // The broken message's red line comes again from a kept missing row.
    ASSERT_FALSE(fresh[2].second.empty());
    EXPECT_EQ(fresh[5].second, fresh[2].second);
}

TEST_F(ClipCollect, RowsWalkedForManyVariablesGatherWhatFreshReadsGather)
{
    svAMIB wired;
    wired.CommonID = 43;
    wired.Name = QStringLiteral("Wired");
    wired.PVID = 104;
    wired.OplType = 'K';
    wired.UplType = 'K';
    put(VAMIB_Def, 43, wired);
    // A second row under one key: a read by key finds the first.
    svAMIB later;
    later.CommonID = 12;
    later.Name = QStringLiteral("Later");
    put(VAMIB_Def, 0, later);
    // Variable 77 has no row. It is there to show that a missing row is kept as an answer too: the
    // lookup below has to find an entry for it, while a null would mean that the question was
    // never asked.
    const qint32 ids[] = {11, 12, 41, 42, 43, 77};
    std::vector<std::pair<qint32, int>> variables;
    for (const qint32 id : ids)
        variables.emplace_back(id, 23);
    const auto copyAll = [&] { return copyEach(variables); };
    const auto fresh = copyAll();
    doc.keepRowsRead();
    // Rows are fetched for the whole set of variables at once, before any of them is copied. The
    // check that follows comes before the copies, because the copies would keep the same rows
    // themselves and hide a gap in the walk.
    clipcollect::keepObjectRows(doc, 23, QSet<qint32>(std::begin(ids), std::end(ids)));
    // Walked, variables and their PLC variable, before any collector asked.
    for (const auto& [def, key] : {std::pair{&VAMIB_Def, 43}, {&VAMIB_Def, 77}, {&VPC_Def, 104}})
        EXPECT_NE(doc.rowsRead()->find({def, key, clipcollect::RowQuestion}), nullptr) << key;
    EXPECT_EQ(copyAll(), fresh);
}

// The walk also keeps the variables' functions (a list without rows as empty: its
// reference is still cleared with a red line) and what the functions and limits name.
TEST_F(ClipCollect, WalkKeepsFunctionsAndWhatTheyNameAsFreshReadsFindThem)
{
    analog(51, QStringLiteral("Caller"), QStringLiteral("A12"), 61);
    // Names a variable of each kind, a constant and variable 999, which does not exist. The second
    // row under the same parent shows that a list is kept with all its rows.
    function(61, QStringLiteral("S70;D80;A11;K5;A999"));
    function(61, QStringLiteral("A41;"), 2);
    // No function row has parent 62, so this variable's reference leads nowhere and its copy has
    // to write a line.
    analog(52, QStringLiteral("Orphan"), QString(), 62);
    svSMIB text;
    text.CommonID = 70;
    text.Name = QStringLiteral("Label");
    text.PVID = 105;
    put(VSMIB_Def, 70, text);
    pc(105);
    svDMIB bit;
    bit.CommonID = 80;
    bit.Name = QStringLiteral("Bit");
    put(VDMIB_Def, 80, bit);
    // A multiplex naming a variable and a list that is no collection.
    svAMIB switched;
    switched.CommonID = 53;
    switched.Name = QStringLiteral("Switched");
    switched.MultiplexID = 90;
    put(VAMIB_Def, 53, switched);
    svMULTIPLEX mux;
    mux.ParentID = 90;
    mux.MibType = 'D';
    mux.MibID = 81;
    mux.MuxTabID = 91;
    put(VMULTIPLEX_Def, 0, mux);
    svMibList entry;
    entry.ParentID = 91;
    entry.MibType = 'A';
    entry.MibID = 12;
    put(VMIBLIST_Def, 0, entry);
    // Starts as a copy of variable 80 and differs only in its id; the multiplex names it.
    svDMIB other = bit;
    other.CommonID = 81;
    put(VDMIB_Def, 81, other);
    const qint32 ids[] = {51, 52, 41, 53};
    std::vector<std::pair<qint32, int>> variables;
    for (const qint32 id : ids)
        variables.emplace_back(id, 23);
    // Position 1 is the variable without function rows. If it wrote no line, the comparison at the
    // end would not show that a kept empty list is still reported.
    const auto fresh = copyEach(variables);
    ASSERT_FALSE(fresh[1].second.empty());

    doc.keepRowsRead();
    clipcollect::keepObjectRows(doc, 23, QSet<qint32>(std::begin(ids), std::end(ids)));
    const ClipRowCache& kept = *doc.rowsRead();
    for (const auto& [def, parent] : {std::pair{&VFUNCT_Def, 61}, {&VFUNCT_Def, 62}, {&VMIBLIST_Def, 91}})
        EXPECT_NE(kept.find({def, parent, clipcollect::ChildrenQuestion}), nullptr) << parent;
    // Rows that are reached only through others. Variables 70, 80 and 11 come from function 61,
    // and address 105 from variable 70. Variable 12 is a limit of 51 and an entry of list 91.
    // Multiplex 90 comes from variable 53 and names 81. No collection 91 was put, so the cache
    // holds the answer that there is none.
    const std::pair<const TableDefinition*, qint32> rows[] = {{&VSMIB_Def, 70}, {&VDMIB_Def, 80}, {&VAMIB_Def, 11},
                                                              {&VAMIB_Def, 12}, {&VPC_Def, 105}, {&VMULTIPLEX_Def, 90},
                                                              {&VCOLLECTION_Def, 91}, {&VDMIB_Def, 81}};
    for (const auto& [def, key] : rows)
        EXPECT_NE(kept.find({def, key, clipcollect::RowQuestion}), nullptr) << key;
    EXPECT_EQ(copyEach(variables), fresh);
}

// A copy for the clipboard writes its records straight in the payload's form, or the whole
// payload as it collects (framed): the same bytes as the elements give, texts beyond ASCII
// and markers included, and the same lines.
TEST_F(ClipCollect, PayloadOnlyCopyWritesTheSameBytes)
{
    // The name holds characters that take more than one byte in UTF-8, so the forms can only agree
    // if each one counts bytes and not characters in the string's length.
    analog(45, QStringLiteral("Füllstand €"), QStringLiteral("A41"), 103);
    svAMIB wired;
    wired.CommonID = 46;
    wired.Name = QStringLiteral("Wired");
    wired.PVID = 104;
    put(VAMIB_Def, 46, wired);
    // Two variables whose functions name the same variables again: one wired to a PLC
    // variable, one to a PLC variable that is gone (a red line each time it is named), and
    // a bit with its texts.
    svAMIB named = wired;
    // The row was copied from the wired variable, so 48 keeps address 104. Variable 49 is made
    // from it in turn and gets address 999, which has no row.
    named.CommonID = 48;
    named.Name = QStringLiteral("Named");
    put(VAMIB_Def, 48, named);
    named.CommonID = 49;
    named.Name = QStringLiteral("Unwired");
    named.PVID = 999;
    put(VAMIB_Def, 49, named);
    svDMIB bit;
    bit.CommonID = 80;
    bit.Name = QStringLiteral("Bit");
    bit.PVID = 104;
    bit.Text_0ID = 81;
    put(VDMIB_Def, 80, bit);
    svDMIB_TEXT off;
    off.ParentID = 81;
    off.text(0) = QStringLiteral("Off");
    put(VDMIB_TEXT_Def, 81, off);
    analog(51, QStringLiteral("Caller"), QString(), 61);
    analog(52, QStringLiteral("Other caller"), QString(), 62);
    function(61, QStringLiteral("A48;A49;D80;"));
    // The same variables as in the list before, in another order and with 48 named twice. A record
    // written for the first caller is thus wanted again at another place.
    function(62, QStringLiteral("D80;A49;A48;A48;"));
    // The message and the last variable share a PLC variable; later copies keep rows.
    const std::pair<qint32, int> objects[] = {{100, 2}, {200, 13}, {45, 23}, {42, 23}, {46, 23}, {51, 23}, {52, 23}};
    // Elements gives the objects no archive, and their bytes are written after all are copied.
    // Payload hands them an archive for their records. Framed also puts the object count and the
    // class references into that archive, so that it is the whole payload by the end.
    enum class Form { Elements, Payload, Framed };
    const auto payload = [&](Form form) {
        ClipCopySettings settings = CClipboardData::ReadCopySettings();
        // One archive is shared by all seven objects of a run, so in the framed form they have to
        // be copied in the order in which they shall stand in the payload.
        if (form != Form::Elements)
            settings.payload = std::make_shared<ClipArchiveWriter>();
        settings.framed = form == Form::Framed;
        if (settings.framed)
            WriteClipboardObjectCount(*settings.payload, quint32(std::size(objects)));
        ClipboardObjects copied;
        for (const auto& [id, kind] : objects) {
            if (settings.framed)
                WriteClipboardClassReference(*settings.payload, copied.empty());
            copied.push_back(std::make_unique<CClipboardData>(id, qint16(kind), &doc, 'L', 0, settings));
            EXPECT_TRUE(copied.back()->success()) << id;
        }
        const QByteArray written = WriteClipboardObjects(copied);
        if (settings.framed) {
            // Framed objects still write themselves as any other.
            EXPECT_EQ(written.toHex(), settings.payload->bytes().toHex());
            return settings.payload->bytes();
        }
        return written;
    };
    const auto lines = [&] {
        // These copies are made without the fixture's helper, so the output is not emptied between
        // objects. It holds the lines of a whole run, and taking them also clears it for the next
        // one.
        std::vector<QString> texts;
        for (const ClipOutputLine& line : output.lines)
            texts.push_back(line.text);
        output.lines.clear();
        return texts;
    };
    output.lines.clear();
    // This run reads every row afresh and sets the expected bytes and lines. Rows are kept only
    // afterwards, so the two other forms are tested together with kept rows.
    const QByteArray elements = payload(Form::Elements);
    // Makes sure that the text beyond ASCII really is in the bytes that are compared.
    EXPECT_TRUE(elements.contains(QStringLiteral("Füllstand €").toUtf8()));
    const std::vector<QString> elementLines = lines();
    doc.keepRowsRead();
    for (const Form form : {Form::Payload, Form::Framed}) {
        EXPECT_EQ(payload(form).toHex(), elements.toHex()) << int(form);
        EXPECT_EQ(lines(), elementLines) << int(form);
    }
}

// Adds page 310, which refers to one of each part a page can have here: function, colour, picture,
// line, static text, soft key, headline, field and condition. With each part under its own id, a
// missing or misplaced one shows directly in the sequence.
class ClipCollectPages : public ClipCollect {
protected:
    void SetUp() override
    {
        ClipCollect::SetUp();
        svFTAST p;
        p.CommonID = 310;
        p.Name = QStringLiteral("Main");
        p.FktID = 311;
        p.ColorID = 312;
        p.StagrafID = 313;
        p.StalineID = 314;
        p.StapagID = 315;
        p.SoftKeyID = 318;
        p.HeadlineID = 319;
        p.DDIBID = 320;
        p.DarkID = 322;
        p.Lines = 4;
        put(VFTAST_Def, 310, p);
        function(311, QString());
        colour(312);
        svSTAGRAF picture;
        picture.ParentID = 313;
        picture.Grafic = QStringLiteral("logo.bmp");
        put(VSTAGRAF_Def, 0, picture);
        svSTALINE line;
        line.ParentID = 314;
        put(VSTALINE_Def, 0, line);
        svIDTAB ids;
        ids.ParentID = 315;
        // One static text in two languages: with language 1 a copy takes row 316, with language 2
        // row 317.
        ids.id(0) = 316;
        ids.id(1) = 317;
        put(VIDTAB_Def, 315, ids);
        for (qint32 parent : {316, 317}) {
            svSTAPAG text;
            text.ParentID = parent;
            text.Text = QStringLiteral("Text %1").arg(parent);
            put(VSTAPAG_Def, 0, text);
        }
        svSOFTKEY key;
        key.ParentID = 318;
        put(VSOFTKEY_Def, 0, key);
        svHEADLINE_TEXT headline;
        headline.ParentID = 319;
        put(VHEADLINE_TEXT_Def, 319, headline);
        svDDIB ddib;
        ddib.ParentID = 320;
        ddib.FieldID = 321;
        put(VDDIB_Def, 0, ddib);
        // The field names variable 11 and the condition below variable 12, so a sequence shows
        // which of the two parts brought its variable.
        svFIELD field;
        field.ParentID = 321;
        field.Display = 0;
        field.MibType = 'A';
        field.MibID = 11;
        put(VFIELD_Def, 321, field);
        svCondition condition;
        condition.ParentID = 322;
        condition.MibID = 12;
        condition.MibType = 'A';
        condition.Mib1 = QStringLiteral("K0");
        condition.MibType1 = 'K';
        condition.Mib2 = QStringLiteral("K0");
        condition.MibType2 = 'K';
        put(VCONDITION_Def, 0, condition);
    }
    // Stores the options as a program setting. A test calls this before it copies, since the copy
    // takes them from there and not as an argument.
    void options(const char* text)
    {
        ProgramSettings::writeString(QStringLiteral("Clipboard options"), QStringLiteral("Options"),
                                     QString::fromLatin1(text));
    }
};

// Page 300 names 301 and 303, and 301 names 302. The references are followed in depth, so 302
// comes before 303. The kind tells the role: the page asked for is 5, the others are 8, 9 and 6 by
// the way they were reached. With single set only the page itself is left.
TEST_F(ClipCollectPages, HelpAndBasePagesFollowThePageInOrder)
{
    page(300, 0, 301, 303);
    page(301, 0x20, 0, 302);
    page(302, 0x60);
    page(303, 0x40);
    auto data = copy(300, 5);
    EXPECT_EQ(sequence(*data), (Seq{"5 300", "8 301", "9 302", "6 303"}));
    EXPECT_TRUE(data->success());
    EXPECT_EQ(redLines(), 0);

    auto single = copy(300, 5, 1);
    EXPECT_EQ(sequence(*single), (Seq{"5 300"}));
}

TEST_F(ClipCollectPages, ContentFollowsTheOptions)
{
    struct Case {
        const char* options;
        int language;
        Seq expected;
    };
    // The first two cases differ in the language alone, and only the static text changes, from 316
    // to 317. L1 leaves just colour and function. The last case keeps picture, soft key, headline
    // and condition but drops line, static text and field; variable 11 goes with the field, while
    // 12 stays with the condition.
    const Case cases[] = {
        {"N0;O1;L0;P0;", 1,
         {"5 310", "121 312", "117 313", "122 314", "136 315", "133 316", "120 311", "134 318", "132 319", "119 320",
          "118 321", "23 11", "155 322", "23 12"}},
        {"N0;O1;L0;P0;", 2,
         {"5 310", "121 312", "117 313", "122 314", "136 315", "133 317", "120 311", "134 318", "132 319", "119 320",
          "118 321", "23 11", "155 322", "23 12"}},
        {"N0;O1;L1;P0;", 1, {"5 310", "121 312", "120 311"}},
        {"N0;O1;L2;P512;", 1,
         {"5 310", "121 312", "117 313", "120 311", "134 318", "132 319", "155 322", "23 12"}},
    };
    for (const Case& c : cases) {
        options(c.options);
        doc.language = c.language;
        auto data = copy(310, 5);
        EXPECT_EQ(sequence(*data), c.expected) << c.options << " " << c.language;
        EXPECT_TRUE(data->success());
        EXPECT_EQ(redLines(), 0) << c.options;
    }

    options("N0;O1;L1;P0;");
    auto bare = copy(310, 5);
    const auto row = decoded<svFTAST>(*bare, 5);
    // References to parts that the options leave out are cleared in the page's own row, so the
    // copy names nothing it does not bring. Function and colour are gathered and keep their ids.
    for (qint32 v : {row.DDIBID, row.BPageID, row.DarkID, row.HelpID, qint32(row.Lines), row.StagrafID, row.StalineID,
                     row.StapagID, row.HeadlineID, row.SoftKeyID})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(row.FktID, 311);
    EXPECT_EQ(row.ColorID, 312);

    options("N0;O1;L0;P0;");
    auto full = copy(310, 5);
    EXPECT_EQ(decoded<svSTAGRAF>(*full, 117).Grafic, doc.folder + QStringLiteral("Grafic\\logo.bmp"));
}

// No page 999 exists. Here not even the page's own element is gathered, unlike a message with a
// missing text, which still leaves its element behind.
TEST_F(ClipCollectPages, UnreadablePageGivesNothing)
{
    auto data = copy(999, 5);
    EXPECT_TRUE(data->elements().empty());
    EXPECT_FALSE(data->success());
}

// A draw object is handed over with its own rows filled in, not read from the project by id. What
// it refers to, such as function 710, multiplex 711, condition 712 or text list 200, is still
// looked up there and so has to be put first.
TEST_F(ClipCollectPages, DrawObjectsByShape)
{
    function(710, QString());
    svMULTIPLEX mux;
    mux.ParentID = 711;
    mux.MibID = 11;
    mux.MibType = 'A';
    put(VMULTIPLEX_Def, 711, mux);
    svCondition condition;
    condition.ParentID = 712;
    condition.MibID = 12;
    condition.MibType = 'A';
    condition.MibType1 = 'K';
    condition.MibType2 = 'K';
    put(VCONDITION_Def, 0, condition);

    ClipDrawObject rect;
    rect.shape = DrawShape::Rectangle;
    rect.line.ParentID = 500;
    rect.color.ParentID = 501;
    ClipDrawObject text;
    text.shape = DrawShape::Text;
    // A text carries its values loose rather than as ready rows; the copy builds a text row and a
    // colour row from them, both with parent 0.
    text.recordId = 77;
    text.left = 10;
    text.bottom = 30;
    text.text = QStringLiteral("Hello");
    text.charSet = 1;
    text.lineColorIndex = 3;
    text.fillColorIndex = 4;
    ClipDrawObject bitmap;
    bitmap.shape = DrawShape::Bitmap;
    bitmap.picture.ParentID = 600;
    bitmap.picture.Grafic = QStringLiteral("logo.bmp");
    ClipDrawObject field;
    field.shape = DrawShape::DynamicField;
    field.ddib.ParentID = 700;
    field.ddib.FktID = 710;
    field.ddib.ColorID = 701;
    field.ddib.MultiplexID = 711;
    field.ddib.DarkID = 712;
    field.field.ParentID = 720;
    field.field.Display = 7;
    field.field.SymLstID = 200;
    field.field.MibID = 12;
    field.field.MibType = 'A';
    field.field.HelpID = 105;
    ClipDrawObject round;
    round.shape = DrawShape::RoundRectangle;
    round.line.ParentID = 502;
    round.color.ParentID = 503;

    struct Case {
        const ClipDrawObject* object;
        Seq expected;
    };
    // The dynamic field comes first, then its function, three colours, the multiplex with variable
    // 11 and the condition with variable 12. Marker 206 stands before text list 200, after which
    // come the field's own variable and its help page. Variable 12 appears twice, since both the
    // condition and the field name it and a repeat is not dropped.
    const Case cases[] = {
        {&rect, {"122 500", "121 501"}},
        {&text, {"133 0", "121 0"}},
        {&bitmap, {"117 600"}},
        {&field,
         {"119 700", "118 720", "120 710", "121 701", "121 701", "121 701", "152 711", "23 11", "155 712", "23 12", "206",
          "13 200", "200", "127 201", "128 202", "127 201", "128 203", "202", "23 12", "5 105"}},
        {&round, {"122 502", "121 503"}},
    };
    for (const Case& c : cases) {
        CClipboardData data(doc, *c.object);
        EXPECT_EQ(sequence(data), c.expected) << c.object->shape;
        // Elements of a draw object carry the origin 'D', those copied by id the 'L' the helper
        // passes.
        for (const sClipElement& e : data.elements())
            EXPECT_EQ(e.origin, 'D');
    }

    CClipboardData textData(doc, text);
    // The loose values end up in the built rows: the record id becomes the text row's ID, and the
    // two colour indexes become foreground and background of the colour row.
    const auto stapag = decoded<svSTAPAG>(textData, 133);
    EXPECT_EQ(stapag.ID, 77);
    EXPECT_EQ(stapag.Text, QStringLiteral("Hello"));
    EXPECT_EQ(stapag.Left, 10);
    EXPECT_EQ(stapag.Bottom, 30);
    EXPECT_EQ(stapag.ChrSet, 1);
    const auto textColour = decoded<svColor>(textData, 121);
    EXPECT_EQ(textColour.FgColor, 3);
    EXPECT_EQ(textColour.BgColor, 4);

    CClipboardData bitmapData(doc, bitmap);
    EXPECT_EQ(decoded<svSTAGRAF>(bitmapData, 117).Grafic,
              SourceProjectString(doc) + QStringLiteral("\\Grafic\\logo.bmp"));

    // The object names a single colour id, 701, but three rows are written under it, told apart by
    // their state 0, 1 and 2 in that order.
    CClipboardData fieldData(doc, field);
    for (int state = 0; state < 3; ++state)
        EXPECT_EQ(decoded<svColor>(fieldData, 121, state).State, state);
}

}  // namespace
