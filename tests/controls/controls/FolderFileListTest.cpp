/*
 * Checks the search for the newest dated system file in a program folder and a project folder. The
 * fixture creates both folders with a QP51 subfolder, and the tests place empty files there whose
 * names alone decide the result. FindNewest takes a pattern or, when given an empty one, builds it
 * from the system file set before. Its result is then readable through the list's other methods.
 */
#include "CFolderFileList.h"
#include "NameListFixture.h"

#include <QDir>
#include <QFile>

namespace {

class FolderFiles : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        program = dir.filePath(QStringLiteral("program"));
        project = dir.filePath(QStringLiteral("project"));
        ASSERT_TRUE(QDir().mkpath(program + "/QP51"));
        ASSERT_TRUE(QDir().mkpath(project + "/QP51"));
        list.SetFolders(program, project, QStringLiteral("QP51"));
        list.SetSystemFile(QStringLiteral("B.E"), 2);
    }
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString program;
    QString project;
    CFolderFileList list;
};

TEST_F(FolderFiles, TheNewestDatedSystemFileWins)
{
    touch(program + "/QP51/B_03_11_02_0020.E");
    touch(program + "/QP51/b_04_01_15_0020.e");  // letter case does not matter
    touch(program + "/QP51/B_05_01_01_0010.E");  // another number
    touch(program + "/QP51/B_xx_01_01_0020.E");  // no date
    const QString newest = list.FindNewest(QString());
    EXPECT_EQ(QFileInfo(newest).fileName(), QStringLiteral("b_04_01_15_0020.e"));
    EXPECT_EQ(list.foundName(), QStringLiteral("QP51/b_04_01_15_0020.e"));
    // The date is packed one byte each for year, month and day: 04_01_15 gives 0x04, 0x01 and
    // 0x0F. A later date is therefore a larger number.
    EXPECT_EQ(list.newestDate(), 0x04010Fu);
    EXPECT_FALSE(list.foundInProject());
    EXPECT_EQ(list.names().size(), 2) << "the undated name is not kept";
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(FolderFiles, TheProjectSideHidesTheProgramSide)
{
    touch(program + "/QP51/B_09_01_01_0020.E");
    touch(project + "/QP51/B_01_01_01_0020.E");
    // The side is decided before the date: the project file of 01_01_01 wins over the program file
    // of 09_01_01.
    EXPECT_EQ(QFileInfo(list.FindNewest(QStringLiteral("B_??_??_??_0020.E"))).path(), project + "/QP51");
    EXPECT_TRUE(list.foundInProject());
}

TEST_F(FolderFiles, NoMatchTellsOnceAndGivesNone)
{
    EXPECT_TRUE(list.FindNewest(QString()).isEmpty());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("B_??_??_??_0020.E")));
    EXPECT_TRUE(prompts.prompts()[0].caption.endsWith(QStringLiteral("51562")));
    list.SetSystemFile(QStringLiteral("NODOT"), 2);
    EXPECT_TRUE(list.FindNewest(QString()).isEmpty());
    EXPECT_EQ(prompts.prompts().size(), 1) << "a system file without extension searches nothing";
}

}  // namespace
