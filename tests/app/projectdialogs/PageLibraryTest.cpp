// The page library on a library made in code: where it is looked for, its archive, the
// pages offered, the 200-page cut, the unattended mode and the refusals.
#include "ProjectDialogsFixture.h"

#include "AppContext.h"
#include "CArchiveDlg.h"
#include "CDlgPageLibraryImport.h"
#include "PageLibrary.h"
#include "Transaction.h"
#include "ZipWriter.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The archive dialogs shown while it watches, with the folder each unpacks into.
class ArchiveDialogsShown final : public QObject {
public:
    ArchiveDialogsShown() { qApp->installEventFilter(this); }
    ~ArchiveDialogsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CArchiveDlg*>(watched))
                folders << QDir::cleanPath(dialog->unpackFolder());
        return false;
    }
    QStringList folders;
};

// Each test gets two temporary folders, one standing in for the program folder and one for the
// user's data folder, so a library found in either is one the test put there. No library exists
// until makeLibrary writes one. A test then calls ImportTemplatePages on the fixture's demo
// project and reads the outcome from importedPages, the prompts and the count of windows shown.
class PageLibraryTest : public ProjectDialogsFixture {
protected:
    void SetUp() override
    {
        ProjectDialogsFixture::SetUp();
        ASSERT_TRUE(program.isValid() && data.isValid());
        ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("Projects"))));
        // Kept before the variable is overwritten, so that TearDown can put it back for the tests
        // that run later in the same process.
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        // QTemporaryDir::path() has no slash at its end, so one is added here for code that
        // appends a relative name to the folder.
        appContext().programFolder = program.path() + u'/';
        // Any dialog that reaches the modal runner fails the test by default. A test that expects
        // a window must replace this handler before it starts the import.
        onModal = [](QDialog&) {
            ADD_FAILURE() << "no window may show";
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedData);
        ProjectDialogsFixture::TearDown();
    }
    QString libraryPath() const { return program.filePath(QStringLiteral("Projects/Import_QP-51.mdb")); }
    // A library: a project whose pages "Lib_nnn" are offered ([State] 1) with the flags
    // given, and one page that is not ([State] 0).
    void makeLibrary(const QString& path, const QList<qint32>& flags)
    {
        QString error;
        ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error)) << str(error);
        dao::Error dbError;
        auto library = dao::Database::open(path, &dbError);
        ASSERT_TRUE(library);
        CDaoUserRecordset pages(VFTAST_Def, library.get());
        dao::Transaction tx(*library);
        // The loop runs one step past the flags to write the page that is not offered. With three
        // flags, IDs 900000 to 900002 become Lib_000 to Lib_002 and 900003 becomes Hidden.
        for (int i = 0; i <= flags.size(); ++i) {
            svFTAST page;
            page.CommonID = 900000 + i;
            // Padding to three digits makes the order by name the same as the order of creation,
            // which the checks on the first and last imported page rely on.
            page.Name = i < flags.size() ? QStringLiteral("Lib_%1").arg(i, 3, 10, QLatin1Char('0')) : QStringLiteral("Hidden");
            page.State = i < flags.size() ? 1 : 0;
            page.Flags = i < flags.size() ? flags[i] : 0;
            ASSERT_EQ(pages.Write(page.CommonID, &page), 0);
        }
        ASSERT_TRUE(tx.commit());
    }
    // Reads the names back from the demo project, in name order. The filter leaves out the demo's
    // own pages but asks for Hidden as well, so a page imported although it is not offered would
    // show up in the list.
    QStringList importedPages()
    {
        QStringList names;
        dao::Error error;
        dao::Statement* st = doc->GetDatabase()->statement(
            "SELECT \"Name\" FROM \"VFTAST\" WHERE \"Name\" LIKE 'Lib%' OR \"Name\" = 'Hidden' ORDER BY \"Name\"", &error);
        dao::StatementScope scope(st);
        while (st->step() == SQLITE_ROW)
            names << st->columnText(0);
        return names;
    }

    QTemporaryDir program;
    QTemporaryDir data;
    QByteArray savedData;
};

TEST_F(PageLibraryTest, TheLibraryIsNamedAfterTheDeviceAndOnlySafeNamesAreTaken)
{
    EXPECT_EQ(PageLibrary::libraryName(QStringLiteral("D")), QStringLiteral("Projects/Import_D.mdb"));
    for (const char* bad : {"", "a/b", "..", "x\\y", "../../etc"})
        EXPECT_FALSE(PageLibrary::isSafeDeviceName(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(PageLibrary::isSafeDeviceName(QStringLiteral("RV-3")));

    // A device name that climbs out of the folder must be refused before a path is made from it:
    // the message quotes the name and no window opens.
    doc->projectInfo().TargetDevice = QStringLiteral("../QP-51");
    ImportTemplatePages(doc.get(), 0);
    EXPECT_TRUE(promptedWith(QStringLiteral("../QP-51")));
    EXPECT_EQ(shown, 0);
}

TEST_F(PageLibraryTest, OnlyOfferedPagesAreListedAndTheFirst200SelectedImported)
{
    // 250 offered pages exceed the limit of 200, so the list has to show more than one import
    // takes.
    makeLibrary(libraryPath(), QList<qint32>(250, 0));
    onModal = [](QDialog& d) {
        auto& dialog = static_cast<CDlgPageLibraryImport&>(d);
        EXPECT_EQ(dialog.list()->count(), 250);
        EXPECT_TRUE(dialog.list()->findItems(QStringLiteral("Hidden"), Qt::MatchExactly).isEmpty());
        EXPECT_TRUE(dialog.pathEdit()->text().endsWith(QStringLiteral("Import_QP-51.mdb")));
        EXPECT_FALSE(dialog.pathEdit()->isEnabled());
        // All 250 are selected, yet accept() takes over only 200. Lib_200 to Lib_249 stay behind,
        // as the checks on the project below confirm.
        dialog.list()->selectAll();
        dialog.accept();
        EXPECT_EQ(dialog.imported(), 200);
        return dialog.result();
    };
    ImportTemplatePages(doc.get(), 0);
    EXPECT_EQ(shown, 1);
    const QStringList names = importedPages();
    ASSERT_EQ(names.size(), 200);
    EXPECT_EQ(names.first(), QStringLiteral("Lib_000"));
    EXPECT_EQ(names.last(), QStringLiteral("Lib_199"));
}

TEST_F(PageLibraryTest, ModeTenImportsOnlyTheDriverPagesWithoutAWindow)
{
    // The flags show that bits 0x40 and 0x10 must both be set: 0x50, 0x51 and 0x150 pass, with
    // other bits allowed, while 0x10 or 0x40 alone does not. That leaves pages 0, 2 and 5.
    makeLibrary(libraryPath(), {0x50, 0x00, 0x51, 0x10, 0x40, 0x150});
    ImportTemplatePages(doc.get(), 10);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(importedPages(), (QStringList{QStringLiteral("Lib_000"), QStringLiteral("Lib_002"),
                                            QStringLiteral("Lib_005")}));
}

TEST_F(PageLibraryTest, OnlyTheArchiveIsUnpackedIntoTheDataFolderFirst)
{
    QTemporaryDir work;
    // Built outside the program folder, so that only the archive lies there and the import cannot
    // find the database itself.
    const QString built = work.filePath(QStringLiteral("Import_QP-51.mdb"));
    makeLibrary(built, {0x50});
    ZipWriter zip;
    QString error;
    ASSERT_TRUE(zip.create(program.filePath(QStringLiteral("Projects/Import_QP-51.zip")), &error));
    zip.addFile(built, QStringLiteral("Import_QP-51.mdb"));
    ASSERT_TRUE(zip.close({}, &error)) << str(error);
    ASSERT_FALSE(QFileInfo::exists(libraryPath()));
    // The archive alone is enough for the library to count as present, before anything is
    // unpacked.
    EXPECT_TRUE(HasTemplatePages(doc.get()));

    // Must exist before the import starts, or the show event is missed. The modal runner cannot be
    // used to look for this dialog, since its handler fails the test on any window.
    ArchiveDialogsShown archiveDialogs;
    ImportTemplatePages(doc.get(), 10);
    // Through the archive dialog, into the data folder.
    EXPECT_EQ(archiveDialogs.folders, QStringList{QDir::cleanPath(data.filePath(QStringLiteral("vistrel/Projects")))});
    EXPECT_TRUE(QFileInfo::exists(data.filePath(QStringLiteral("vistrel/Projects/Import_QP-51.mdb"))));
    // The program folder must stay as it was; the unpacked copy belongs in the data folder only.
    EXPECT_FALSE(QFileInfo::exists(libraryPath()));
    EXPECT_EQ(importedPages(), QStringList{QStringLiteral("Lib_000")});
}

TEST_F(PageLibraryTest, AMissingLibraryIsNamedInTheMessageAndNothingIsImported)
{
    EXPECT_FALSE(HasTemplatePages(doc.get()));
    // Even the mode without a window reports the missing library, and it names the path in the
    // program folder.
    ImportTemplatePages(doc.get(), 10);
    EXPECT_TRUE(promptedWith(QDir::toNativeSeparators(libraryPath())));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(importedPages().isEmpty());
}

// The library open in this program as a project of its own is read through that document,
// which it leaves unchanged.
TEST_F(PageLibraryTest, ALibraryOpenInThisProgramIsReadThroughItsDocument)
{
    makeLibrary(libraryPath(), {0x50, 0x00, 0x51});
    // A second document on the library file. TearDown releases the program's list before it resets
    // this pointer, because openInProgram enters the same object there and it would otherwise be
    // deleted twice.
    other = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(other->OpenDatabase(libraryPath()));
    openInProgram(other.get());
    openInProgram(doc.get());
    // Taken after the library is opened, so that rows changed by the opening itself do not count
    // against the import.
    const qint64 before = changesThrough(other.get());
    ImportTemplatePages(doc.get(), 10);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << str(prompts.prompts().value(0).text);
    EXPECT_EQ(importedPages(), (QStringList{QStringLiteral("Lib_000"), QStringLiteral("Lib_002")}));
    EXPECT_EQ(changesThrough(other.get()), before);
    // An import that left the connection in SQLite's query-only mode would make later writes
    // through the open library fail, which the count of changes alone would not reveal.
    EXPECT_EQ(scalar(other->GetDatabase(), "PRAGMA query_only"), 0);
}

}  // namespace
