/*
 * Checks small helpers against the machine the tests run on: the disk space of a path, the lookup
 * of a font face, and the joining of a project folder with its subfolder names. There is no
 * fixture and no shared state, so the tests can run in any order.
 */
#include "DiskFreeSpace.h"
#include "FontRegistry.h"
#include "SubFolderNames.h"

#include "PathJoin.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(FileHelpers, DiskSpaceOfAPathOrZero)
{
    EXPECT_GT(g_GetDiskSpace(QDir::tempPath()), 0u);
    EXPECT_EQ(g_GetDiskSpace(QStringLiteral("/no/such/folder")), 0u);
}

TEST(FileHelpers, FontFaceNamesCompareExactly)
{
    // fonts-dejavu-core is part of the test machine's packages.
    EXPECT_TRUE(g_IsFontRegistered(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("dejavu sans")));
    EXPECT_FALSE(g_IsFontRegistered(QStringLiteral("DejaVu")));
    EXPECT_FALSE(g_IsFontRegistered(QString()));
}

TEST(FileHelpers, SubFolderNamesJoinOnAnyProjectFolder)
{
    EXPECT_EQ(joinPath(QStringLiteral("/p/Demo"), FontsSubFolder), QStringLiteral("/p/Demo/Fonts/"));
    EXPECT_EQ(joinPath(QStringLiteral("/p/"), ProjectsSubFolder), QStringLiteral("/p/Projects/"));
    EXPECT_EQ(joinPath(QStringLiteral("/p"), FunctSubFolder), QStringLiteral("/p/Funct/"));
    // The constant itself ends in a backslash, while joinPath above gives forward slashes.
    EXPECT_EQ(QString(GraficSubFolder) + "logo.bmp", QStringLiteral("Grafic\\logo.bmp"));
}

}  // namespace
