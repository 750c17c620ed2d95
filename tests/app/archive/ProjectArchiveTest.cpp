// The pack and unpack cores on a fixture project: a byte-for-byte round trip with long
// names, the upload selection and Driver.cfg, refusals, failures and hostile archives.
#include "DocumentFixture.h"

#include "ArchiveLongNames.h"
#include "PrivateProfile.h"
#include "ProjectArchivePack.h"
#include "ProjectArchiveUnpack.h"
#include "ZipReader.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

#include <sys/stat.h>

namespace {

// Empty for a missing file as well, so comparisons with real content also prove that the file
// exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly alone empties an existing file but keeps its permissions, which matters to the tests
// that check modes.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A repeatable pattern: seed 1 starts 17, 48, 79. Different seeds start at different points, so
// files mixed up with each other do not compare equal.
QByteArray bytesOf(int size, int seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 17) % 253);
    return b;
}

// Relative path -> contents of every file below folder.
QMap<QString, QByteArray> tree(const QString& folder)
{
    // Hidden files are included, folders are not; an empty folder would go unnoticed.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

// Readable and writable by the owner only: no group or other bits.
bool ownerOnly(const QString& path)
{
    // In Qt's flags 0x70 are the group bits and 0x07 the others. Mode 0644 gives 0x44 under the
    // mask and fails; 0600 gives 0. A missing file has no owner bit and fails too.
    const int permissions = QFile::permissions(path).toInt();
    return (permissions & 0x77) == 0 && (permissions & QFileDevice::ReadOwner);
}

// For a symlink the data is the path the link points to.
struct RawEntry {
    QByteArray name, data;
    bool symlink = false;
};

// Writes names byte for byte, so the tests can store backslashes, "..", absolute paths and names
// of any length that the program's own packer might refuse or change.
void rawZip(const QString& path, const QList<RawEntry>& entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    for (const RawEntry& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t i = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0);
        // The upper 16 bits of the external attributes carry the Unix mode, and the link type in
        // it is what makes the entry a symlink.
        if (e.symlink)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// A small project in "work", a program folder with files the project lacks, and a job that packs
// into "out". Tests change single fields of the job before they call the core functions directly,
// without a dialog.
class ProjectArchiveCores : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        root = dir.filePath(QStringLiteral("case"));
        program = root + QStringLiteral("/prog/");
        // The picture and the driver exist in the program folder alone at first, so finding them
        // in the project later proves that packing fetched them.
        put(program + QStringLiteral("Grafic/pic.bmp"), bytesOf(7000, 1));
        put(program + QStringLiteral("Dev/drv.dll"), bytesOf(3000, 2));
        project = root + QStringLiteral("/work/Proj/");
        put(root + QStringLiteral("/work/Proj.mdb"), bytesOf(200000, 3));
        put(project + QStringLiteral("Project.ini"), "[Project]\r\nName=Proj\r\n");
        put(project + QStringLiteral("sub/deeper/data.bin"), bytesOf(50000, 4));
        // One driver line names a real file and two do not, and the password is a text that can be
        // searched for in archives and Output lines.
        put(project + QStringLiteral("Driver.cfg"),
            "[DriverName]\r\nDriver1=drv.dll\r\nDriver2=TCP-Download\r\nDriver3=DUMMY\r\n"
            "[ProjectUpload]\r\nPassword=s3cret\r\n");
        // "Proj\" + 67 characters: exactly 72; one more goes through "@.zip".
        name72 = QStringLiteral("long/") + QString(62, u'a');
        name73 = QStringLiteral("long/") + QString(63, u'b');
        put(project + name72, "seventy-two");
        put(project + name73, "seventy-three");
        job.databasePath = root + QStringLiteral("/work/Proj.mdb");
        job.projectFolder = project;
        job.title = QStringLiteral("Proj");
        job.programFolder = program;
        job.pictures = {QStringLiteral("pic.bmp")};
        job.deviceFolder = QStringLiteral("Dev");
        job.targetFolder = root + QStringLiteral("/out");
    }

    QString root, program, project, name72, name73;
    ProjectPackJob job;
};

// Packs, inspects the archive and its nested part, unpacks it elsewhere and compares the two
// trees. Driver.cfg is judged separately because its password is left out of the archive on
// purpose.
TEST_F(ProjectArchiveCores, AProjectRoundTripsByteForByte)
{
    ProjectPackResult packed;
    ASSERT_EQ(packProjectArchive(job, {}, &packed), PackStatus::Packed);
    const QString archive = root + QStringLiteral("/out/Proj.zip");
    EXPECT_EQ(packed.archivePath, archive);
    EXPECT_EQ(packed.longNames, 1);
    // The picture and the driver file came from the program folder; the download lines did not.
    EXPECT_EQ(readAll(project + QStringLiteral("Grafic/pic.bmp")), bytesOf(7000, 1));
    EXPECT_EQ(readAll(project + QStringLiteral("Dev/drv.dll")), bytesOf(3000, 2));
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("Dev/TCP-Download")));
    // The nested archive is built for packing and must not remain in the project.
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("@.zip")));

    const QString stored72 = QStringLiteral("Proj\\") + QString(name72).replace(u'/', u'\\');
    const QString stored73 = QStringLiteral("Proj\\") + QString(name73).replace(u'/', u'\\');
    // Guards the test's own data: with another length the two checks below would not lie on either
    // side of the limit.
    ASSERT_EQ(stored72.size(), 72);
    EXPECT_TRUE(packed.storedNames.contains(stored72));
    EXPECT_FALSE(packed.storedNames.contains(stored73));
    EXPECT_TRUE(packed.storedNames.contains(QStringLiteral("Proj\\@.zip")));
    EXPECT_TRUE(packed.storedNames.contains(QStringLiteral("Proj.mdb")));

    // The nested archive's list names the long entry with '\' and LF line ends.
    ZipReader zip;
    QString error;
    ASSERT_TRUE(zip.open(archive, &error));
    for (const ZipEntry& e : zip.entries()) {
        // The reader gives names with '/', while storedNames lists them with '\', so the same
        // entry is spelled differently here.
        if (e.name == QLatin1String("Proj/@.zip")) {
            ASSERT_TRUE(zip.extract(e, dir.filePath(QStringLiteral("nested.zip")), &error));
        }
    }
    ZipReader nested;
    ASSERT_TRUE(nested.open(dir.filePath(QStringLiteral("nested.zip")), &error));
    for (const ZipEntry& e : nested.entries()) {
        if (e.name == LongNameListName) {
            ASSERT_TRUE(nested.extract(e, dir.filePath(QStringLiteral("list")), &error));
        }
    }
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("list"))), "[Files]\n0=" + stored73.toUtf8() + "\n");
    // A second opinion from a foreign tool, where it is installed; -t reads the entries and
    // verifies their checksums without writing files.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive}), 0);
    }

    // Unpacked elsewhere, everything comes back in place.
    const QString back = root + QStringLiteral("/back/");
    QDir().mkpath(back);
    // With no folder in the job the files go beside the archive, so the copy decides where the
    // project comes back.
    ASSERT_TRUE(QFile::copy(archive, back + QStringLiteral("Proj.zip")));
    ProjectUnpackResult unpacked;
    ASSERT_EQ(unpackProjectArchive({.archivePath = back + QStringLiteral("Proj.zip")}, {}, &unpacked), UnpackStatus::Unpacked);
    EXPECT_EQ(unpacked.databasePath, back + QStringLiteral("Proj.mdb"));
    EXPECT_EQ(readAll(back + QStringLiteral("Proj.mdb")), readAll(job.databasePath));
    // Read after packing, so it includes the picture and driver that packing copied into the
    // project.
    auto original = tree(project);
    auto restored = tree(back + QStringLiteral("Proj"));
    // The archive's Driver.cfg carries no upload password; the project's keeps it, owner-only.
    EXPECT_FALSE(restored.value(QStringLiteral("Driver.cfg")).contains("Password"));
    EXPECT_TRUE(original.value(QStringLiteral("Driver.cfg")).contains("Password=s3cret"));
    EXPECT_TRUE(ownerOnly(project + QStringLiteral("Driver.cfg")));
    original.remove(QStringLiteral("Driver.cfg"));
    restored.remove(QStringLiteral("Driver.cfg"));
    EXPECT_EQ(restored, original);
    // The map no longer holds Driver.cfg, and the database lies beside the folder, hence the two
    // added.
    EXPECT_EQ(unpacked.restored, original.size() + 2);  // with Driver.cfg and the database
    EXPECT_EQ(unpacked.skipped, 0);
    for (const QString& line : output.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret")));
}

TEST_F(ProjectArchiveCores, UploadModePacksTheSelectionIntoProjectZip)
{
    for (const char* name : {"symbol_a.mdb", "Symbol_St1.MDB", "LNGU_Proj_0.mdb", "Grafic/a.bmp", "Grafic/sub/b.bmp",
                             "other.txt", "sub/symbol_deep.mdb"})
        put(project + QString::fromLatin1(name), name);
    job.mode = PackMode::Upload;
    // Otherwise pic.bmp would be copied into Grafic and join the expected names.
    job.pictures.clear();
    ProjectPackResult packed;
    ASSERT_EQ(packProjectArchive(job, {}, &packed), PackStatus::Packed);
    EXPECT_EQ(packed.archivePath, project + QStringLiteral("Project.zip"));
    QStringList names = packed.storedNames;
    // Both lists are sorted, so the order inside the archive is not part of the check.
    names.sort();
    QStringList expected = {QStringLiteral("Proj.mdb"),
                            QStringLiteral("Proj\\Grafic\\a.bmp"),
                            QStringLiteral("Proj\\Grafic\\sub\\b.bmp"),
                            QStringLiteral("Proj\\LNGU_Proj_0.mdb"),
                            QStringLiteral("Proj\\Project.ini"),
                            QStringLiteral("Proj\\Symbol_St1.MDB"),
                            QStringLiteral("Proj\\sub\\symbol_deep.mdb"),
                            QStringLiteral("Proj\\symbol_a.mdb")};
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("Project.zip")));
    // Makes the next read come from the file on disk instead of a remembered copy.
    PrivateProfile::clearCache();
    PrivateProfile config(project + QStringLiteral("Driver.cfg"), 1252);
    EXPECT_EQ(config.getString(QStringLiteral("ProjectUpload"), QStringLiteral("Projectname")), "Proj");
    EXPECT_EQ(config.getString(QStringLiteral("ProjectUpload"), QStringLiteral("File1")), "Project.zip");
    // The upload entries are added to the same section without losing the password that was there.
    EXPECT_EQ(config.getString(QStringLiteral("ProjectUpload"), QStringLiteral("Password")), "s3cret");
    EXPECT_TRUE(ownerOnly(project + QStringLiteral("Driver.cfg")));
}

TEST_F(ProjectArchiveCores, UploadPasswordIsWrittenOwnerOnly)
{
    // Without the old file the permissions come from writeUploadPassword alone, not from a file
    // that already had them.
    QFile::remove(project + QStringLiteral("Driver.cfg"));
    ASSERT_TRUE(writeUploadPassword(project, QStringLiteral("pw")));
    PrivateProfile::clearCache();
    EXPECT_EQ(PrivateProfile(project + QStringLiteral("Driver.cfg"), 1252)
                  .getString(QStringLiteral("ProjectUpload"), QStringLiteral("Password")),
              "pw");
    EXPECT_TRUE(ownerOnly(project + QStringLiteral("Driver.cfg")));
}

// The password file makes the archive owner-only, also over an older archive that was
// not, and whatever mode the password file itself has.
TEST_F(ProjectArchiveCores, AnArchiveHoldingThePasswordFileIsOwnerOnly)
{
    // With this mask a new file would normally be readable by everyone, so 0600 cannot come about
    // by chance. The mask applies to the whole process, so the old one is kept to be set again.
    const mode_t umaskBefore = ::umask(022);
    const QString archive = root + QStringLiteral("/out/Proj.zip");
    for (const mode_t passwordMode : {mode_t(0600), mode_t(0644)}) {
        SCOPED_TRACE(passwordMode);
        put(project + QStringLiteral("PASSWORD.DAT"), "Users\r\nadmin;secret;9;01.01.2026\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(project + QStringLiteral("PASSWORD.DAT")).constData(), passwordMode), 0);
        put(archive, "an older archive");
        // After the first round the archive is already 0600 and rewriting keeps that, so the open
        // mode has to be set again.
        ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0644), 0);
        ProjectPackResult packed;
        ASSERT_EQ(packProjectArchive(job, {}, &packed), PackStatus::Packed);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(archive).constData(), &st), 0);
        // The mask removes the file type bits that stat returns along with the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(umaskBefore);
}

// An archive inside the project would become part of what is packed the next time. One target ends
// with a slash and one does not, and both must be recognised.
TEST_F(ProjectArchiveCores, TheProjectFolderAndBelowAreRefused)
{
    for (const QString& target : {project, project + QStringLiteral("sub/deeper")}) {
        prompts.clear();
        job.targetFolder = target;
        EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Refused) << str(target);
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts()[0].caption.contains(QStringLiteral("5648")));
    }
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("Proj.zip")));
    // A sibling whose name starts like the project is another folder.
    job.targetFolder = root + QStringLiteral("/work/Proj2");
    // "work/Proj2" begins with "work/Proj", so a plain comparison of beginnings would refuse it.
    // The folder is created first to keep the question about a missing folder out of this check.
    QDir().mkpath(job.targetFolder);
    EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Packed);
}

// The same job runs twice, so the folder's existence depends on the answer alone.
TEST_F(ProjectArchiveCores, AMissingFolderIsCreatedOnlyAfterYes)
{
    job.targetFolder = root + QStringLiteral("/new/folder");
    prompts.answer(Answer::No);
    EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(job.targetFolder));
    prompts.answer(Answer::Yes);
    EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Packed);
    EXPECT_TRUE(QFileInfo::exists(job.targetFolder + QStringLiteral("/Proj.zip")));
}

// Two kinds of files are left out: those listed in leaveOut and those whose names show an
// unfinished step. The hidden file without such a pattern must stay in, so a leading dot alone is
// no reason.
TEST_F(ProjectArchiveCores, TheSessionsBackupsAndWhatStoppedProgramsLeftStayOut)
{
    put(project + QStringLiteral("Backup_Project.ini"), "[Project]\r\nName=Backup\r\n");
    put(project + QStringLiteral("sub/.data.bin.unpacking"), "half");
    put(project + QStringLiteral(".Project.ini.old-0123abcd"), "kept");
    put(project + QStringLiteral(".Project.ini.0123456789ab.tmp"), "copy");
    put(project + QStringLiteral(".hidden.cfg"), "the engineer's own");
    // Full paths are expected here. The first file does not exist in this fixture, and listing it
    // does no harm.
    job.leaveOut = {root + QStringLiteral("/work/Backup_Proj.mdb"), project + QStringLiteral("Backup_Project.ini")};
    ProjectPackResult packed;
    ASSERT_EQ(packProjectArchive(job, {}, &packed), PackStatus::Packed);
    for (const QString& name : packed.storedNames) {
        EXPECT_FALSE(name.contains(QStringLiteral("Backup_"))) << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral(".unpacking"))) << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral(".old-"))) << name.toStdString();
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
    }
    EXPECT_TRUE(packed.storedNames.contains(QStringLiteral("Proj\\.hidden.cfg")));
    EXPECT_TRUE(packed.storedNames.contains(QStringLiteral("Proj\\Project.ini")));
    // The archive is put in place whole: nothing of its making stays beside it.
    EXPECT_EQ(QDir(job.targetFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Proj.zip")});
}

// The missing database makes packing fail, and no half-written archive or temporary file, hidden
// ones included, may be left in the target folder.
TEST_F(ProjectArchiveCores, AFailedCreationLeavesNoArchiveAndSaysSo)
{
    QFile::remove(job.databasePath);
    EXPECT_EQ(packProjectArchive(job, {}, nullptr), PackStatus::Failed);
    EXPECT_TRUE(QDir(job.targetFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(linesWith(QStringLiteral("could not be written")), 1);
}

// Tries both sides of the limit: the name of 72 characters is unpacked, the one of 73 is skipped,
// counted and reported.
TEST_F(ProjectArchiveCores, LongNamesOnUnpackAreSkippedAndCounted)
{
    const QString archive = root + QStringLiteral("/in/Long.zip");
    rawZip(archive, {{QByteArray(73, 'x'), "skip"}, {QByteArray(72, 'y'), "keep"}});
    ProjectUnpackResult result;
    ASSERT_EQ(unpackProjectArchive({.archivePath = archive}, {}, &result), UnpackStatus::Unpacked);
    EXPECT_EQ(readAll(root + QStringLiteral("/in/") + QString(72, u'y')), "keep");
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/in/") + QString(73, u'x')));
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(linesWith(QStringLiteral("is longer than 72 characters")), 1);      // 5650
    // The full stop makes the search match the line for the entry and the closing summary.
    EXPECT_EQ(linesWith(QStringLiteral("longer than 72 characters.")), 2);        // and 5649
    EXPECT_EQ(linesWith(QStringLiteral("\t1 files restored.")), 1);

    // Only long names: nothing to do.
    rawZip(archive, {{QByteArray(80, 'x'), "skip"}});
    // With its single entry skipped the archive has nothing to unpack, and the result is Cancelled
    // although the archive could be read.
    EXPECT_EQ(unpackProjectArchive({.archivePath = archive}, {}, &result), UnpackStatus::Cancelled);
}

TEST_F(ProjectArchiveCores, AnArchiveWithoutEntriesCancels)
{
    const QString archive = root + QStringLiteral("/in/Empty.zip");
    // Just the end record of the ZIP format, a 4-byte signature and 18 zero bytes: a valid archive
    // with no entries.
    put(archive, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    const auto before = QFile::permissions(archive);
    EXPECT_EQ(unpackProjectArchive({.archivePath = archive}, {}, nullptr), UnpackStatus::Cancelled);
    EXPECT_EQ(QFile::permissions(archive), before);
    // The archive is the single thing left in its folder, so no staging folder remained.
    EXPECT_EQ(QDir(root + QStringLiteral("/in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    // An unreadable archive is a failure with a message, in contrast to the empty one before.
    put(archive, "garbage");
    EXPECT_EQ(unpackProjectArchive({.archivePath = archive}, {}, nullptr), UnpackStatus::Failed);
    EXPECT_EQ(linesWith(QStringLiteral("could not be read")), 1);
}

// Each case tries to write to "victim" by another route. One entry is refused, the harmless one
// beside it is still unpacked, and nothing appears outside.
TEST_F(ProjectArchiveCores, HostileArchivesWriteNothingOutsideTheirFolder)
{
    // Archives unpack in "in/a/<label>/", three folders below root, so "../../../victim/dotdot"
    // would land exactly here. Writing to another place would escape this check.
    const QString outside = root + QStringLiteral("/victim");
    struct Case {
        const char* label;
        QList<RawEntry> entries;
    };
    // A nested "@.zip" whose list points two folders up.
    const QString nestedPath = root + QStringLiteral("/nested.zip");
    rawZip(nestedPath, {{"0.@@@", "evil"}, {"Files.@@@", "[Files]\n0=..\\..\\..\\victim\\nested\n"}});
    const QByteArray nested = readAll(nestedPath);
    const QList<Case> cases = {
        {"dotdot", {{"../../../victim/dotdot", "evil"}}},
        {"backslash dotdot", {{"Evil\\..\\..\\..\\..\\victim\\back", "evil"}}},
        {"absolute", {{(outside + QStringLiteral("/absolute")).toUtf8(), "evil"}}},
        {"drive", {{"C:\\victim\\drive", "evil"}}},
        {"symlink", {{"Evil/link", outside.toUtf8(), true}}},
        {"nested list", {{"Evil\\@.zip", nested}}},
    };
    for (const Case& c : cases) {
        output.lines.clear();
        const QString folder = root + QStringLiteral("/in/a/") + QString::fromLatin1(c.label) + u'/';
        QList<RawEntry> entries = c.entries;
        // Placed after the bad entry, so its arrival shows that a refusal does not end the import.
        entries.append(RawEntry{"Evil.mdb", "fine"});
        rawZip(folder + QStringLiteral("Evil.zip"), entries);
        ProjectUnpackResult result;
        EXPECT_EQ(unpackProjectArchive({.archivePath = folder + QStringLiteral("Evil.zip")}, {}, &result), UnpackStatus::Unpacked)
            << c.label;
        EXPECT_EQ(result.refused, 1) << c.label;
        EXPECT_EQ(readAll(folder + QStringLiteral("Evil.mdb")), "fine") << c.label;
        EXPECT_FALSE(QFileInfo::exists(outside)) << c.label;
        // On Linux "C:" is an ordinary name, so the drive path must not turn into a folder inside
        // the target either.
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("C:"))) << c.label;
        // One line per refused entry: it must be reported, and not twice.
        int errors = 0;
        for (const QString& line : output.lines)
            errors += line.contains(QStringLiteral("skipped: it"));
        EXPECT_EQ(errors, 1) << c.label;
    }
}

}  // namespace
