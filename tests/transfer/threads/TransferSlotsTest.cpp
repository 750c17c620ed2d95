// The process-wide lists of running downloads and uploads.
#include "TransferState.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A slot's index stays valid while other downloads run. Releasing the first of two therefore
// leaves "-" in its place, and the list is emptied only when the last one ends.
TEST(TransferSlotLists, AnEndingDownloadMarksItsSlotUntilTheLastEnds)
{
    const int first = AddDownloadSlot(QStringLiteral("/p/A.mdb"));
    const int second = AddDownloadSlot(QStringLiteral("/p/B.mdb"));
    EXPECT_EQ(downloadSlots(), (QStringList{"/p/A.mdb", "/p/B.mdb"}));
    EXPECT_EQ(g_nRunningDownloads.load(), 2);
    EXPECT_EQ(g_nRunningTransfers.load(), 2);
    // Download paths are compared without regard to case.
    EXPECT_TRUE(IsDownloadRunning(QStringLiteral("/P/a.mdb")));

    EXPECT_EQ(ReleaseDownloadSlot(first), 1);
    EXPECT_EQ(downloadSlots(), (QStringList{"-", "/p/B.mdb"}));
    EXPECT_FALSE(IsDownloadRunning(QStringLiteral("/p/A.mdb")));
    EXPECT_EQ(ReleaseDownloadSlot(second), 0);
    EXPECT_TRUE(downloadSlots().isEmpty());
    EXPECT_EQ(g_nRunningTransfers.load(), 0);
    // A slot released twice counts nothing down.
    EXPECT_EQ(ReleaseDownloadSlot(second), 0);
    EXPECT_EQ(g_nRunningTransfers.load(), 0);
}

// The naming function is given a count that starts at 0, so eleven uploads are named Upload_0 to
// Upload_10. The counts hold only if no upload slot is taken when the test starts.
TEST(TransferSlotLists, TheEleventhUploadIsNumberTen)
{
    QList<int> indices;
    QStringList names;
    for (int i = 0; i < 11; ++i) {
        QString name;
        indices.append(AddUploadSlot([](int count) { return QStringLiteral("Upload_%1").arg(count); }, &name));
        names.append(name);
    }
    EXPECT_EQ(names.last(), "Upload_10");
    EXPECT_EQ(indices.last(), 10);
    EXPECT_TRUE(IsUploadRunning(QStringLiteral("Upload_10")));
    // Upload names, unlike download paths, must match in case.
    EXPECT_FALSE(IsUploadRunning(QStringLiteral("upload_10")));
    EXPECT_EQ(g_nRunningUploads.load(), 11);
    // Empties the process-wide list again for the tests that follow.
    for (int index : indices)
        ReleaseUploadSlot(index);
    EXPECT_TRUE(uploadSlots().isEmpty());
    EXPECT_EQ(g_nRunningUploads.load(), 0);
    EXPECT_FALSE(IsUploadRunning(QStringLiteral("Upload_10")));
}

}  // namespace
