// The Excel export: rows from project records, which items go out, new and appended
// books, the default name, the wizard's page order, and a round trip through the import.
#include "CExcelExport.h"
#include "ExcelImportFixture.h"
#include "QStringPrint.h"
#include "SchemaStations.h"

#include <QFile>

#include <sys/stat.h>

namespace xlsexport_test {
namespace {

using namespace xlsimport_test;

// The helpers write records straight into the fixture's project and return their ids, so that a
// test can link one record to another. The tests then look at the rows the source builds, or at a
// book that was written and read back.
class XlsExport : public XlsImportFixture {
protected:
    dao::Database* db() { return project->GetProjectDatabase(); }

    qint32 digitalText(const QString& text, int language = 1)
    {
        // The text record gets a new id from the project's counter. Languages count from 1 and the
        // text slots from 0, so language 2 fills text(1) and leaves the first slot empty.
        svDMIB_TEXT t;
        t.ParentID = ++project->next;
        t.text(language - 1) = text;
        CDaoUserRecordset set(VDMIB_TEXT_Def, db());
        EXPECT_EQ(set.Write(t.ParentID, &t), 0);
        return t.ParentID;
    }
    qint32 messageText(const TableDefinition& def, qint32 id, const QString& text)
    {
        // A message's text is stored under the id of the message itself, so the caller has to have
        // that id already; no new one is drawn.
        svERRORMSG_TEXT t;
        t.ParentID = id;
        t.text(0) = text;
        CDaoUserRecordset set(def, db());
        EXPECT_EQ(set.Write(id, &t), 0);
        return id;
    }
    qint32 pc(qint32 base, qint32 offs, qint32 bit = 0, qint32 type = 1, qint32 frmt = 2)
    {
        svPC p;
        p.Adr_Base = base;
        p.Adr_Offs = offs;
        p.Adr_Bit = bit;
        p.Adr_Type = type;
        p.Adr_Frmt = frmt;
        return project->add(VPC_Def, p);
    }
    qint32 digital(const QString& name, qint32 pvid = 0, qint32 text0 = 0)
    {
        // The 0 of a default argument stands for no link. A test can also pass an id that no
        // record has, to see what a lost link gives.
        svDMIB d;
        d.Name = name;
        d.PVID = pvid;
        d.Text_0ID = text0;
        return project->add(VDMIB_Def, d);
    }
    qint32 analog(const QString& name, const QString& oplaus = {}, const QString& uplaus = {})
    {
        svAMIB a;
        a.Name = name;
        a.Oplaus = oplaus;
        a.Uplaus = uplaus;
        // This type goes out as the text "Long Integer", which the first test compares.
        a.Type = 3;
        return project->add(VAMIB_Def, a);
    }
    qint32 message(const TableDefinition& def, const QString& name, qint32 bitOffset, const QString& text = {})
    {
        svERRORMSG m;
        m.Name = name;
        m.BitOffset = bitOffset;
        // The message has to be added before its text, because the text is stored under the id
        // that add returns. The record is then written a second time with TextID filled in.
        const qint32 id = project->add(def, m);
        if (!text.isEmpty()) {
            // The local record does not hold its id yet, and the second write stores the whole
            // record, so the id is put in first.
            m.CommonID = id;
            // The text table is chosen by the address of the definition, not by its contents.
            // Callers must pass VERRORMSG_Def itself, as a copy of it would select the status
            // texts.
            m.TextID = messageText(&def == &VERRORMSG_Def ? VERRORMSG_TEXT_Def : VSTATUSMSG_TEXT_Def, id, text);
            CDaoUserRecordset set(def, db());
            EXPECT_EQ(set.Write(id, &m), 0);
        }
        return id;
    }
    Workbook readBack(const QString& path)
    {
        Workbook book;
        // The result is true when reading failed, as with writeExcelExport, hence EXPECT_FALSE for
        // success.
        EXPECT_FALSE(readWorkbook(path, &book)) << path.toStdString();
        return book;
    }
    QList<QStringList> records(const QString& path, const char* table)
    {
        // The records come without the header row. A missing sheet and an empty one both give an
        // empty list; a test that needs to tell them apart looks at tableNames().
        const Workbook book = readBack(path);
        const WorkbookSheet* sheet = book.sheetOfTable(QString::fromLatin1(table));
        return sheet ? sheet->records() : QList<QStringList>();
    }
    QStringList column(const QString& path, const char* table, int col)
    {
        QStringList out;
        // A row that is too short adds an empty string, so the result has one entry for each
        // record.
        for (const QStringList& r : records(path, table))
            out << r.value(col);
        return out;
    }
    QString exportAll(const QString& name = QStringLiteral("out.xlsx"), bool append = false,
                      ExcelExportChoices choices = {})
    {
        // Collects all kinds and writes them in one go. Calling it twice with the same name
        // replaces the book or, with append, adds the rows again.
        ExcelExportSource source(db(), project->language);
        const ExcelExportItems items = source.collect(c_ExportAllKinds);
        const QString path = dir.filePath(name);
        EXPECT_FALSE(writeExcelExport(path, append, source, items, choices));
        return path;
    }
};

// The rows are asked from the source without writing a book. The cases are a text missing in the
// language, links that lead nowhere, and limits given as a reference, as a constant or in an
// unknown form.
TEST_F(XlsExport, CellsComeFromTheProjectRecords)
{
    const qint32 german = digitalText(QStringLiteral("Aus"), 2);
    const qint32 english = digitalText(QStringLiteral("Off"), 1);
    const qint32 address = pc(10, 20, 3);
    digital(QStringLiteral("OnlyGerman"), 0, german);
    digital(QStringLiteral("WithAddress"), address, english);
    // No record has these two ids, so the text and address cells have to stay empty and the row
    // itself still goes out.
    digital(QStringLiteral("LostAddress"), 999999, 999998);
    const qint32 seven = analog(QStringLiteral("Limit"));
    const qint32 gone = analog(QStringLiteral("Gone"));
    // A limit starting with A names another analog record by its id and goes out as that record's
    // name, here Limit. One starting with K is a constant and goes out as its number, so K-12.5
    // gives -12.5.
    analog(QStringLiteral("User"), QStringLiteral("A%1").arg(seven), QStringLiteral("K-12.5"));
    analog(QStringLiteral("Orphan"), QStringLiteral("A%1").arg(gone), QStringLiteral("X1"));
    // Deleted after Orphan was made with its id, which leaves a reference to a record that is
    // gone. Its cell has to be empty, and so has the one for X1, which has neither form.
    CDaoUserRecordset(VAMIB_Def, db()).Del(gone, 0, true);
    message(VERRORMSG_Def, QStringLiteral("Hot"), 4, QStringLiteral("Too hot"));

    ExcelExportSource source(db(), 1);
    const ExcelExportItems items = source.collect(c_ExportAllKinds);
    ASSERT_EQ(items.count(ExportKind::Dmib), 3);
    // Sorted by name: LostAddress, OnlyGerman, WithAddress.
    EXPECT_EQ(source.row(items, ExportKind::Dmib, 0).mid(3, 3), (QStringList{{}, {}, {}}));
    EXPECT_EQ(source.row(items, ExportKind::Dmib, 1).value(3), QString());
    // The six cells are the two texts, of which the second is not set, and then the base, offset,
    // bit and type of pc(10, 20, 3), whose type is 1 by default.
    EXPECT_EQ(source.row(items, ExportKind::Dmib, 2).mid(3, 6),
              (QStringList{"Off", {}, "10", "20", "3", "1"}));
    ASSERT_EQ(items.count(ExportKind::Amib), 3);  // Gone is deleted
    const QStringList orphan = source.row(items, ExportKind::Amib, 1);
    EXPECT_EQ(orphan.mid(4, 2), (QStringList{{}, {}}));
    const QStringList user = source.row(items, ExportKind::Amib, 2);
    EXPECT_EQ(user.mid(3, 3), (QStringList{"Long Integer", "Limit", "-12.5"}));
    EXPECT_EQ(source.row(items, ExportKind::ErrorMsg, 0).value(2), QStringLiteral("Too hot"));

    // The same objects in the second language.
    ExcelExportSource german2(db(), 2);
    // The items hold records with text ids, not finished texts. They can therefore be passed to a
    // source of another language, which looks the text up anew for the same row.
    EXPECT_EQ(german2.row(items, ExportKind::Dmib, 1).value(3), QStringLiteral("Aus"));
}

// One analog record is added but its kind is left out of the mask, so a count of 0 shows that the
// mask is obeyed.
TEST_F(XlsExport, CollectReadsOnlyTheMaskedKindsInTheirOrder)
{
    digital(QStringLiteral("beta"));
    digital(QStringLiteral("Alpha"));
    digital(QStringLiteral("ALPHA2"));
    message(VSTATUSMSG_Def, QStringLiteral("S9"), 9);
    message(VSTATUSMSG_Def, QStringLiteral("Sx"), -1);
    message(VSTATUSMSG_Def, QStringLiteral("S2"), 2);
    analog(QStringLiteral("A"));

    ExcelExportSource source(db(), 1);
    const ExcelExportItems items = source.collect(exportKindBit(ExportKind::Dmib) | exportKindBit(ExportKind::StatusMsg));
    QStringList names;
    for (const svDmibExport& d : items.dmib) {
        names << d.rec.Name;
        EXPECT_TRUE(d.selected);
    }
    // The order ignores case. Compared by character code, ALPHA2 would come before Alpha.
    EXPECT_EQ(names, (QStringList{"Alpha", "ALPHA2", "beta"}));
    QList<qint32> offsets;
    for (const svMsgExport& m : items.status)
        offsets << m.rec.BitOffset;
    // Messages are ordered by their bit offset and not by name, and -1 comes first. By name the
    // order S2, S9, Sx would give 2, 9, -1.
    EXPECT_EQ(offsets, (QList<qint32>{-1, 2, 9}));
    EXPECT_EQ(items.count(ExportKind::Amib), 0);
    EXPECT_EQ(items.total(), 6);
}

TEST_F(XlsExport, ChoicesAndSelectedFlagsDecideWhatGoesOut)
{
    // Without options the choice is ignored and the selected flag decides. With options, 0 sends
    // the item out and 1 holds it back whatever the flag says, and 2 leaves it to the flag.
    struct Case {
        bool options;
        int choice;
        bool selected;
        bool out;
    } cases[] = {{false, 0, true, true}, {false, 1, false, false}, {true, 0, false, true}, {true, 1, true, false},
                 {true, 2, true, true},  {true, 2, false, false}};
    for (const Case& c : cases) {
        ExcelExportChoices choices;
        choices.hasOptions = c.options;
        choices.choice[size_t(ExportKind::Amib)] = c.choice;
        EXPECT_EQ(exportItemGoesOut(choices, ExportKind::Amib, c.selected), c.out)
            << c.options << c.choice << c.selected;
    }

    digital(QStringLiteral("D1"));
    digital(QStringLiteral("D2"));
    analog(QStringLiteral("A1"));
    ExcelExportSource source(db(), 1);
    ExcelExportItems items = source.collect(c_ExportAllKinds);
    // The items are sorted by name, so index 0 is D1 and D2 is the one left to go out.
    items.setSelected(ExportKind::Dmib, 0, false);
    ExcelExportChoices choices;
    choices.hasOptions = true;
    // The array is indexed by ExportKind: the digital records go by their flags, the analog ones
    // stay out, and the remaining kinds are sent whole, though they have no records here.
    choices.choice = {2, 1, 0, 0, 0};
    const QString path = dir.filePath(QStringLiteral("chosen.xlsx"));
    ASSERT_FALSE(writeExcelExport(path, false, source, items, choices));
    EXPECT_EQ(column(path, "DMIB$", 0), QStringList{"D2"});
    EXPECT_TRUE(records(path, "AMIB$").isEmpty());
    // A new book holds the five sheets in their tab order, also the empty ones.
    EXPECT_EQ(readBack(path).tableNames(),
              (QStringList{"SMIB$", "AMIB$", "DMIB$", "STATUSMSG$", "ERRORMSG$"}));
}

TEST_F(XlsExport, AppendingAddsAfterTheRowsAlreadyThere)
{
    digital(QStringLiteral("D1"));
    message(VERRORMSG_Def, QStringLiteral("E1"), 1);
    // The mask is set to a known value, because the permissions checked below would otherwise
    // depend on the environment of the run. It applies to the whole process and is put back right
    // after the export.
    const mode_t mask = ::umask(022);
    const QString path = exportAll();
    ::umask(mask);
    // Others may read the book, as any new file of the user's.
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOther);
    exportAll(QStringLiteral("out.xlsx"), true);
    // Appending does not compare names: the same object exported twice gives two rows.
    EXPECT_EQ(column(path, "DMIB$", 0), (QStringList{"D1", "D1"}));
    EXPECT_EQ(column(path, "ERRORMSG$", 0), (QStringList{"E1", "E1"}));
    // Replacing starts anew, also over a read-only file.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    exportAll();
    EXPECT_EQ(column(path, "DMIB$", 0), QStringList{"D1"});
    // Appending to a file that is not there makes a new book.
    const QString fresh = exportAll(QStringLiteral("fresh.xlsx"), true);
    EXPECT_EQ(column(fresh, "DMIB$", 0), QStringList{"D1"});
}

// The book to append to has its own column in DMIB and a sheet the export does not know. Both have
// to stay in place, with the new data fitted around them.
TEST_F(XlsExport, AppendingToAWorkbookMadeElsewhereAddsTheMissingSheetAndColumns)
{
    const QString path = writeBook({{QStringLiteral("DMIB"), {QStringLiteral("Name"), QStringLiteral("Own")},
                                     {{QStringLiteral("Kept"), QStringLiteral("x")}}},
                                    {QStringLiteral("Notes"), {QStringLiteral("Note")}, {{QStringLiteral("n")}}}},
                                   QStringLiteral("other.xlsx"));
    digital(QStringLiteral("D1"));
    analog(QStringLiteral("A1"));
    exportAll(QStringLiteral("other.xlsx"), true);
    const Workbook book = readBack(path);
    // Of the missing sheets only AMIB is added, since D1 and A1 are the only records. Appending
    // makes no sheet for a kind without rows, unlike a new book, which gets all five.
    EXPECT_EQ(book.tableNames(), (QStringList{"DMIB$", "Notes$", "AMIB$"}));
    const WorkbookSheet* dmib = book.sheetOfTable(QStringLiteral("DMIB$"));
    ASSERT_NE(dmib, nullptr);
    // Columns already there keep their positions, and the missing ones follow from the third on,
    // so the cells of older rows still stand under their names.
    EXPECT_EQ(dmib->columnNames().mid(0, 3), (QStringList{"Name", "Own", "Group1"}));
    EXPECT_EQ(dmib->cell(1, 0), QStringLiteral("Kept"));
    // Row 0 is the header and row 1 the record kept from before, so the new one is in row 2.
    EXPECT_EQ(dmib->cell(2, 0), QStringLiteral("D1"));
}

TEST_F(XlsExport, AFailedWriteLeavesTheOldFileAndNoStrayFile)
{
    digital(QStringLiteral("D1"));
    // A corrupt book to append to is refused and stays as it was.
    const QString bad = dir.filePath(QStringLiteral("bad.xlsx"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Starts with the signature of a zip file, so it looks like a workbook at first and fails
        // when the rest is read.
        f.write("PK\x03\x04 not really a zip");
    }
    ExcelExportSource source(db(), 1);
    const ExcelExportItems items = source.collect(c_ExportAllKinds);
    EXPECT_TRUE(writeExcelExport(bad, true, source, items, {}));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PK\x03\x04 not really a zip"));
    // A folder that is not there.
    EXPECT_TRUE(writeExcelExport(dir.filePath(QStringLiteral("no/such/x.xlsx")), false, source, items, {}));
    // The search includes hidden files, which QDir leaves out by default, to find a temporary file
    // with "export" in its name.
    const QStringList left = QDir(dir.path()).entryList(QStringList{QStringLiteral("*export*")},
                                                         QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(XlsExport, AnXlsIsWrittenAsTheXlsxBesideIt)
{
    digital(QStringLiteral("D1"));
    QString written;
    ExcelExportSource source(db(), 1);
    const ExcelExportItems items = source.collect(c_ExportAllKinds);
    // The path asked for is not the path used, so the caller learns the real one through the last
    // argument.
    ASSERT_FALSE(writeExcelExport(dir.filePath(QStringLiteral("Old.xls")), false, source, items, {}, &written));
    EXPECT_EQ(written, dir.filePath(QStringLiteral("Old.xlsx")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Old.xls"))));
    EXPECT_EQ(column(written, "DMIB$", 0), QStringList{"D1"});
}

TEST_F(XlsExport, TheDefaultNameSkipsTakenNumbersOfEitherExtension)
{
    const QString folder = dir.filePath(QStringLiteral("proj"));
    QDir().mkpath(folder);
    EXPECT_EQ(defaultExportPath(folder), QDir(folder).filePath(QStringLiteral("Export_0.xlsx")));
    for (const char* name : {"Export_0.xlsx", "Export_1.xls", "Export_3.xlsx"}) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The numbers 0, 1 and 3 are taken, so the first gap is 2. Number 1 counts as taken although
    // its file is an .xls and the new name would end in .xlsx.
    EXPECT_EQ(defaultExportPath(folder), QDir(folder).filePath(QStringLiteral("Export_2.xlsx")));
}

// The page order is tested without a window: layoutFor builds a plain layout from the mask and the
// items, and firstPage and nextPage are asked about it. A result of -1 means that there is no
// further page.
TEST(ExcelExportWizard, PagesNextAndFinish)
{
    using namespace ExportWizard;
    ExcelExportItems items;
    // Empty entries are enough, as the layout depends on how many objects a kind has and not on
    // what is in them.
    items.dmib.resize(2);
    items.smib.resize(1);
    items.error.resize(1);

    // All kinds, nothing to choose: the options page alone, with Finish.
    Layout all = layoutFor(c_ExportAllKinds, items);
    EXPECT_TRUE(all.hasOptions);
    EXPECT_EQ(firstPage(all), OptionsPage);
    // The choices start at 0, which asks for no selection by hand, so the options page is also the
    // last one.
    EXPECT_EQ(nextPage(all, OptionsPage), -1);

    struct Case {
        std::array<int, 5> choice;  // by ExportKind
        std::vector<int> pages;     // after the options page
    } cases[] = {
        {{0, 0, 2, 0, 0}, {6}},
        {{2, 0, 2, 2, 0}, {2, 4, 6}},
        {{2, 2, 0, 1, 2}, {4}},  // analog and status have no objects, so no page
    };
    for (const Case& c : cases) {
        Layout l = all;
        // A kind gets a page when its choice is 2 and it has objects. In {2, 2, 0, 1, 2} three
        // kinds have a 2, but two of them are empty, which leaves page 4 of the digital records.
        l.choice = c.choice;
        std::vector<int> pages;
        for (int p = nextPage(l, OptionsPage); p > 0; p = nextPage(l, p))
            pages.push_back(p);
        EXPECT_EQ(pages, c.pages);
    }

    // One kind: its page alone, and Finish on it.
    Layout analog = layoutFor(exportKindBit(ExportKind::Dmib), items);
    EXPECT_FALSE(analog.hasOptions);
    EXPECT_EQ(firstPage(analog), position(ExportKind::Dmib));
    EXPECT_EQ(nextPage(analog, position(ExportKind::Dmib)), -1);
    // One kind without objects: no page at all.
    EXPECT_EQ(firstPage(layoutFor(exportKindBit(ExportKind::Amib), items)), -1);
    // An empty project with every kind: the options page only.
    EXPECT_EQ(firstPage(layoutFor(c_ExportAllKinds, ExcelExportItems{})), OptionsPage);
}

// A project is exported, imported into an empty one, and the rows of both are compared. Rows and
// not records are compared, because a row shows names where the record holds ids, and ids may
// differ between the projects.
TEST_F(XlsExport, ARoundTripThroughTheImportGivesTheSameObjects)
{
    project->addDefaultStation();
    // Addresses as the import builds them for this station, so they compare.
    const qint32 address = pc(100, 7, 3, 2, 1);
    const qint32 limit = analog(QStringLiteral("Max"), QStringLiteral("K500"), QStringLiteral("K-500"));
    svAMIB a;
    a.Name = QStringLiteral("Level");
    a.Group1 = QStringLiteral("Tank");
    a.Mode = 2;
    a.Type = 11;
    a.DecimalSet = 2;
    // The reference is made from the id of Max in this project. The book carries the name, and the
    // import has to turn it back into an id of the target.
    a.Oplaus = QStringLiteral("A%1").arg(limit);
    a.OplType = 'A';
    a.Uplaus = QStringLiteral("K-40");
    a.UplType = 'K';
    a.Comment = QStringLiteral("level in %");
    a.PVID = address;
    project->add(VAMIB_Def, a);
    svDMIB d;
    d.Name = QStringLiteral("Pump");
    d.Group1 = QStringLiteral("Motors");
    d.Mode = 1;
    d.Text_0ID = digitalText(QStringLiteral("Off"));
    d.Text_1ID = digitalText(QStringLiteral("On"));
    d.Comment = QStringLiteral("main pump");
    project->add(VDMIB_Def, d);
    svSMIB s;
    s.Name = QStringLiteral("Recipe");
    s.Length = 20;
    s.DefStr = QStringLiteral("none");
    s.Mode = 3;
    project->add(VSMIB_Def, s);
    svERRORMSG e;
    e.Name = QStringLiteral("Overheat");
    e.Group1 = QStringLiteral("Alarms");
    e.BitOffset = 5;
    e.ErrorNumber = 42;
    e.Prio = 3;
    // The two values together give 0x1107, so several bits have to survive the way through
    // separate cells.
    e.ErrorGroup = 0x1001 | 0x0106;
    e.Comment = QStringLiteral("check fan");
    // The record is added first to get its id, then the text is stored under it, and the write
    // below adds the link to the text.
    e.CommonID = project->add(VERRORMSG_Def, e);
    e.TextID = messageText(VERRORMSG_TEXT_Def, e.CommonID, QStringLiteral("Motor too hot"));
    CDaoUserRecordset(VERRORMSG_Def, db()).Write(e.CommonID, &e);
    message(VSTATUSMSG_Def, QStringLiteral("Running"), 0, QStringLiteral("Line runs"));

    const QString path = exportAll();
    ExcelExportSource source(db(), 1);
    // Collected after the export, with no change to the project in between, so these are the items
    // that went into the book.
    const ExcelExportItems before = source.collect(c_ExportAllKinds);

    // Into an empty project on the same device.
    XlsProject target(dir.filePath(QStringLiteral("Copy.mdb")));
    target.addDefaultStation();
    CExcelImport in(&target, &questions, path, true);
    ASSERT_TRUE(in.Scan());
    // A result of 1 is success here; the lines the import put out are shown when it fails.
    ASSERT_EQ(in.RunWizard(nullptr), 1) << output.lines.join('\n').toStdString();
    ExcelExportSource copy(target.GetProjectDatabase(), 1);
    const ExcelExportItems after = copy.collect(c_ExportAllKinds);
    for (ExportKind k : c_ExportKinds) {
        // The counts must agree before the rows are compared, since the loop uses the index of the
        // first list for the second as well.
        ASSERT_EQ(after.count(k), before.count(k)) << int(k);
        for (int i = 0; i < before.count(k); ++i)
            EXPECT_EQ(copy.row(after, k, i), source.row(before, k, i)) << int(k) << " row " << i;
    }
    const svAMIB level = target.named<svAMIB>(VAMIB_Def, QStringLiteral("Level"));
    // Equal rows show that the limit has the right name. This checks the stored form too: A
    // followed by the id that Max has in the target.
    EXPECT_EQ(level.Oplaus, QStringLiteral("A%1").arg(target.named<svAMIB>(VAMIB_Def, QStringLiteral("Max")).CommonID));
    EXPECT_EQ(level.Uplaus, QStringLiteral("K-40"));
    EXPECT_EQ(level.Type, 11);
    EXPECT_EQ(level.DecimalSet, 2);
}

}  // namespace
}  // namespace xlsexport_test
