// The group export of the demo project through the document.
#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CDrawObj.h"
#include "CExport.h"
#include "CImport.h"
#include "CUpdateDatabase.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoPageObjects.h"
#include "DemoProject.h"
#include "DocumentEditor.h"
#include "DocumentExport.h"
#include "DocumentImport.h"
#include "DrawPage.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "NewProjectDefaults.h"
#include "NewProjekt.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "ScriptedPrompts.h"
#include "Statement.h"
#include "TransferList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program's settings in the folder (no output file), the English texts, the global
// strings, and no active document.
void prepareProgram(const QTemporaryDir& dir)
{
    // The settings file is switched to the temporary folder before the write below, so that the
    // flag is stored there and not in a file used outside the test.
    ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
    auto pack = std::make_shared<LanguagePack>();
    // A failed ASSERT returns from this void helper only, not from the test that called it, so the
    // callers have to ask HasFatalFailure() before they go on.
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    g_InitGlobalStrings();
    // The active document belongs to the whole process. A test that stops at an ASSERT skips its
    // own reset at the end, so the next one starts by clearing what was left.
    appContext().activeDocument = nullptr;
}

// The demo project built in the folder, after the program's preparation.
void buildDemo(const QTemporaryDir& dir, QString* path, DemoProjectIds* ids = nullptr)
{
    prepareProgram(dir);
    // Stops here when the preparation failed, so that the first failure is not buried under those
    // of a build without its texts.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QString error;
    *path = dir.filePath(QStringLiteral("Demo.mdb"));
    // A null ids is passed on as it is, for callers that need no ids of the demo objects.
    ASSERT_TRUE(BuildDemoProject(*path, QStringLiteral(VISTREL_BIN_DIR), &error, ids)) << error.toStdString();
}

// The export is checked through its serialized form: the group is walked, written to a stream,
// parsed back with ReadTransferList, and the parsed entries are searched. What is tested is thus
// what an importing project receives, not the inner state of the exporter.
TEST(DocumentExportTest, TheDemoGroupTravelsWithWhatItsMembersUse)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    DemoProjectIds ids;
    QString path;
    buildDemo(dir, &path, &ids);
    ASSERT_FALSE(HasFatalFailure());
    {
        CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc.OpenDatabase(path));
        DocumentExport project(&doc);
        CExport out;
        out.Init(&project, doc.GetDatabase(), nullptr);
        // Init was given the database the document already has open, and the export has to report
        // that it works on a borrowed one.
        EXPECT_TRUE(out.IsBorrowed());
        EXPECT_EQ(out.ExportElementList(ids.group), 0);
        QString source;
        CElementListArray list;
        ASSERT_TRUE(ReadTransferList(out.Serialize(), &source, &list));
        EXPECT_EQ(source, doc.GetDatabase()->path());
        // The group alone would make one entry, so more than one is needed to show that the walk
        // went on to its members. The ASSERT also guards GetAt(0) below.
        ASSERT_GT(list.GetSize(), 1);
        const qint32 type = list.GetAt(0)->TargetType;
        EXPECT_EQ(type, 'X');
        // The exported group comes first with Index 1. The loop below asks for an Index above 1 on
        // the start page, which tells a member of the group from the object the export began with.
        EXPECT_EQ(list.GetAt(0)->Index, 1);
        // The start page is a member; its headline text travels as a reference.
        bool page = false, headline = false;
        // The flags are gathered over the whole list, so neither the order of the entries nor a
        // repeated one changes the result.
        for (int i = 0; i < list.GetSize(); ++i) {
            page |= list.GetAt(i)->TargetType == 'P' && list.GetAt(i)->TargetID == ids.startPage &&
                    list.GetAt(i)->Index > 1;
            headline |= list.GetAt(i)->TargetType == 'h';
        }
        EXPECT_TRUE(page);
        EXPECT_TRUE(headline);
    }
    // The document has been destroyed at the end of the scope above; the process-wide pointers are
    // cleared after that, so that nothing from this test reaches the next.
    appContext().activeDocument = nullptr;
    setCurrentLanguagePack(nullptr);
}


// The group is exported and imported into the project it came from, where its names are taken. The
// copies are therefore looked up under a prefixed name: Temperature becomes I_Temperature.
TEST(DocumentImportTest, TheDemoGroupIntoItsOwnProjectAndTheRecountHasNothingLeft)
{
    // The demo's start page calls a function naming the group's variables: the walk meets
    // them as references of the page before it meets them as members, and they must still
    // be copied as chosen objects.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    DemoProjectIds ids;
    QString path;
    buildDemo(dir, &path, &ids);
    ASSERT_FALSE(HasFatalFailure());
    {
        CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc.OpenDatabase(path));
        // The bytes are the one thing handed from the export to the import; the exporter and its
        // adapter are gone before the import starts.
        QByteArray stream;
        {
            DocumentExport project(&doc);
            CExport out;
            out.Init(&project, doc.GetDatabase(), nullptr);
            ASSERT_EQ(out.ExportElementList(ids.group), 0);
            stream = out.Serialize();
        }
        {
            DocumentImport project(&doc);
            CImport in;
            in.Init(&project, QString(), nullptr);
            ASSERT_TRUE(in.ReadStream(stream));
            // Classifying and importing are called separately here, where the later tests use
            // ImportAll, so that the test can require at least one classified element before the
            // import runs.
            ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
            ASSERT_GT(in.ClassifyElements(), 0);
            ASSERT_EQ(in.ImportClassifiedElements(), 0);
        }
        svAMIB copy;
        ASSERT_EQ(doc.GetRecordsetForType('A')->Find(QStringLiteral("[Name]"), QStringLiteral("I_Temperature"), &copy,
                                                     true),
                  0);
        // The group name inside the record has to be renamed together with the group, or the copy
        // would still belong to the old Plant.
        EXPECT_EQ(copy.Group1, QStringLiteral("I_Plant"));
        svFTAST page;
        ASSERT_EQ(doc.GetRecordsetForType('P')->Find(QStringLiteral("[Name]"), QStringLiteral("I_Start"), &page, true), 0);
        EXPECT_GT(page.HeadlineID, 0);
        EXPECT_NE(page.HeadlineID, ids.startPage);
        // The import ended with the recount: a second one finds nothing to correct.
        int writes = 0;
        // The handler is static and so sees the writes of any recordset, including those that the
        // recount makes on its own.
        CDaoUserRecordset::SetModifiedHandler([&] { ++writes; });
        CUpdateDatabase update;
        update.SetReportSwitch(0);
        EXPECT_EQ(update.Run(&doc), 0);
        EXPECT_EQ(writes, 0);
        // The lambda refers to the local counter. Left in place, it would be called by a later
        // write after the counter is gone.
        CDaoUserRecordset::SetModifiedHandler(nullptr);
    }
    appContext().activeDocument = nullptr;
    setCurrentLanguagePack(nullptr);
}

// The graphic lists go from the demo into a second, new project. The picture names of both are
// then compared as sorted lists, and two of the picture files are looked for on disk.
TEST(DocumentImportTest, TheDemoGraphicListsTravelIntoAnotherProjectWithTheirPictures)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    QString path;
    buildDemo(dir, &path);
    ASSERT_FALSE(HasFatalFailure());
    const QString targetPath = dir.filePath(QStringLiteral("Target.mdb"));
    {
        // The new database is closed at the end of this scope, before a document opens the same
        // file. NewProjekt reports success with 1, unlike the import calls, which give 0.
        std::unique_ptr<dao::Database> created;
        ASSERT_EQ(NewProjekt(targetPath, created), 1);
    }
    {
        CVisuDoc source(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(source.OpenDatabase(path));
        // Every graphic list of the demo: its entries keep "." in [BMPFile] and the picture in
        // [Grafic], as the list's sheet stores them.
        std::vector<qint32> lists;
        {
            dao::Error e;
            dao::Statement* st =
                source.GetDatabase()->statement("SELECT CommonID FROM VGMIB WHERE CommonID > 0", &e);
            ASSERT_NE(st, nullptr);
            while (st->step() == SQLITE_ROW)
                lists.push_back(qint32(st->columnInt(0)));
            st->reset();
        }
        // With no lists the export loop would do nothing, and the comparison further down would
        // fail for a misleading reason.
        ASSERT_FALSE(lists.empty());
        QByteArray stream;
        {
            DocumentExport project(&source);
            CExport out;
            out.Init(&project, source.GetDatabase(), nullptr);
            // The chosen objects are numbered from 1 in the order they are exported: three lists
            // would get 1, 2 and 3.
            int index = 1;
            for (const qint32 id : lists)
                out.ExportObject('G', id, index++);
            stream = out.Serialize();
        }
        CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(target.OpenDatabase(targetPath));
        prompts.clear();  // the new project has no target system yet
        {
            DocumentImport project(&target);
            CImport in;
            in.Init(&project, QString(), nullptr);
            ASSERT_TRUE(in.ReadStream(stream));
            ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
            // EXPECT and not ASSERT, so that after a failed import the loop below still shows the
            // prompts, which may tell the cause.
            EXPECT_EQ(in.ImportAll(), 0);
        }
        for (const auto& prompt : prompts.prompts())
            ADD_FAILURE() << prompt.text.toStdString();
        // The entries' picture names, as the list's sheet reads them.
        auto pictures = [](CVisuDoc& d) {
            // Sorting in the query makes the result independent of the ids and of the order of
            // insertion, both of which may differ between the two projects.
            QStringList all;
            dao::Error e;
            dao::Statement* st =
                d.GetDatabase()->statement("SELECT Grafic FROM VGMIBTAB WHERE ParentID > 0 ORDER BY Grafic", &e);
            // ASSERT cannot be used in a lambda that returns a value, as it returns nothing. The
            // checks of st below take its place and give an empty list.
            EXPECT_NE(st, nullptr);
            while (st && st->step() == SQLITE_ROW)
                all.append(st->columnText(0));
            if (st)
                st->reset();
            return all;
        };
        const QStringList wanted = pictures(source);
        // Two empty lists would compare as equal, so a least number of pictures is required first.
        EXPECT_GE(wanted.size(), 6);
        EXPECT_EQ(pictures(target), wanted);
        // The records hold names, so equal names do not yet prove that the files came along. The
        // parts of the path are joined without a separator here, so GetProjectFolder() has to end
        // with one.
        for (const char* picture : {"Valve_closed.png", "Valve_open.png"})
            EXPECT_TRUE(QFile::exists(target.GetProjectFolder() + QStringLiteral("Grafic/") + QLatin1String(picture)))
                << picture;
    }
    appContext().activeDocument = nullptr;
    setCurrentLanguagePack(nullptr);
}

// A new project's pages name their pictures in [Grafic] only: such a page travels into
// another project with its pictures, found in the program's picture folder.
TEST(DocumentImportTest, ANewProjectsPageTravelsWithItsPictures)
{
    QTemporaryDir dir;
    prepareProgram(dir);
    ASSERT_FALSE(HasFatalFailure());
    ScriptedPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("Source.mdb"));
    const QString targetPath = dir.filePath(QStringLiteral("Target.mdb"));
    for (const QString& made : {path, targetPath}) {
        std::unique_ptr<dao::Database> created;
        ASSERT_EQ(NewProjekt(made, created), 1);
    }
    // Each page's pictures, by the page's name.
    auto pictures = [](CVisuDoc& d) {
        // The join goes from the page to its drawing and on to the pictures in it. Rows with an id
        // of 0 or below are left out on both sides.
        QStringList all;
        dao::Error e;
        dao::Statement* st = d.GetDatabase()->statement(
            "SELECT p.Name, g.Grafic FROM VFTAST p JOIN VSTAGRAF g ON g.ParentID = p.StagrafID "
            "WHERE p.CommonID > 0 AND g.ID > 0 ORDER BY p.Name, g.Grafic",
            &e);
        EXPECT_NE(st, nullptr) << e.message.toStdString();
        // Page and picture are joined into one string, so that a picture which lands on the wrong
        // page makes the lists differ, even when the set of pictures is the same.
        while (st && st->step() == SQLITE_ROW)
            all.append(st->columnText(0) + u'/' + st->columnText(1));
        if (st)
            st->reset();
        return all;
    };
    QStringList wanted;
    QByteArray stream;
    {
        CVisuDoc source(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(source.OpenDatabase(path));
        // The defaults go into the source alone. The target stays as NewProjekt made it, so the
        // page pictures found there afterwards come from the import.
        SetNewProjectDefaults(source);
        // Read while the source is open and kept outside its scope, since the source is closed
        // before the target is opened.
        wanted = pictures(source);
        ASSERT_FALSE(wanted.isEmpty());
        DocumentExport project(&source);
        CExport out;
        out.Init(&project, source.GetDatabase(), nullptr);
        int index = 1;
        CDaoUserRecordset* pages = source.GetRecordsetForType('P');
        svFTAST page;
        // Read starts the walk with -2 and continues it with -3 until it gives a code other than
        // 0. Records without a positive CommonID are passed over, as in the query above.
        for (int rc = pages->Read(-2, &page); rc == 0; rc = pages->Read(-3, &page))
            if (page.CommonID > 0)
                out.ExportObject('P', page.CommonID, index++);
        stream = out.Serialize();
    }
    {
        CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(target.OpenDatabase(targetPath));
        prompts.clear();
        // The pictures are the program's own, found in its picture folder.
        const QString programFolder = appContext().programFolder;
        appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR);
        {
            DocumentImport project(&target);
            CImport in;
            in.Init(&project, QString(), nullptr);
            ASSERT_TRUE(in.ReadStream(stream));
            EXPECT_EQ(in.OpenSourceDatabase(QString()), 0);
            EXPECT_EQ(in.ImportAll(), 0);
        }
        // The folder is shared by the whole process, so the earlier value goes back before
        // anything else runs.
        appContext().programFolder = programFolder;
        for (const auto& prompt : prompts.prompts())
            ADD_FAILURE() << prompt.text.toStdString();
        EXPECT_EQ(pictures(target), wanted);
    }
    appContext().activeDocument = nullptr;
    setCurrentLanguagePack(nullptr);
}


// A field that names a text list is added to a demo page, and that page alone is exported. The
// list has to follow as something the page uses, and the field has to name it by its new id in the
// target.
TEST(DocumentImportTest, ASecondKindTextListFieldBringsItsListIntoAnotherProject)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    DemoProjectIds ids;
    QString path;
    buildDemo(dir, &path, &ids);
    ASSERT_FALSE(HasFatalFailure());
    const QString targetPath = dir.filePath(QStringLiteral("Target.mdb"));
    {
        std::unique_ptr<dao::Database> created;
        ASSERT_EQ(NewProjekt(targetPath, created), 1);
        // The target's new ids start far from the source's, so that an id left unmapped
        // names nothing there.
        CDaoUserRecordset info(VCOMMON_Def, created.get());
        svCommon common;
        // The record is read first and written back whole, so that MasterID changes and its other
        // fields stay as NewProjekt set them.
        ASSERT_EQ(info.Read(-2, &common), 0);
        common.MasterID = 1000;
        ASSERT_EQ(info.Write(-2, &common), 0);
    }
    QByteArray stream;
    {
        CVisuDoc source(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(source.OpenDatabase(path));
        // The page editor's second text-list tool stores [Display] 14.
        {
            DocumentEditor editor(&source);
            DrawPage page(&editor);
            ASSERT_TRUE(page.Open(5, ids.detailsPage));
            addPageField(editor, page,
                         {ShapeTextList2, corners(200, 100, 256, 116), 'A', ids.temperature, ids.modes, 0, 15, 0});
            // The added field has to be stored before the export is made, because the export works
            // on the database and not on the open page.
            ASSERT_EQ(page.StorePage(), 0);
        }
        DocumentExport project(&source);
        CExport out;
        out.Init(&project, source.GetDatabase(), nullptr);
        out.ExportObject('P', ids.detailsPage, 1);
        stream = out.Serialize();
    }
    // Closed first: an open project holds its file, and the import reads the source as another project.
    {
        CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(target.OpenDatabase(targetPath));
        prompts.clear();
        {
            DocumentImport project(&target);
            CImport in;
            in.Init(&project, QString(), nullptr);
            ASSERT_TRUE(in.ReadStream(stream));
            ASSERT_EQ(in.OpenSourceDatabase(QString()), 0);
            EXPECT_EQ(in.ImportAll(), 0);
        }
        // The imported field names the imported list, which counts it.
        dao::Error e;
        // The join proves the mapping. If SymLstID still held the source's id, it would find no
        // list among the target's ids, which start from 1000, and the query would give no row.
        dao::Statement* st = target.GetDatabase()->statement(
            "SELECT t.[Name], t.[UseCount] FROM [VFIELD] f JOIN [VTMIB] t ON t.[CommonID] = f.[SymLstID] "
            "WHERE f.[ParentID] > 0 AND f.[Display] = 14",
            &e);
        ASSERT_NE(st, nullptr);
        ASSERT_EQ(st->step(), SQLITE_ROW) << "no imported kind-14 field names a text list of the target";
        // The name is kept without a prefix, unlike in the import into the same project, where it
        // was already taken.
        EXPECT_EQ(st->columnText(0), QStringLiteral("Modes"));
        EXPECT_GE(st->columnInt(1), 1);
        // One step was made, so the query still stands on its row. The reset ends it before the
        // document closes the database.
        st->reset();
    }
    appContext().activeDocument = nullptr;
    setCurrentLanguagePack(nullptr);
}

}  // namespace
