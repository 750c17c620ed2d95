// The object list's copy, paste, duplicate, delete and drag and drop on the demo project,
// and the pure paste and drop rules.
#include "ObjectListClipboard.h"
#include "ViewFixture.h"

#include "CDaoUserRecordset.h"
#include "ClipboardFormats.h"
#include "ClipboardPayload.h"
#include "ClipboardTexts.h"
#include "Database.h"
#include "DocumentFixture.h"
#include "CommandIds.h"
#include "DocumentClipboard.h"
#include "OutText.h"
#include "PropertyEntries.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "RecountUses.h"
#include "SelectedListRows.h"
#include "SettingsKeys.h"
#include "UserPrompts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>

namespace {

TEST(ObjectListRules, PasteAndDropFollowTypeSourceAndCount)
{
    const QString own = QStringLiteral("/p/A/Demo");
    const QString other = QStringLiteral("/p/B/Demo");  // same title, another folder
    struct Case {
        int count;
        int type;
        QString source;
        int node;
        bool control;
        bool paste;
        bool drop;
    } cases[] = {
        {0, 0, QString(), 23, false, false, false},
        {1, 23, own, 23, false, true, false},  // paste duplicates; a plain drop does nothing
        {1, 23, own, 23, true, true, true},
        {2, 23, own, 23, true, false, false},
        {2, 23, other, 23, false, true, true},
        {1, 23, other, 22, false, false, false},
        {1, 55, other, 55, false, false, true},
        {1, 55, own, 55, true, false, false},
    };
    for (const Case& c : cases) {
        VisuClipboardSummary s;
        s.count = c.count;
        s.firstType = c.type;
        s.firstSource = c.source;
        EXPECT_EQ(PasteAllowed(s, c.node, own), c.paste) << c.count << ' ' << c.type << ' ' << c.node;
        EXPECT_EQ(DropAccepted(s, c.node, own, c.control), c.drop) << c.count << ' ' << c.type << ' ' << c.node;
    }
}

// Another demo project, built afresh, its analog variables listed: where a paste goes.
struct PasteTarget {
    QTemporaryDir dir;
    CVisuDoc doc{QStringLiteral(VISTREL_BIN_DIR)};
    std::unique_ptr<CBaseListView> list;

    void open(bool recounted)
    {
        const QString path = dir.filePath(QStringLiteral("Demo.mdb"));
        QString error;
        ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error));
        ASSERT_TRUE(doc.OpenDatabase(path));
        if (recounted) {
            ASSERT_EQ(RecountUses(&doc), 0);
        }
        list = std::make_unique<CBaseListView>(&doc);
        list->FillObjectList(23);
    }
};

class ObjectListCommands : public ViewFixture {
protected:
    void showVariables()
    {
        selectNode(23);
        list->FillObjectList(23);
    }
    int rowNamed(const QString& name) const { return int(listColumn(0).indexOf(name)); }
    void selectNamed(std::initializer_list<const char*> names)
    {
        list->clearSelection();
        for (const char* n : names) {
            const int row = rowNamed(QString::fromLatin1(n));
            ASSERT_GE(row, 0) << n;
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }
    // The selected variables copied from the fixture's list and pasted into the target's.
    void pasteInto(PasteTarget& target, std::initializer_list<const char*> selected)
    {
        selectNamed(selected);
        ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
        ASSERT_TRUE(target.list->runCommand(Cmd::EditPaste));
    }
    // Level_1 to Level_3: variables without functions that share Temperature's PLC
    // variable, as most variables of a plant do, listed.
    void addLevels()
    {
        svAMIB shared;
        ASSERT_EQ(doc->GetRecordsetForType('A')->Find(QStringLiteral("[Name]"), QStringLiteral("Temperature"), &shared,
                                                      true),
                  0);
        ASSERT_GT(shared.PVID, 0);
        for (const char* name : {"Level_1", "Level_2", "Level_3"}) {
            svAMIB row = shared;
            row.CommonID = doc->GetNewMasterID();
            row.Name = QString::fromLatin1(name);
            row.FktID = 0;
            row.UseCount = 0;
            ASSERT_EQ(doc->GetRecordsetForType('A')->Write(0, &row), 0);
        }
        list->FillObjectList(23);
    }
    bool enabled(int id)
    {
        CommandUpdate ui;
        ui.id = id;
        list->updateCommand(id, ui);
        return ui.enabled;
    }
};

TEST_F(ObjectListCommands, DuplicateMakesAUniqueCopyAndStartsTheRename)
{
    showVariables();
    selectNamed({"Temperature"});
    ASSERT_TRUE(enabled(Cmd::Duplicate));
    ASSERT_TRUE(list->runCommand(Cmd::Duplicate));
    // The copy's name cell is under the rename editor, which starts from the unique name.
    const auto* editor = list->findChild<QLineEdit*>(QStringLiteral("InPlaceName"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Temperature_0"));
    EXPECT_EQ(list->model()->rowCount(), 4);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature")), 0);
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature_0")), 0);
}

TEST_F(ObjectListCommands, ADuplicatesFunctionKeepsItsTextsAndItsLastToken)
{
    svAMIB temperature;
    ASSERT_EQ(doc->GetRecordsetForType('A')->Read(ids.temperature, &temperature), 0);
    ASSERT_GT(temperature.FktID, 0);
    CDaoUserRecordset* functions = doc->GetRecordsetForType(131);
    svFUNCT function;
    ASSERT_EQ(functions->Read(temperature.FktID, &function), 0);
    const QString parameters = QStringLiteral("A%1;QPump on;K5;P%2").arg(ids.pressure).arg(ids.startPage);
    function.FktParameter = parameters;
    ASSERT_EQ(functions->Write(function.ID, &function), 0);

    ASSERT_EQ(DuplicateObject(*list, ids.temperature, 23), 0);
    const qint32 copy = list->itemObjectId(list->selectedRow());
    ASSERT_GT(copy, 0);
    ASSERT_NE(copy, ids.temperature);
    svAMIB copied;
    ASSERT_EQ(doc->GetRecordsetForType('A')->Read(copy, &copied), 0);
    ASSERT_GT(copied.FktID, 0);
    ASSERT_NE(copied.FktID, temperature.FktID);
    svFUNCT copiedFunction;
    ASSERT_EQ(functions->Read(copied.FktID, &copiedFunction), 0);
    EXPECT_EQ(copiedFunction.FktParameter, parameters);
}

TEST_F(ObjectListCommands, CopyAndPasteWithinTheProjectDuplicatesOneObject)
{
    showVariables();
    selectNamed({"Pressure"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(g_cfVisu));
    EXPECT_TRUE(enabled(Cmd::EditPaste));
    ASSERT_TRUE(list->runCommand(Cmd::EditPaste));
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Pressure_0")), 0);

    // Several objects of this project are never pasted.
    selectNamed({"Pressure", "Temperature"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    EXPECT_FALSE(enabled(Cmd::EditPaste));
}

TEST_F(ObjectListCommands, ACopyReadsTheSettingsFileOnceHoweverRecentlyItWasWritten)
{
    showVariables();
    list->selectAll();
    const int rows = list->model()->rowCount();
    ASSERT_GE(rows, 2);
    // Written a moment ago, the file is parsed again on each read of it.
    ASSERT_TRUE(ProgramSettings::writeString(SettingsKeys::ClipboardOptions, SettingsKeys::ClipboardName,
                                             QStringLiteral("Copy")));
    const quint64 before = PrivateProfile::fileReads(ProgramSettings::file());
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    EXPECT_LE(PrivateProfile::fileReads(ProgramSettings::file()) - before, 1u);
    EXPECT_EQ(SummarizeVisuData(QGuiApplication::clipboard()->mimeData()).count, rows);
}

// The copy writes its objects straight into the clipboard's bytes: the bytes of the same
// objects collected afresh one by one and written whole, shared PLC variables included.
TEST_F(ObjectListCommands, ACopyPutsOnTheClipboardWhatItsObjectsWrittenOneByOneGive)
{
    showVariables();
    ASSERT_NO_FATAL_FAILURE(addLevels());
    list->selectAll();
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(g_cfVisu);

    DocumentClipboard clip(*doc);
    const ClipCopySettings settings = CClipboardData::ReadCopySettings();
    ClipboardObjects objects;
    for (const int row : SelectedListRows(*list->selectionModel())) {
        objects.push_back(std::make_unique<CClipboardData>(list->itemObjectId(row), qint16(23), &clip, 'L', 0, settings));
        ASSERT_TRUE(objects.back()->success()) << row;
    }
    ASSERT_EQ(objects.size(), std::size_t(list->model()->rowCount()));
    EXPECT_EQ(copied.toHex(), WriteClipboardObjects(objects).toHex());
}

TEST_F(ObjectListCommands, ObjectsOfAnotherProjectArePastedWithWhatTheyUse)
{
    // Project B: the demo again, in another folder under the same title.
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("Demo.mdb"));
    QString error;
    ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error));
    CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(target.OpenDatabase(path));
    CBaseListView targetList(&target);
    targetList.FillObjectList(23);
    const int before = targetList.model()->rowCount();

    // Temperature's function writes into Pressure, so Temperature brings Pressure along;
    // Pressure itself then finds its copy there and asks before overwriting it.
    showVariables();
    selectNamed({"Temperature", "Pressure"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(targetList.runCommand(Cmd::EditPaste));
    targetList.FillObjectList(23);
    EXPECT_EQ(targetList.model()->rowCount(), before + 2);
    QStringList names;
    for (int r = 0; r < targetList.model()->rowCount(); ++r)
        names << targetList.model()->index(r, 0).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Temperature_0"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Pressure_0")));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("Pressure_0")));
}

TEST_F(ObjectListCommands, DeletingTheSelectionAsksOnceAndKeepsWhatIsInUse)
{
    // Two copies nobody uses, and Pressure, which the start page uses.
    showVariables();
    for (const char* name : {"Temperature", "Pressure"}) {
        selectNamed({name});
        ASSERT_TRUE(list->runCommand(Cmd::Duplicate));
        list->FillObjectList(23);
    }
    const int before = list->model()->rowCount();
    selectNamed({"Temperature_0", "Pressure_0", "Pressure"});
    prompts.answer(Answer::No);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    EXPECT_EQ(list->model()->rowCount(), before);
    ASSERT_EQ(prompts.prompts().size(), 1);

    prompts.clear();
    selectNamed({"Temperature_0", "Pressure_0", "Pressure"});
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    int questions = 0;
    for (const auto& p : prompts.prompts())
        questions += p.text.contains(QStringLiteral("Delete the selected objects"));
    EXPECT_EQ(questions, 1);
    list->FillObjectList(23);
    EXPECT_LT(rowNamed(QStringLiteral("Temperature_0")), 0);
    EXPECT_LT(rowNamed(QStringLiteral("Pressure_0")), 0);
    EXPECT_GE(rowNamed(QStringLiteral("Pressure")), 0);
}

TEST_F(ObjectListCommands, DeleteTakesOnlyTheRowsSelectedWhole)
{
    showVariables();
    for (const char* name : {"Temperature", "Pressure"}) {
        selectNamed({name});
        ASSERT_TRUE(list->runCommand(Cmd::Duplicate));
        list->FillObjectList(23);
    }
    // A whole row and one cell of another.
    selectNamed({"Temperature_0"});
    list->selectionModel()->select(list->model()->index(rowNamed(QStringLiteral("Pressure_0")), 1),
                                   QItemSelectionModel::Select);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    list->FillObjectList(23);
    EXPECT_LT(rowNamed(QStringLiteral("Temperature_0")), 0);
    EXPECT_GE(rowNamed(QStringLiteral("Pressure_0")), 0);
}

// Every stored use count of the project, one "table row count" line each.
QStringList storedUseCounts(CVisuDoc& doc)
{
    dao::Error error;
    QStringList tables;
    auto names = doc.GetDatabase()->privateStatement(
        "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS "
        "(SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = 'UseCount') ORDER BY m.name",
        &error);
    while (names && names->step() == SQLITE_ROW)
        tables << names->columnText(0);
    QStringList out;
    for (const QString& table : tables) {
        auto rows = doc.GetDatabase()->privateStatement(
            "SELECT rowid, UseCount FROM [" + table.toUtf8() + "] ORDER BY rowid", &error);
        while (rows && rows->step() == SQLITE_ROW)
            out << QStringLiteral("%1 %2 %3").arg(table).arg(rows->columnInt(0)).arg(rows->columnInt(1));
    }
    return out;
}

// The ids of a table's objects.
QSet<qint32> objectIds(CVisuDoc& doc, const char* table)
{
    QSet<qint32> ids;
    dao::Error error;
    auto st = doc.GetDatabase()->privateStatement(QByteArray("SELECT CommonID FROM ") + table + " WHERE CommonID > 0", &error);
    while (st && st->step() == SQLITE_ROW)
        ids.insert(qint32(st->columnInt(0)));
    return ids;
}

TEST_F(ObjectListCommands, DeletingSeveralVariablesWithARefusalKeepsEveryUseCount)
{
    ASSERT_EQ(RecountUses(doc.get()), 0);
    showVariables();
    for (const char* name : {"Temperature", "Pressure"}) {
        selectNamed({name});
        ASSERT_TRUE(list->runCommand(Cmd::Duplicate));
        list->FillObjectList(23);
    }
    ASSERT_EQ(RecountUses(doc.get()), 0);
    // Pressure is refused (the start page uses it); the copies go and give their uses back.
    selectNamed({"Temperature_0", "Pressure", "Pressure_0"});
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    list->FillObjectList(23);
    ASSERT_LT(rowNamed(QStringLiteral("Temperature_0")), 0);
    ASSERT_GE(rowNamed(QStringLiteral("Pressure")), 0);
    const QStringList stored = storedUseCounts(*doc);
    ASSERT_EQ(RecountUses(doc.get()), 0);
    EXPECT_EQ(stored, storedUseCounts(*doc));
}

TEST_F(ObjectListCommands, DuplicateAndDeleteKeepEveryUseCountAsTheConsistencyUpdateCountsIt)
{
    ASSERT_EQ(RecountUses(doc.get()), 0);
    // Counts as stored, then as the consistency update counts them: equal.
    const auto expectCounted = [&](const char* step, int node) {
        const QStringList stored = storedUseCounts(*doc);
        ASSERT_EQ(RecountUses(doc.get()), 0);
        EXPECT_EQ(stored, storedUseCounts(*doc)) << step << " " << node;
    };
    // (The demo's graphic panel takes no pasted collection: its duplicate makes nothing.)
    struct Case {
        int node;
        const char* table;
        qint32 id;
    } cases[] = {{5, "VFTAST", ids.detailsPage}, {2, "VERRORMSG", ids.boilerAlarm}, {22, "VDMIB", ids.pumpOn}};
    for (const Case& c : cases) {
        selectNode(c.node);
        for (int round = 0; round < 3; ++round) {
            list->FillObjectList(c.node);
            const QSet<qint32> before = objectIds(*doc, c.table);
            ASSERT_EQ(DuplicateObject(*list, c.id, c.node), 0) << c.node;
            const QSet<qint32> made = objectIds(*doc, c.table) - before;
            ASSERT_EQ(made.size(), 1) << c.node;
            const qint32 copy = *made.begin();
            expectCounted("duplicate", c.node);

            list->FillObjectList(c.node);
            const int row = list->objectModel()->rowOfKey(copy);
            ASSERT_GE(row, 0) << c.node;
            list->clearSelection();
            list->selectRow(row);
            prompts.answer(Answer::Yes);
            ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
            ASSERT_FALSE(objectIds(*doc, c.table).contains(copy)) << c.node;
            expectCounted("delete", c.node);
        }
    }
    // The variables the duplicated objects use are still refused.
    showVariables();
    prompts.clear();
    selectNamed({"Temperature"});
    prompts.answer(Answer::Yes);
    list->runCommand(Cmd::EditDelete);
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature")), 0);
}

// A count at its top stands for more uses than it shows: an edit that gives a use of it back
// cannot move it down, and the whole project is counted instead.
TEST_F(ObjectListCommands, ACountAtItsTopIsRecountedWholeWhenAUseOfItGoes)
{
    ASSERT_EQ(RecountUses(doc.get()), 0);
    // Temperature's function writes into Pressure.
    const auto pressureUses = [&] {
        svAMIB row;
        return doc->GetRecordsetForType('A')->Read(ids.pressure, &row) == 0 ? int(row.UseCount) : -1;
    };
    ASSERT_GE(pressureUses(), 1);
    ASSERT_TRUE(doc->GetDatabase()->execute(
        "UPDATE VAMIB SET UseCount = 32767 WHERE CommonID = " + QByteArray::number(ids.pressure), nullptr));
    doc->GetDatabase()->noteAllChanged();
    selectNode(23);
    list->FillObjectList(23);
    const QSet<qint32> before = objectIds(*doc, "VAMIB");
    ASSERT_EQ(DuplicateObject(*list, ids.temperature, 23), 0);
    EXPECT_EQ(pressureUses(), 32767) << "a use more of a count at its top";
    const QSet<qint32> made = objectIds(*doc, "VAMIB") - before;
    ASSERT_EQ(made.size(), 1);

    list->FillObjectList(23);
    const int row = list->objectModel()->rowOfKey(*made.begin());
    ASSERT_GE(row, 0);
    list->clearSelection();
    list->selectRow(row);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    EXPECT_LT(pressureUses(), 32767);
    const QStringList stored = storedUseCounts(*doc);
    ASSERT_EQ(RecountUses(doc.get()), 0);
    EXPECT_EQ(stored, storedUseCounts(*doc));
}

// A table's rows, every column, in stored order.
QStringList storedRows(CVisuDoc& doc, const char* table)
{
    dao::Error error;
    QStringList out;
    auto rows = doc.GetDatabase()->privateStatement(QByteArray("SELECT * FROM ") + table + " ORDER BY rowid", &error);
    while (rows && rows->step() == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(rows->handle()); ++c)
            values << rows->columnText(c);
        out << values.join(u'|');
    }
    return out;
}

TEST_F(ObjectListCommands, APasteOfManyObjectsStoresWhatPastingThemOneByOneStores)
{
    showVariables();
    ASSERT_NO_FATAL_FAILURE(addLevels());
    const std::initializer_list<const char*> names = {"Temperature", "Level_1", "Level_2", "Level_3"};

    PasteTarget together;
    PasteTarget alone;
    for (PasteTarget* t : {&together, &alone})
        ASSERT_NO_FATAL_FAILURE(t->open(false));
    pasteInto(together, names);
    for (const char* name : names)
        pasteInto(alone, {name});
    ASSERT_TRUE(prompts.prompts().empty());
    for (const char* table : {"VAMIB", "VPC", "VCOMMON"})
        EXPECT_EQ(storedRows(together.doc, table), storedRows(alone.doc, table)) << table;
    EXPECT_EQ(together.doc.projectInfo().MasterID, alone.doc.projectInfo().MasterID);
    EXPECT_EQ(storedUseCounts(together.doc), storedUseCounts(alone.doc));
}

// The paste reads the payload while it writes the first objects: damage the reader reaches
// only then takes the whole paste back, and the clipboard tab says only that the data is
// damaged.
TEST_F(ObjectListCommands, APayloadDamagedAfterItsFirstObjectsPastesNothing)
{
    showVariables();
    selectNamed({"Temperature", "Pressure"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    const QByteArray whole = QGuiApplication::clipboard()->mimeData()->data(g_cfVisu);
    ASSERT_FALSE(whole.isEmpty());
    LineCapture output;
    setOutputHost(&output);
    const auto projectIni = [](PasteTarget& target) {
        QFile file(QDir(target.doc.GetProjectFolder()).filePath(QStringLiteral("Project.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // A byte past the last object; the last object cut short.
    for (const QByteArray& damaged : {whole + '\0', whole.left(whole.size() - 3)}) {
        PasteTarget target;
        ASSERT_NO_FATAL_FAILURE(target.open(false));
        std::vector<QStringList> before;
        for (const char* table : {"VAMIB", "VPC", "VCOMMON"})
            before.push_back(storedRows(target.doc, table));
        const QByteArray memory = projectIni(target);
        const int rows = target.list->model()->rowCount();
        output.lines.clear();
        QMimeData mime;
        mime.setData(g_cfVisu, damaged);
        EXPECT_EQ(PasteObjects(*target.list, &mime), 0);
        std::vector<QStringList> after;
        for (const char* table : {"VAMIB", "VPC", "VCOMMON"})
            after.push_back(storedRows(target.doc, table));
        EXPECT_EQ(after, before);
        EXPECT_EQ(projectIni(target), memory);
        EXPECT_EQ(target.list->model()->rowCount(), rows);
        EXPECT_EQ(output.lines, QStringList{loadText(TextClipboardDamaged)});
    }
    // The same payload whole is pasted, each object with its line.
    PasteTarget target;
    ASSERT_NO_FATAL_FAILURE(target.open(false));
    const int rows = target.list->model()->rowCount();
    output.lines.clear();
    QMimeData mime;
    mime.setData(g_cfVisu, whole);
    EXPECT_EQ(PasteObjects(*target.list, &mime), 0);
    EXPECT_EQ(target.list->model()->rowCount(), rows + 2);
    EXPECT_FALSE(output.lines.filter(QStringLiteral("Temperature")).isEmpty());
    setOutputHost(nullptr);
}

// An object that cannot be stored stops the paste: the ones before it stand as pasting them
// alone leaves them, each with its line once, and a question they asked is asked once.
TEST_F(ObjectListCommands, AnObjectThatCannotBeStoredStopsThePasteAndTheOnesBeforeItStand)
{
    showVariables();
    ASSERT_NO_FATAL_FAILURE(addLevels());
    PasteTarget stopped;
    PasteTarget alone;
    for (PasteTarget* t : {&stopped, &alone}) {
        ASSERT_NO_FATAL_FAILURE(t->open(false));
        // Pasted before: pasting it again asks whether to replace it.
        pasteInto(*t, {"Level_1"});
    }
    ASSERT_TRUE(stopped.doc.GetDatabase()->execute("CREATE TRIGGER refuse BEFORE INSERT ON VAMIB WHEN NEW.Name = "
                                                    "'Level_2' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                                    nullptr));
    selectNamed({"Level_1", "Level_2", "Level_3"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    LineCapture output;
    setOutputHost(&output);
    const qsizetype asked = prompts.prompts().size();
    prompts.answer(Answer::Yes);
    EXPECT_EQ(PasteObjects(*stopped.list, QGuiApplication::clipboard()->mimeData()), -1);
    EXPECT_EQ(prompts.prompts().size(), asked + 1);
    EXPECT_EQ(output.lines.filter(QStringLiteral("Level_1")).size(), 1);
    EXPECT_EQ(output.lines.filter(QStringLiteral("Level_2")).size(), 1);
    EXPECT_TRUE(output.lines.filter(QStringLiteral("Level_3")).isEmpty());
    setOutputHost(nullptr);

    prompts.answer(Answer::Yes);
    pasteInto(alone, {"Level_1"});
    for (const char* table : {"VAMIB", "VPC", "VCOMMON"})
        EXPECT_EQ(storedRows(stopped.doc, table), storedRows(alone.doc, table)) << table;
    EXPECT_EQ(storedUseCounts(stopped.doc), storedUseCounts(alone.doc));
}

// A variable pasted with its functions and limits, and again as the limit of one pasted
// after it in the same paste: the reference leaves its row as the paste wrote it.
TEST_F(ObjectListCommands, AVariablePastedAndThenReferredToStoresWhatPastingThemOneByOneStores)
{
    showVariables();
    svAMIB temperature;
    ASSERT_EQ(doc->GetRecordsetForType('A')->Find(QStringLiteral("[Name]"), QStringLiteral("Temperature"), &temperature,
                                                  true),
              0);
    ASSERT_GT(temperature.FktID, 0);
    svAMIB limited = temperature;
    limited.CommonID = doc->GetNewMasterID();
    limited.Name = QStringLiteral("Limited");
    limited.FktID = 0;
    limited.UseCount = 0;
    limited.OplType = 'A';
    limited.Oplaus = QStringLiteral("A%1").arg(temperature.CommonID);
    ASSERT_EQ(doc->GetRecordsetForType('A')->Write(0, &limited), 0);
    list->FillObjectList(23);

    PasteTarget together;
    PasteTarget alone;
    // Counted first: a paste that recounts the whole project corrects the rest as well.
    for (PasteTarget* t : {&together, &alone})
        ASSERT_NO_FATAL_FAILURE(t->open(true));
    pasteInto(together, {"Temperature", "Limited"});
    pasteInto(alone, {"Temperature"});
    pasteInto(alone, {"Limited"});
    ASSERT_TRUE(prompts.prompts().empty());
    for (const char* table : {"VAMIB", "VPC", "VFUNCT", "VCOMMON"})
        EXPECT_EQ(storedRows(together.doc, table), storedRows(alone.doc, table)) << table;
    EXPECT_EQ(storedUseCounts(together.doc), storedUseCounts(alone.doc));
    const QStringList stored = storedUseCounts(together.doc);
    ASSERT_EQ(RecountUses(&together.doc), 0);
    EXPECT_EQ(stored, storedUseCounts(together.doc));
}

TEST_F(ObjectListCommands, PasteAndDeleteInAnotherProjectKeepEveryUseCountAsTheConsistencyUpdateCountsIt)
{
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("Demo.mdb"));
    QString error;
    ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error));
    CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(target.OpenDatabase(path));
    ASSERT_EQ(RecountUses(&target), 0);
    CBaseListView targetList(&target);
    const auto expectCounted = [&](const char* step) {
        const QStringList stored = storedUseCounts(target);
        ASSERT_EQ(RecountUses(&target), 0);
        EXPECT_EQ(stored, storedUseCounts(target)) << step;
    };
    const auto paste = [&](int node, std::initializer_list<const char*> names) {
        selectNode(node);
        list->FillObjectList(node);
        selectNamed(names);
        ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
        targetList.FillObjectList(node);
        // (Unscripted, the question before overwriting a copy the paste finds is answered Ok.)
        ASSERT_TRUE(targetList.runCommand(Cmd::EditPaste));
        prompts.clear();
    };
    const auto remove = [&](int node, const QString& name) {
        targetList.FillObjectList(node);
        QStringList names;
        for (int r = 0; r < targetList.model()->rowCount(); ++r)
            names << targetList.model()->index(r, 0).data().toString();
        const int row = int(names.indexOf(name));
        ASSERT_GE(row, 0) << qPrintable(name) << " in " << qPrintable(names.join(u','));
        targetList.clearSelection();
        targetList.selectRow(row);
        prompts.answer(Answer::Yes);
        ASSERT_TRUE(targetList.runCommand(Cmd::EditDelete));
        prompts.clear();
    };
    const auto variableNamed = [&](const QString& name) {
        svAMIB row;
        return target.GetRecordsetForType('A')->Find(QStringLiteral("[Name]"), name, &row, true) == 0 ? row
                                                                                                         : svAMIB();
    };

    // Objects that use each other: Temperature's function writes into Pressure.
    paste(23, {"Temperature", "Pressure"});
    expectCounted("paste");
    ASSERT_GE(variableNamed(QStringLiteral("Pressure_0")).UseCount, 1);
    // The same objects pasted again over their first copies.
    paste(23, {"Temperature", "Pressure"});
    expectCounted("paste again");
    // Digital variables sharing their state texts.
    paste(22, {"PumpOn", "MixerOn"});
    expectCounted("paste digital");
    // Deleted objects that used others: a text stays with the variable still showing it,
    // and Pressure's copy loses the use by Temperature's.
    remove(22, QStringLiteral("MixerOn_0"));
    expectCounted("delete digital");
    const int pressureUses = variableNamed(QStringLiteral("Pressure_0")).UseCount;
    ASSERT_EQ(variableNamed(QStringLiteral("Temperature_0")).UseCount, 0);
    remove(23, QStringLiteral("Temperature_0"));
    EXPECT_EQ(variableNamed(QStringLiteral("Temperature_0")).CommonID, 0);
    expectCounted("delete analog");
    EXPECT_EQ(variableNamed(QStringLiteral("Pressure_0")).UseCount, pressureUses - 1);
}

TEST_F(ObjectListCommands, ACtrlDropOntoItsOwnListDuplicatesAPlainOneDoesNothing)
{
    showVariables();
    selectNamed({"Temperature"});
    int rc = 0;
    std::unique_ptr<QMimeData> data(SelectionData(*list, &rc));
    ASSERT_TRUE(data);
    const QPoint at(20, 20);
    // A drop reaches only the widget that accepted the drag's entry.
    auto drop = [&](Qt::KeyboardModifiers modifiers) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(list->viewport(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    EXPECT_FALSE(drop(Qt::NoModifier));
    list->FillObjectList(23);
    EXPECT_LT(rowNamed(QStringLiteral("Temperature_0")), 0);
    EXPECT_TRUE(drop(Qt::ControlModifier));
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature_0")), 0);
}

// The output tabs cleared and the entries asked, in order.
class EntryCalls final : public OutputHost {
public:
    EntryCalls() { setOutputHost(this); }
    ~EntryCalls() override { setOutputHost(nullptr); }
    int addMessage(int, const QString&, QRgb, bool, bool, bool, bool, bool) override { return 1; }
    int clearEdit(int tab) override
    {
        calls << QStringLiteral("clear %1").arg(tab);
        return 1;
    }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList calls;
};

TEST_F(ObjectListCommands, LanguagesAndStationsAreDeletedThroughTheirEntries)
{
    EntryCalls log;
    propertyEntries().OnPropertyLanguage = [&](CVisuDoc* d, int single) {
        log.calls << QStringLiteral("language %1 %2 %3").arg(d->currentCommand()).arg(d->currentObjectId()).arg(single);
        return 0;
    };
    QList<int> stationAnswers;
    propertyEntries().OnPropertyStation = [&](CVisuDoc* d, int, int driver, int single) {
        log.calls << QStringLiteral("station %1 %2 %3 %4")
                         .arg(d->currentCommand())
                         .arg(d->currentObjectId())
                         .arg(driver)
                         .arg(single);
        return stationAnswers.isEmpty() ? 1 : stationAnswers.takeFirst();
    };
    const auto keysOfAll = [&] {
        list->selectAll();
        QList<qint32> keys;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            keys << list->itemObjectId(r);
        return keys;
    };

    // Several languages: one question, tab 2 cleared once before the first, the last first.
    selectNode(56);
    const QList<qint32> languages = keysOfAll();
    ASSERT_EQ(languages.size(), 2);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("clear 2"),
                                      QStringLiteral("language 57632 %1 0").arg(languages[1]),
                                      QStringLiteral("language 57632 %1 0").arg(languages[0])}));
    EXPECT_EQ(prompts.prompts().size(), 1);
    // One language: no question, nothing cleared, asked as a single delete.
    log.calls.clear();
    prompts.clear();
    list->selectRow(1);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("language 57632 %1 1").arg(languages[1])}));
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // Two stations of the demo's driver: a refusal is tried once more after tab 2 is
    // cleared; a later refusal is not.
    selectNode(30);
    ASSERT_GE(list->model()->rowCount(), 1);
    CDaoUserRecordset stations(VSTATION_Def, doc->GetDatabase());
    svSTATION spare;
    ASSERT_EQ(stations.Read_ID(list->itemObjectId(0), &spare), 0);
    spare.Name = QStringLiteral("Spare");
    ASSERT_EQ(stations.Write(0, &spare), 0);
    list->FillObjectList(30);
    const QList<qint32> both = keysOfAll();
    ASSERT_EQ(both.size(), 2);
    log.calls.clear();
    stationAnswers = {0, 1, 0};
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("station 57632 %1 -1 0").arg(both[1]), QStringLiteral("clear 2"),
                                      QStringLiteral("station 57632 %1 -1 0").arg(both[1]),
                                      QStringLiteral("station 57632 %1 -1 0").arg(both[0])}));
    // Both still listed: the entries here delete nothing.
    EXPECT_EQ(list->model()->rowCount(), 2);
}

}  // namespace
