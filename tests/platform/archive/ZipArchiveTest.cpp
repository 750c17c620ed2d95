// The archive layer: stored names in and out (UTF-8, CP437, '\'), data round trips,
// symbolic links and broken archives recognised, and other tools agreeing with us.
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

namespace {

// A missing file and an empty one both give an empty array, so comparing with non-empty bytes also
// proves that the file is there.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first because QFile creates the file but not its folders. A failed
// ASSERT_TRUE returns from this helper alone, not from the calling test. The bytes reach the disk
// at the latest when f is destroyed at the end.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The same size and seed give the same bytes on each run. The modulo is taken before the XOR: with
// seed 1, index 0 gives 1, and index 32 gives 225 ^ 1 = 224. The shifted index keeps the pattern
// from simply repeating every 251 bytes.
QByteArray sample(int size, int seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) % 251 ^ (i >> 5));
    return b;
}

// Raw entries made with libzip directly: names and attributes our writer never makes.
void rawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries, zip_flags_t nameFlags,
                const QByteArray& symlinkName = {})
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    for (const auto& [name, data] : entries) {
        // The final 0 tells libzip not to free the buffer. It reads the bytes no earlier than
        // zip_close, so the caller's list must outlive that call, which holds because entries is a
        // reference for the whole function.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.constData(), s, nameFlags);
        ASSERT_GE(i, 0);
        // Unix modes sit in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000. The link's target is simply the entry's data.
        if (name == symlinkName)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    // libzip writes the archive here, so the sources above are read now and their errors show up
    // in this result.
    ASSERT_EQ(zip_close(z), 0);
}

// Each test gets its own fixture object and so its own temporary folder, which is removed with its
// contents when the test ends.
class ZipArchiveLayer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(ZipArchiveLayer, FilesRoundTripUnderTheirStoredNames)
{
    // The three entries cover a large file, a nested name with backslashes and non-ASCII letters,
    // and an entry without data.
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("Demo.mdb"), sample(300000, 1)},
        {QStringLiteral("Demo\\Grafic\\Grüße.bmp"), sample(5000, 2)},
        {QStringLiteral("Demo\\empty.txt"), QByteArray()},
    };
    ZipWriter writer;
    QString error;
    ASSERT_TRUE(writer.create(path("out.zip"), &error)) << error.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        // The source files are called 0, 1 and 2, so the stored names can only come from the
        // second argument of addFile.
        writeBytes(path(QStringLiteral("src/%1").arg(i)), files[i].second);
        writer.addFile(path(QStringLiteral("src/%1").arg(i)), files[i].first);
    }
    QList<int> percents;
    ASSERT_TRUE(writer.close([&](int p, const QString&) { percents << p; }, &error)) << error.toStdString();
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.back(), 100);

    ZipReader reader;
    ASSERT_TRUE(reader.open(path("out.zip"), &error));
    ASSERT_EQ(reader.entries().size(), 3);
    for (int i = 0; i < files.size(); ++i) {
        const ZipEntry& e = reader.entries()[i];
        // A name handed in as Demo\Grafic\Grüße.bmp must come back as Demo/Grafic/Grüße.bmp. The
        // entries are also expected in the order in which they were added.
        EXPECT_EQ(e.name, QString(files[i].first).replace(u'\\', u'/'));
        EXPECT_FALSE(e.isSymlink);
        const QString target = path(QStringLiteral("x/%1").arg(i));
        ASSERT_TRUE(reader.extract(e, target, &error)) << error.toStdString();
        EXPECT_EQ(fileBytes(target), files[i].second);
    }
    // Other tools read what we write.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        // The -t option makes unzip decompress each entry and compare its checksum, with exit code
        // 0 if all is well. Without the tool this check is left out and the rest of the test still
        // counts.
        EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), path("out.zip")}), 0);
    }
}

TEST_F(ZipArchiveLayer, NamesAreReadAsUtf8OrCp437WithEitherSeparator)
{
    // 0x81 is ü and 0xE1 is ß in CP437. The literals are split because b and e are hex digits and
    // would otherwise become part of the escape before them.
    rawArchive(path("cp437.zip"), {{QByteArray("\x81" "ber\\Stra" "\xe1" "e.txt"), "a"}}, ZIP_FL_ENC_RAW);
    rawArchive(path("utf8.zip"), {{QByteArray("Demo/\xc3\xbc" "ber.txt"), "b"}}, ZIP_FL_ENC_UTF_8);
    ZipReader reader;
    QString error;
    ASSERT_TRUE(reader.open(path("cp437.zip"), &error));
    // The backslash is kept as stored. Turning it into a slash, as the round trip expects, is
    // therefore not something to look for in the reader's entry names.
    EXPECT_EQ(reader.entries().at(0).name, QStringLiteral("über\\Straße.txt"));
    // The same reader opens a second archive, and entry 0 must now be that of the new one, not a
    // leftover of the first.
    ASSERT_TRUE(reader.open(path("utf8.zip"), &error));
    EXPECT_EQ(reader.entries().at(0).name, QStringLiteral("Demo/über.txt"));
}

TEST_F(ZipArchiveLayer, SymbolicLinksAreRecognisedAndNeverWritten)
{
    rawArchive(path("link.zip"), {{"link", "/etc/passwd"}, {"plain", "x"}}, 0, "link");
    ZipReader reader;
    QString error;
    ASSERT_TRUE(reader.open(path("link.zip"), &error));
    ASSERT_EQ(reader.entries().size(), 2);
    EXPECT_TRUE(reader.entries()[0].isSymlink);
    EXPECT_FALSE(reader.entries()[1].isSymlink);
    // The link is listed like other entries, but asking for its extraction must fail. The
    // existence check below follows links, and it would find one made here because its target
    // exists on a usual Unix system.
    EXPECT_FALSE(reader.extract(reader.entries()[0], path("out/link"), &error));
    EXPECT_FALSE(QFileInfo::exists(path("out/link")));
}

// The mask keeps the permission bits and drops the file type. A failed stat gives 0, which differs
// from the modes expected below under a usual umask.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(ZipArchiveLayer, OwnerOnlyFilesStayOwnerOnlyThroughPackAndUnpack)
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With 022,
    // normal becomes 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t normal = 0666 & ~mask;
    writeBytes(path("src/PASSWORD.DAT"), "secret");
    writeBytes(path("src/Demo.mdb"), "project");
    ASSERT_EQ(::chmod(QFile::encodeName(path("src/PASSWORD.DAT")).constData(), 0600), 0);
    QString error;
    // The two rounds differ in one added file. A single owner-only member is enough to make the
    // whole archive 0600, while without it the archive gets the normal mode.
    for (const bool withSecret : {false, true}) {
        ZipWriter writer;
        const QString archive = path(withSecret ? "secret.zip" : "plain.zip");
        ASSERT_TRUE(writer.create(archive, &error));
        writer.addFile(path("src/Demo.mdb"), QStringLiteral("Demo.mdb"));
        if (withSecret)
            writer.addFile(path("src/PASSWORD.DAT"), QStringLiteral("PASSWORD.DAT"));
        ASSERT_TRUE(writer.close({}, &error)) << error.toStdString();
        EXPECT_EQ(modeOf(archive), withSecret ? mode_t(0600) : normal) << withSecret;
    }
    ZipReader reader;
    ASSERT_TRUE(reader.open(path("secret.zip"), &error));
    for (const ZipEntry& e : reader.entries())
        ASSERT_TRUE(reader.extract(e, path("out/") + e.name, &error)) << error.toStdString();
    EXPECT_EQ(modeOf(path("out/PASSWORD.DAT")), mode_t(0600));
    EXPECT_EQ(modeOf(path("out/Demo.mdb")), normal);

    // Recorded modes narrow what is made, never widen it, and never make it executable.
    rawArchive(path("modes.zip"), {{"wide", "a"}, {"group", "b"}, {"none", "c"}}, 0);
    int code = 0;
    // Opened without ZIP_TRUNCATE, the archive keeps its entries, and just their attributes are
    // changed.
    zip_t* z = zip_open(QFile::encodeName(path("modes.zip")).constData(), 0, &code);
    ASSERT_TRUE(z);
    const mode_t recorded[] = {0777, 0640, 0};
    for (zip_uint64_t i = 0; i < 3; ++i)
        zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFREG | recorded[i]) << 16);
    ASSERT_EQ(zip_close(z), 0);
    ASSERT_TRUE(reader.open(path("modes.zip"), &error));
    // With umask 022, normal is 0644: a recorded 0777 still gives 0644, and 0640 gives 0644 & 0640
    // = 0640. A recorded 0 does not lock everyone out but counts as no mode given, so 0644 again.
    const mode_t expected[] = {normal, mode_t(normal & 0640), normal};
    for (int i = 0; i < 3; ++i) {
        const ZipEntry& e = reader.entries()[i];
        ASSERT_TRUE(reader.extract(e, path("modes/") + e.name, &error));
        EXPECT_EQ(modeOf(path("modes/") + e.name), expected[i]) << e.name.toStdString();
    }
}

TEST_F(ZipArchiveLayer, BrokenArchivesFailWithAReasonAndWriteNothing)
{
    writeBytes(path("garbage.zip"), "this is no archive at all");
    ZipReader reader;
    QString error;
    EXPECT_FALSE(reader.open(path("garbage.zip"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(reader.open(path("missing.zip"), &error));

    // Damaged data: the checksum fails and the old file stays as it was.
    rawArchive(path("good.zip"), {{"a.bin", sample(100000, 3)}}, ZIP_FL_ENC_UTF_8);
    QByteArray bytes = fileBytes(path("good.zip"));
    // XOR with a value other than zero changes each of these 100 bytes. Offset 2000 is well past
    // the entry's header at the front of the file.
    for (int i = 2000; i < 2100; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    writeBytes(path("bad.zip"), bytes);
    writeBytes(path("out/a.bin"), "previous");
    // The checks need an entry to extract, so they run when the damaged archive still opens.
    if (reader.open(path("bad.zip"), &error)) {
        EXPECT_FALSE(reader.extract(reader.entries()[0], path("out/a.bin"), &error));
        EXPECT_EQ(fileBytes(path("out/a.bin")), QByteArray("previous"));
        // One file means that the failed extraction left no partial file beside the old one, not
        // even a hidden one.
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(ZipArchiveLayer, AFailedWriteLeavesNoArchive)
{
    ZipWriter writer;
    QString error;
    ASSERT_TRUE(writer.create(path("out.zip"), &error));
    // A missing source is not reported here, since addFile gives no result that is looked at. It
    // comes out in close, which has to fail as a whole.
    writer.addFile(path("does-not-exist"), QStringLiteral("x"));
    EXPECT_FALSE(writer.close({}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(ZipArchiveLayer, ArchivesOfTheZipToolAreRead)
{
    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zipTool.isEmpty())
        GTEST_SKIP() << "zip is not installed (scripts/deps)";
    writeBytes(path("tree/Demo/sub/a.txt"), "alpha");
    QProcess zip;
    // The tool stores names relative to its working directory, so they start with Demo/ and not
    // with the temporary path.
    zip.setWorkingDirectory(path("tree"));
    zip.start(zipTool, {QStringLiteral("-rq"), path("tool.zip"), QStringLiteral("Demo")});
    ASSERT_TRUE(zip.waitForFinished());
    ZipReader reader;
    QString error;
    ASSERT_TRUE(reader.open(path("tool.zip"), &error));
    QStringList names;
    // Names are collected first and looked up afterwards, so the order in which the tool stores
    // its entries does not matter.
    for (const ZipEntry& e : reader.entries()) {
        names << e.name;
        if (e.name == QLatin1String("Demo/sub/a.txt")) {
            ASSERT_TRUE(reader.extract(e, path("x/a.txt"), &error));
            EXPECT_EQ(fileBytes(path("x/a.txt")), QByteArray("alpha"));
        }
    }
    // The tool stores folders as entries of their own with a slash at the end, and the reader must
    // list these too.
    EXPECT_TRUE(names.contains(QStringLiteral("Demo/sub/")));
    EXPECT_TRUE(names.contains(QStringLiteral("Demo/sub/a.txt")));
}

}  // namespace
