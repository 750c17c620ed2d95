// Paste into another project: ids, the paste memory, names, counters, stops, pictures,
// and the refusals of payload data that would write outside its place.
#include "ClipDrawObjectFactory.h"
#include "ClipboardPayload.h"
#include "CollectFixture.h"
#include "DaoTypes.h"
#include "Database.h"
#include "PasteMemory.h"
#include "PastedKeys.h"
#include "PastedPlcVariables.h"
#include "PrivateProfile.h"
#include "ScriptedPrompts.h"
#include "SettingsKeys.h"
#include "UserPrompts.h"

#include <QFile>

namespace {

// Builds list payloads as if copied from project A (`doc`) and pastes them into a second project B
// (`target`). payload and add encode rows, paste sends them through the clipboard bytes, and
// readB, allB and memory then look at what B's database and its Project.ini hold. put and putB
// seed A and B beforehand; remember fakes the entry an earlier paste would have left.
class ClipPaste : public CollectFixture {
protected:
    void SetUp() override
    {
        CollectFixture::SetUp();
        database();
        target.path = dir.filePath(QStringLiteral("B/Demo.mdb"));
        target.folder = dir.filePath(QStringLiteral("B/Demo")) + u'/';
        // Making the folder B/Demo also makes B, where the database file goes, so mkpath has to
        // run before NewProjekt.
        QDir().mkpath(target.folder);
        ASSERT_EQ(NewProjekt(target.path, target.db), 1);
        // Known starting options: N0 adds no affix to names and O1 lets a repeated paste find its
        // earlier result through the paste memory. Tests that need other letters call options
        // again before they paste.
        options("N0;O1;L0;P0;");
        ProgramSettings::writeString(SettingsKeys::ClipboardOptions, SettingsKeys::ClipboardName,
                                     QStringLiteral("Copy"));
        PrivateProfile::clearCache();
    }
    void options(const char* text)
    {
        ProgramSettings::writeString(SettingsKeys::ClipboardOptions, SettingsKeys::ClipboardOptionLetters,
                                     QString::fromLatin1(text));
    }
    QString source() const { return SourceProjectString(doc); }
    // A list-form payload of project A built element by element.
    std::unique_ptr<CClipboardData> payload(int kind, int single = 0)
    {
        auto data = std::make_unique<CClipboardData>();
        data->SetHeader(0, kind, source(), single, 0);
        return data;
    }
    // The row is taken by value, so a caller can change its own row afterwards and add it again. A
    // failed ASSERT leaves this helper alone and the test runs on.
    template <class Row>
    static void add(CClipboardData& data, int code, Row row)
    {
        ASSERT_EQ(data.EncodeRecord('L', &row, qint16(code)), 0);
    }
    static void marker(CClipboardData& data, int code) { data.EncodeRecord('L', nullptr, qint16(code)); }
    // Through the bytes another process would read.
    int paste(CClipboardData& data, ClipTestDocument& into)
    {
        ClipboardObjects objects;
        objects.push_back(std::make_unique<CClipboardData>());
        // A second object gets the same header and elements, so `data` itself is not pasted. What
        // PasteIntoList works on is the object read back from the bytes.
        objects[0]->SetHeader(0, data.objectType(), data.sourceProject(), data.singleObject(), data.objectId());
        objects[0]->elements() = data.elements();
        ClipboardObjects read;
        EXPECT_TRUE(ReadClipboardObjects(WriteClipboardObjects(objects), read));
        const int rc = read[0]->PasteIntoList(&into);
        // Kept for the checks after the paste and replaced by each later one, so a test that needs
        // the first id must save it before pasting again. It is 0 after a paste that was taken
        // back.
        last = read[0]->firstPastedId();
        PrivateProfile::clearCache();
        return rc;
    }
    int paste(CClipboardData& data) { return paste(data, target); }

    static svAMIB analogRow(qint32 id, const QString& name, qint16 uses = 0)
    {
        svAMIB a;
        a.CommonID = id;
        a.Name = name;
        a.UseCount = uses;
        a.OplType = 'K';
        a.UplType = 'K';
        return a;
    }
    // Writes straight into B, past the paste and its memory. The key is the row's id, or 0 where a
    // table holds several rows under one owner and another is to be added.
    template <class Row>
    void putB(const TableDefinition& def, long key, Row row)
    {
        CDaoUserRecordset set(def, target.db.get());
        ASSERT_EQ(set.Write(key, &row), 0);
    }
    template <class Row>
    Row readB(const TableDefinition& def, qint32 id)
    {
        Row row;
        CDaoUserRecordset set(def, target.db.get());
        EXPECT_EQ(set.Read(id, &row), 0) << def.tableName().toStdString() << ' ' << id;
        return row;
    }
    // Read(-2) starts at the first row of the table and Read(-3) goes on to the next until the
    // result is no longer 0. Rows whose CommonID is not positive are left out, so they do not
    // disturb the counts taken from the vector.
    template <class Row>
    std::vector<Row> allB(const TableDefinition& def)
    {
        std::vector<Row> rows;
        CDaoUserRecordset set(def, target.db.get());
        Row row;
        for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
            if (row.CommonID > 0)
                rows.push_back(row);
        return rows;
    }
    // Returns the raw entry, "id|source", or an empty string when there is none. The cache is
    // dropped first so that the file on disk is read.
    QString memory(const QString& section, qint32 sourceId)
    {
        PrivateProfile::clearCache();
        return PrivateProfile(target.folder + QStringLiteral("Project.ini"))
            .getString(section, QStringLiteral("ID_%1").arg(sourceId));
    }
    // Stores an entry under the source id in the form the paste itself uses. With remembered(112)
    // for source id 12, a later mention of 12 in a payload from A becomes 112.
    void remember(const char* section, qint32 sourceId, const QString& value)
    {
        PrivateProfile(target.folder + QStringLiteral("Project.ini"))
            .writeString(QString::fromLatin1(section), QStringLiteral("ID_%1").arg(sourceId), value);
        PrivateProfile::clearCache();
    }
    QString remembered(qint32 id) const { return QStringLiteral("%1|%2").arg(id).arg(source()); }
    int pastedLines() const
    {
        int n = 0;
        for (const ClipOutputLine& l : output.lines)
            n += l.text.startsWith(QStringLiteral("Pasted: "));
        return n;
    }

    ClipTestDocument target;
    ScriptedPrompts prompts;
    qint32 last = 0;
};

TEST_F(ClipPaste, AnAnalogVariablePastedTwiceIsOverwrittenOnOkOrCopiedWithOptionOOff)
{
    // Each call builds a fresh payload with the same source id 41, so from the second call on the
    // paste meets the memory entry of the first.
    auto once = [&] {
        auto data = payload(23);
        add(*data, 23, analogRow(41, QStringLiteral("Tank")));
        return paste(*data);
    };
    ASSERT_EQ(once(), 0);
    const qint32 first = last;
    EXPECT_GT(first, 0);
    EXPECT_EQ(memory(QStringLiteral("Clipboard_VAMIB"), 41), remembered(first));
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // Answers are queued before the paste that will ask. With O1 and an entry for 41 the paste
    // asks once, and Ok writes over the row already there: same id, still one row.
    prompts.answer(Answer::Ok);
    ASSERT_EQ(once(), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Tank exists already")));
    EXPECT_EQ(last, first);
    ASSERT_EQ(allB<svAMIB>(VAMIB_Def).size(), 1u);
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, first).Name, QStringLiteral("Tank"));

    // Cancel keeps what is there and pastes nothing.
    prompts.answer(Answer::Cancel);
    ASSERT_EQ(once(), 0);
    EXPECT_EQ(allB<svAMIB>(VAMIB_Def).size(), 1u);

    // With O0 the entry for 41 is not used to find the earlier row, so nothing is asked and a
    // second row is made. Tank is taken and N0 adds no affix, so uniqueness alone gives Tank_0.
    // The memory then points at this newest copy.
    options("N0;O0;L0;P0;");
    prompts.clear();
    ASSERT_EQ(once(), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_NE(last, first);
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, last).Name, QStringLiteral("Tank_0"));
    EXPECT_EQ(memory(QStringLiteral("Clipboard_VAMIB"), 41), remembered(last));
}

TEST_F(ClipPaste, AnEntryOfAnotherSourceCountsAsNone)
{
    // Row 999 exists, so the entry below would lead to a usable target if the id alone counted.
    // Its source part names another folder, which must be enough to pass it over, and the paste
    // then replaces the entry with one for A.
    putB(VAMIB_Def, 999, analogRow(999, QStringLiteral("Other")));
    // Same project name, another folder: another source.
    remember("Clipboard_VAMIB", 41, QStringLiteral("999|/elsewhere/Demo"));
    auto data = payload(23);
    add(*data, 23, analogRow(41, QStringLiteral("Tank")));
    ASSERT_EQ(paste(*data), 0);
    EXPECT_NE(last, 999);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(memory(QStringLiteral("Clipboard_VAMIB"), 41), remembered(last));
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, 999).Name, QStringLiteral("Other"));
}

TEST_F(ClipPaste, ObjectsPastedForAReferenceCountOneUseAndExistingOnesKeepTheirCount)
{
    putB(VAMIB_Def, 500, analogRow(500, QStringLiteral("Have"), 3));
    svDMIB d;
    d.CommonID = 501;
    d.Name = QStringLiteral("Switch");
    d.UseCount = 3;
    putB(VDMIB_Def, 501, d);
    remember("Clipboard_VAMIB", 42, remembered(500));
    remember("Clipboard_VDMIB", 43, remembered(501));

    // The first element is the object being pasted; the rows behind it are what it refers to. 41
    // and 44 are new to B, while 42 and 43 are already known as 500 and 501.
    auto data = payload(23);
    add(*data, 23, analogRow(41, QStringLiteral("Tank")));
    svTMIB list;
    list.CommonID = 44;
    list.Name = QStringLiteral("Modes");
    add(*data, 13, list);
    add(*data, 23, analogRow(42, QStringLiteral("Limit")));
    svDMIB digital;
    digital.CommonID = 43;
    digital.Name = QStringLiteral("Valve");
    add(*data, 22, digital);
    ASSERT_EQ(paste(*data), 0);

    EXPECT_TRUE(prompts.prompts().isEmpty());
    // The pasted object itself starts with no use, and the new list has one. The existing analog
    // variable stays at 3 and keeps its name Have, while the digital one rises from 3 to 4. All
    // four still give a Pasted line.
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, last).UseCount, 0);
    const auto lists = allB<svTMIB>(VTMIB_Def);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].UseCount, 1);
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, 500).UseCount, 3);
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, 500).Name, QStringLiteral("Have"));
    EXPECT_EQ(readB<svDMIB>(VDMIB_Def, 501).UseCount, 4);
    EXPECT_EQ(pastedLines(), 4);
}

TEST_F(ClipPaste, AVariableBroughtAgainAsAReferenceKeepsItsFunctionsMultiplexAndLimits)
{
    // The variable itself, pasted with its function row.
    auto own = payload(23);
    svAMIB x = analogRow(42, QStringLiteral("Limit"));
    x.FktID = 800;
    x.OplType = 'A';
    x.Oplaus = QStringLiteral("A43");
    x.Uplaus = QStringLiteral("5");
    add(*own, 23, x);
    svFUNCT f;
    f.ParentID = 800;
    f.FktParameter = QStringLiteral("K1;");
    add(*own, 120, f);
    ASSERT_EQ(paste(*own), 0);
    const qint32 pasted = last;
    svAMIB before = readB<svAMIB>(VAMIB_Def, pasted);
    ASSERT_GT(before.FktID, 0);
    // The multiplex id is set directly in B, because no payload in this test carries one; if the
    // second paste wrote the bare reference over the row, 900 would be lost.
    before.MultiplexID = 900;
    putB(VAMIB_Def, pasted, before);

    // Another object that uses it: the copy brings it without functions, multiplex and limits.
    auto user = payload(23);
    add(*user, 23, analogRow(41, QStringLiteral("Tank")));
    svAMIB reference = analogRow(42, QStringLiteral("Limit"));
    reference.Comment = QStringLiteral("as copied now");
    add(*user, 23, reference);
    ASSERT_EQ(paste(*user), 0);

    // The reference came without a function id and with limits of type K, which would wipe the
    // stored values if taken over. Oplaus is compared with the row read earlier instead of with
    // A43, since the first paste has translated that id.
    const svAMIB after = readB<svAMIB>(VAMIB_Def, pasted);
    EXPECT_EQ(after.FktID, before.FktID);
    EXPECT_EQ(after.MultiplexID, 900);
    EXPECT_EQ(after.OplType, 'A');
    EXPECT_EQ(after.Oplaus, before.Oplaus);
    EXPECT_EQ(after.Uplaus, QStringLiteral("5"));
    EXPECT_EQ(after.Comment, reference.Comment) << "what the copy carries is taken";
    EXPECT_EQ(readB<svFUNCT>(VFUNCT_Def, before.FktID).FktParameter, QStringLiteral("K1;"));
}

TEST_F(ClipPaste, AnObjectPastedAgainWithItsOwnRowsReplacesThem)
{
    // Read(parent) gives the first row under the owner and Read(-1) the next one under the same
    // owner. `row` serves both to deduce the type and as the buffer.
    const auto rowsUnder = [&]<class Row>(const TableDefinition& def, qint32 parent, Row row) {
        CDaoUserRecordset set(def, target.db.get());
        int n = 0;
        for (int rc = set.Read(parent, &row); rc == 0; rc = set.Read(-1, &row))
            ++n;
        return n;
    };
    // A variable with its function and multiplex, a bar graph with its scale and a trend with
    // its X and Y1 scales under its own id, each pasted alone and then again with an object
    // that shows it.
    svAMIB shown = analogRow(42, QStringLiteral("Shown"));
    shown.FktID = 42;
    svFUNCT function;
    function.ParentID = 42;
    function.FktParameter = QStringLiteral("K1;");
    svBMIB bar;
    bar.CommonID = 50;
    bar.Name = QStringLiteral("Bar");
    bar.ScalID = 50;
    svHMIB trend;
    trend.CommonID = 60;
    trend.Name = QStringLiteral("Trend");
    // Both axes hang under the one owner 60 and are told apart by their ScalID, 1 and 2 below, so
    // the trend must end with two scale rows where the bar has one.
    trend.X_ScalID = trend.Y1_ScalID = 60;
    const auto scale = [](qint32 owner, quint8 axis) {
        svSCAL row;
        row.ParentID = owner;
        row.ScalID = axis;
        row.ScalOpl = QStringLiteral("K0");
        row.ScalOplType = 'K';
        row.ScalUpl = QStringLiteral("K100");
        row.ScalUplType = 'K';
        return row;
    };
    // Its multiplex over an unnamed list, which hangs under the variable's own id.
    shown.MultiplexID = 43;
    svMULTIPLEX multiplex;
    multiplex.ParentID = 43;
    multiplex.MuxTabID = 42;
    multiplex.MibType = 'A';
    svMibList element;
    element.ParentID = 42;
    element.MibType = 'A';
    // Used unchanged for both pastes, so the ids 42, 50 and 60 find in the second one what the
    // first put into the memory. Each object comes before the rows that hang under it.
    const auto objects = [&](CClipboardData& data) {
        add(data, 23, shown);
        add(data, 120, function);
        add(data, 152, multiplex);
        add(data, 137, element);
        add(data, 17, bar);
        add(data, 140, scale(50, 0));
        add(data, 19, trend);
        add(data, 140, scale(60, 1));
        add(data, 140, scale(60, 2));
    };
    auto alone = payload(23);
    objects(*alone);
    ASSERT_EQ(paste(*alone), 0);
    auto user = payload(23);
    add(*user, 23, analogRow(41, QStringLiteral("User")));
    objects(*user);
    ASSERT_EQ(paste(*user), 0);

    // The entry reads "id|source"; the part before the bar is B's id for variable 42.
    const qint32 variable = memory(QStringLiteral("Clipboard_VAMIB"), 42).section(u'|', 0, 0).toInt();
    const svAMIB pasted = readB<svAMIB>(VAMIB_Def, variable);
    // Rows added beside the old ones instead of replacing them would double these counts: 2
    // instead of 1, and 4 scales instead of 2 for the trend. MuxTabID must equal the variable
    // because the list hangs under source id 42, which is the variable's own id.
    EXPECT_EQ(rowsUnder(VFUNCT_Def, pasted.FktID, svFUNCT()), 1);
    EXPECT_EQ(readB<svMULTIPLEX>(VMULTIPLEX_Def, pasted.MultiplexID).MuxTabID, variable);
    EXPECT_EQ(rowsUnder(VMIBLIST_Def, variable, svMibList()), 1);
    EXPECT_EQ(rowsUnder(VSCAL_Def, allB<svBMIB>(VBMIB_Def).front().ScalID, svSCAL()), 1);
    EXPECT_EQ(rowsUnder(VSCAL_Def, allB<svHMIB>(VHMIB_Def).front().X_ScalID, svSCAL()), 2);
}

// Opening turns a bar graph that an older program drew with the pointer function into a
// pointer instrument of the same id that keeps the bar's scale. The bar pasted again brings
// a scale of its own and leaves the shared one to the pointer.
TEST_F(ClipPaste, ABarGraphPastedAgainLeavesTheScaleItSharesWithAPointer)
{
    svBMIB bar;
    bar.CommonID = 50;
    bar.Name = QStringLiteral("Needle");
    bar.ScalID = 50;
    svSCAL scale;
    scale.ParentID = 50;
    scale.ScalOpl = QStringLiteral("K100");
    scale.ScalOplType = 'K';
    const auto once = [&] {
        auto data = payload(17);
        add(*data, 17, bar);
        add(*data, 140, scale);
        return paste(*data);
    };
    ASSERT_EQ(once(), 0);
    const svBMIB first = allB<svBMIB>(VBMIB_Def).front();
    // The pointer gets the ids the bar received in B, so two objects now name the same scale
    // owner.
    svPMIB pointer;
    pointer.CommonID = first.CommonID;
    pointer.Name = first.Name;
    pointer.ScalID = first.ScalID;
    putB(VPMIB_Def, pointer.CommonID, pointer);

    ASSERT_EQ(once(), 0);
    const auto rowsUnder = [&](qint32 owner) {
        CDaoUserRecordset set(VSCAL_Def, target.db.get());
        svSCAL row;
        int n = 0;
        for (int rc = set.Read(owner, &row); rc == 0; rc = set.Read(-1, &row))
            ++n;
        return n;
    };
    const svBMIB again = allB<svBMIB>(VBMIB_Def).front();
    ASSERT_EQ(again.CommonID, first.CommonID);
    // If the second paste had written into the shared scale, two rows would lie under the
    // pointer's owner; if it had cleared it, none. One row on each side means the bar moved to an
    // owner of its own.
    EXPECT_EQ(rowsUnder(pointer.ScalID), 1);
    EXPECT_EQ(rowsUnder(again.ScalID), 1);
}

TEST_F(ClipPaste, APagePastedAgainLeavesNoRowOfItsOwnBehind)
{
    // Page 610 of project A: a display item with its function, field and multiplex over an
    // unnamed list, static texts in two languages under its text key, two soft keys with a
    // function each, and a headline under an id of its own.
    svFTAST page;
    page.CommonID = 610;
    page.Name = QStringLiteral("Texts");
    // One id serves as owner for the display items, the text key and the soft keys, which lie in
    // different tables; the headline gets 611 so that another page can later share it alone.
    page.DDIBID = page.StapagID = page.SoftKeyID = 610;
    page.HeadlineID = 611;
    put(VFTAST_Def, 610, page);
    svDDIB item;
    item.ParentID = 610;
    item.ID = 616;
    item.FieldID = 617;
    item.FktID = 618;
    item.MultiplexID = 619;
    put(VDDIB_Def, 0, item);
    svFIELD field;
    field.ParentID = 617;
    put(VFIELD_Def, 617, field);
    function(618, QStringLiteral("K9;"));
    svMULTIPLEX multiplex;
    multiplex.ParentID = 619;
    multiplex.MuxTabID = 620;
    put(VMULTIPLEX_Def, 619, multiplex);
    svMibList member;
    member.ParentID = 620;
    member.MibType = 'K';
    put(VMIBLIST_Def, 0, member);
    svIDTAB keys;
    keys.ParentID = 610;
    // Column 0 leads to the texts under 612 and column 1 to those under 613, one group for each
    // language.
    keys.id(0) = 612;
    keys.id(1) = 613;
    put(VIDTAB_Def, 0, keys);
    for (const auto& [group, text] : {std::pair{612, "Hello"}, {612, "World"}, {613, "Hallo"}}) {
        svSTAPAG row;
        row.ParentID = group;
        row.Text = QString::fromLatin1(text);
        put(VSTAPAG_Def, 0, row);
    }
    for (qint16 n : {0, 1}) {
        svSOFTKEY key;
        key.ParentID = 610;
        key.Index = n;
        key.FktID = 614 + n;
        put(VSOFTKEY_Def, 0, key);
        function(614 + n, QStringLiteral("K%1;").arg(n));
    }
    svHEADLINE_TEXT headline;
    headline.ParentID = 611;
    headline.Text_00 = QStringLiteral("Title");
    put(VHEADLINE_TEXT_Def, 611, headline);

    // The rows of the target that hang under an owner (detached ones have a negative one).
    const auto rowsOf = [&]<class Row>(const TableDefinition& def, Row row, qint32 parent = 0) {
        QStringList rows;
        CDaoUserRecordset set(def, target.db.get());
        for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row)) {
            // Without a parent the rows of all owners count. Where the row type has a Text the
            // list holds the texts, otherwise the owner ids, so one helper serves both counting
            // and comparing.
            if (row.ParentID > 0 && (parent == 0 || row.ParentID == parent)) {
                if constexpr (requires { row.Text; })
                    rows << QString(row.Text);
                else
                    rows << QString::number(row.ParentID);
            }
        }
        return rows;
    };
    // The order of the counts matters: position 4 is the headline table, which is raised by hand
    // further down.
    const auto owned = [&] {
        return QList<int>{int(rowsOf(VIDTAB_Def, svIDTAB()).size()),
                          int(rowsOf(VSTAPAG_Def, svSTAPAG()).size()),
                          int(rowsOf(VSOFTKEY_Def, svSOFTKEY()).size()),
                          int(rowsOf(VFUNCT_Def, svFUNCT()).size()),
                          int(rowsOf(VHEADLINE_TEXT_Def, svHEADLINE_TEXT()).size()),
                          int(rowsOf(VDDIB_Def, svDDIB()).size()),
                          int(rowsOf(VFIELD_Def, svFIELD()).size()),
                          int(rowsOf(VMULTIPLEX_Def, svMULTIPLEX()).size()),
                          int(rowsOf(VMIBLIST_Def, svMibList()).size())};
    };
    const auto pastePage = [&] {
        // Unlike the hand-built payloads, this one is collected from project A, so what the copy
        // gathers is part of what is measured.
        CClipboardData copy(610, 5, &doc, 'L', 0);
        EXPECT_TRUE(copy.success());
        EXPECT_EQ(paste(copy), 0);
        return last;
    };
    const qint32 id = pastePage();
    ASSERT_GT(id, 0);
    const QList<int> once = owned();
    const svFTAST first = readB<svFTAST>(VFTAST_Def, id);
    // The display item arrived whole.
    const svDDIB pastedItem = readB<svDDIB>(VDDIB_Def, first.DDIBID);
    const svMULTIPLEX pastedMultiplex = readB<svMULTIPLEX>(VMULTIPLEX_Def, pastedItem.MultiplexID);
    EXPECT_EQ(rowsOf(VFIELD_Def, svFIELD(), pastedItem.FieldID).size(), 1);
    EXPECT_EQ(rowsOf(VFUNCT_Def, svFUNCT(), pastedItem.FktID).size(), 1);
    EXPECT_EQ(rowsOf(VMIBLIST_Def, svMibList(), pastedMultiplex.MuxTabID).size(), 1);
    // Another page of the target names the headline as well: it is no longer the page's own.
    svFTAST sharing;
    // Page 700 exists in B alone and points at the headline the first paste stored, so that
    // headline now has two users.
    sharing.CommonID = 700;
    sharing.Name = QStringLiteral("Sharing");
    sharing.HeadlineID = first.HeadlineID;
    putB(VFTAST_Def, 700, sharing);

    prompts.answer(Answer::Ok);
    ASSERT_EQ(pastePage(), id);
    ASSERT_EQ(prompts.prompts().size(), 1);
    const svFTAST again = readB<svFTAST>(VFTAST_Def, id);
    // The same rows as after the first paste, and a headline of its own besides the shared one.
    QList<int> expected = once;
    // The first headline has to stay for page 700 and the pasted page gets a new one, so this
    // count goes from 1 to 2 while the other tables stay level.
    ++expected[4];
    EXPECT_EQ(owned(), expected);
    ASSERT_GT(again.StapagID, 0);
    EXPECT_EQ(rowsOf(VIDTAB_Def, svIDTAB(), again.StapagID).size(), 1);
    // The way to the texts goes through the key row: StapagID finds the VIDTAB row, and its column
    // 0 finds the group with Hello and World. Stale texts in that group would show up here as
    // extra entries.
    const svIDTAB texts = readB<svIDTAB>(VIDTAB_Def, again.StapagID);
    const QStringList currentTexts{QStringLiteral("Hello"), QStringLiteral("World")};
    EXPECT_EQ(rowsOf(VSTAPAG_Def, svSTAPAG(), texts.id(0)), currentTexts);
    // Two soft keys, each with its one function row.
    CDaoUserRecordset softKeys(VSOFTKEY_Def, target.db.get());
    svSOFTKEY key;
    int keyCount = 0;
    for (int rc = softKeys.Read(again.SoftKeyID, &key); rc == 0; rc = softKeys.Read(-1, &key), ++keyCount)
        EXPECT_EQ(rowsOf(VFUNCT_Def, svFUNCT(), key.FktID).size(), 1);
    EXPECT_EQ(keyCount, 2);
    EXPECT_NE(again.HeadlineID, first.HeadlineID);
    EXPECT_EQ(readB<svHEADLINE_TEXT>(VHEADLINE_TEXT_Def, again.HeadlineID).Text_00, QStringLiteral("Title"));
    EXPECT_EQ(readB<svHEADLINE_TEXT>(VHEADLINE_TEXT_Def, first.HeadlineID).Text_00, QStringLiteral("Title"));

    // Its own headline is replaced like the rest.
    sharing.HeadlineID = 0;
    putB(VFTAST_Def, 700, sharing);
    prompts.answer(Answer::Ok);
    ASSERT_EQ(pastePage(), id);
    // The count stays at two headlines: the first one is left lying although no page names it any
    // more, the second is removed and a third takes its place. Nothing may remain under the
    // second's owner.
    EXPECT_EQ(owned(), expected);
    EXPECT_EQ(rowsOf(VHEADLINE_TEXT_Def, svHEADLINE_TEXT(), again.HeadlineID), QStringList());
}

TEST_F(ClipPaste, AnObjectPastedAgainTakesAwayTheRowsItsOldRowNamed)
{
    // What hangs under ids a paste gives anew: a status message's text and functions, a text
    // list's entry texts, a trend curve's multiplex record with its unnamed list.
    svSTATUSMSG message;
    message.CommonID = 630;
    message.Name = QStringLiteral("Running");
    message.FktID = 631;
    message.TextID = 632;
    put(VSTATUSMSG_Def, 630, message);
    function(631, QStringLiteral("K1;"));
    svSTATUSMSG_TEXT text;
    text.ParentID = 632;
    text.Text_00 = QStringLiteral("Pump running");
    put(VSTATUSMSG_TEXT_Def, 632, text);

    svTMIB list;
    // IndexID is the owner of the list's entries in VTMIBTAB; each entry has an IndexID of its own
    // that owns its text, here 641 and 642.
    list.CommonID = list.IndexID = 640;
    list.Name = QStringLiteral("Modes");
    list.Number = 2;
    put(VTMIB_Def, 640, list);
    for (const auto& [id, name] : {std::pair{641, "Manual"}, {642, "Auto"}}) {
        svTMIBTAB entry;
        entry.ParentID = 640;
        entry.IndexID = id;
        entry.First = entry.Last = qint16(id - 641);
        put(VTMIBTAB_Def, 0, entry);
        svTMIB_TEXT entryText;
        entryText.ParentID = id;
        entryText.Text_00 = QString::fromLatin1(name);
        put(VTMIB_TEXT_Def, id, entryText);
    }

    svHMIB trend;
    trend.CommonID = trend.CurveID = 650;
    trend.Name = QStringLiteral("History");
    put(VHMIB_Def, 650, trend);
    svHCURVE curve;
    curve.ParentID = 650;
    curve.MultiplexID = 651;
    put(VHCURVE_Def, 0, curve);
    svMULTIPLEX multiplex;
    multiplex.ParentID = 651;
    multiplex.MuxTabID = 652;
    put(VMULTIPLEX_Def, 651, multiplex);
    svMibList member;
    member.ParentID = 652;
    member.MibType = 'K';
    put(VMIBLIST_Def, 0, member);

    // The rows of the target that hang under an owner (detached ones have a negative one).
    const auto owned = [&] {
        // Counts by SQL instead of reading rows, since these tables have different row types. A
        // table that cannot be read gives -1, and the name in front of each count shows in a
        // failure which table is off.
        QStringList counts;
        for (const TableDefinition* def : {&VSTATUSMSG_TEXT_Def, &VFUNCT_Def, &VTMIBTAB_Def, &VTMIB_TEXT_Def,
                                           &VHCURVE_Def, &VMULTIPLEX_Def, &VMIBLIST_Def}) {
            dao::Error error;
            const QByteArray table = dao::quoteIdentifier(def->tableName());
            auto count = target.db->privateStatement("SELECT COUNT(*) FROM " + table + " WHERE ParentID > 0", &error);
            const bool read = count && count->step() == SQLITE_ROW;
            counts << QStringLiteral("%1 %2").arg(def->tableName()).arg(read ? count->columnInt(0) : -1);
        }
        return counts;
    };
    const auto pasteEach = [&] {
        for (const auto& [id, kind] : {std::pair{630, 3}, {640, 13}, {650, 19}}) {
            CClipboardData copy(id, qint16(kind), &doc, 'L', 0);
            EXPECT_TRUE(copy.success()) << kind;
            EXPECT_EQ(paste(copy), 0) << kind;
        }
    };
    pasteEach();
    const QStringList once = owned();
    // All three objects are known to the memory on the second round, and each asks once before it
    // is overwritten.
    for (int i = 0; i < 3; ++i)
        prompts.answer(Answer::Ok);
    pasteEach();
    EXPECT_EQ(prompts.prompts().size(), 3);
    EXPECT_EQ(owned(), once);
    // What was pasted again reads as it should.
    const svSTATUSMSG pastedMessage = allB<svSTATUSMSG>(VSTATUSMSG_Def).back();
    EXPECT_EQ(readB<svSTATUSMSG_TEXT>(VSTATUSMSG_TEXT_Def, pastedMessage.TextID).Text_00,
              QStringLiteral("Pump running"));
    QStringList entries;
    CDaoUserRecordset rows(VTMIBTAB_Def, target.db.get());
    svTMIBTAB entry;
    // The list's IndexID in B finds its entries, and each entry's IndexID finds its text, so both
    // steps must have been translated alike for the two names to come out.
    const qint32 pastedList = allB<svTMIB>(VTMIB_Def).back().IndexID;
    for (int rc = rows.Read(pastedList, &entry); rc == 0; rc = rows.Read(-1, &entry))
        entries << readB<svTMIB_TEXT>(VTMIB_TEXT_Def, entry.IndexID).Text_00;
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Manual"), QStringLiteral("Auto")}));
}

TEST_F(ClipPaste, APlcVariableTheObjectsShareIsCountedInMemory)
{
    svPC pc;
    pc.CommonID = 900;
    pc.Name = QStringLiteral("Boiler");
    pc.Comment = QStringLiteral("as pasted");
    pc.UseCount = 1;
    const sClipElement element{'L', 27, QStringLiteral("900Boiler"), QStringLiteral("3|6|")};
    // Equal to `element` apart from one character in the values, which is enough to count as
    // another form.
    sClipElement otherForm = element;
    otherForm.values += u'x';

    PastedPlcVariables plc;
    plc.wrote(900, element, pc.Name, 1);
    EXPECT_EQ(plc.find(900, otherForm), nullptr) << "a row in another form is written as usual";
    ASSERT_NE(plc.find(900, element), nullptr);
    // The first use came with the 1 passed to wrote; this one is counted in memory alone and takes
    // useCount to 2.
    plc.raise(900);
    // An object taken back: what it raised or wrote is forgotten.
    const auto mark = plc.mark();
    plc.raise(900);
    plc.wrote(900, otherForm, pc.Name, 7);
    plc.wrote(901, element, QStringLiteral("Other"), 0);
    // What lies between mark and rollback would have left 900 with the other form and count 7, and
    // 901 as a new entry. Rolled back, 900 is found again in its first form with useCount 2, and
    // storedCount is still the 1 passed to wrote.
    plc.rollback(mark);
    EXPECT_EQ(plc.find(901, element), nullptr);
    ASSERT_NE(plc.find(900, element), nullptr);
    EXPECT_EQ(plc.find(900, element)->useCount, 2);
    EXPECT_EQ(plc.find(900, element)->storedCount, 1) << "the row keeps the count it was written with";
}

// Keys above a table's highest are free until the paste writes one of them; everything
// else is looked for.
TEST_F(ClipPaste, OnlyKeysAboveTheHighestThatThePasteHasNotWrittenAreAbsent)
{
    putB(VAMIB_Def, 500, analogRow(500, QStringLiteral("There")));
    svFUNCT call;
    call.ParentID = 600;
    putB(VFUNCT_Def, 0, call);
    PastedKeys keys;
    dao::Database* db = target.db.get();
    struct Case {
        const TableDefinition* table;
        const char* field;
        qint32 key;
        bool absent;
    };
    // 499 is not stored either, yet it is not reported absent: it lies below the highest key 500,
    // so a lookup is needed. 501 lies above and is known to be free without one. Key 0 and a field
    // the table lacks give false, which leaves the decision to the normal lookup.
    const Case before[] = {
        {&VAMIB_Def, "CommonID", 500, false}, {&VAMIB_Def, "CommonID", 499, false},
        {&VAMIB_Def, "CommonID", 501, true},  {&VAMIB_Def, "CommonID", 0, false},
        {&VFUNCT_Def, "ParentID", 600, false}, {&VFUNCT_Def, "ParentID", 601, true},
        {&VGROUP_Def, "NoSuchField", 9000, false},
    };
    for (const Case& c : before)
        EXPECT_EQ(keys.absent(db, *c.table, c.field, c.key), c.absent) << c.field << ' ' << c.key;
    // The highest is read once: a row added behind the paste's back is not seen, but the
    // paste notes each key it writes.
    keys.wrote(VAMIB_Def, 501);
    keys.wrote(VFUNCT_Def, 601);
    // 501 was free before it was noted; now it must be looked for, while 502 is still above
    // everything written.
    EXPECT_FALSE(keys.absent(db, VAMIB_Def, "CommonID", 501));
    EXPECT_FALSE(keys.absent(db, VFUNCT_Def, "ParentID", 601));
    EXPECT_TRUE(keys.absent(db, VAMIB_Def, "CommonID", 502));
    // A table that is not there yet tells nothing; an empty one has every key above 0 free.
    ASSERT_TRUE(db->execute("DROP TABLE IF EXISTS VSMIB", nullptr));
    // Absent is claimed just where it is certain; false means that the caller has to look, not
    // that the key exists.
    EXPECT_FALSE(keys.absent(db, VSMIB_Def, "CommonID", 1));
    CDaoUserRecordset(VCURVE_Def, db).GetRecordCount();  // the table is made on first use
    EXPECT_TRUE(keys.absent(db, VCURVE_Def, "CommonID", 1));
}

TEST_F(ClipPaste, ObjectsSharingAReferencedVariableWriteItsRowOnceAndMapToIt)
{
    putB(VAMIB_Def, 900, analogRow(900, QStringLiteral("There")));
    // Every write of an analog variable row, as the database sees it.
    const QByteArray table = VAMIB_Def.tableName().toUtf8();
    // The triggers log the id of each inserted or updated row into `written`. TEMP objects belong
    // to the connection that made them, so they see the paste's writes because it runs on the same
    // target.db.
    for (const QByteArray& sql :
         {QByteArray("CREATE TEMP TABLE written(id INTEGER)"),
          "CREATE TEMP TRIGGER added AFTER INSERT ON [" + table + "] BEGIN INSERT INTO written VALUES(new.CommonID); END",
          "CREATE TEMP TRIGGER changed AFTER UPDATE ON [" + table + "] BEGIN INSERT INTO written VALUES(new.CommonID); END"}) {
        dao::Error error;
        ASSERT_TRUE(target.db->execute(sql, &error)) << error.message.toStdString();
    }
    const auto writesOf = [&](qint32 id) {
        dao::Error error;
        const auto st = target.db->privateStatement("SELECT count(*) FROM written WHERE id = ?", &error);
        st->bindInt(1, id);
        return st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
    };

    svAMIB shared = analogRow(50, QStringLiteral("Shared"));
    svAMIB otherForm = shared;
    otherForm.Comment = QStringLiteral("changed in between");
    // One PastedAnalogRows is handed to all four objects; that shared knowledge is what lets the
    // second and third skip writing the row again. It is declared outside the loop so that it
    // outlives each object that is given its address.
    PastedAnalogRows analog;
    std::vector<qint32> mapped;
    // Four objects with ids 41 to 44 of their own, each referring to 50. The first three carry the
    // same form, the last one a changed comment, which has to be written.
    for (const auto& [own, reference] : {std::pair{41, shared}, {42, shared}, {43, shared}, {44, otherForm}}) {
        auto data = payload(23);
        add(*data, 23, analogRow(own, QStringLiteral("Own%1").arg(own)));
        add(*data, 23, reference);
        ClipboardObjects objects;
        objects.push_back(std::move(data));
        ClipboardObjects read;
        ASSERT_TRUE(ReadClipboardObjects(WriteClipboardObjects(objects), read));
        read[0]->setPastedAnalogRows(&analog);
        ASSERT_EQ(read[0]->PasteIntoList(&target), 0);
        for (const auto& [from, to] : read[0]->idPairs())
            if (from == 50) {
                mapped.push_back(to);
                break;
            }
    }
    ASSERT_EQ(mapped.size(), 4u);
    EXPECT_GT(mapped[0], 0);
    for (qint32 id : mapped)
        EXPECT_EQ(id, mapped[0]) << "every reference maps to the one row";
    // Written by the first object and again only where its form changed.
    EXPECT_EQ(writesOf(mapped[0]), 2);
    int rows = 0;
    for (const svAMIB& row : allB<svAMIB>(VAMIB_Def))
        rows += row.Name == QLatin1String("Shared") ? 1 : 0;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, mapped[0]).Comment, otherForm.Comment);
    // Each reference is reported as a written one is.
    QString kindName;
    CClipRecordCodec().GetKindName(23, kindName);
    int reported = 0;
    for (const ClipOutputLine& l : output.lines)
        reported += l.text == QStringLiteral("Pasted: ") + kindName + QStringLiteral(": Shared");
    EXPECT_EQ(reported, 4);
    // Four lines for Shared, though its row was written twice, and four for Own41 to Own44 make
    // eight.
    EXPECT_EQ(pastedLines(), 8);
}

TEST_F(ClipPaste, AKindTheTargetLacksStopsThePasteSilentlyAndKeepsWhatCameBefore)
{
    target.family = 1;
    auto data = payload(23);
    add(*data, 23, analogRow(41, QStringLiteral("Tank")));
    svBMIB bar;
    bar.CommonID = 45;
    bar.Name = QStringLiteral("Bar");
    // Family 1 refuses kind 17, so the paste stops at this element. Kind 23 behind it would be
    // allowed, but is not reached: one analog variable is stored, not two, and the result is still
    // 0.
    add(*data, 17, bar);
    add(*data, 23, analogRow(46, QStringLiteral("After")));
    ASSERT_EQ(paste(*data), 0);
    EXPECT_EQ(allB<svAMIB>(VAMIB_Def).size(), 1u);
    EXPECT_TRUE(allB<svBMIB>(VBMIB_Def).empty());
    EXPECT_EQ(redLines(), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(ClipPaste, AKindOutsideTheFamilyIsTakenWhenTheDeviceOffersIt)
{
    // A graphic panel whose description offers trends, but not graphic lists.
    target.family = 2;
    // Family 2 refuses both 15 and 19 by itself. Offering 19 lets the trend through, while the
    // graphic list still stops the paste and keeps After out.
    target.offered = {19};
    auto data = payload(23);
    add(*data, 23, analogRow(41, QStringLiteral("Tank")));
    svHMIB trend;
    trend.CommonID = 45;
    trend.Name = QStringLiteral("History");
    add(*data, 19, trend);
    svGMIB list;
    list.CommonID = 46;
    list.Name = QStringLiteral("Pictures");
    add(*data, 15, list);
    add(*data, 23, analogRow(47, QStringLiteral("After")));
    ASSERT_EQ(paste(*data), 0);
    EXPECT_EQ(allB<svHMIB>(VHMIB_Def).size(), 1u);
    EXPECT_TRUE(allB<svGMIB>(VGMIB_Def).empty());
    EXPECT_EQ(allB<svAMIB>(VAMIB_Def).size(), 1u);
}

TEST_F(ClipPaste, PagesLoseTheirMenuKeyAndAPlaceholderOnlyCountsAUse)
{
    svFTAST have;
    have.CommonID = 600;
    have.Name = QStringLiteral("Main");
    have.UseCount = 2;
    have.MenuKey = 4;
    putB(VFTAST_Def, 600, have);
    remember("Clipboard_VFTAST", 70, remembered(600));

    auto data = payload(5);
    svFTAST page;
    page.CommonID = 71;
    page.Name = QStringLiteral("Start");
    page.MenuKey = 9;
    add(*data, 5, page);
    svFTAST placeholder;
    placeholder.CommonID = 70;
    placeholder.Name = QStringLiteral("Renamed");
    // This comment text marks the page as a placeholder. Page 70 is known as 600, so that row's
    // use count goes from 2 to 3, while its name and menu key stay and no Pasted line is written
    // for it.
    placeholder.Comment = QStringLiteral("_placeholder_");
    add(*data, 5, placeholder);
    ASSERT_EQ(paste(*data), 0);

    EXPECT_EQ(readB<svFTAST>(VFTAST_Def, last).MenuKey, 0);
    const svFTAST kept = readB<svFTAST>(VFTAST_Def, 600);
    EXPECT_EQ(kept.UseCount, 3);
    EXPECT_EQ(kept.Name, QStringLiteral("Main"));
    EXPECT_EQ(kept.MenuKey, 4);
    EXPECT_EQ(pastedLines(), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(ClipPaste, FunctionParametersAreTranslatedTokenByToken)
{
    // The letter in front of a parameter's number picks the memory section: A, D, S, P and T
    // belong to VAMIB, VDMIB, VSMIB, VFTAST and VTMIB. The named rows are not in B here; the
    // entries alone turn A12;K5;D7; into A112;K5;D107;.
    remember("Clipboard_VAMIB", 12, remembered(112));
    remember("Clipboard_VDMIB", 7, remembered(107));
    remember("Clipboard_VSMIB", 9, remembered(109));
    remember("Clipboard_VFTAST", 46, remembered(146));
    remember("Clipboard_VTMIB", 90, remembered(190));
    // Every kind of parameter text the shipped function files make: constants and texts
    // pass unchanged, and a last token without ';' (dynamic menu, recipe page type) stays
    // a token without one. Empty tokens keep the positions of the later parameters.
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {{"A12;K5;D7;", "A112;K5;D107;"}, {"A12;K5", "A112;K5"},     {";;K1;", ";;K1;"},
                 {"S9;QPump on;", "S109;QPump on;"}, {"A12;QPump on;", "A112;QPump on;"},
                 {"P46", "P146"},                    {"K5", "K5"},             {"K1;K2;K3;K4;", "K1;K2;K3;K4;"},
                 {"Q;D7", "Q;D107"},                 {"S9;S9;", "S109;S109;"},
                 // a text list, copied with the function as a list
                 {"T90;", "T190;"}};
    qint32 sourceId = 40;
    for (const Case& c : cases) {
        auto data = payload(23);
        // Each case takes the next source id, 41 to 51, so no case finds its variable in the
        // memory and asks to overwrite it.
        svAMIB a = analogRow(++sourceId, QStringLiteral("Tank"));
        a.FktID = 800;
        add(*data, 23, a);
        svFUNCT f;
        f.ParentID = 800;
        f.FktParameter = QString::fromLatin1(c.given);
        add(*data, 120, f);
        ASSERT_EQ(paste(*data), 0);
        // 800 is the owner in A; the pasted variable must name a new one, and the function row has
        // to be found under it.
        const qint32 fkt = readB<svAMIB>(VAMIB_Def, last).FktID;
        EXPECT_GT(fkt, 0);
        EXPECT_NE(fkt, 800);
        EXPECT_EQ(readB<svFUNCT>(VFUNCT_Def, fkt).FktParameter, QString::fromLatin1(c.expected)) << c.given;
    }
}

TEST_F(ClipPaste, AnIdNamedAgainWithinAnObjectKeepsTheIdItWasGivenFirst)
{
    remember("Clipboard_VAMIB", 12, remembered(112));
    putB(VAMIB_Def, 112, analogRow(112, QStringLiteral("There")));
    const auto pasteWith = [&](qint32 own, const char* parameters) {
        auto data = payload(23);
        svAMIB a = analogRow(own, QStringLiteral("Tank"));
        a.FktID = 800;
        a.OplType = 'A';
        // The limit is the first mention of 13 and the function parameters come second, so the id
        // given here has to be carried over to them and to the row of 13 itself.
        a.Oplaus = QStringLiteral("A13");
        add(*data, 23, a);
        svFUNCT f;
        f.ParentID = 800;
        f.FktParameter = QString::fromLatin1(parameters);
        add(*data, 120, f);
        // Named again by the references that follow, as a copy lists them.
        add(*data, 23, analogRow(12, QStringLiteral("Remembered")));
        add(*data, 23, analogRow(13, QStringLiteral("Fresh")));
        EXPECT_EQ(paste(*data), 0);
        const svAMIB pasted = readB<svAMIB>(VAMIB_Def, last);
        return std::pair{pasted.Oplaus, readB<svFUNCT>(VFUNCT_Def, pasted.FktID).FktParameter};
    };

    // 13 is unknown to the memory: the limit takes a new id that every later mention keeps.
    const auto [limit, parameters] = pasteWith(41, "A12;A13;A12;A13;");
    const QString fresh = memory(QStringLiteral("Clipboard_VAMIB"), 13).section(u'|', 0, 0);
    EXPECT_GT(fresh.toInt(), 0);
    EXPECT_NE(fresh.toInt(), 112);
    EXPECT_EQ(limit, u'A' + fresh);
    // 12 comes from the memory as 112 in both places, and both mentions of 13 equal the id the
    // limit received.
    EXPECT_EQ(parameters, QStringLiteral("A112;A%1;A112;A%1;").arg(fresh));
    EXPECT_EQ(readB<svAMIB>(VAMIB_Def, fresh.toInt()).Name, QStringLiteral("Fresh"));
    EXPECT_EQ(memory(QStringLiteral("Clipboard_VAMIB"), 12), remembered(112));

    // Without the memory every object gives its own new ids, each the same wherever named.
    options("N0;O0;L0;P0;");
    const auto [limitO0, parametersO0] = pasteWith(42, "A12;A13;A12;");
    const QStringList tokens = parametersO0.split(u';');
    // The text ends in a semicolon, so the split gives an empty fourth token.
    ASSERT_EQ(tokens.size(), 4);
    EXPECT_EQ(tokens[0], tokens[2]);
    // O0 passes over the entry for 12 as well, so even a remembered id is replaced by a new one;
    // what stays is the agreement within the object.
    EXPECT_NE(tokens[0], QStringLiteral("A112"));
    EXPECT_EQ(tokens[1], limitO0);
    EXPECT_NE(limitO0, u'A' + fresh);
}

TEST_F(ClipPaste, AFieldFindsItsListWhereAnEarlierPasteOfTheListPutIt)
{
    // Lists 90 (text) and 91 (graphic) of project A arrived earlier as 190 and 191.
    remember("Clipboard_VTMIB", 90, remembered(190));
    remember("Clipboard_VGMIB", 91, remembered(191));
    struct Case {
        quint8 display;
        qint32 list;
        qint32 expected;
    };
    // Displays 7, 14 and 15 refer to a text list, 8 and 16 to a graphic list, so SymLstID has to
    // be looked up in a memory section chosen by the display.
    const Case cases[] = {{7, 90, 190}, {14, 90, 190}, {15, 90, 190}, {8, 91, 191}, {16, 91, 191}};
    qint32 id = 1000;
    for (const Case& c : cases) {
        // Each case a page of its own, so that none overwrites another.
        auto data = payload(5);
        svFTAST page;
        // The counter gives each case four ids in a row: for the first 1001 is the page, 1002 the
        // owner of the items, 1003 the item and 1004 the field; the next case starts at 1005.
        page.CommonID = ++id;
        page.Name = QStringLiteral("Panel");
        page.DDIBID = ++id;
        add(*data, 5, page);
        svDDIB item;
        item.ParentID = page.DDIBID;
        item.ID = ++id;
        item.FieldID = ++id;
        add(*data, 119, item);
        svFIELD field;
        field.ParentID = item.FieldID;
        field.Display = c.display;
        field.SymLstID = c.list;
        add(*data, 118, field);
        ASSERT_EQ(paste(*data), 0);
        svDDIB pastedItem;
        CDaoUserRecordset items(VDDIB_Def, target.db.get());
        ASSERT_EQ(items.Read(readB<svFTAST>(VFTAST_Def, last).DDIBID, &pastedItem), 0);
        EXPECT_EQ(readB<svFIELD>(VFIELD_Def, pastedItem.FieldID).SymLstID, c.expected) << int(c.display);
    }
}

TEST_F(ClipPaste, ASystemMessageTakesItsColourGroupAlong)
{
    // Project A's group 77; in project B the number 77 belongs to another group.
    svColor colours;
    colours.ParentID = 77;
    colours.FgColor = 3;
    colours.BgColor = 12;
    put(VCOLOR_Def, 0, colours);
    svColor stranger;
    stranger.ParentID = 77;
    stranger.FgColor = 9;
    putB(VCOLOR_Def, 0, stranger);
    svSYSTEMMSG message;
    message.CommonID = 130;
    message.Name = QStringLiteral("Done");
    message.TextID = 131;
    message.ColorID = 77;
    put(VSYSTEMMSG_Def, 130, message);
    svSYSTEMMSG_TEXT text;
    text.ParentID = 131;
    put(VSYSTEMMSG_TEXT_Def, 131, text);

    CClipboardData data(130, 4, &doc, 'L', 0);
    ASSERT_TRUE(data.success());
    ASSERT_EQ(paste(data), 0);
    const svSYSTEMMSG pasted = readB<svSYSTEMMSG>(VSYSTEMMSG_Def, last);
    // With the number 77 kept, the stranger's row could be read here and FgColor would be 9.
    const svColor arrived = readB<svColor>(VCOLOR_Def, pasted.ColorID);
    EXPECT_EQ(arrived.FgColor, 3);
    EXPECT_EQ(arrived.BgColor, 12);
}

TEST_F(ClipPaste, AHelpPageAMessageOnlyNamesLeavesThePageThereWhole)
{
    // Project A: a help page with its colours, and a message that names it.
    svColor colours;
    colours.ParentID = 77;
    colours.FgColor = 3;
    put(VCOLOR_Def, 0, colours);
    svFTAST help;
    help.CommonID = 140;
    help.Name = QStringLiteral("Help");
    help.State = 0x20;
    help.ColorID = 77;
    put(VFTAST_Def, 140, help);
    svSYSTEMMSG message;
    message.CommonID = 130;
    message.Name = QStringLiteral("Done");
    message.TextID = 131;
    message.HelpID = 140;
    put(VSYSTEMMSG_Def, 130, message);
    svSYSTEMMSG_TEXT text;
    text.ParentID = 131;
    put(VSYSTEMMSG_TEXT_Def, 131, text);

    CClipboardData page(140, 8, &doc, 'L', 0);
    ASSERT_TRUE(page.success());
    ASSERT_EQ(paste(page), 0);
    const qint32 pastedPage = last;
    // The message's copy carries the page without its contents: the page there stays as it is.
    CClipboardData named(130, 4, &doc, 'L', 0);
    ASSERT_TRUE(named.success());
    ASSERT_EQ(paste(named), 0);
    const svFTAST arrived = readB<svFTAST>(VFTAST_Def, pastedPage);
    // A help row written from the message's copy would have dropped the link to the colours.
    // HelpID must still lead to the page pasted first, not to a second one.
    ASSERT_GT(arrived.ColorID, 0);
    EXPECT_EQ(readB<svColor>(VCOLOR_Def, arrived.ColorID).FgColor, 3);
    EXPECT_EQ(readB<svSYSTEMMSG>(VSYSTEMMSG_Def, last).HelpID, pastedPage);
}

TEST_F(ClipPaste, ConditionsEqualButForTheirTypeAreStoredOnceForTheirOwner)
{
    auto data = payload(5);
    svFTAST page;
    page.CommonID = 71;
    page.Name = QStringLiteral("Start");
    page.DarkID = 72;
    add(*data, 5, page);
    svCondition c;
    c.ParentID = 72;
    c.MibID = 0;
    c.Condition = 2;
    c.Mib1 = QStringLiteral("K5");
    c.MibType1 = 'K';
    c.MibType = 'K';
    add(*data, 155, c);
    // Changed in MibType alone, this row counts as the same condition and is not stored again. The
    // next one differs in Condition, 3 against 2, so two of the three rows arrive.
    c.MibType = 'A';
    add(*data, 155, c);
    c.Condition = 3;
    add(*data, 155, c);
    ASSERT_EQ(paste(*data), 0);
    const qint32 dark = readB<svFTAST>(VFTAST_Def, last).DarkID;
    EXPECT_GT(dark, 0);
    EXPECT_NE(dark, 72);
    CDaoUserRecordset set(VCONDITION_Def, target.db.get());
    int rows = 0;
    svCondition row;
    for (int rc = set.Read(dark, &row); rc == 0; rc = set.Read(-1, &row))
        ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(ClipPaste, PicturesArriveWithTheirFoldersAndAnExistingFileIsKept)
{
    const QString from = doc.folder + QStringLiteral("Grafic/sub/");
    QDir().mkpath(from);
    for (const char* name : {"pic.bmp", "old.bmp"}) {
        QFile f(from + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
    }
    QDir().mkpath(target.folder + QStringLiteral("Grafic/sub"));
    {
        QFile f(target.folder + QStringLiteral("Grafic/sub/old.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    auto data = payload(5);
    svFTAST page;
    page.CommonID = 71;
    page.Name = QStringLiteral("Start");
    page.StagrafID = 73;
    add(*data, 5, page);
    for (const char* name : {"pic.bmp", "old.bmp"}) {
        svSTAGRAF picture;
        picture.ParentID = 73;
        // The path is absolute and has backslashes from Grafic on. In B the row keeps just the
        // part below the picture folder, sub\pic.bmp, while the file itself goes to Grafic/sub/.
        picture.Grafic = doc.folder + QStringLiteral("Grafic\\sub\\") + QString::fromLatin1(name);
        add(*data, 117, picture);
    }
    ASSERT_EQ(paste(*data), 0);
    auto content = [&](const char* name) {
        QFile f(target.folder + QStringLiteral("Grafic/sub/") + QString::fromLatin1(name));
        // A file that did not arrive reads as "missing", so it cannot be mistaken for an empty
        // one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    EXPECT_EQ(content("pic.bmp"), QByteArray("new"));
    EXPECT_EQ(content("old.bmp"), QByteArray("mine"));
    const qint32 owner = readB<svFTAST>(VFTAST_Def, last).StagrafID;
    EXPECT_EQ(readB<svSTAGRAF>(VSTAGRAF_Def, owner).Grafic, QStringLiteral("sub\\pic.bmp"));
}

TEST_F(ClipPaste, PictureNamesThatLeaveThePictureFolderAndLinksAreRefused)
{
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    const QString from = doc.folder + QStringLiteral("Grafic/");
    QDir().mkpath(from);
    // The link sits in the picture folder under an ordinary picture name, yet leads to a file
    // outside it.
    ASSERT_TRUE(QFile::link(secret.fileName(), from + QStringLiteral("link.bmp")));

    CClipboardData data;
    data.PasteIntoList(&target);  // binds the target
    struct Case {
        QString given;
        bool accepted;
    } cases[] = {{doc.folder + QStringLiteral("Grafic\\..\\..\\x"), false},
                 {QStringLiteral("Grafic\\/etc/passwd"), false},
                 {QStringLiteral("Grafic\\C:\\x"), false},
                 {QStringLiteral("Grafic\\a\\\\b"), false},
                 {from + QStringLiteral("link.bmp"), true}};
    for (const Case& c : cases) {
        QString path = c.given;
        EXPECT_EQ(data.CopyPictureFile(path), c.accepted) << c.given.toStdString();
    }
    // The link's name is kept, the file behind it never read.
    EXPECT_FALSE(QFileInfo::exists(target.folder + QStringLiteral("Grafic/link.bmp")));
    // From B/Demo/Grafic/ the name ..\..\x climbs two folders and would land in B/x.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("B/x"))));
    // One red line for each of the four refused names; the link gives none, since its name is
    // accepted although no file is copied.
    EXPECT_EQ(redLines(), 4);
}

TEST_F(ClipPaste, ASourceStringThatWouldBreakProjectIniIsRefused)
{
    // The first string holds a line break and a section header, which would start a section of its
    // own in the ini file; the second is 300 characters longer than the real one. PasteIntoList is
    // called directly, without the trip through the bytes, so the refusal comes from the paste
    // itself.
    for (const QString& bad : {source() + QStringLiteral("\r\n[Flags]"), source() + QString(300, u'x')}) {
        auto data = std::make_unique<CClipboardData>();
        data->SetHeader(0, 23, bad, 0, 0);
        add(*data, 23, analogRow(41, QStringLiteral("Tank")));
        EXPECT_EQ(data->PasteIntoList(&target), -1);
    }
    EXPECT_TRUE(allB<svAMIB>(VAMIB_Def).empty());
    // The refusal comes before anything is stored: no row and not even the ini file.
    EXPECT_FALSE(QFileInfo::exists(target.folder + QStringLiteral("Project.ini")));
    EXPECT_EQ(redLines(), 2);
}

TEST_F(ClipPaste, AFailingWriteTakesTheWholeObjectBackWithARedLine)
{
    CDaoUserRecordset(VTMIB_Def, target.db.get()).GetRecordCount();  // the table is made on first use
    // The trigger lets the insert of the list fail in the middle of the paste, behind the element
    // for Tank, so there is something to take back. The memory entry has to go with the row;
    // otherwise the next paste of 41 would be led to an id that does not exist.
    ASSERT_TRUE(target.db->execute("CREATE TRIGGER refuse BEFORE INSERT ON VTMIB WHEN NEW.Name = 'Bad' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                   nullptr));
    auto data = payload(23);
    add(*data, 23, analogRow(41, QStringLiteral("Tank")));
    svTMIB list;
    list.CommonID = 44;
    list.Name = QStringLiteral("Bad");
    add(*data, 13, list);
    EXPECT_EQ(paste(*data), -1);
    EXPECT_TRUE(allB<svAMIB>(VAMIB_Def).empty());
    EXPECT_TRUE(memory(QStringLiteral("Clipboard_VAMIB"), 41).isEmpty());
    EXPECT_EQ(redLines(), 1);
    EXPECT_EQ(last, 0);
}

TEST_F(ClipPaste, EmptyPayloadsAndTheDefaultDriverOfPlcVariables)
{
    auto empty = payload(23);
    EXPECT_EQ(paste(*empty), 0);
    EXPECT_TRUE(allB<svAMIB>(VAMIB_Def).empty());

    auto plc = [&](qint32 id) {
        auto data = payload(27);
        svPC p;
        p.CommonID = id;
        p.Name = QStringLiteral("PLC_%1").arg(id);
        // 77 and 78 belong to project A and mean nothing in B, so they must not be kept. Without a
        // driver in B the variable ends with 0 in both; once driver 300 exists, it is bound to
        // that one and takes its name as DriverInfo.
        p.DriverID = 77;
        p.StationID = 78;
        add(*data, 27, p);
        EXPECT_EQ(paste(*data), 0);
        return readB<svPC>(VPC_Def, last);
    };
    const svPC unbound = plc(104);
    EXPECT_EQ(unbound.DriverID, 0);
    EXPECT_EQ(unbound.StationID, 0);

    svDRIVER driver;
    driver.CommonID = 300;
    driver.Name = QStringLiteral("Driver_COM1");
    driver.PortID = 301;
    driver.StationID = 302;
    putB(VDRIVER_Def, 300, driver);
    svSTATION station;
    station.ParentID = 302;
    station.Name = QStringLiteral("Station");
    putB(VSTATION_Def, 0, station);
    const svPC bound = plc(105);
    EXPECT_EQ(bound.DriverID, 300);
    EXPECT_GT(bound.StationID, 0);
    EXPECT_EQ(bound.DriverInfo, QStringLiteral("Driver_COM1"));
}

// Notes what the paste of page objects asks for; makes no draw objects.
class RecordingFactory final : public ClipDrawObjectFactory {
public:
    CDrawObj* makeShape(qint32 key) override { return note(QStringLiteral("shape"), key); }
    CDrawObj* makeBitmap(qint32 key) override { return note(QStringLiteral("bitmap"), key); }
    CDrawObj* makeField(qint32 key) override { return note(QStringLiteral("field"), key); }
    CDrawObj* makeText(const svSTAPAG& row, const svColor& colour) override
    {
        calls.append(QStringLiteral("text %1 %2,%3 %4/%5").arg(row.Text).arg(row.Left).arg(row.Top).arg(colour.FgColor).arg(colour.BgColor));
        return nullptr;
    }
    // Returning nullptr is why PasteIntoView gives nullptr in these tests even when it works; what
    // happened is read from calls and keys. makeText does not come through here and adds no key.
    CDrawObj* note(const QString& what, qint32 key)
    {
        calls.append(what);
        keys.append(key);
        return nullptr;
    }
    QStringList calls;
    QList<qint32> keys;
};

TEST_F(ClipPaste, PageObjectsGetRowsUnderANewKeyAndTextsOnlyTheirObject)
{
    auto pageObject = [&](int shape) {
        auto data = std::make_unique<CClipboardData>();
        // Form 1 is the page-object form, with the shape in the place of the kind: 0 for the
        // rectangle and 4 for the text.
        data->SetHeader(1, shape, source(), 0, 0);
        return data;
    };
    // A rectangle of page 40 in project A.
    auto shape = pageObject(0);
    svSTALINE line;
    line.ParentID = 40;
    line.ID = 41;
    line.ColorID = 41;
    line.Right = 30;
    line.Bottom = 20;
    ASSERT_EQ(shape->EncodeRecord('D', &line, 122), 0);
    svColor colour;
    colour.ParentID = 41;
    colour.FgColor = 3;
    ASSERT_EQ(shape->EncodeRecord('D', &colour, 121), 0);
    RecordingFactory factory;
    EXPECT_EQ(shape->PasteIntoView(&target, factory), nullptr);
    ASSERT_EQ(factory.calls, QStringList{QStringLiteral("shape")});
    const qint32 key = factory.keys[0];
    EXPECT_GT(key, 0);
    EXPECT_NE(key, 40);
    svSTALINE stored;
    CDaoUserRecordset lines(VSTALINE_Def, target.db.get());
    ASSERT_EQ(lines.Read(key, &stored), 0);
    EXPECT_EQ(stored.Right, 30);
    // ID 41 belongs to project A, so the stored line has to carry another one, just as it hangs
    // under a key other than 40.
    EXPECT_NE(stored.ID, 41);

    // A text is made from its row and colours; its rows come when its page is stored.
    auto text = pageObject(4);
    svSTAPAG row;
    row.Text = QStringLiteral("Hi");
    row.Left = 8;
    row.Top = 16;
    ASSERT_EQ(text->EncodeRecord('D', &row, 133), 0);
    svColor textColour;
    textColour.FgColor = 5;
    textColour.BgColor = 6;
    ASSERT_EQ(text->EncodeRecord('D', &textColour, 121), 0);
    factory.calls.clear();
    auto textRows = [&] {
        CDaoUserRecordset texts(VSTAPAG_Def, target.db.get());
        svSTAPAG each;
        int n = 0;
        // Rows with detached owners are counted too, so a row stored early in whatever state would
        // show as a difference.
        for (int rc = texts.Read(-2, &each); rc == 0; rc = texts.Read(-3, &each))
            ++n;
        return n;
    };
    const int textsBefore = textRows();
    text->PasteIntoView(&target, factory);
    EXPECT_EQ(factory.calls, QStringList{QStringLiteral("text Hi 8,16 5/6")});
    EXPECT_EQ(textRows(), textsBefore);

    // Nothing to paste, or a first record no page object is made of: nothing is made or written.
    factory.calls.clear();
    auto empty = pageObject(0);
    EXPECT_EQ(empty->PasteIntoView(&target, factory), nullptr);
    auto variable = pageObject(0);
    add(*variable, 23, analogRow(500, QStringLiteral("Level")));
    EXPECT_EQ(variable->PasteIntoView(&target, factory), nullptr);
    EXPECT_TRUE(factory.calls.isEmpty());
    EXPECT_TRUE(allB<svAMIB>(VAMIB_Def).empty());
}

TEST_F(ClipPaste, ADynamicFieldIntoItsOwnProjectKeepsItsReferencesAndStopsAtItsMarker)
{
    // Field 700 of project A shows Level (11) with a function, colours, a multiplex on Level,
    // a hide condition on Limit (12) and help page 105; behind marker 206 the payload carries
    // the page for a paste elsewhere.
    analog(11, QStringLiteral("Level"));
    analog(12, QStringLiteral("Limit"));
    page(105, 0x20);
    function(710, QStringLiteral("A12;"));
    colour(701);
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
    ClipDrawObject field;
    // The ids link the field to the rows seeded above: function 710, colours 701, multiplex 711,
    // condition set 712. The display item and field row themselves are not stored in A; the copy
    // takes them from this object.
    field.shape = DrawShape::DynamicField;
    field.ddib.ParentID = 700;
    field.ddib.FktID = 710;
    field.ddib.ColorID = 701;
    field.ddib.MultiplexID = 711;
    field.ddib.DarkID = 712;
    field.field.ParentID = 720;
    field.field.Display = 7;
    field.field.MibID = 11;
    field.field.MibType = 'A';
    field.field.HelpID = 105;
    CClipboardData data(doc, field);
    bool marked = false;
    // Without the marker in the payload, the unchanged page count at the end would prove nothing.
    for (const sClipElement& e : data.elements())
        marked = marked || e.code == 206;
    ASSERT_TRUE(marked);
    const auto pagesBefore = [&] {
        CDaoUserRecordset pages(VFTAST_Def, database());
        svFTAST p;
        int n = 0;
        for (int rc = pages.Read(-2, &p); rc == 0; rc = pages.Read(-3, &p))
            n += p.CommonID > 0;
        return n;
    };
    const int pages = pagesBefore();
    const auto uses = [&](qint32 id) {
        CDaoUserRecordset set(VAMIB_Def, database());
        svAMIB a;
        EXPECT_EQ(set.Read(id, &a), 0);
        return a.UseCount;
    };
    const qint16 levelUses = uses(11), limitUses = uses(12);

    RecordingFactory factory;
    EXPECT_EQ(data.PasteIntoView(&doc, factory), nullptr);
    ASSERT_EQ(factory.calls, QStringList{QStringLiteral("field")});
    const qint32 key = factory.keys[0];
    EXPECT_GT(key, 0);
    EXPECT_NE(key, 700);

    // Its function and multiplex rows are copies under new keys; the equal condition set is
    // found and kept; what they name stays the same objects.
    svDDIB ddib;
    CDaoUserRecordset ddibs(VDDIB_Def, database());
    ASSERT_EQ(ddibs.Read(key, &ddib), 0);
    // Were 710 or 711 kept, two fields would name the same function or multiplex rows.
    for (qint32 child : {ddib.FktID, ddib.MultiplexID}) {
        EXPECT_GT(child, 0);
        EXPECT_NE(child, 710);
        EXPECT_NE(child, 711);
    }
    EXPECT_EQ(ddib.DarkID, 712);
    svMULTIPLEX pastedMux;
    CDaoUserRecordset muxes(VMULTIPLEX_Def, database());
    ASSERT_EQ(muxes.Read(ddib.MultiplexID, &pastedMux), 0);
    EXPECT_EQ(pastedMux.MibID, 11);
    svCondition pastedCondition;
    CDaoUserRecordset conditions(VCONDITION_Def, database());
    ASSERT_EQ(conditions.Read(ddib.DarkID, &pastedCondition), 0);
    EXPECT_EQ(pastedCondition.MibID, 12);
    svFUNCT pastedFunction;
    CDaoUserRecordset functions(VFUNCT_Def, database());
    ASSERT_EQ(functions.Read(ddib.FktID, &pastedFunction), 0);
    // A12 stays A12 where a paste into B would translate it, since variable 12 is at hand in the
    // same project.
    EXPECT_EQ(pastedFunction.FktParameter, QStringLiteral("A12;"));
    // Nothing behind the marker is pasted: no second help page.
    EXPECT_EQ(pagesBefore(), pages);
    // The counts may rise through the new field's references but must not fall.
    EXPECT_GE(uses(11), levelUses);
    EXPECT_GE(uses(12), limitUses);
    EXPECT_EQ(redLines(), 0);
}

TEST_F(ClipPaste, AFunctionKeyOnlyReplacesAMatchingKeyAndNoStopsWithoutConditions)
{
    svFASTKEY have;
    have.CommonID = 400;
    have.Name = QStringLiteral("F1");
    have.Key = 1;
    have.FktID = 401;
    putB(VFASTKEY_Def, 400, have);

    // Source id 90 is unknown to the memory, so the match goes by the Key number: B has Key 1 as
    // row 400. The page and its condition behind the key show whether the paste went on.
    auto keyPayload = [&](quint8 key) {
        auto data = payload(55);
        svFASTKEY k;
        k.CommonID = 90;
        k.Name = QStringLiteral("Pasted");
        k.Key = key;
        k.FktID = 91;
        add(*data, 55, k);
        svFTAST page;  // a page whose condition follows the key
        page.CommonID = 92;
        page.Name = QStringLiteral("After");
        page.DarkID = 93;
        add(*data, 5, page);
        svCondition c;
        c.ParentID = 93;
        c.Condition = 1;
        add(*data, 155, c);
        return data;
    };
    auto conditions = [&] { return CDaoUserRecordset(VCONDITION_Def, target.db.get()).GetRecordCount(); };
    const long before = conditions();

    auto unmatched = keyPayload(2);
    ASSERT_EQ(paste(*unmatched), 0);
    EXPECT_TRUE(allB<svFTAST>(VFTAST_Def).empty());
    EXPECT_EQ(conditions(), before);

    // No leaves F1 as it is, and the condition behind it is not stored either.
    prompts.answer(Answer::No);
    auto refused = keyPayload(1);
    ASSERT_EQ(paste(*refused), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(readB<svFASTKEY>(VFASTKEY_Def, 400).Name, QStringLiteral("F1"));
    EXPECT_EQ(conditions(), before);

    prompts.answer(Answer::Yes);
    auto replaced = keyPayload(1);
    ASSERT_EQ(paste(*replaced), 0);
    const svFASTKEY now = readB<svFASTKEY>(VFASTKEY_Def, 400);
    EXPECT_EQ(now.Name, QStringLiteral("Pasted"));
    // The row takes the pasted name but stays row 400 and keeps its function owner 401; 91 from
    // project A is not taken over.
    EXPECT_EQ(now.FktID, 401);
    EXPECT_EQ(conditions(), before + 1);
}

TEST_F(ClipPaste, NamesFollowTheAffixOptionAndStayUnique)
{
    putB(VAMIB_Def, 500, analogRow(500, QStringLiteral("Tank")));
    putB(VAMIB_Def, 501, analogRow(501, QStringLiteral("Pump12")));
    const QString name29(29, u'n');
    // Names end at 31 characters: 29 n's plus _Copy would be 34, so the name is cut to 26 and the
    // affix kept whole, while an affix of 40 characters is itself cut to 31 and leaves no room for
    // Tank. A taken name that ends in a number has it raised, Pump12 to Pump13; Tank gets _0. N7
    // behaves like N0.
    struct Case {
        const char* options;
        QString affix;
        QString name;
        QString expected;
    } cases[] = {
        {"N1;O0;L0;P0;", QStringLiteral("Copy"), QStringLiteral("Tank"), QStringLiteral("Copy_Tank")},
        {"N2;O0;L0;P0;", QStringLiteral("Copy"), QStringLiteral("Tank"), QStringLiteral("Tank_Copy")},
        {"N0;O0;L0;P0;", QStringLiteral("Copy"), QStringLiteral("Tank"), QStringLiteral("Tank_0")},
        {"N0;O0;L0;P0;", QStringLiteral("Copy"), QStringLiteral("Free"), QStringLiteral("Free")},
        {"N0;O0;L0;P0;", QStringLiteral("Copy"), QStringLiteral("Pump12"), QStringLiteral("Pump13")},
        {"N2;O0;L0;P0;", QStringLiteral("Copy"), name29, QString(26, u'n') + QStringLiteral("_Copy")},
        {"N1;O0;L0;P0;", QString(40, u'a'), QStringLiteral("Tank"), QString(31, u'a')},
        {"N7;O0;L0;P0;", QStringLiteral("Copy"), QStringLiteral("Tank"), QStringLiteral("Tank_0")},
    };
    for (const Case& c : cases) {
        options(c.options);
        ProgramSettings::writeString(SettingsKeys::ClipboardOptions, SettingsKeys::ClipboardName, c.affix);
        CClipboardData data;
        // Pasting the empty object binds it to the target, whose names MakePastedName compares
        // with.
        data.PasteIntoList(&target);
        QString name = c.name;
        data.MakePastedName(name, 23, 0);
        EXPECT_EQ(name, c.expected) << c.options << ' ' << c.name.toStdString();
    }
    putB(VAMIB_Def, 502, analogRow(502, QStringLiteral("Tank_0")));
    CClipboardData data;
    data.PasteIntoList(&target);
    QString name = QStringLiteral("Tank");
    data.MakePastedName(name, 23, 1);
    // Tank and Tank_0 are both taken now, so the suffix goes on to 1.
    EXPECT_EQ(name, QStringLiteral("Tank_1"));
}

TEST_F(ClipPaste, CopyUnderANewNameEndsWithTheNameComputedBeforeThePaste)
{
    analog(41, QStringLiteral("Tank"), QString(), 50);
    function(50, QStringLiteral("A11;"));
    analog(11, QStringLiteral("Level"));
    options("N2;O1;L0;P0;");

    CClipboardData naming;
    // `naming` is a separate object, bound to A by an empty paste, so the name can be worked out
    // before the copy is made.
    naming.PasteIntoList(&doc);
    QString name = naming.GetRecordName(23, 41);
    naming.MakePastedName(name, 23, 0);
    EXPECT_EQ(name, QStringLiteral("Tank_Copy"));

    CClipboardData copy(41, 23, &doc, 'L', 1);
    ASSERT_EQ(copy.PasteIntoList(&doc), 0);
    // RewriteRecords works on the records this object has just pasted, so it has to follow
    // PasteIntoList on the same object.
    copy.RewriteRecords(name);
    const qint32 id = copy.firstPastedId();
    ASSERT_GT(id, 0);
    // O1 is set, yet a copy within its own project must get a new id, or Tank itself would be
    // overwritten.
    ASSERT_NE(id, 41);
    CDaoUserRecordset set(VAMIB_Def, doc.db.get());
    svAMIB row;
    ASSERT_EQ(set.Read(id, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("Tank_Copy"));
    EXPECT_EQ(row.UseCount, 0);
    // Its own function row, which still names the shared variable 11.
    ASSERT_GT(row.FktID, 0);
    EXPECT_NE(row.FktID, 50);
    CDaoUserRecordset functions(VFUNCT_Def, doc.db.get());
    svFUNCT f;
    ASSERT_EQ(functions.Read(row.FktID, &f), 0);
    EXPECT_EQ(f.FktParameter, QStringLiteral("A11;"));
    // The original stays.
    ASSERT_EQ(set.Read(41, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("Tank"));

    EXPECT_EQ(naming.GetRecordName(23, 4711), QString());
}

TEST_F(ClipPaste, ACopyWhoseFunctionNamesTheVariableItselfKeepsAllItsFunctionRows)
{
    // Its function rows hang under its own id, as the variable sheet stores them; the first
    // names the variable, which a copy in its own project leaves named as it is.
    analog(41, QStringLiteral("Tank"), QString(), 41);
    function(41, QStringLiteral("A41;"), 1);
    function(41, QStringLiteral("K5;"), 2);
    function(41, QStringLiteral("K6;"), 3);

    CClipboardData copy(41, 23, &doc, 'L', 1);
    ASSERT_EQ(copy.PasteIntoList(&doc), 0);
    const qint32 id = copy.firstPastedId();
    ASSERT_GT(id, 0);
    ASSERT_NE(id, 41);
    const auto functionsUnder = [&](qint32 parent) {
        QStringList parameters;
        CDaoUserRecordset set(VFUNCT_Def, doc.db.get());
        svFUNCT f;
        for (int rc = set.Read(parent, &f); rc == 0; rc = set.Read(-1, &f))
            parameters << f.FktParameter;
        return parameters;
    };
    CDaoUserRecordset variables(VAMIB_Def, doc.db.get());
    svAMIB row;
    ASSERT_EQ(variables.Read(id, &row), 0);
    // Function owner 41 and variable 41 are the same number in the source, and the copy keeps them
    // equal under the new id.
    EXPECT_EQ(row.FktID, id);
    const QStringList expected{QStringLiteral("A41;"), QStringLiteral("K5;"), QStringLiteral("K6;")};
    // Three rows on each side: copies left under 41 would give the original up to six and leave
    // the copy short.
    EXPECT_EQ(functionsUnder(id), expected) << "the copy has all its rows";
    EXPECT_EQ(functionsUnder(41), expected) << "the original gains none";
}

}  // namespace
