// The wizard's navigation, name completion, the drive search and the server source, all
// without a real modal loop: the sheet is shown modeless and driven by its commands.
#include "CHttpFetch.h"
#include "CSheetUpdate.h"
#include "Company.h"
#include "EventWait.h"
#include "LoopbackServer.h"
#include "UpdateFixture.h"
#include "UpdatePages.h"
#include "ZipWriter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace UpdateWizard;

// navigationState() turns a page and a source into a state, and navigation() gives that state's
// moves in both directions. Page 4 with source 1 is state 5, for example, whose Back leads to page
// 1; with source 0 it is state 6, whose Back leads to page 2.
TEST(UpdateNavigation, TableOfStates)
{
    const struct {
        int page, source, state, nextPage, nextButtons, backPage, backButtons;
    } cases[] = {
        {1, 0, 0, 2, BackNext, -1, 0},   {1, 1, 1, 3, BackNext, -1, 0},   {1, 2, 2, 4, BackFinish, -1, 0},
        {2, 0, 3, 4, BackFinish, 1, NextOnly}, {3, 1, 4, 4, BackFinish, 1, NextOnly},
        {4, 1, 5, 4, BackFinish, 1, NextOnly}, {4, 2, 5, 4, BackFinish, 1, NextOnly},
        {4, 0, 6, 4, BackFinish, 2, BackNext}, {2, 1, -1, 0, 0, 0, 0}, {3, 0, -1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " source " << c.source);
        const int state = navigationState(c.page, c.source);
        ASSERT_EQ(state, c.state);
        // Page 2 with source 1 and page 3 with source 0 don't occur and give -1. That is no valid
        // state for navigation(), so their zeros in the table are never compared.
        if (state < 0)
            continue;
        EXPECT_EQ(navigation(state).next.page, c.nextPage);
        EXPECT_EQ(navigation(state).next.buttons, c.nextButtons);
        EXPECT_EQ(navigation(state).back.page, c.backPage);
        // Page 1 has no page before it, so there are no buttons to compare.
        if (c.backPage > 0) {
            EXPECT_EQ(navigation(state).back.buttons, c.backButtons);
        }
    }
}

// The extension is recognised in either case and the typed spelling is kept. A name that consists
// of the extension alone still gets one, and a different extension is kept with the new one added
// behind it.
TEST(UpdateNavigation, TypedNamesGetTheExtension)
{
    EXPECT_EQ(completePackageName(QStringLiteral("TEST")), QStringLiteral("TEST.KVX"));
    EXPECT_EQ(completePackageName(QStringLiteral("x.kvx")), QStringLiteral("x.kvx"));
    EXPECT_EQ(completePackageName(QStringLiteral(".kvx")), QStringLiteral(".kvx.KVX"));
    EXPECT_EQ(completePackageName(QStringLiteral("pack.zip")), QStringLiteral("pack.zip.KVX"));
}

TEST(UpdateNavigation, SearchSkipsTrashAndTheWizardsFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The trash folder's name on a drive ends in the user's id, so the test has to build it at run
    // time.
    for (const QString& name : {QStringLiteral("a/One.KVX"), QStringLiteral("a/b/two.kvx"), QStringLiteral(".Trash-%1/x.kvx").arg(::getuid()),
                                QStringLiteral("wizard/own.kvx"), QStringLiteral("top.kvx"), QStringLiteral("a/no.zip")}) {
        QDir().mkpath(QFileInfo(root + u'/' + name).path());
        QFile(root + u'/' + name).open(QIODevice::WriteOnly);
    }
    // Returns the packages found, relative to the root. They are sorted because the order in which
    // folders are read isn't fixed.
    auto search = [&](int depth, bool fixed) {
        QStringList found;
        SearchSinks sinks;
        sinks.found = [&](const QString& p) { found << QDir(root).relativeFilePath(p); };
        searchDrive(root, depth, fixed, root + QStringLiteral("/wizard"), sinks);
        found.sort();
        return found;
    };
    // Depth 0 switches the search off, 1 looks in the root folder alone and 2 takes in the folders
    // below it, even a/b at the second level. Upper and lower case extensions both match, and
    // wizard/own.kvx is left out each time.
    EXPECT_EQ(search(0, true), QStringList());
    EXPECT_EQ(search(1, true), QStringList({"top.kvx"}));
    EXPECT_EQ(search(2, true), QStringList({"a/One.KVX", "a/b/two.kvx", "top.kvx"}));
    // The three files from above and the one in the trash; the wizard's own folder is still
    // skipped.
    EXPECT_EQ(search(2, false).size(), 4);  // a removable drive's trash is searched
    // Folders are separated by semicolons, and entries that are empty or blank are dropped.
    EXPECT_EQ(groupFolders(QStringLiteral("/media/usb;/run/media/x/CARD; ;")),
              QStringList({"/media/usb", "/run/media/x/CARD"}));
}

// Adds a folder for packages and the file with the server access to the update fixture. A test
// must call serverPath() before it creates the sheet if it needs the update server.
class Wizard : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        projects = dir.filePath(QStringLiteral("packages")) + u'/';
        QDir().mkpath(projects);
        access = dir.filePath(QStringLiteral("update.ini"));
        // Neither file exists at this point, so a test starts without a server path.
        g_SetInetAccessFiles(access, dir.filePath(QStringLiteral("none.ini")));
    }
    void TearDown() override
    {
        g_SetInetAccessFiles(QString(), QString());
        UpdateFixture::TearDown();
    }
    void serverPath(const QString& path)
    {
        write(access, ("[UpdateServer]\r\nPath=" + path + "\r\nUser=u\r\nPassword=p\r\n").toUtf8());
        // Names the files again after the write, because their contents have changed since SetUp()
        // named them.
        g_SetInetAccessFiles(access, dir.filePath(QStringLiteral("none.ini")));
    }
    // A package holding one "System" file.
    QString package(const QString& name)
    {
        // Each package gets a work folder of its own, so two packages in one test don't overwrite
        // each other's sources.
        const QString work = dir.filePath(QStringLiteral("work-") + name);
        write(work + QStringLiteral("/Version.nfo"),
              "[Contents]\r\n[System]\r\nFileName0=tool.so\r\nName0=Tool\r\nAppl-Version0=2\r\n");
        write(work + QStringLiteral("/tool.so"), "TOOL");
        const QString path = projects + name;
        ZipWriter zip;
        QString error;
        EXPECT_TRUE(zip.create(path, &error));
        zip.addFile(work + QStringLiteral("/Version.nfo"), QStringLiteral("Version.nfo"));
        zip.addFile(work + QStringLiteral("/tool.so"), QStringLiteral("tool.so"));
        EXPECT_TRUE(zip.close({}, &error)) << error.toStdString();
        return path;
    }
    QString projects, access;
};

// A sheet that is given a package opens on page 1 and goes on to page 4 by itself once events are
// handled, so the test has to wait and can't check the page at once.
TEST_F(Wizard, GivenPackageMovesOnToTheInstallationPage)
{
    const QString path = package(QStringLiteral("Update.KVX"));
    CSheetUpdate sheet(path);
    sheet.show();
    EXPECT_EQ(sheet.activePage(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.activePage() == 4; }, EventWaitMs));
    ASSERT_EQ(sheet.page4()->list()->topLevelItemCount(), 1);
    EXPECT_EQ(sheet.page4()->list()->topLevelItem(0)->text(1), QStringLiteral("Tool"));
    EXPECT_TRUE(sheet.finishButton()->isVisible());
    // Finish installs into the installation folder.
    ASSERT_TRUE(sheet.page4()->OnWizardFinish());
    // The package gives no location for tool.so, so it goes directly into the installation folder.
    EXPECT_EQ(read(install + QStringLiteral("tool.so")), "TOOL");
    EXPECT_TRUE(messages().last().startsWith(QLatin1String("T9021")));
}

// Reaches page 4 once by a typed file name and once by a search. Back must return to the page
// where the package was chosen: page 1 in the first case, page 2 in the second.
TEST_F(Wizard, BackFromInstallationGoesToTheSearchOnlyAfterASearch)
{
    package(QStringLiteral("Found.kvx"));
    {
        SCOPED_TRACE("package file");
        CSheetUpdate sheet{QString()};
        sheet.show();
        sheet.page1()->setSource(PackageFile);
        sheet.page1()->combo()->setEditText(projects + QStringLiteral("Found"));  // completed to .KVX: not there
        sheet.OnNext();
        // A name that leads to no file shows a message and keeps the wizard on page 1, where the
        // name can be corrected.
        EXPECT_EQ(sheet.activePage(), 1);
        EXPECT_TRUE(messages().last().startsWith(QLatin1String("T51562")));
        sheet.page1()->combo()->setEditText(projects + QStringLiteral("Found.kvx"));
        sheet.OnNext();
        ASSERT_EQ(sheet.activePage(), 4);
        sheet.OnBack();
        EXPECT_EQ(sheet.activePage(), 1);
        EXPECT_FALSE(sheet.backButton()->isEnabled());
    }
    {
        SCOPED_TRACE("drive search");
        CSheetUpdate sheet{QString()};
        sheet.show();
        sheet.page1()->setSource(SearchDrives);
        sheet.OnNext();
        ASSERT_EQ(sheet.activePage(), 2);
        CPageUpdate2* search = sheet.page2();
        // Depth 0 switches off each group of drives, so the search doesn't run over the machine's
        // real ones. The third group is then given the test's folder and depth 2.
        for (int group = 0; group < 3; ++group)
            search->setDepth(group, 0);
        search->groupText(2)->setText(projects);
        search->setDepth(2, 2);
        search->OnSearch();
        ASSERT_EQ(search->list()->count(), 1);
        // A package found by the search is also entered in the list of page 1, here as its first
        // entry.
        EXPECT_EQ(sheet.page1()->combo()->findText(search->list()->item(0)->text()), 0);
        sheet.OnNext();  // nothing chosen yet
        EXPECT_EQ(sheet.activePage(), 2);
        search->list()->setCurrentRow(0);
        sheet.OnNext();
        ASSERT_EQ(sheet.activePage(), 4);
        sheet.OnBack();
        EXPECT_EQ(sheet.activePage(), 2);
    }
}

// Escape during a search must end the search alone; the sheet stays open and has no result yet.
TEST_F(Wizard, EscapeStopsTheSearchNotTheWizard)
{
    // Makes enough folders for the search to go on well past the second one if the key had no
    // effect.
    for (int i = 0; i < 5; ++i)
        QDir().mkpath(projects + QStringLiteral("deep%1/deeper").arg(i));
    CSheetUpdate sheet{QString()};
    sheet.show();
    sheet.page1()->setSource(SearchDrives);
    sheet.OnNext();
    CPageUpdate2* search = sheet.page2();
    for (int group = 0; group < 3; ++group)
        search->setDepth(group, 0);
    search->groupText(2)->setText(projects);
    search->setDepth(2, 2);
    int folders = 0;
    // Called before each folder is read, which lets the test press the key while OnSearch() is
    // still running.
    search->beforeFolder = [&] {
        if (++folders == 2)
            QTest::keyClick(&sheet, Qt::Key_Escape);
    };
    search->OnSearch();
    // The search stops before a third folder, as the hook isn't called again after the key.
    EXPECT_EQ(folders, 2);
    EXPECT_FALSE(search->isRunning());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), 0);
}

TEST_F(Wizard, UpdateServerSourceOnlyOverACheckedPath)
{
    serverPath(QStringLiteral("update.example.com/download/"));
    {
        CSheetUpdate sheet{QString()};
        EXPECT_FALSE(sheet.page1()->sourceButton(UpdateServer)->isEnabled());
    }
    serverPath(QStringLiteral("https://update.example.com/download/"));
    {
        CSheetUpdate sheet{QString()};
        EXPECT_TRUE(sheet.page1()->sourceButton(UpdateServer)->isEnabled());
    }
}

// Runs the whole way against a local server: a failed fetch of the list first, then a good one
// with the same sheet, and last the fetch of the chosen entry on Finish.
TEST_F(Wizard, ServerListAndEntriesAreFetchedFromTheServer)
{
    // The version list is itself a package; its entry arrives as "<name>.zip".
    const QByteArray list = read(package(QStringLiteral("list.kvx")));
    const QString work = dir.filePath(QStringLiteral("entry"));
    write(work + QStringLiteral("/tool.so"), "FROM SERVER");
    ZipWriter zip;
    QString error;
    ASSERT_TRUE(zip.create(dir.filePath(QStringLiteral("tool.zip")), &error));
    zip.addFile(work + QStringLiteral("/tool.so"), QStringLiteral("tool.so"));
    ASSERT_TRUE(zip.close({}, &error));
    const QByteArray entry = read(dir.filePath(QStringLiteral("tool.zip")));

    LoopbackServer server;
    bool listMissing = true;
    // Answers by the start of the request line, and with 404 for whatever isn't known. listMissing
    // is captured by reference, so changing it later changes the answer without a new server.
    server.respond = [&](const QByteArray& request) {
        if (request.startsWith("GET /update/version.kvx ") && !listMissing)
            return LoopbackServer::ok(list);
        if (request.startsWith("GET /update/tool.zip "))
            return LoopbackServer::ok(entry);
        return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    };
    // The path is written with a capital "Update" while the server expects "/update/": the path is
    // put into lower case before the request.
    serverPath(QStringLiteral("127.0.0.1:%1/Update/").arg(server.serverPort()));
    CSheetUpdate sheet{QString()};
    sheet.show();
    sheet.page1()->setSource(UpdateServer);
    {
        SCOPED_TRACE("list missing");
        sheet.OnNext();
        // A failed fetch leads back to page 1 with a message, so that another source can be chosen
        // or the same one tried again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.activePage() == 1; }, EventWaitMs));
        EXPECT_TRUE(messages().last().startsWith(QLatin1String("T9160")) || messages().last().contains(QLatin1String("9160")));
        EXPECT_FALSE(sheet.backButton()->isEnabled());
    }
    listMissing = false;
    sheet.OnNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.activePage() == 4; }, EventWaitMs));
    ASSERT_EQ(sheet.page4()->list()->topLevelItemCount(), 1);
    ASSERT_TRUE(sheet.page4()->OnWizardFinish());
    // The list package holds a tool.so with the text "TOOL". Finding "FROM SERVER" shows that the
    // installed file came out of the separately fetched tool.zip.
    EXPECT_EQ(read(install + QStringLiteral("tool.so")), "FROM SERVER");
    // User and password from the access file go along as basic authentication, also with the last
    // request, the one for the entry.
    EXPECT_TRUE(server.requests.last().contains("Authorization: Basic " + QByteArray("u:p").toBase64()));
}

// Given the pending folder's path in place of a package, the sheet acts as the report of the last
// installation. Nothing here presses a button, so DoModal() has to return by itself once the
// message is shown and the empty folder is removed.
TEST_F(Wizard, PendingFolderGivesTheReportInsteadOfTheWizard)
{
    QDir().mkpath(pendingInstallFolder());
    CSheetUpdate sheet(pendingInstallFolder());
    EXPECT_TRUE(sheet.isReport());
    sheet.DoModal();
    EXPECT_FALSE(QFileInfo::exists(pendingInstallFolder()));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QLatin1String("T9021")));
}

}  // namespace
