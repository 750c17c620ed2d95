// Reading a package's contents, the states, and installing into a temporary installation folder.
#include "PackageInstallation.h"
#include "PendingInstall.h"
#include "TempFolderList.h"
#include "UndeletableFile.h"
#include "UpdateFixture.h"

#include <QDir>

namespace {

using Installation = UpdateFixture;

// Flattens the rows to "section:name" strings, so that one comparison checks their number, order
// and naming together.
QStringList sections(const PackageInstallation& package)
{
    QStringList list;
    for (const InstallRow& row : package.rows())
        list << row.section + u':' + row.name;
    return list;
}

// Numbered keys are read from 0 until one is missing, separately for each kind and within each
// section. GRAPHIC1 is missing, so GRAPHIC2 and its section G-C are never reached; FileName2 is
// missing in G-A, so d.bin is dropped. TEXT0 starts a count of its own and is still read. That
// leaves three rows.
TEST_F(Installation, ContentsAreReadUntilTheFirstGap)
{
    contents("[Contents]\r\nGRAPHIC0=G-A\r\nGRAPHIC2=G-C\r\nTEXT0=T-A\r\n"
             "[G-A]\r\nFileName0=a.bin\r\nName0=SPS Mode Alpha\r\nFileName1=b.bin\r\nName1=Beta\r\nFileName3=d.bin\r\n"
             "[G-C]\r\nFileName0=c.bin\r\nName0=Gamma\r\n"
             "[T-A]\r\nFileName0=t.bin\r\nName0=Text\r\n");
    PackageInstallation package(install, temp);
    package.fill();
    // "SPS Mode Alpha" is expected as plain "Alpha": the leading words are cut from the name.
    EXPECT_EQ(sections(package), QStringList({"G-A:Alpha", "G-A:Beta", "T-A:Text"}));
    // The folder comes from the key without its number, GRAPHIC0 giving System_GRAPHIC, and the
    // version file has the data file's base name with the extension .DAT.
    EXPECT_EQ(package.rows()[0].destination, install + QStringLiteral("System_GRAPHIC/a.bin"));
    EXPECT_EQ(package.rows()[0].destinationVersion, install + QStringLiteral("System_GRAPHIC/a.DAT"));
}

TEST_F(Installation, StatesComparedAsText)
{
    contents("[Contents]\r\nGRAPHIC0=G\r\n[G]\r\n"
             "FileName0=new.bin\r\nAppl-Version0=2.9\r\nDrv-Version0=1.00\r\n"
             "FileName1=same.bin\r\nAppl-Version1=2.9\r\nDrv-Version1=1.00\r\n"
             "FileName2=older.bin\r\nAppl-Version2=2.9\r\nDrv-Version2=1.00\r\n"
             "FileName3=none.bin\r\nAppl-Version3=2.9\r\nDrv-Version3=1.00\r\n");
    // As text the offered "2.9/1.00" is higher than the installed "2.10/1.00", since the third
    // character '9' sorts after '1'. A comparison by numbers would turn this row into StateOlder.
    write(install + QStringLiteral("System_GRAPHIC/new.DAT"), "[INFO]\r\nVERSION=2.10/1.00\r\n");
    write(install + QStringLiteral("System_GRAPHIC/same.DAT"), "[INFO]\r\nVERSION=2.9/1.00\r\n");
    // The application parts are equal here, so the driver part decides: 1.00 offered against 1.01
    // installed makes the package older.
    write(install + QStringLiteral("System_GRAPHIC/older.DAT"), "[INFO]\r\nVERSION=2.9/1.01\r\n");
    PackageInstallation package(install, temp);
    package.fill();
    ASSERT_EQ(package.rows().size(), 4);
    // The rows keep the order of the FileName numbers, so the index in these arrays is that
    // number. fill() ticks the newer and the new file and leaves the same and the older one for
    // the user to tick.
    const quint16 states[] = {StateNewer, StateSame, StateOlder, StateNew};
    const bool ticked[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(package.rows()[i].state, states[i]) << i;
        EXPECT_EQ(package.rows()[i].ticked, ticked[i]) << i;
    }
    EXPECT_EQ(package.rows()[0].installed, QStringLiteral("2.10/1.00"));
    // No version file was written for none.bin, and the dashes are shown in place of a version.
    EXPECT_EQ(package.rows()[3].installed, QStringLiteral("----"));
}

// The third constructor argument names the program's own folder. Its version files count where the
// installation folder has none, so a file that the program already ships in a higher version isn't
// offered as new.
TEST_F(Installation, WithoutAnInstalledCopyTheProgramsOwnCounts)
{
    contents("[Contents]\r\nTEXT0=T\r\n[T]\r\nFileName0=a.bin\r\nAppl-Version0=2\r\nDrv-Version0=1\r\n"
             "FileName1=b.bin\r\nAppl-Version1=2\r\nDrv-Version1=1\r\n"
             "[System]\r\nFileName0=Go.fct\r\nAppl-Version0=1.1\r\nLocation0=Funct/Go.fct\r\n");
    const QString program = dir.filePath(QStringLiteral("program")) + u'/';
    // The program ships newer copies; a, once installed, counts with the installed version.
    write(program + QStringLiteral("System_TEXT/a.DAT"), "[INFO]\r\nVERSION=3/1\r\n");
    // b has no version file in the installation folder, so the program's 3/1 is compared with the
    // offered 2/1 and the row is StateOlder. For a the installed 1/1 comes first and the program's
    // 3/1 is ignored, which makes 2/1 newer.
    write(program + QStringLiteral("System_TEXT/b.DAT"), "[INFO]\r\nVERSION=3/1\r\n");
    write(install + QStringLiteral("System_TEXT/a.DAT"), "[INFO]\r\nVERSION=1/1\r\n");
    // This file has no .DAT beside it: its version is the Version key in its own text. The 1.2
    // found here is above the offered 1.1, hence StateOlder.
    write(program + QStringLiteral("Funct/Go.fct"), "[Function]\r\nNumber=1\r\nVersion=1.2\r\n");
    PackageInstallation package(install, temp, program);
    package.fill();
    ASSERT_EQ(package.rows().size(), 3);
    const quint16 states[] = {StateNewer, StateOlder, StateOlder};
    const char* installed[] = {"1/1", "3/1", "1.2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(package.rows()[i].state, states[i]) << i;
        EXPECT_EQ(package.rows()[i].installed, QLatin1String(installed[i])) << i;
        EXPECT_EQ(package.rows()[i].ticked, states[i] == StateNewer) << i;
    }
    // The destination stays in the installation folder.
    EXPECT_EQ(package.rows()[2].destination, install + QStringLiteral("Funct/Go.fct"));
}

// With true as second argument, files whose names differ only in the date digits count as one
// group and the highest version in it is returned. Here 3.4 wins over 3.1, while 9.9 is left out
// because its name ends in B rather than A.
TEST_F(Installation, DatedVisuVersionFilesCountWithTheirHighestVersion)
{
    const QString folder = install + QStringLiteral("System_VISU/");
    write(folder + QStringLiteral("VT_05_01_02_A.DAT"), "[INFO]\r\nVERSION=3.1/1.0\r\n");
    write(folder + QStringLiteral("VT_06_11_30_A.DAT"), "[INFO]\r\nVERSION=3.4/1.0\r\n");
    write(folder + QStringLiteral("VT_07_01_01_B.DAT"), "[INFO]\r\nVERSION=9.9/1.0\r\n");
    EXPECT_EQ(PackageInstallation::installedKindVersion(folder + QStringLiteral("VT_09_09_09_A.DAT"), true),
              QStringLiteral("3.4/1.0"));
    // With false just the named file counts. VT_09_09_09_A.DAT was never written, so the result is
    // empty.
    EXPECT_EQ(PackageInstallation::installedKindVersion(folder + QStringLiteral("VT_09_09_09_A.DAT"), false),
              QString());
}

// The installed 1/1 is below the offered 2/1, so fill() ticks the row and finish() replaces both
// files. The earlier copies must survive under the first free number, without overwriting an older
// backup.
TEST_F(Installation, ReplacingKeepsNumberedBackupsAndLogsOneLine)
{
    contents("[Contents]\r\nTEXT0=T\r\n[T]\r\nFileName0=x.bin\r\nAppl-Version0=2\r\nDrv-Version0=1\r\n");
    write(temp + QStringLiteral("x.bin"), "NEW");
    write(temp + QStringLiteral("x.DAT"), "[INFO]\r\nVERSION=2/1\r\n");
    const QString folder = install + QStringLiteral("System_TEXT/");
    write(folder + QStringLiteral("x.bin"), "OLD");
    write(folder + QStringLiteral("x.DAT"), "[INFO]\r\nVERSION=1/1\r\n");
    // Takes number 000 in advance, so the data file's backup has to move on to x.001 and the
    // version file's to x.002.
    write(folder + QStringLiteral("x.000"), "EARLIER");
    // Starts the log empty, so that the lines counted below all come from this installation.
    write(install + QStringLiteral("Install.LOG"), "");
    PackageInstallation package(install, temp);
    package.fill();
    // An empty callback is passed: replacing an older file must work without an answer from the
    // user.
    const auto result = package.finish({});
    EXPECT_EQ(result.errors, 0);
    // A row leaves the list once its files are installed, so an empty list means that nothing is
    // left to do.
    EXPECT_TRUE(package.rows().isEmpty());
    EXPECT_EQ(read(folder + QStringLiteral("x.bin")), "NEW");
    EXPECT_EQ(read(folder + QStringLiteral("x.000")), "EARLIER");
    // The data file and its version file share the base name: the second backup takes the next number.
    EXPECT_EQ(read(folder + QStringLiteral("x.001")), "OLD");
    // Two lines that each end in "\r\n" split into three pieces, the last one empty. The "\r"
    // stays at the end of each line, which is why the checks below include it.
    const QList<QByteArray> log = read(install + QStringLiteral("Install.LOG")).split('\n');
    // One line per replaced file (the data file, then its version file), naming the backup.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith("File Copy: ") && log[0].endsWith("x.001\r")) << log[0].constData();
    EXPECT_TRUE(log[1].startsWith("File Copy: ") && log[1].endsWith("x.002\r")) << log[1].constData();
    EXPECT_EQ(output.count(QStringLiteral("T9022")), 2);
}

// The plugins folder doesn't exist yet, so finish() has to create it and then copy the file. As
// nothing is installed at the destination, fill() gives StateNew and ticks the row, and the test
// needn't do so.
TEST_F(Installation, NewFolderAndFileAreLoggedWhenTheLogExists)
{
    contents("[Contents]\r\n[System]\r\nFileName0=tool.so\r\nName0=Tool\r\nAppl-Version0=1.0\r\nLocation0=plugins/tool.so\r\n");
    // A file of the [System] section is installed without a .DAT file, so this is the only source
    // needed.
    write(temp + QStringLiteral("tool.so"), "SO");
    write(install + QStringLiteral("Install.LOG"), "");
    PackageInstallation package(install, temp);
    package.fill();
    ASSERT_EQ(package.rows().size(), 1);
    EXPECT_EQ(package.rows()[0].state, StateNew);
    package.finish({});
    EXPECT_EQ(read(install + QStringLiteral("plugins/tool.so")), "SO");
    const QByteArray log = read(install + QStringLiteral("Install.LOG"));
    // The folder's line has to come first, as the folder is made before the copy. The copy's line
    // names the destination, because there is no backup to name for a new file.
    EXPECT_TRUE(log.startsWith("Made Dir: ")) << log.constData();
    EXPECT_TRUE(log.contains("File Copy: " + (install + "plugins/tool.so").toUtf8() + "\r\n"));
}

// n isn't installed yet, while a and b are installed as 2/1 and offered as 1/1. fill() therefore
// ticks n alone; a and b must be ticked by hand, and replacing them with a lower version brings up
// the question.
TEST_F(Installation, AnswersForAllRowsAndCancel)
{
    const QString folder = install + QStringLiteral("System_TEXT/");
    contents("[Contents]\r\nTEXT0=T\r\n[T]\r\n"
             "FileName0=n.bin\r\nAppl-Version0=1\r\nDrv-Version0=1\r\n"
             "FileName1=a.bin\r\nAppl-Version1=1\r\nDrv-Version1=1\r\n"
             "FileName2=b.bin\r\nAppl-Version2=1\r\nDrv-Version2=1\r\n");
    for (const char* name : {"n", "a", "b"}) {
        write(temp + QLatin1String(name) + QStringLiteral(".bin"), "NEW");
        write(temp + QLatin1String(name) + QStringLiteral(".DAT"), "[INFO]\r\nVERSION=1/1\r\n");
    }
    for (const char* name : {"a", "b"}) {
        write(folder + QLatin1String(name) + QStringLiteral(".bin"), "OLD");
        write(folder + QLatin1String(name) + QStringLiteral(".DAT"), "[INFO]\r\nVERSION=2/1\r\n");
    }
    {
        // With n unticked, a is the first file that asks. Its answer must also cover b, so the
        // callback runs once and neither file changes.
        SCOPED_TRACE("No to all");
        PackageInstallation package(install, temp);
        package.fill();
        package.rows()[1].ticked = package.rows()[2].ticked = true;
        package.rows()[0].ticked = false;
        QList<unsigned> asked;
        package.finish([&](unsigned id, const QString&) {
            asked << id;
            return int(PackageInstallation::NoToAll);
        });
        // The id is checked directly, since the callback receives the number as well as the text.
        EXPECT_EQ(asked, QList<unsigned>{9012});
        EXPECT_EQ(read(folder + QStringLiteral("a.bin")), "OLD");
        EXPECT_EQ(read(folder + QStringLiteral("b.bin")), "OLD");
        // All three rows stay: n was not ticked, and a and b were declined.
        EXPECT_EQ(package.rows().size(), 3);
    }
    {
        SCOPED_TRACE("Cancel");
        // A new object reads the contents again and starts without the answer given above. The
        // files on disk are as before, since the first block installed nothing.
        PackageInstallation package(install, temp);
        package.fill();
        package.rows()[1].ticked = true;
        // n is ticked as a new file and comes first, so it is installed before the question about
        // a. Cancel ends the run there but doesn't take back what is already installed.
        const auto result = package.finish([](unsigned, const QString&) { return int(PackageInstallation::Cancel); });
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(read(folder + QStringLiteral("n.bin")), "NEW");
        ASSERT_EQ(package.rows().size(), 2);  // the installed row left the list
        EXPECT_TRUE(package.rows()[0].destination.endsWith(QLatin1String("a.bin")));
    }
}

// Tries four ways out of the installation folder: ".." in the location, an absolute location, a
// link inside the folder that leads outside, and ".." in the file name when no location is given.
// Each must be counted as an error and write nothing.
TEST_F(Installation, DestinationsOutsideTheInstallationFolderAreRefused)
{
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    // The text "linked/x.so" looks like a path within the installation folder, so refusing it
    // takes a look at the file system and not just at the path's text.
    ASSERT_TRUE(QFile::link(outside, install + QStringLiteral("linked")));
    contents("[Contents]\r\n[System]\r\n"
             "FileName0=x.so\r\nAppl-Version0=1\r\nLocation0=../x.so\r\n"
             "FileName1=x.so\r\nAppl-Version1=1\r\nLocation1=/etc/x.so\r\n"
             "FileName2=x.so\r\nAppl-Version2=1\r\nLocation2=linked/x.so\r\n"
             "FileName3=../../x.so\r\nAppl-Version3=1\r\n");
    // The source exists, so that the first three rows can't fail merely for want of a file to
    // copy.
    write(temp + QStringLiteral("x.so"), "SO");
    PackageInstallation package(install, temp);
    package.fill();
    ASSERT_EQ(package.rows().size(), 4);
    // Ticks each row by hand, so that finish() tries all four whatever state fill() gave them.
    for (InstallRow& row : package.rows())
        row.ticked = true;
    const auto result = package.finish({});
    EXPECT_EQ(result.errors, 4);
    EXPECT_EQ(output.count(QStringLiteral("T9015")), 4);
    // "../x.so" would land here, beside the installation folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.so"))));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/x.so")));
    // Refused rows stay in the list, as rows with other errors do.
    EXPECT_EQ(package.rows().size(), 4);
}

// A data file and its version file belong together. When one source is missing, the other must not
// be installed either, or the installed version would no longer describe the installed file. The
// pair counts as one error.
TEST_F(Installation, MissingSourceIsAnErrorAndTheRowStays)
{
    contents("[Contents]\r\nTEXT0=T\r\n[T]\r\nFileName0=x.bin\r\nAppl-Version0=1\r\nDrv-Version0=1\r\n");
    write(temp + QStringLiteral("x.bin"), "NEW");  // its .DAT is missing
    PackageInstallation package(install, temp);
    package.fill();
    const auto result = package.finish({});
    EXPECT_EQ(result.errors, 1);
    EXPECT_EQ(output.count(QStringLiteral("T9013")), 1);
    EXPECT_EQ(package.rows().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("System_TEXT/x.bin")));
}

// Follows a file in use over two program starts. The first run leaves the installed copy alone and
// puts the new one into the pending folder; the second moves it into place with a backup, and the
// report then removes the empty folder.
TEST_F(Installation, FileInUseWaitsAndTheNextStartFinishesIt)
{
    contents("[Contents]\r\n[System]\r\nFileName0=tool.so\r\nAppl-Version0=2\r\nLocation0=plugins/tool.so\r\n");
    write(temp + QStringLiteral("tool.so"), "NEW");
    write(install + QStringLiteral("plugins/tool.so"), "OLD");
    PackageInstallation package(install, temp);
    package.fill();
    package.rows()[0].ticked = true;
    package.moveToBackup = [](const QString&, const QString&) { return false; };
    // The installed tool.so is plain text without a version, and the row was ticked by hand, so
    // the callback is there to agree to any question. The refused move to the backup name then
    // makes the file wait and sets pending; it isn't an error.
    const auto result = package.finish([](unsigned, const QString&) { return int(PackageInstallation::Yes); });
    EXPECT_TRUE(result.pending);
    EXPECT_EQ(read(install + QStringLiteral("plugins/tool.so")), "OLD");
    const QString pending = pendingInstallFolder();
    EXPECT_EQ(read(pending + QStringLiteral("/tool.so")), "NEW");
    // Stores the counts for the report of the next start, which has no access to this result.
    storeInstallCounts(result.errors, result.warnings);
    // The default of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(ProgramSettings::getInt(QStringLiteral("UpdateInfo"), QStringLiteral("ErrorCount"), -1), 0);

    // Acts as the next start. The replaced moveToBackup belongs to the package object and plays no
    // part here, so the old file can now be renamed to tool.000.
    finishPendingFiles(install);
    EXPECT_EQ(read(install + QStringLiteral("plugins/tool.so")), "NEW");
    EXPECT_EQ(read(install + QStringLiteral("plugins/tool.000")), "OLD");
    // Forgets earlier prompts, so that the count below covers the report alone.
    prompts.clear();
    const InstallReport report = runInstallationReport(install);
    EXPECT_EQ(report.errors, 0);
    EXPECT_TRUE(report.folderRemoved);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.startsWith(QLatin1String("T9021")));
}

// A waiting data file holds back its version file, but a waiting version file doesn't hold back
// its data file. In both cases the new version shows only after the new data file is in place.
TEST_F(Installation, AVersionFileWaitsWithItsFileOrAlone)
{
    // a.bin is in use (its version file waits with it); only b's version file is in use.
    contents("[Contents]\r\nTEXT0=T\r\n[T]\r\nFileName0=a.bin\r\nAppl-Version0=2\r\nDrv-Version0=1\r\n"
             "FileName1=b.bin\r\nAppl-Version1=2\r\nDrv-Version1=1\r\n");
    const QString kind = install + QStringLiteral("System_TEXT/");
    for (const char* name : {"a", "b"}) {
        write(temp + QLatin1String(name) + QStringLiteral(".bin"), "NEW");
        write(temp + QLatin1String(name) + QStringLiteral(".DAT"), "[INFO]\r\nVERSION=2/1\r\n");
        write(kind + QLatin1String(name) + QStringLiteral(".bin"), "OLD");
        write(kind + QLatin1String(name) + QStringLiteral(".DAT"), "[INFO]\r\nVERSION=1/1\r\n");
    }
    PackageInstallation package(install, temp);
    package.fill();
    ASSERT_EQ(package.rows().size(), 2);
    package.moveToBackup = [](const QString& from, const QString& to) {
        // Refuses just these two moves and really renames the others. a.DAT could thus be replaced
        // at once, and it is the rule under test that makes it wait with a.bin.
        if (from.endsWith(QLatin1String("a.bin")) || from.endsWith(QLatin1String("b.DAT")))
            return false;
        return QFile::rename(from, to);
    };
    const auto result = package.finish({});
    EXPECT_TRUE(result.pending);
    EXPECT_EQ(result.errors, 0);
    const QString pending = pendingInstallFolder() + u'/';
    EXPECT_EQ(read(pending + QStringLiteral("a.bin")), "NEW");
    EXPECT_TRUE(QFileInfo::exists(pending + QStringLiteral("a.DAT")));
    // b.bin isn't in use, so it is installed directly and only its version file goes to the
    // pending folder.
    EXPECT_FALSE(QFileInfo::exists(pending + QStringLiteral("b.bin")));
    EXPECT_TRUE(QFileInfo::exists(pending + QStringLiteral("b.DAT")));
    EXPECT_EQ(read(kind + QStringLiteral("b.bin")), "NEW");
    // The old a.bin is still installed, so its version must still read 1/1. Had a.DAT gone ahead,
    // the next comparison would take the file for up to date.
    EXPECT_EQ(PackageInstallation::installedKindVersion(kind + QStringLiteral("a.DAT"), false), QStringLiteral("1/1"));

    finishPendingFiles(install);
    // a.DAT was read above through the profile code; dropping its cache makes the checks below
    // read the files as they are now.
    PrivateProfile::clearCache();
    EXPECT_EQ(read(kind + QStringLiteral("a.bin")), "NEW");
    for (const char* name : {"a.DAT", "b.DAT"})
        EXPECT_EQ(PackageInstallation::installedKindVersion(kind + QLatin1String(name), false), QStringLiteral("2/1"))
            << name;
    // Hidden files are listed too, so nothing may remain in the folder under any name.
    EXPECT_EQ(QDir(pending).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// The report adds what the last installation stored to what it finds now. A file still in the
// pending folder counts as an error and keeps the folder, and the lines saved in output.txt are
// shown again.
TEST_F(Installation, ReportCountsLeftoverFilesAndReplaysTheMirroredLines)
{
    const QString pending = pendingInstallFolder();
    write(pending + QStringLiteral("/stuck.so"), "X");
    // The "(2)" in front must not reach the output: count() looks at the start of the line and
    // would miss "Copy failed" behind it. The second line has no such prefix and is shown as it
    // is.
    write(install + QStringLiteral("output.txt"), "(2)Copy failed\r\nplain line\r\n");
    // Just the warning is stored. The one error in the report therefore comes from stuck.so.
    ProgramSettings::writeInt(QStringLiteral("UpdateInfo"), QStringLiteral("WarningCount"), 1);
    const InstallReport report = runInstallationReport(install);
    EXPECT_EQ(report.errors, 1);
    EXPECT_EQ(report.warnings, 1);
    EXPECT_FALSE(report.folderRemoved);
    EXPECT_TRUE(QFileInfo::exists(pending));
    EXPECT_EQ(output.count(QStringLiteral("Copy failed")), 1);
    EXPECT_EQ(output.count(QStringLiteral("plain line")), 1);
    EXPECT_EQ(output.count(QStringLiteral("T9014")), 1);
    const QStringList texts = messages();
    // The totals come first, with both numbers filled into the text, and a second message follows
    // them.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QLatin1String("T9020 The installation ended with 1 warnings and 1 errors")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QLatin1String("T5665"))) << texts[1].toStdString();
}

// The fixture gives each test its own settings file, so no counts are stored here. An empty folder
// then means success: one message, and the folder is removed.
TEST_F(Installation, EmptyPendingFolderWithoutCountsReportsSuccessAndGoes)
{
    const QString pending = pendingInstallFolder();
    QDir().mkpath(pending);
    const InstallReport report = runInstallationReport(install);
    EXPECT_EQ(report.errors + report.warnings, 0);
    EXPECT_TRUE(report.folderRemoved);
    EXPECT_FALSE(QFileInfo::exists(pending));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QLatin1String("T9021")));
}

// When the empty folder can't be deleted, the report puts it on the list of temporary folders,
// where a timer tries again later. The timer's start is replaced by a counter here.
TEST_F(Installation, AnEmptyPendingFolderThatCannotGoIsRetriedByTheMainWindow)
{
    const QString pending = pendingInstallFolder();
    QDir().mkpath(pending);
    UndeletableFile held(pending);
    if (!held.active())
        GTEST_SKIP() << "holding a folder against deletion needs root and the immutable flag";
    int timerStarts = 0;
    setTempFolderRetryStarter([&] { ++timerStarts; });
    const QString other = dir.filePath(QStringLiteral("gone"));
    struct Case {
        QStringList listed;
        int starts;
    };
    // The timer starts with the list's first entry; with others listed it is running already.
    for (const Case& c : {Case{{}, 1}, Case{{other}, 0}}) {
        // The list is global, so each case sets it afresh; the pending folder is then expected at
        // its end, behind the entries that were there.
        g_aTempFolders = c.listed;
        timerStarts = 0;
        const InstallReport report = runInstallationReport(install);
        EXPECT_FALSE(report.folderRemoved);
        EXPECT_EQ(g_aTempFolders, c.listed + QStringList{pending});
        EXPECT_EQ(timerStarts, c.starts) << c.listed.size();
    }
    // Lets the folder be deleted again, so that the retry called by hand below can succeed where
    // the report could not.
    held.release();
    EXPECT_EQ(g_RetryTempFolders(), 0);
    EXPECT_FALSE(QFileInfo::exists(pending));
    // The starter refers to the local timerStarts and must be gone before the test returns, or a
    // later call would write to a variable that no longer exists.
    setTempFolderRetryStarter({});
}

}  // namespace
