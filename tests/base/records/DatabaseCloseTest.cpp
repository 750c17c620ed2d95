// Closing a database lets go of its file, whoever still holds a record set on it.
#include "RecordFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How many descriptors of this process lead to the file.
int openHandlesOn(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        n += QFileInfo(fds.filePath(fd)).symLinkTarget() == target;
    return n;
}

using RecordsetAfterClose = RecordFixture;

TEST_F(RecordsetAfterClose, AClosedDatabaseKeepsNoHandleOnItsFileWhileItsSetsLive)
{
    const QString file = db->path();
    CDaoUserRecordset walked(VNAMED_Def, db.get());
    CDaoUserRecordset written(VOBJECT_Def, db.get());
    svNamed named;
    named.CommonID = 1;
    named.Name = QStringLiteral("First");
    ASSERT_EQ(walked.Write(1, &named), 0);
    named.CommonID = 2;
    ASSERT_EQ(walked.Write(2, &named), 0);
    svObject object;
    ASSERT_EQ(written.Write(0, &object), 0);
    // A walk stopped halfway keeps its statement running.
    ASSERT_EQ(walked.Read(-2, &named), 0);
    ASSERT_GT(openHandlesOn(file), 0);

    db.reset();
    EXPECT_EQ(openHandlesOn(file), 0);
    // The sets notice it and stay harmless.
    EXPECT_EQ(walked.Read(-3, &named), -1);
    EXPECT_EQ(written.Write(0, &object), -1);
}

}  // namespace
