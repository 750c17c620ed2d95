// File New: the name proposal, the target choice, the default objects of every panel
// family, and a new project that is abandoned or would replace another.
#include "LifecycleFixture.h"

#include "ApplicationHooks.h"
#include "FileSizeLimit.h"
#include "FontRegistry.h"
#include "ProjectNames.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <optional>

namespace {

// Temporary files of a new project beside its target.
QStringList leftOversIn(const QString& folder)
{
    // A name that starts with a dot counts as hidden on Unix, so without QDir::Hidden the list
    // would be empty there and the checks that expect no temporary file could not fail.
    return QDir(folder).entryList({QStringLiteral(".*new*"), QStringLiteral(".*old*")}, QDir::Files | QDir::Hidden);
}

// Reads a whole table through allRows, giving it CommonID as the key of a row. Row must therefore
// have a CommonID; rows that hang on an owner are read with children() instead.
template <class Row>
QList<Row> objects(CVisuDoc& doc, DocTable table)
{
    return allRows<Row>(doc.recordset(table), [](const Row& r) { return r.CommonID; });
}

// Collects the rows stored under one owner id in the order the recordset delivers them. The first
// Read takes the owner's id, the following ones take -1 to step to the next row. An owner without
// rows gives an empty list.
template <class Row>
QList<Row> children(CVisuDoc& doc, DocTable table, qint32 owner)
{
    QList<Row> rows;
    Row row;
    CDaoUserRecordset* set = doc.recordset(table);
    // A result other than 0 ends the loop, so a read that fails looks like the end of the list.
    // Callers check the size before they use an index.
    for (int rc = set->Read(owner, &row); rc == 0; rc = set->Read(-1, &row))
        rows.append(row);
    return rows;
}

// Keeps the order of the rows, so comparing the result with an expected list checks the order of
// the objects as well as their names.
QStringList namesOf(const auto& rows)
{
    QStringList names;
    for (const auto& r : rows)
        names.append(r.Name);
    return names;
}

// What differs between the panel families in an otherwise equal set of defaults. A new family
// needs a row in the table of the test below; a difference not covered here needs a new field.
struct FamilyCase {
    const char* model;
    int family;
    // True when a second analog variable, Password, is expected after FaultPageMib.
    bool password;
    // True when a second page is expected. It also decides what ErrorPageID holds: the id of that
    // page, or 1 without it.
    bool alarmPage;
    // Checked in three places: the default text of Sys_Date, its length, and the texts of
    // Sys_TimeFormat.
    const char* dateFormat;
    // Left null for the families without an alarm page, where it is not compared.
    QPoint alarmLineEnd;  // window 1 plus one pixel
};

// Builds one project per family and follows the ids from table to table: page to display, display
// to field, function and colours, field to list and variable. The ids themselves are mostly not
// fixed here, only the links between them, so a default object can be added if its place in the
// expected name lists is updated too.
TEST_F(LifecycleFixture, ANewProjectOfEachFamilyHoldsExactlyTheDefaults)
{
    const FamilyCase cases[] = {
        {"QP-21", 1, false, false, "DD.MM.YY", {}},
        {"QP-51", 2, true, false, "DD.MM.YY", {}},
        {"QP-60", 3, false, true, "DD.MM.YYYY", {640, 480}},
        {"rv-14", 4, false, true, "DD.MM.YYYY", {1024, 768}},
    };
    // The recorded prompts are not cleared between the rounds, so the count after the loop is the
    // sum: four models with two questions each give 8.
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.model);
        // The file is named after the model, so no round meets the database of an earlier one. A
        // name used twice would bring the replace question and upset the count of prompts at the
        // end.
        auto doc = newProject(QStringLiteral("%1.mdb").arg(QLatin1String(c.model)), QLatin1String(c.model));
        ASSERT_TRUE(doc->IsProjectLoaded());
        ASSERT_NE(doc->currentDevice(), nullptr);
        EXPECT_EQ(doc->currentDevice()->GetModelName(), QLatin1String(c.model));
        EXPECT_EQ(doc->deviceFamily(), c.family);
        // The project still counts as new and modified here, although it has already been saved
        // once, as the stamp, the backup and the Project.ini checked further down show.
        EXPECT_TRUE(doc->isNewProject());
        EXPECT_TRUE(doc->IsModified());
        const svCommon& info = doc->projectInfo();
        // Choosing the first model dates the project and ends its first time.
        EXPECT_EQ(info.IsFirstTime, 0);
        // The creation date has a four-digit year for all models, independent of the panel's own
        // date format, which is DD.MM.YY for two of them.
        EXPECT_EQ(info.CreationDate, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(info.TargetDevice.trimmed(), QLatin1String(c.model));

        // Analog variables.
        const auto variables = objects<svAMIB>(*doc, TabAmib);
        QStringList expectedVariables{QStringLiteral("FaultPageMib")};
        if (c.password)
            expectedVariables << QStringLiteral("Password");
        // ASSERT and not EXPECT, because variables[0] is used below and an empty list would be
        // read out of bounds.
        ASSERT_EQ(namesOf(variables), expectedVariables);
        for (const svAMIB& v : variables) {
            EXPECT_EQ(v.UseCount, 1);
            EXPECT_EQ(v.Mode, 4);
            EXPECT_EQ(v.Type, 1);
            EXPECT_EQ(v.Comment, QStringLiteral(" "));
            EXPECT_EQ(v.DefType, 'K');
            EXPECT_EQ(v.DefVal, QStringLiteral("0"));
        }
        // K0 to K4 are five values, as many as FaultPageList has entries. The field on the alarm
        // page refers to both this variable and that list, so the two have to change together.
        EXPECT_EQ(variables[0].Oplaus, QStringLiteral("K4"));
        EXPECT_EQ(variables[0].Uplaus, QStringLiteral("K0"));

        // Graphic lists with their entries.
        const auto lists = objects<svGMIB>(*doc, TabGmib);
        // The order matters to the checks below: lists 0 to 3 are matched with the four popup
        // buttons by index, and list 4 is the one the alarm page shows.
        ASSERT_EQ(namesOf(lists), (QStringList{QStringLiteral("POPUP_CURUP"), QStringLiteral("POPUP_CURDOWN"),
                                              QStringLiteral("POPUP_CLOSE"), QStringLiteral("POPUP_OK"),
                                              QStringLiteral("FaultPageList")}));
        QStringList pictures;
        // The entries of all lists go into one row of names, list after list, so the position in
        // pictures tells which list an entry came from.
        for (const svGMIB& list : lists) {
            EXPECT_EQ(list.IndexID, list.CommonID);
            EXPECT_EQ(list.DefID, list.CommonID);
            for (const svGMIBTAB& e : children<svGMIBTAB>(*doc, TabGmibTab, list.CommonID))
                pictures << e.Grafic;
        }
        // FaultPageList is the last list and its Number is 5, which leaves 13 - 5 = 8 pictures for
        // the four popup lists. That is why mid(8) starts at the fault pictures.
        EXPECT_EQ(pictures.size(), 13);
        EXPECT_EQ(pictures.mid(8), (QStringList{QStringLiteral("FaultPage.bmp"), QStringLiteral("FaultPage.bmp"),
                                                QStringLiteral("FaultHist.bmp"), QStringLiteral("OperPage.bmp"),
                                                QStringLiteral("OperHist.bmp")}));
        EXPECT_EQ(lists[4].Number, 5);

        // Pages.
        const auto pages = objects<svFTAST>(*doc, TabFtast);
        // The popup page comes first for every family, so pages[0] is always the popup and
        // pages[1] exists only where alarmPage is set.
        QStringList expectedPages{QStringLiteral("PopupWindow")};  // named in the user's language
        if (c.alarmPage)
            expectedPages << QStringLiteral("AlarmPage");
        ASSERT_EQ(namesOf(pages), expectedPages);
        const svFTAST& popup = pages[0];
        EXPECT_EQ(popup.State, 1);
        // The page uses its own CommonID as the key of its displays, pictures and lines. The child
        // tables can therefore be read with popup.CommonID below. StapagID is 0 instead.
        EXPECT_EQ(popup.DDIBID, popup.CommonID);
        EXPECT_EQ(popup.StagrafID, popup.CommonID);
        EXPECT_EQ(popup.StalineID, popup.CommonID);
        EXPECT_EQ(popup.StapagID, 0);
        EXPECT_GT(popup.ColorID, 0);
        // The conditional keeps pages[1] from being touched for a family that has only the popup
        // page.
        EXPECT_EQ(info.ErrorPageID, c.alarmPage ? pages[1].CommonID : 1);

        // The popup page: the alarm symbol is an object of its own, then its picture,
        // four buttons on the lists in order, each with its function.
        const auto symbol = children<svSTAGRAF>(*doc, TabStaGraf, info.AlarmObjID);
        ASSERT_EQ(symbol.size(), 1);
        EXPECT_EQ(symbol[0].Grafic, QStringLiteral("AlarmLogo.bmp"));
        EXPECT_NE(info.AlarmObjID, popup.CommonID);
        const auto popupPictures = children<svSTAGRAF>(*doc, TabStaGraf, popup.CommonID);
        ASSERT_EQ(popupPictures.size(), 1);
        EXPECT_EQ(popupPictures[0].Grafic, QStringLiteral("popup144x144.bmp"));
        EXPECT_EQ(popupPictures[0].Right, 144);

        // Each display row leads on by three keys: its ID finds the field, its FktID the function
        // and its ColorID the colours.
        const auto displays = children<svDDIB>(*doc, TabDdib, popup.CommonID);
        ASSERT_EQ(displays.size(), 4);
        const char* const functionFiles[] = {"CurUpLst.fct", "CurDnLst.fct", "CLEARWIN.FCT", "ENTERWIN.FCT"};
        // One index ties three things together. For i = 2 the display must show lists[2],
        // POPUP_CLOSE, and run functionFiles[2], CLEARWIN.FCT. Swapped buttons would fail here
        // even though the counts are right.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(displays[i].FieldID, displays[i].ID);
            const auto field = children<svFIELD>(*doc, TabField, displays[i].ID);
            ASSERT_EQ(field.size(), 1);
            EXPECT_EQ(field[0].SymLstID, lists[i].CommonID) << i;
            // A button's field refers to a graphic list but to no variable, in contrast to the
            // field of the alarm page, which has both.
            EXPECT_EQ(field[0].MibID, 0);
            EXPECT_EQ(field[0].Type, 'S');
            EXPECT_EQ(field[0].Display, 11);
            const auto function = children<svFUNCT>(*doc, TabFunct, displays[i].FktID);
            ASSERT_EQ(function.size(), 1);
            EXPECT_EQ(function[0].FktFile, QLatin1String(functionFiles[i]));
            EXPECT_EQ(function[0].State, 64);
            // A field's three colours form one set.
            const auto colours = children<svColor>(*doc, TabColor, displays[i].ColorID);
            EXPECT_EQ(colours.size(), 3);
        }
        const auto popupLines = children<svSTALINE>(*doc, TabStaLine, popup.CommonID);
        ASSERT_EQ(popupLines.size(), 1);
        const svSTALINE& frame = popupLines[0];
        // Both rectangles are built from two corner points in the same way, so this compares the
        // four coordinates at once: left 8, top 32, right 136, bottom 112.
        EXPECT_EQ(QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom)),
                  QRect(QPoint(8, 32), QPoint(136, 112)));

        if (c.alarmPage) {
            const svFTAST& alarm = pages[1];
            // No pictures belong to the alarm page, so its key is 0 and not its own id as on the
            // popup page.
            EXPECT_EQ(alarm.StagrafID, 0);
            const auto alarmDisplays = children<svDDIB>(*doc, TabDdib, alarm.CommonID);
            ASSERT_EQ(alarmDisplays.size(), 1);
            EXPECT_EQ(alarmDisplays[0].FktID, 0);
            const auto field = children<svFIELD>(*doc, TabField, alarmDisplays[0].ID);
            ASSERT_EQ(field.size(), 1);
            // The fault list and FaultPageMib meet in this field. Its type is 'I', where the popup
            // buttons, which have no variable, use 'S'.
            EXPECT_EQ(field[0].SymLstID, lists[4].CommonID);
            EXPECT_EQ(field[0].MibID, variables[0].CommonID);
            EXPECT_EQ(field[0].Type, 'I');
            const auto line = children<svSTALINE>(*doc, TabStaLine, alarm.CommonID);
            ASSERT_EQ(line.size(), 1);
            EXPECT_EQ(QPoint(line[0].Right, line[0].Bottom), c.alarmLineEnd);
        }

        // Date and time.
        const auto strings = objects<svSMIB>(*doc, TabSmib);
        // Date before time: the two ids are used in this order in the function parameter below.
        ASSERT_EQ(namesOf(strings), (QStringList{QStringLiteral("Sys_Date"), QStringLiteral("Sys_Time")}));
        EXPECT_EQ(strings[0].DefStr, QLatin1String(c.dateFormat));
        // The length follows the format text: 8 for DD.MM.YY and 10 for DD.MM.YYYY.
        EXPECT_EQ(strings[0].Length, QByteArray(c.dateFormat).size());
        EXPECT_EQ(strings[1].DefStr, QStringLiteral("hh:mm:ss"));
        const auto digitals = objects<svDMIB>(*doc, TabDmib);
        ASSERT_EQ(namesOf(digitals), QStringList{QStringLiteral("Sys_TimeFormat")});
        const auto format = children<svFUNCT>(*doc, TabFunct, digitals[0].FktID);
        ASSERT_EQ(format.size(), 1);
        EXPECT_EQ(format[0].FktID, 131);
        // The parameter names the two strings by id. With the ids 3 and 4, for example, it would
        // read "S3;S4;".
        EXPECT_EQ(format[0].FktParameter,
                  QStringLiteral("S%1;S%2;").arg(strings[0].CommonID).arg(strings[1].CommonID));
        const auto dateText = children<svDMIB_TEXT>(*doc, TabDmibText, digitals[0].Text_0ID);
        ASSERT_EQ(dateText.size(), 1);
        // Two far apart text slots, 0 and 31, must hold the same format, so filling only the first
        // one is not enough.
        EXPECT_EQ(dateText[0].text(0), QLatin1String(c.dateFormat));
        EXPECT_EQ(dateText[0].text(31), QLatin1String(c.dateFormat));

        // Saved once: stamped, backed up, Project.ini written.
        EXPECT_EQ(info.Date, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // The stored tool name is cut to 30 characters, so a longer product name must be shortened
        // before it is compared.
        EXPECT_EQ(info.ToolName, g_strProductName.left(30));
        EXPECT_TRUE(QFileInfo(doc->GetBackupPath()).isFile());
        EXPECT_TRUE(QFileInfo(doc->GetProjectFolder() + QStringLiteral("Project.ini")).isFile());
    }
    // Only the name and the model were asked each time; the device library adds nothing here.
    EXPECT_EQ(prompts.prompts().size(), 8);
}

// All rows of all tables, as text; the save date of the project information left out.
QStringList dump(const QString& database)
{
    // Turns a database into lines that can be compared, one for each row. It is opened for reading
    // only, so taking the dump does not change what is compared.
    dao::Error error;
    auto db = dao::Database::open(database, &error, dao::Database::Access::ReadOnly);
    // The function returns a value, so ASSERT cannot be used here. A database that does not open
    // is reported and gives an empty list.
    EXPECT_TRUE(db) << str(error.message);
    QStringList lines;
    if (!db)
        return lines;
    QStringList tables = db->tableNames(&error);
    // Sorted, so that the order in which the tables are listed has no effect on the comparison.
    tables.sort();
    for (const QString& table : tables) {
        // Ordered by rowid, so rows stored in another order show up as a difference. A table for
        // which no statement can be made is left out.
        dao::Statement* st = db->statement("SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid", &error);
        if (!st)
            continue;
        dao::StatementScope scope(st);
        while (st->step() == SQLITE_ROW) {
            QStringList values{table};
            for (int c = 0; c < sqlite3_column_count(st->handle()); ++c) {
                const QString column = QString::fromUtf8(sqlite3_column_name(st->handle(), c));
                if (table == QLatin1String("VCOMMON") && column == QLatin1String("Date"))
                    continue;
                // The column name goes in with the value, so a line reads like TABLE|A=1|B=2 and a
                // failed comparison shows which column differs.
                values << column + u'=' + st->columnText(c);
            }
            lines << values.join(u'|');
        }
    }
    return lines;
}

// Both projects come from one process, so a counter or a default object that carried over from the
// first run into the second would show as a different id or an extra row.
TEST_F(LifecycleFixture, ASecondNewProjectInTheSameRunIsIdenticalToTheFirst)
{
    const QString first = makeProject(QStringLiteral("First.mdb"), QStringLiteral("QP-60"));
    const QString second = makeProject(QStringLiteral("Second.mdb"), QStringLiteral("QP-60"));
    const QStringList a = dump(first);
    // Two dumps that both failed would be empty and equal. The minimum size keeps the comparison
    // from passing that way.
    EXPECT_GT(a.size(), 40);
    EXPECT_EQ(a, dump(second));
}

TEST_F(LifecycleFixture, ChoosingAnotherModelLaterKeepsTheCreationDate)
{
    const QString database = makeProject(QStringLiteral("Dated.mdb"), QStringLiteral("QP-51"));
    // A date far from today: if the later choice dated the project again, the difference would be
    // certain to show.
    editProjectInfo(database, [](svCommon& info) { info.CreationDate = QStringLiteral("01.02.2003"); });
    auto doc = open(database);
    // Answers are queued before the call that asks for them, because the call does not return
    // until its questions are answered.
    prompts.answerChoice(choiceOf(QStringLiteral("QP-60")));
    EXPECT_EQ(RunTargetSystemSheet(*doc, TargetSheetOpenMode), 1);
    EXPECT_EQ(doc->projectInfo().TargetDevice.trimmed(), u"QP-60");
    EXPECT_EQ(doc->projectInfo().CreationDate, u"01.02.2003");
    EXPECT_EQ(doc->projectInfo().IsFirstTime, 0);
}

// Checks the proposal with growing sets of files in the folder, then that the dialog of File New
// starts with the same name.
TEST_F(LifecycleFixture, TheProposedNameIsTheFirstFreeNumber)
{
    // Opening for writing is enough to create an empty file; only its name counts here. The ASSERT
    // leaves just the lambda, not the test.
    const auto touch = [&](const char* name) {
        QFile file(path(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(ProposeNewProjectName(folder()), QStringLiteral("Project1.mdb"));
    touch("Project1.mdb");
    touch("Project3.mdb");
    // With 1 and 3 taken the gap at 2 is proposed, not the number after the highest. Once 2 is
    // filled as well, the next free number is 4.
    EXPECT_EQ(ProposeNewProjectName(folder()), QStringLiteral("Project2.mdb"));
    touch("Project2.mdb");
    EXPECT_EQ(ProposeNewProjectName(folder()), QStringLiteral("Project4.mdb"));

    // The save dialog starts with it in the folder of the last open or save.
    auto doc = makeDocument();
    // No answer is queued, so the save dialog ends as cancelled and no project is made. The prompt
    // is recorded all the same, and its text is the proposed path.
    EXPECT_FALSE(doc->OnNewDocument());
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.prompts().front().kind, QStringLiteral("save"));
    EXPECT_EQ(prompts.prompts().front().text, path(QStringLiteral("Project4.mdb")));
}

TEST_F(LifecycleFixture, AnAbandonedNewProjectLeavesNothingBehind)
{
    // The active document must be the same after each failed attempt. The object other has to live
    // until the end of the test, since the application context holds a plain pointer to it.
    FrameDocument* before = nullptr;
    auto other = makeDocument();
    before = other.get();
    appContext().activeDocument = before;

    // Cancelled file dialog: the message, nothing made.
    auto cancelled = makeDocument();
    EXPECT_FALSE(cancelled->OnNewDocument());
    // Text 51774 belongs to the cancelled file dialog. It must not appear when the target choice
    // is cancelled, which the second half checks after clearing the prompts.
    EXPECT_EQ(promptsWith(loadText(51774)), 1);
    EXPECT_EQ(appContext().activeDocument, before);

    // Cancelled target choice: the database just built is gone again.
    prompts.clear();
    prompts.answerText(path(QStringLiteral("Plant.mdb")));
    // The answer -1 cancels a choice. At this point the name has been accepted and the database
    // exists.
    prompts.answerChoice(-1);
    auto noTarget = makeDocument();
    EXPECT_FALSE(noTarget->OnNewDocument());
    EXPECT_EQ(noTarget->GetDatabase(), nullptr);
    EXPECT_EQ(promptsWith(loadText(51774)), 0);
    EXPECT_EQ(appContext().activeDocument, before);
    // Hidden entries and folders are listed too, so a temporary file or an empty project folder
    // would be found. Only the settings file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("vistrel.ini")});
}

// Takes one existing project through three outcomes in turn: replacement declined, refused because
// it is open, and accepted. The order matters, as the last one destroys the project the first two
// compare with.
TEST_F(LifecycleFixture, AnExistingProjectIsReplacedOnlyAfterAskingAndNeverWhileOpen)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-21"));
    const QByteArray saved = fileBytes(plant);

    // Declined: the project stays as it was.
    prompts.clear();
    prompts.answerText(plant);
    prompts.answer(Answer::No);
    EXPECT_FALSE(makeDocument()->OnNewDocument());
    EXPECT_EQ(promptsWith(textAfterInsert(53821)), 1);
    EXPECT_EQ(fileBytes(plant), saved);

    // Open in this program: refused without a question.
    auto holder = open(plant);
    // Stands in for the program's list of open projects. The document passed as except does not
    // count as a holder, and paths are compared without regard to case.
    lifecycleShell().isProjectOpen = [&](const QString& p, const CVisuDoc* except) {
        return except != holder.get() && p.compare(holder->GetPathName(), Qt::CaseInsensitive) == 0;
    };
    prompts.clear();
    prompts.answerText(plant);
    // Only the file name is queued, no Yes or No: the refusal, text 53815, has to come without the
    // replace question, text 53821.
    EXPECT_FALSE(makeDocument()->OnNewDocument());
    EXPECT_EQ(promptsWith(textAfterInsert(53815)), 1);
    EXPECT_EQ(holder->projectInfo().TargetDevice.trimmed(), QStringLiteral("QP-21"));
    holder.reset();
    // The hook reads holder through a reference, so it must be gone before the next File New asks
    // it about an empty pointer.
    lifecycleShell().isProjectOpen = nullptr;

    // Accepted: a new project on another model in its place.
    prompts.clear();
    prompts.answerText(plant);
    prompts.answer(Answer::Yes);
    prompts.answerChoice(choiceOf(QStringLiteral("QP-60")));
    auto replaced = makeDocument();
    ASSERT_TRUE(replaced->OnNewDocument());
    EXPECT_EQ(replaced->GetPathName(), plant);
    // Family 3 belongs to QP-60. The replaced project was a QP-21 of family 1, so this shows that
    // the new one is in its place.
    EXPECT_EQ(replaced->deviceFamily(), 3);
    // No temporary file stays beside it.
    EXPECT_TRUE(leftOversIn(dir.path()).isEmpty());
}

// The previous project's own files of its folder (its settings and paste memory, its panel
// users, its panel's languages) never reach the new project; Cancel or a failure brings
// each back whole.
TEST_F(LifecycleFixture, ANewProjectOverAnotherStartsWithoutItsOwnFilesAndAFailureBringsThemBack)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    const QString projectFolder = folder() + QStringLiteral("Plant/");
    {
        QFile ini(projectFolder + QStringLiteral("Project.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        // A marker section. The new project writes a Project.ini of its own, so the file's
        // existence proves nothing; the missing "Clipboard_" at the end does.
        ini.write("[Clipboard_VAMIB]\r\nID_5=7|/elsewhere/Source\r\n");
    }
    const QStringList own = {QStringLiteral("Project.ini"), QStringLiteral("PASSWORD.DAT"),
                             QStringLiteral("PASSWORD.DA0"), QStringLiteral("PROJ.SDT")};
    // Project.ini exists already and is skipped. Each of the others ends with its own name, so
    // contents returned to the wrong file would not match the snapshot.
    for (const QString& name : own.mid(1)) {
        QFile file(projectFolder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SYSTEM]\r\nLANGUAGE1=3\r\n" + name.toUtf8());
    }
    const auto snapshot = [&] {
        QList<QByteArray> bytes{fileBytes(plant)};
        for (const QString& name : own)
            bytes << fileBytes(projectFolder + name);
        return bytes;
    };
    const QList<QByteArray> saved = snapshot();
    // Looks for names with a leading dot in both places, beside the database and inside the
    // project folder, files and folders alike.
    const auto hidden = [&] {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression(QStringLiteral("^\\.")))
               + QDir(projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression(QStringLiteral("^\\.")));
    };

    // Cancelled in the target selection, and failed once it had taken the path (no file
    // may grow from then on).
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "failure");
        // Empty at first, because the limit must begin in the middle of OnNewDocument. The hook
        // below fills it at that moment.
        std::optional<FileSizeLimit> full;
        QStringList presentWhileLoading;
        documentShell().addToRecentFiles = [&](const QString&) {
            for (const QString& name : own) {
                if (QFileInfo::exists(projectFolder + name))
                    presentWhileLoading << name;
            }
            // From here no file can grow, so the load fails after the old project's files have
            // been moved out of the way.
            full.emplace(0);
        };
        prompts.clear();
        prompts.answerText(plant);
        prompts.answer(Answer::Yes);  // replace
        prompts.answerChoice(cancel ? -1 : choiceOf(QStringLiteral("QP-51")));
        EXPECT_FALSE(makeDocument()->OnNewDocument());
        full.reset();
        // The hook refers to variables of this round, so it is removed before they go out of
        // scope.
        documentShell().addToRecentFiles = nullptr;
        EXPECT_EQ(presentWhileLoading, QStringList());
        // The database and the four files must come back byte for byte, in the cancelled round and
        // in the failed one.
        EXPECT_TRUE(snapshot() == saved);
        EXPECT_EQ(hidden(), QStringList());
    }

    // Made: the new project has none of them but the Project.ini it writes itself.
    prompts.clear();
    prompts.answerText(plant);
    prompts.answer(Answer::Yes);
    prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
    auto made = makeDocument();
    ASSERT_TRUE(made->OnNewDocument()) << str(trace());
    EXPECT_FALSE(fileBytes(projectFolder + QStringLiteral("Project.ini")).contains("Clipboard_"));
    for (const QString& name : own.mid(1))
        EXPECT_FALSE(QFileInfo::exists(projectFolder + name)) << str(name);
    EXPECT_EQ(hidden(), QStringList());
}

TEST_F(LifecycleFixture, DecliningTheFontsQuestionAbandonsTheNewProjectAndKeepsTheOldOne)
{
    if (!g_IsFontRegistered(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "the font DejaVu Sans is not installed";
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-21"));
    const QByteArray saved = fileBytes(plant);
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("Plant/Fonts")));
    // An empty file is enough: the question names the font by the file's base name, DejaVu Sans.
    QFile font(folder() + QStringLiteral("Plant/Fonts/DejaVu Sans.fnt"));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.close();

    prompts.clear();
    prompts.answerText(plant);
    prompts.answer(Answer::Yes);  // replace
    prompts.answerChoice(choiceOf(QStringLiteral("QP-51")));
    // The third answer in the queue, after replacing and choosing the model. The old project must
    // come back although its replacement was already agreed to.
    prompts.answer(Answer::No);  // the fonts question
    auto doc = makeDocument();
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_EQ(promptsWith(QStringLiteral("\"DejaVu Sans\"")), 1);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    // Answering No to the question leaves the document set to keep its fonts.
    EXPECT_TRUE(doc->isKeepFonts());
    EXPECT_EQ(fileBytes(plant), saved);
    EXPECT_TRUE(leftOversIn(dir.path()).isEmpty());
}

TEST_F(LifecycleFixture, TheTemplateOfThePanelModelIsImportedAfterTheFirstSave)
{
    QStringList imports;
    QStringList asked;
    bool present = false;
    // The hooks refer to the local variables, so present can be switched between the two projects
    // without installing them again.
    lifecycleShell().hasTemplate = [&](CVisuDoc* doc) {
        asked << doc->projectInfo().TargetDevice.trimmed();
        return present;
    };
    lifecycleShell().importTemplate = [&](CVisuDoc* doc, int mode) {
        // The project is saved before: it carries tool and date even when the import is cancelled.
        svCommon stored;
        // Reads the stored record into a separate variable, so the check sees what is in the
        // database and not the copy the document holds in memory.
        EXPECT_EQ(doc->GetProjectInfoSet()->Read(-2, &stored), 0);
        EXPECT_EQ(stored.ToolName, g_strProductName.left(30));
        imports << QStringLiteral("%1 %2").arg(doc->projectInfo().TargetDevice.trimmed()).arg(mode);
    };

    newProject(QStringLiteral("Archive.mdb"), QStringLiteral("QP-60"));
    EXPECT_TRUE(imports.isEmpty());

    present = true;
    newProject(QStringLiteral("Template.mdb"), QStringLiteral("QP-51"));
    // The template is looked for in both projects, but only the second one, made with present set,
    // leads to an import.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("QP-60"), QStringLiteral("QP-51")}));
    EXPECT_EQ(imports, QStringList{QStringLiteral("QP-51 10")});
}

TEST_F(LifecycleFixture, TheTargetSheetOfTheTransferPartIsUsedWhenThereIsOne)
{
    int calls = 0;
    // Does what a target sheet owes its caller: it enters library and model in the project
    // information, selects the same device in the list and returns WizardFinish.
    transferServices().RunTargetSystemSheet = [&](CVisuDoc* doc, int mode) {
        ++calls;
        EXPECT_EQ(mode, TargetSheetNewMode);
        doc->projectInfo().TargetDLL = QStringLiteral("dev___ipc.so");
        doc->projectInfo().TargetDevice = QStringLiteral("rv-16");
        doc->deviceList().SelectDevice(QStringLiteral("dev___ipc.so"), QStringLiteral("rv-16"));
        return WizardFinish;
    };
    prompts.answerText(path(QStringLiteral("Sheet.mdb")));
    auto doc = makeDocument();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc->targetDeviceText(), QStringLiteral("rv-16"));
    // No prompt of the kind "choice" may appear: the installed sheet replaces the built-in model
    // choice and does not come in addition to it.
    for (const auto& p : prompts.prompts())
        EXPECT_NE(p.kind, QStringLiteral("choice"));
}

}  // namespace
