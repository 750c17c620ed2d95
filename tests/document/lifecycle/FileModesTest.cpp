// A file replaced by a copy keeps the narrower of its own and the copy's permissions: an
// owner-only project, Project.ini or backup never turns readable for others.
#include "LifecycleFixture.h"

#include "ProjectSafety.h"

#include <sys/stat.h>

namespace {

// Checks the permission bits that ReplaceFileWith leaves on its target, and those of a project and
// its backups after a save and a close without saving. The helpers work on real files through stat
// and chmod, and modeOf returns 07777 for a missing file, a value no masked mode can equal. The
// fixture sets the umask to 022 for each test, because the mode of a newly created file depends on
// it.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(07777);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// chmod is not subject to the umask, so modes such as 0664 are set exactly.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << str(path);
}

class FileModes : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        // The mask belongs to the whole process, so the old one is kept for TearDown to put back.
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(m_umask);
        LifecycleFixture::TearDown();
    }

private:
    mode_t m_umask = 022;
};

}  // namespace

TEST_F(FileModes, AReplacementKeepsTheNarrowerOfBothModes)
{
    struct Case {
        mode_t source;
        int target;  // -1: no file there yet
        mode_t expected;
    };
    // The result holds the bits both files have: 0640 over 0604 gives 0600. With no target the
    // umask takes that part, so 0666 becomes 0644, while 0664 over 0664 keeps its group write bit.
    for (const Case c : {Case{0600, 0644, 0600}, Case{0644, 0600, 0600}, Case{0640, 0604, 0600}, Case{0664, 0664, 0664},
                         Case{0600, -1, 0600}, Case{0666, -1, 0644}}) {
        SCOPED_TRACE(testing::Message() << std::oct << c.source << " over " << c.target);
        const QString source = path(QStringLiteral("source")), target = path(QStringLiteral("target"));
        // Otherwise the target of the row before would remain, and the rows with -1 would not
        // start without a file.
        QFile::remove(target);
        writeFile(source, "the copy");
        setMode(source, c.source);
        if (c.target >= 0) {
            writeFile(target, "the file");
            setMode(target, mode_t(c.target));
        }
        ASSERT_EQ(ReplaceFileWith(source, target), 0);
        EXPECT_EQ(fileBytes(target), QByteArray("the copy"));
        EXPECT_EQ(modeOf(target), c.expected);
    }
}

TEST_F(FileModes, AnOwnerOnlyProjectStaysOwnerOnlyThroughBackupAndNoAtClose)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-51"));
    const QString ini = folder() + QStringLiteral("Plant/Project.ini");
    ASSERT_TRUE(QFileInfo::exists(ini));
    setMode(plant, 0600);
    setMode(ini, 0600);
    RemoveLeftBackups(plant);

    auto doc = open(plant);
    svCommon info = doc->projectInfo();
    info.Comment = QStringLiteral("saved");
    ASSERT_EQ(doc->GetProjectInfoSet()->Write(-2, &info), 0);
    ASSERT_EQ(doc->DoFileSave(), 1);
    EXPECT_EQ(modeOf(folder() + QStringLiteral("Backup_Plant.mdb")), 0600u);
    EXPECT_EQ(modeOf(folder() + QStringLiteral("Plant/Backup_Project.ini")), 0600u);

    // A change made after the save gives the close something to ask about, and No takes the
    // discarding path. The modes are read once the document is gone.
    info.Comment = QStringLiteral("discarded");
    ASSERT_EQ(doc->GetProjectInfoSet()->Write(-2, &info), 0);
    prompts.clear();
    prompts.answer(Answer::No);
    ASSERT_EQ(doc->CloseProject(), 1) << str(trace());
    doc.reset();
    EXPECT_EQ(modeOf(plant), 0600u);
    EXPECT_EQ(modeOf(ini), 0600u);
}
