// The busy guard of long operations, the pump, the target flags, the source project
// string and the paste options read by the list form.
#include "CClipboardData.h"
#include "ClipFixture.h"
#include "PumpPendingMessages.h"
#include "TestApplication.h"

#include <QApplication>
#include <QTimer>

namespace {

// Adds nothing to ClipFixture; it gives these tests a suite name and the fixture's doc.
class ClipOperation : public ClipFixture {};

TEST_F(ClipOperation, SecondOperationOnABusyDocumentIsRefused)
{
    {
        // The scope decides when the operations end. `second` is refused because `first` still
        // holds the document, and being refused must not free it, hence the repeated isBusy check.
        // Both are gone at the closing brace, after which a new operation may start.
        DocumentOperation first(doc, 0, 3);
        EXPECT_TRUE(first.started());
        EXPECT_TRUE(doc.isBusy());
        DocumentOperation second(doc, 0, 3);
        EXPECT_FALSE(second.started());
        EXPECT_TRUE(doc.isBusy());
    }
    EXPECT_FALSE(doc.isBusy());
    DocumentOperation third(doc, 0, 1);
    EXPECT_TRUE(third.started());
}

TEST_F(ClipOperation, PumpRunsWaitingEventsAndReturnsWhenNoneAreLeft)
{
    // One application object for the whole test program, whichever test makes it.
    QCoreApplication& app = testApplication();
    PumpPendingMessages();  // nothing waiting

    // A second operation that an event tries to start in the middle of the first.
    bool secondStarted = true;
    int ran = 0;
    {
        DocumentOperation operation(doc, 0, 2);
        // A zero timer does not fire until events are processed, so the lambda runs inside step()
        // while `operation` still holds the document. secondStarted begins as true so that a
        // lambda that did not run cannot pass for a refusal.
        QTimer::singleShot(0, &app, [&] {
            ++ran;
            DocumentOperation nested(doc, 0, 1);
            secondStarted = nested.started();
        });
        operation.step();
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(doc.isBusy());
    }
    EXPECT_FALSE(secondStarted);
    EXPECT_FALSE(doc.isBusy());
}

TEST_F(ClipOperation, TargetFlagsFollowTheDeviceFamily)
{
    struct Case {
        int family;
        std::vector<int> refused;
    };
    const Case cases[] = {
        {0, {}},
        {1, {15, 16, 19, 24, 26, 17, 18}},
        {2, {15, 16, 19, 24, 26}},
        {3, {18, 20}},
        {4, {15, 16, 19, 24, 26, 17, 18, 20}},
    };
    // Eleven kinds are tried for each family. With family 3, kinds 18 and 20 must be refused and
    // the other nine allowed; family 0 refuses none of them.
    for (const Case& c : cases) {
        doc.family = c.family;
        CClipboardData data(0, 23, &doc, 'L', 0);
        data.PrepareTargetFlags();
        for (int kind : {2, 5, 15, 16, 17, 18, 19, 20, 23, 24, 26}) {
            const bool refused = std::find(c.refused.begin(), c.refused.end(), kind) != c.refused.end();
            EXPECT_EQ(data.TargetAllows(kind), !refused) << c.family << " " << kind;
        }
        // Kind 18 is refused for families 1, 3 and 4, so finding it allowed here shows that Reset
        // drops the flags prepared from the family.
        data.Reset();
        EXPECT_TRUE(data.TargetAllows(18));
    }
}

TEST_F(ClipOperation, SourceProjectIsTheAbsoluteFolderAndName)
{
    EXPECT_EQ(SourceProjectString(QStringLiteral("/home/a/Projects/Demo.mdb"), QStringLiteral("Demo")),
              QStringLiteral("/home/a/Projects/Demo"));
    EXPECT_NE(SourceProjectString(QStringLiteral("/home/a/One/Demo.mdb"), QStringLiteral("Demo")),
              SourceProjectString(QStringLiteral("/home/a/Two/Demo.mdb"), QStringLiteral("Demo")));
    EXPECT_EQ(SourceProjectString(QStringLiteral("/home/a/x/../Demo.mdb"), QStringLiteral("Demo")),
              QStringLiteral("/home/a/Demo"));
    // The root folder already ends in a slash, so joining must not give //Demo.
    EXPECT_EQ(SourceProjectString(QStringLiteral("/Demo.mdb"), QStringLiteral("Demo")), QStringLiteral("/Demo"));
    // A relative path is completed to an absolute one whose folder depends on the run, so just the
    // leading slash is checked.
    EXPECT_TRUE(SourceProjectString(QStringLiteral("Demo.mdb"), QStringLiteral("Demo")).startsWith(u'/'));

    CClipboardData data(5, 23, &doc, 'L', 1);
    EXPECT_EQ(data.sourceProject(), SourceProjectString(doc.path, QStringLiteral("Demo")));
    EXPECT_EQ(data.objectId(), 5);
    EXPECT_EQ(data.singleObject(), 1);
    EXPECT_EQ(data.form(), 0);
}

TEST_F(ClipOperation, ListFormReadsThePasteOptions)
{
    {
        CClipboardData data(5, 23, &doc, 'L', 0);
        EXPECT_EQ(data.pasteOptions().o, 1);
        EXPECT_EQ(data.pasteOptions().n, 0);
        EXPECT_EQ(data.nameAffix(), QStringLiteral("Copy"));
    }
    // The settings are written before the second object is made, so its options come from them
    // instead of the defaults seen above.
    ProgramSettings::writeString(QStringLiteral("Clipboard options"), QStringLiteral("Options"),
                                 QStringLiteral("N1;O0;L2;P512;"));
    ProgramSettings::writeString(QStringLiteral("Clipboard options"), QStringLiteral("Name"), QStringLiteral("_B"));
    CClipboardData data(5, 23, &doc, 'L', 0);
    EXPECT_EQ(data.pasteOptions().n, 1);
    EXPECT_EQ(data.pasteOptions().o, 0);
    EXPECT_EQ(data.pasteOptions().l, 2);
    EXPECT_EQ(data.pasteOptions().p, 512);
    EXPECT_EQ(data.nameAffix(), QStringLiteral("_B"));
}

}  // namespace
