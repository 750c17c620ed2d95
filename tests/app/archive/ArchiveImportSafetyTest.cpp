// An archive import never costs a project its saved state: a project another program holds
// is left alone whatever the archive is called, a database entry that is none replaces
// nothing, and an import that fails half way, or is killed, leaves every file old or new.
#include "ChildProcess.h"
#include "DocumentFixture.h"
#include "FileSizeLimit.h"

#include "ArchiveLongNames.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "ProjectArchiveUnpack.h"
#include "ProjectSafety.h"
#include "UnpackStaging.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <zip.h>

namespace {

// The tests look the wording up by these numbers through firstWords, so they follow the text table
// instead of repeating its sentences.
constexpr unsigned TextHeldElsewhere = 53840;
constexpr unsigned TextStopped = 53888;
constexpr unsigned TextNoDatabase = 80871;
constexpr unsigned TextNoRoom = 80875;

// The holding process runs its own SetUp with its own folders. These two environment variables
// tell it which database of the parent to hold and where the marker files are exchanged.
const char* const HeldProject = "VISTREL_ARCHIVE_HELD_PROJECT";
const char* const HeldMarkers = "VISTREL_ARCHIVE_HELD_MARKERS";

// A missing or unreadable file gives an empty array, the same as an empty file. Where the
// difference matters, the tests check existence or compare everythingBelow.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing folders and replaces an existing file. A failed open records a fatal failure but
// leaves just this helper; the calling test goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A small project database with one row telling which it is.
QByteArray database(const QString& scratch, const QString& label)
{
    // The scratch path is reused, so an older file goes first and each database starts from
    // nothing.
    QFile::remove(scratch);
    {
        // The inner block closes the database before the file is read; reading it while still open
        // could miss pages not yet written.
        dao::Error error;
        auto db = dao::Database::create(scratch, &error);
        EXPECT_TRUE(db) << qPrintable(error.message);
        if (!db)
            return {};
        // The label goes into the statement as it is, so it must not contain a single quote.
        const QByteArray sql = "CREATE TABLE \"Which\" (\"x\" TEXT); INSERT INTO \"Which\" VALUES ('" + label.toUtf8() + "')";
        EXPECT_TRUE(db->execute(sql, &error)) << qPrintable(error.message);
    }
    const QByteArray bytes = bytesOf(scratch);
    QFile::remove(scratch);
    return bytes;
}

// Entries stored without compression, in the order given.
void storedZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    int code = 0;
    // ZIP_TRUNCATE drops an older archive at the same path, which lets a loop write its variants
    // to one name.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
        // zip_close. The entries must therefore stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        // Without compression the entry's bytes stand in the archive unchanged, so a test can
        // search for them there and alter one.
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // Nothing is written before this call, so write errors show up here and not while adding.
    ASSERT_EQ(zip_close(z), 0);
}

// Every file and folder below a folder, hidden ones too, with the bytes of the files.
QMap<QString, QByteArray> everythingBelow(const QString& folder)
{
    // Taken before and after an import, two such maps are equal only if no path was added or lost
    // and no file content changed. Times and permissions are not compared.
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders get a fixed marker as their value, so an empty folder left behind by a failed
        // import also makes the maps differ.
        found.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<folder>") : bytesOf(path));
    }
    return found;
}

// Each test starts with an old Demo project in target and the bytes of a new one to import.
// Refused imports are judged by comparing everythingBelow(target) before and after, together with
// the prompts and Output lines.
class ArchiveImportSafety : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Ends with a slash because the tests append file names directly.
        target = dir.filePath(QStringLiteral("work")) + u'/';
        scratch = dir.filePath(QStringLiteral("scratch.mdb"));
        // Both databases have the same table and differ in the label of one row, so a byte
        // comparison tells which one is in place.
        oldProject = database(scratch, QStringLiteral("old"));
        newProject = database(scratch, QStringLiteral("new"));
        put(target + QStringLiteral("Demo.mdb"), oldProject);
        put(target + QStringLiteral("Demo/Project.ini"), "[Project]\r\nName=old\r\n");
    }
    int promptsWith(const QString& text) const
    {
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.text.contains(text);
        return n;
    }
    // Takes the fixed words between the first and second "%s", at most 24 characters, since the
    // inserted values vary. From "File %s is in use by %s" it gives " is in use by ". A text
    // without "%s" would give an empty string, which every prompt contains.
    static QString firstWords(unsigned id) { return loadText(id).section(QStringLiteral("%s"), 1, 1).left(24); }
    // Added to failed checks: prompts with their kind first, then the Output lines.
    QString trace() const
    {
        QString all;
        for (const auto& p : prompts.prompts())
            all += p.kind + u':' + p.text + u'\n';
        return all + output.lines.join(u'\n');
    }

    QString target, scratch;
    QByteArray oldProject, newProject;
};

// The other program's part: holds the project as an open project does, until released.
class ArchiveHoldChild : public ArchiveImportSafety {};

}  // namespace

// The DISABLED_ prefix keeps this out of a normal GoogleTest run, where the environment variables
// are not set. The tests below start it by name in a second process.
TEST_F(ArchiveHoldChild, DISABLED_HoldsTheProjectUntilReleased)
{
    dao::Error error;
    auto db = dao::Database::open(qEnvironmentVariable(HeldProject), &error);
    ASSERT_TRUE(db) << qPrintable(error.message);
    ASSERT_TRUE(db->hold(&error)) << qPrintable(error.message);
    const QString markers = qEnvironmentVariable(HeldMarkers);
    // The marker is written after the hold has succeeded, so a parent that sees it can rely on the
    // project being held.
    safetychild::touch(markers + QStringLiteral("/ready"));
    // db lives until the end of the test, so waiting here is what keeps the hold in force.
    ASSERT_TRUE(safetychild::waitForParent(markers + QStringLiteral("/release")));
}

// First an import into the held project must fail and change nothing; after the release the same
// archive must go in. The archive's name differs from the project's, so the hold has to be looked
// for under Demo.mdb.
TEST_F(ArchiveImportSafety, ARenamedArchiveLeavesAProjectAnotherProgramHolds)
{
    // Demo packed, then renamed: its entries still write Demo.mdb and Demo\.
    const QString archive = target + QStringLiteral("Renamed.zip");
    storedZip(archive, {{"Demo.mdb", newProject}, {"Demo/Project.ini", "[Project]\r\nName=new\r\n"},
                        {"Demo/Grafic/pump.bmp", "BM"}});
    const auto before = everythingBelow(target);
    // The markers lie beside target, not in it; otherwise they would show up in the comparison
    // with the earlier snapshot.
    const QString markers = dir.filePath(QStringLiteral("markers"));
    ASSERT_TRUE(QDir().mkpath(markers));
    QProcess holder;
    QProcessEnvironment env;
    env.insert(QLatin1String(HeldProject), target + QStringLiteral("Demo.mdb"));
    env.insert(QLatin1String(HeldMarkers), markers);
    safetychild::start(holder, QStringLiteral("ArchiveHoldChild.DISABLED_HoldsTheProjectUntilReleased"), env, false);
    ASSERT_TRUE(safetychild::waitForMarker(holder, markers + QStringLiteral("/ready"))) << holder.readAll().toStdString();

    prompts.answer(Answer::Yes);  // "replace?" comes only after the hold was asked
    // An empty folder means the archive's own folder, here target. The false asks before
    // replacing; later calls pass true and replace without that question.
    EXPECT_EQ(unpackProjectArchive({archive, QString(), false}, {}, nullptr), UnpackStatus::Failed);
    EXPECT_EQ(promptsWith(firstWords(TextHeldElsewhere)), 1) << str(trace());
    // No line may report restored files, since nothing was put in place.
    EXPECT_EQ(linesWith(QStringLiteral("restored")), 0) << str(trace());
    EXPECT_EQ(everythingBelow(target), before);

    safetychild::touch(markers + QStringLiteral("/release"));
    ASSERT_TRUE(holder.waitForFinished(60000));
    // The child's own assertions end in its exit code, so a hold that failed over there is noticed
    // here.
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAll().toStdString();

    // Let go, the archive's project takes its place, and the backups a stopped session
    // left of the old one go with it.
    const QString leftBackup = target + g_strBackupPrefix + QStringLiteral("Demo.mdb");
    put(leftBackup, oldProject);
    prompts.clear();
    ProjectUnpackResult result;
    EXPECT_EQ(unpackProjectArchive({archive, QString(), true}, {}, &result), UnpackStatus::Unpacked) << str(trace());
    EXPECT_EQ(result.databasePath, target + QStringLiteral("Demo.mdb"));
    EXPECT_EQ(bytesOf(target + QStringLiteral("Demo.mdb")), newProject);
    EXPECT_FALSE(QFileInfo::exists(leftBackup));
    // The dialog uses this list to close open projects. It names Demo.mdb although the archive is
    // called Renamed.zip.
    EXPECT_EQ(projectsAnArchiveWrites(archive, QString()), QStringList{target + QStringLiteral("Demo.mdb")});
}

// Entry names can reach the same file by different spellings. If the check for a hold compared
// them literally, "./Demo.mdb" would slip past it and still be written over Demo.mdb.
TEST_F(ArchiveImportSafety, AProjectAnotherProgramHoldsIsFoundHoweverTheEntryIsSpelled)
{
    const QString database = target + QStringLiteral("Demo.mdb");
    // What a stopped session of the holder left: its way back.
    const QString leftBackup = target + g_strBackupPrefix + QStringLiteral("Demo.mdb");
    put(leftBackup, oldProject);
    const QString markers = dir.filePath(QStringLiteral("markers"));
    ASSERT_TRUE(QDir().mkpath(markers));
    QProcess holder;
    QProcessEnvironment env;
    env.insert(QLatin1String(HeldProject), database);
    env.insert(QLatin1String(HeldMarkers), markers);
    safetychild::start(holder, QStringLiteral("ArchiveHoldChild.DISABLED_HoldsTheProjectUntilReleased"), env, false);
    ASSERT_TRUE(safetychild::waitForMarker(holder, markers + QStringLiteral("/ready"))) << holder.readAll().toStdString();

    const QString archive = dir.filePath(QStringLiteral("Renamed.zip"));
    // Three spell the database with extra dots, slashes or a backslash. The fourth holds no
    // database at all, just a file of the Demo folder, and still counts as writing to that
    // project.
    const QList<QList<std::pair<QByteArray, QByteArray>>> spellings = {
        {{"./Demo.mdb", newProject}},
        {{".\\Demo.mdb", newProject}},
        {{".//Demo.mdb", newProject}},
        {{"./Demo/./Project.ini", "[Project]\r\nName=new\r\n"}},
    };
    for (const auto& entries : spellings) {
        SCOPED_TRACE(entries[0].first.constData());
        // Prompts and lines are counted per spelling, so both records are emptied each time.
        prompts.clear();
        output.lines.clear();
        storedZip(archive, entries);
        // The dialog closes this program's own open projects by the same rule.
        EXPECT_EQ(projectsAnArchiveWrites(archive, target), QStringList{database});
        const auto before = everythingBelow(target);
        prompts.answer(Answer::Yes);
        EXPECT_EQ(unpackProjectArchive({archive, target, false}, {}, nullptr), UnpackStatus::Failed);
        // A Yes is waiting, yet one prompt means that the replace question never came: the hold
        // ends the import before it.
        ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
        EXPECT_TRUE(prompts.prompts()[0].text.contains(firstWords(TextHeldElsewhere))) << str(trace());
        EXPECT_EQ(linesWith(QStringLiteral("restored")), 0) << str(trace());
        EXPECT_EQ(everythingBelow(target), before);
    }
    safetychild::touch(markers + QStringLiteral("/release"));
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAll().toStdString();

    // Let go: the replace question names the project as it is, and its backups go.
    storedZip(archive, spellings[0]);
    prompts.clear();
    prompts.answer(Answer::Yes);
    ProjectUnpackResult result;
    EXPECT_EQ(unpackProjectArchive({archive, target, false}, {}, &result), UnpackStatus::Unpacked) << str(trace());
    ASSERT_FALSE(prompts.prompts().isEmpty());
    // The question must show the cleaned path, with no "/./" taken over from the entry name.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QDir::toNativeSeparators(database))) << str(trace());
    EXPECT_FALSE(prompts.prompts()[0].text.contains(QStringLiteral("/./"))) << str(trace());
    EXPECT_EQ(result.databasePath, database);
    EXPECT_EQ(bytesOf(database), newProject);
    EXPECT_FALSE(QFileInfo::exists(leftBackup));
}

// A journal unpacked next to a database would be applied to it when the engine next opens it. Such
// entries are left out wherever they stand, while the other files of the archive go in.
TEST_F(ArchiveImportSafety, ADatabaseJournalIsNeverUnpacked)
{
    // The head of a journal the engine would roll into the database beside it.
    const QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + QByteArray(4088, '\x11');
    const QString archive = dir.filePath(QStringLiteral("Plant.zip"));

    // Alone, nothing at all is unpacked, and the Output window says why.
    storedZip(archive, {{"Demo.mdb-journal", journal}});
    auto before = everythingBelow(target);
    // With its one entry left out nothing remains to write. That counts as cancelled, not failed,
    // and raises no prompt.
    EXPECT_EQ(unpackProjectArchive({archive, target, false}, {}, nullptr), UnpackStatus::Cancelled) << str(trace());
    EXPECT_TRUE(prompts.prompts().isEmpty()) << str(trace());
    EXPECT_EQ(linesWith(QStringLiteral("\"Demo.mdb-journal\"")), 1) << str(trace());
    EXPECT_EQ(linesWith(QStringLiteral("restored")), 0) << str(trace());
    EXPECT_EQ(everythingBelow(target), before);

    // Beside other files, at any depth, in any letter case and folder spelling, and among
    // the long names that come back from the nested archive; the rest is unpacked.
    const QString longFolder = QStringLiteral("Demo\\") + QString(60, u'f');
    const QString nested = dir.filePath(QStringLiteral("nested.zip"));
    storedZip(nested, {{"Files.@@@", "[Files]\n0=" + longFolder.toUtf8() + "\\lngu1.mdb-journal\n1=" +
                                         longFolder.toUtf8() + "\\picture.bmp\n"},
                       {"0.@@@", journal},
                       {"1.@@@", "BM long"}});
    const QList<std::pair<QByteArray, QByteArray>> entries = {
        {"Demo/Project.ini", "[Project]\r\nName=new\r\n"},
        {"./DEMO.MDB-JOURNAL", journal},
        {"Demo\\symbol_1.mdb-Wal", journal},
        {"Demo//Sub/./lngu01.mdb-SHM", journal},
        {"Demo/Grafic/pump.bmp", "BM"},
        {"Demo/@.zip", bytesOf(nested)},
    };
    storedZip(archive, entries);
    // The first half already produced lines, and the counts below expect exactly one per name.
    output.lines.clear();
    ProjectUnpackResult result;
    EXPECT_EQ(unpackProjectArchive({archive, target, true}, {}, &result), UnpackStatus::Unpacked) << str(trace());
    for (const char* name : {"\"./DEMO.MDB-JOURNAL\"", "\"Demo\\symbol_1.mdb-Wal\"", "\"Demo//Sub/./lngu01.mdb-SHM\"",
                             "lngu1.mdb-journal\""})
        EXPECT_EQ(linesWith(QString::fromUtf8(name)), 1) << name << str(trace());
    // Project.ini, pump.bmp and picture.bmp. The four journals and the nested archive itself are
    // not counted.
    EXPECT_EQ(result.restored, 3) << str(trace());
    const auto after = everythingBelow(target);
    // Looks at what is on disk, whatever was reported: no path below target may end in a journal,
    // wal or shm suffix in any letter case.
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_FALSE(QRegularExpression(QStringLiteral("-(journal|wal|shm)$"), QRegularExpression::CaseInsensitiveOption)
                         .match(it.key())
                         .hasMatch())
            << str(it.key());
    EXPECT_EQ(after.value(QStringLiteral("Demo/Project.ini")), "[Project]\r\nName=new\r\n");
    EXPECT_EQ(after.value(QStringLiteral("Demo/Grafic/pump.bmp")), "BM");
    // The list spells the folder with backslashes, while the snapshot's keys use forward slashes.
    EXPECT_EQ(after.value(QString(longFolder).replace(u'\\', u'/') + QStringLiteral("/picture.bmp")), "BM long");
    // The archive brought no database, so the old one must be untouched.
    EXPECT_EQ(after.value(QStringLiteral("Demo.mdb")), oldProject);
}

// Tries the limit from both sides: one byte too few is refused with nothing written, exactly
// enough is accepted.
TEST_F(ArchiveImportSafety, FilesThatDoNotFitAreRefusedBeforeAnythingIsWritten)
{
    const QString archive = dir.filePath(QStringLiteral("Demo.zip"));
    const QByteArray picture(70000, 'p');
    storedZip(archive, {{"Demo.mdb", newProject}, {"Demo/Grafic/pump.bmp", picture}, {"Demo/Grafic/", ""}});
    // The sum of the unpacked sizes; the folder entry adds nothing.
    const quint64 needed = quint64(newProject.size() + picture.size());
    const auto before = everythingBelow(target);
    ProjectUnpackJob job{archive, target, true};
    // Sets the free space for the job, so the result does not depend on the disk the test runs on.
    job.freeSpace = needed - 1;
    EXPECT_EQ(unpackProjectArchive(job, {}, nullptr), UnpackStatus::Failed);
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    const QString said = prompts.prompts()[0].text;
    EXPECT_TRUE(said.contains(firstWords(TextNoRoom))) << str(said);
    EXPECT_TRUE(said.contains(QString::number(needed))) << str(said);
    EXPECT_TRUE(said.contains(QString::number(needed - 1))) << str(said);
    EXPECT_EQ(everythingBelow(target), before);

    prompts.clear();
    job.freeSpace = needed;
    EXPECT_EQ(unpackProjectArchive(job, {}, nullptr), UnpackStatus::Unpacked) << str(trace());
    EXPECT_EQ(bytesOf(target + QStringLiteral("Demo.mdb")), newProject);
}

// A reader that trusts the stream would write 32 MiB before the checksum failed. The file size
// limit turns such a run into a different error, so the "damaged" text shows that the entry was
// stopped by its declared size.
TEST_F(ArchiveImportSafety, AnEntryLargerThanItDeclaresIsRefusedAsDamaged)
{
    // 32 MiB of zeros that say they are 1000 bytes: the checksum would tell only at the end.
    const QString archive = dir.filePath(QStringLiteral("Demo.zip"));
    const QByteArray zeros(32 << 20, '\0');
    {
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_TRUE(z);
        zip_source_t* s = zip_source_buffer(z, zeros.constData(), zip_uint64_t(zeros.size()), 0);
        // Left at the default compression, unlike storedZip: the zeros shrink below 1 MiB, which
        // the size check further down confirms.
        ASSERT_GE(zip_file_add(z, "Demo/Grafic/pump.bmp", s, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    QByteArray bytes = bytesOf(archive);
    ASSERT_LT(bytes.size(), 1 << 20);
    // Writes 1000 as four bytes, lowest first: e8 03 00 00. The first check catches a header that
    // indexOf did not find, which would be -1.
    const auto declare = [&](qsizetype header, int offset) {
        ASSERT_GE(header, 0);
        const quint32 size = 1000;
        for (int i = 0; i < 4; ++i)
            bytes[header + offset + i] = char((size >> (8 * i)) & 0xff);
    };
    // In the ZIP format the unpacked size stands 22 bytes into the local header and 24 bytes into
    // the central one. Both are changed so that they agree whichever one is read.
    declare(bytes.indexOf(QByteArray("PK\3\4")), 22);
    declare(bytes.indexOf(QByteArray("PK\1\2")), 24);
    put(archive, bytes);
    const auto before = everythingBelow(target);

    // No file may grow past 4 MiB meanwhile: the entry stops at its declared size.
    FileSizeLimit limit(4 << 20);
    ASSERT_TRUE(limit.held());
    EXPECT_EQ(unpackProjectArchive({archive, target, true}, {}, nullptr), UnpackStatus::Failed);
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    const QString said = prompts.prompts()[0].text;
    EXPECT_TRUE(said.contains(QStringLiteral("pump.bmp"))) << str(said);
    EXPECT_TRUE(said.contains(QStringLiteral("damaged"))) << str(said);
    EXPECT_EQ(everythingBelow(target), before);
}

// Each row becomes the Demo.mdb of an archive. A refused one must leave target as it was and name
// both the entry and the reason.
TEST_F(ArchiveImportSafety, ADatabaseEntryThatIsNoDatabaseReplacesNothing)
{
    QByteArray cutShort = database(scratch, QStringLiteral("long"));
    {
        // A table of a few pages, cut after its first pages.
        put(scratch, cutShort);
        // database() deleted its scratch file, so the bytes are written back before the table is
        // added.
        dao::Error error;
        auto db = dao::Database::open(scratch, &error);
        ASSERT_TRUE(db);
        // 40000 bytes need about ten pages of 4096, so keeping 8192 bytes of the file surely cuts
        // into the table.
        ASSERT_TRUE(db->execute("CREATE TABLE \"Big\" (\"x\" BLOB); INSERT INTO \"Big\" VALUES (zeroblob(40000))", &error));
    }
    cutShort = bytesOf(scratch).left(2 * 4096);
    // The length is given because the literal contains zero bytes, where the text would otherwise
    // end: 4 + 15 + 1 = 20.
    const QByteArray jet = QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(1, '\1') + QByteArray(4000, '\0');
    struct Case {
        const char* label;
        QByteArray entry;
        const char* reason;  // empty: accepted
    };
    const Case cases[] = {
        {"empty", QByteArray(), "the file is empty"},
        {"random bytes", QByteArray(5000, '\x5a'), "its format is unknown"},
        {"Access 2007", QByteArray("\0\1\0\0Standard ACE DB\0", 20) + QByteArray(4000, '\0'), "its format is unknown"},
        {"cut short", cutShort, ""},
        {"Jet", jet, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prompts.clear();
        output.lines.clear();
        const QString archive = target + QStringLiteral("Demo.zip");
        // Project.ini comes before the database. If the check waited until the database's turn,
        // the ini file would already have been replaced.
        storedZip(archive, {{"Demo/Project.ini", "[Project]\r\nName=new\r\n"}, {"Demo.mdb", c.entry}});
        // Taken after storedZip, because the archive itself lies in target.
        const auto before = everythingBelow(target);
        const UnpackStatus status = unpackProjectArchive({archive, QString(), true}, {}, nullptr);
        // A null reason marks the accepted row. The old database is put back afterwards, so rows
        // can be added or reordered without affecting each other.
        if (!c.reason) {
            EXPECT_EQ(status, UnpackStatus::Unpacked) << str(trace());
            EXPECT_EQ(bytesOf(target + QStringLiteral("Demo.mdb")), c.entry);
            put(target + QStringLiteral("Demo.mdb"), oldProject);
            continue;
        }
        EXPECT_EQ(status, UnpackStatus::Failed);
        ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
        const QString said = prompts.prompts()[0].text;
        EXPECT_TRUE(said.contains(firstWords(TextNoDatabase))) << str(said);
        EXPECT_TRUE(said.contains(QStringLiteral("\"Demo.mdb\""))) << str(said);
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << str(said);
        EXPECT_EQ(linesWith(QStringLiteral("restored")), 0) << str(trace());
        EXPECT_EQ(everythingBelow(target), before);
    }
}

// The damaged picture stands between good entries, two before it and one after. None of them may
// reach the project, so contents have to be checked before the first file is replaced.
TEST_F(ArchiveImportSafety, ADamagedEntryWritesNothingOfTheArchive)
{
    const QByteArray damaged = "a picture whose bytes change on the way";
    const QString archive = target + QStringLiteral("Demo.zip");
    storedZip(archive, {{"Demo/Project.ini", "[Project]\r\nName=new\r\n"},
                        {"Demo/Added.txt", "added"},
                        {"Demo/Grafic/pump.bmp", damaged},
                        {"Demo.mdb", newProject}});
    QByteArray bytes = bytesOf(archive);
    const qsizetype at = bytes.indexOf(damaged);
    ASSERT_GT(at, 0);
    // Turns "a picture" into "a picXure" in the stored data and leaves the checksum alone. The
    // size still fits, so just the content gives it away.
    bytes[at + 5] = 'X';  // the stored checksum no longer fits
    put(archive, bytes);
    const auto before = everythingBelow(target);

    EXPECT_EQ(unpackProjectArchive({archive, QString(), true}, {}, nullptr), UnpackStatus::Failed);
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(firstWords(TextStopped))) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("pump.bmp"))) << str(trace());
    EXPECT_EQ(everythingBelow(target), before);
}

// Here the contents are sound and the failure comes while files are being moved into place, so
// what was already moved has to be undone.
TEST_F(ArchiveImportSafety, AFailedMoveInPutsBackEveryFileItReplaced)
{
    // "Demo/Zone" is a folder here and a file in the archive: it cannot take its place.
    put(target + QStringLiteral("Demo/Zone/keep.txt"), "kept");
    const QString archive = target + QStringLiteral("Demo.zip");
    storedZip(archive, {{"Demo.mdb", newProject},
                        {"Demo/Project.ini", "[Project]\r\nName=new\r\n"},
                        {"Demo/New/Added.txt", "added"},
                        {"Demo/Zone", "a file"}});
    // Covers both kinds of undoing: Project.ini must get its old content back, and Demo/New,
    // created for Added.txt, must disappear.
    const auto before = everythingBelow(target);

    EXPECT_EQ(unpackProjectArchive({archive, QString(), true}, {}, nullptr), UnpackStatus::Failed);
    ASSERT_EQ(prompts.prompts().size(), 1) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(firstWords(TextStopped))) << str(trace());
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Zone"))) << str(trace());
    EXPECT_EQ(linesWith(QStringLiteral("restored")), 0) << str(trace());
    // Project.ini went in before and came back out; the new folder went again.
    EXPECT_EQ(everythingBelow(target), before);
}

// Two folders are made by hand as a killed import would leave them, one with a file named "held"
// and one without. A third belongs to a live UnpackStaging. Having the file is thus not enough to
// be kept.
TEST_F(ArchiveImportSafety, AStagingFolderAKillLeftGoesWithTheNextOpenOneInUseStays)
{
    put(target + QStringLiteral(".Renamed.unpack-0123abcd/files/Demo.mdb"), newProject);
    put(target + QStringLiteral(".Renamed.unpack-0123abcd/held"), QByteArray());
    put(target + QStringLiteral(".Renamed.unpack-4567cdef/files/Demo/Project.ini"), "half");
    // Kept in a unique_ptr so that the test can end it while the rest is still being checked.
    auto running = std::make_unique<UnpackStaging>(target, QStringLiteral("Demo"));
    ASSERT_TRUE(running->isValid()) << str(running->error());
    put(running->files() + QStringLiteral("Demo.mdb"), newProject);

    // The leftovers are named after Renamed, yet the call for Demo.mdb removes both: the cleanup
    // goes by the folder, not by the project's name.
    EXPECT_EQ(RemoveStaleTemporaries(target + QStringLiteral("Demo.mdb")), 2);
    EXPECT_EQ(QDir(target).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QDir(running->folder()).dirName(), QStringLiteral("Demo")}));
    // Destroying the object removes its folder, so only the project's own folder is left.
    running.reset();
    EXPECT_EQ(QDir(target).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Demo")});
    EXPECT_EQ(bytesOf(target + QStringLiteral("Demo.mdb")), oldProject);
}
