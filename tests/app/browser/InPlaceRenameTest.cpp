/*
 * Renames stored objects through ApplyInPlaceRename and checks what each attempt leaves behind:
 * the returned outcome, the row read back from the database, the messages shown and the files in
 * the project folder. The fixture puts two named rows into the database, and a request describes
 * one rename by node type, key, old and new name. Messages and the answers to them go through one
 * scripted prompt object, so a test has to queue its answers before the call that asks. Station
 * renames reach further than the row, because files named after the station must follow it.
 */
#include "BrowserFixture.h"
#include "InPlaceRename.h"
#include "RenameSymbolFiles.h"
#include "ScriptedPrompts.h"

#include <QDir>
#include <QFile>

namespace {

class InPlaceRenameTest : public BrowserFixture {
protected:
    // The base set-up has to run first, since the rows go into the database it prepares. Tests
    // rely on key 1 being Motor and key 2 being Valve.
    void SetUp() override
    {
        BrowserFixture::SetUp();
        add(VAMIB_Def, analog(1, QStringLiteral("Motor")));
        add(VAMIB_Def, analog(2, QStringLiteral("Valve")));
    }
    // The defaults address the Motor row. The row ID is not filled in here; station tests set it
    // on the returned request.
    RenameRequest request(const QString& oldName, const QString& newName, qint32 key = 1, int node = 23)
    {
        RenameRequest r;
        r.db = db.get();
        r.nodeType = node;
        r.key = key;
        r.oldName = oldName;
        r.newName = newName;
        r.projectFolder = projectFolder;
        return r;
    }
    // Opens a new recordset for each call, so the name comes from the stored row and not from a
    // cached one. A failed read gives a null string, which compares equal to an empty name.
    QString nameOf(qint32 key)
    {
        CDaoUserRecordset set(VAMIB_Def, db.get());
        svAMIB row;
        return set.Read(key, &row) == 0 ? row.Name : QString();
    }
    // The file's own name becomes its content, so a test can tell after a rename whose data a file
    // holds. The name is appended directly, so projectFolder must end with a separator. A failed
    // open ends only this helper, not the calling test.
    void touch(const QString& file)
    {
        QFile f(projectFolder + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
    // Sorted by name, so expected lists must be written in that order.
    QStringList projectFiles() const
    {
        return QDir(projectFolder).entryList(QDir::Files, QDir::Name);
    }

    ScriptedPrompts prompts;
};

TEST_F(InPlaceRenameTest, NodeTypesAndNameColumn)
{
    for (int node : {2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                     51, 56})
        EXPECT_TRUE(PrepareInPlaceRename(node)) << node;
    // These include the gaps in the accepted range, 7, 12 and 21, and the neighbours of 51 and 56.
    for (int node : {0, 1, 7, 12, 21, 52, 53, 54, 55, 57, 58})
        EXPECT_FALSE(PrepareInPlaceRename(node)) << node;
    EXPECT_EQ(InPlaceNameColumn(5), 1);
    EXPECT_EQ(InPlaceNameColumn(44), 1);
    EXPECT_EQ(InPlaceNameColumn(23), 0);
}

TEST_F(InPlaceRenameTest, CaseOnlyChangeStoresNothing)
{
    // The journal stamp would also reveal a write that stored the same text again, which the name
    // alone could not show.
    const quint64 before = db->rowJournal(u"VAMIB").stamp();
    EXPECT_EQ(ApplyInPlaceRename(request(QStringLiteral("Motor"), QStringLiteral("MOTOR"))), RenameOutcome::Unchanged);
    EXPECT_EQ(db->rowJournal(u"VAMIB").stamp(), before);
    EXPECT_EQ(nameOf(1), QStringLiteral("Motor"));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(InPlaceRenameTest, StoresAValidNameAndRefusesTheOthers)
{
    // Surrounding blanks are removed before the name is stored. The row is called Pump_1 from here
    // on, so the refused cases pass that as the old name.
    EXPECT_EQ(ApplyInPlaceRename(request(QStringLiteral("Motor"), QStringLiteral("  Pump_1 "))), RenameOutcome::Stored);
    EXPECT_EQ(nameOf(1), QStringLiteral("Pump_1"));

    struct Case {
        const char* name;
        const char* text;  // the start of the message shown
    };
    const Case refused[] = {
        {"valve", "The name valve is already used"},  // another object, any letter case
        {"", "Please enter a name"},
        {"7up", "A name must not begin"},
        {"-x", "A name must not begin"},
        {"a;b", "The name a;b holds"},
        {"it's", "The name it's holds"},
    };
    for (const Case& c : refused) {
        // Cleared for each case, so that the count of one below covers this refusal alone.
        prompts.clear();
        EXPECT_EQ(ApplyInPlaceRename(request(QStringLiteral("Pump_1"), QString::fromLatin1(c.name))),
                  RenameOutcome::Refused)
            << c.name;
        // Has to be an ASSERT: front() on an empty list is undefined.
        ASSERT_EQ(prompts.prompts().size(), 1) << c.name;
        EXPECT_TRUE(prompts.prompts().front().text.startsWith(QString::fromLatin1(c.text)))
            << qPrintable(prompts.prompts().front().text);
    }
    EXPECT_EQ(nameOf(1), QStringLiteral("Pump_1"));
    // Longer names are cut to 31 characters.
    EXPECT_EQ(ApplyInPlaceRename(request(QStringLiteral("Pump_1"), QString(40, u'N'))), RenameOutcome::Stored);
    // 40 letters went in and 31 came back, with the outcome still Stored: a long name is
    // shortened, not refused.
    EXPECT_EQ(nameOf(1), QString(31, u'N'));
    // A row that is gone leaves the old name.
    EXPECT_EQ(ApplyInPlaceRename(request(QStringLiteral("Ghost"), QStringLiteral("Other"), 99)),
              RenameOutcome::Failed);
}

TEST_F(InPlaceRenameTest, StationRenameMovesItsSymbolFilesInsideTheProjectFolder)
{
    svSTATION s;
    // Both stations get the same parent, which makes their names compete with each other in the
    // last check.
    s.ParentID = 77;
    s.Name = QStringLiteral("Line1");
    add(VSTATION_Def, s);
    s.Name = QStringLiteral("Line2");
    add(VSTATION_Def, s);
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svSTATION first;
    // The ID is looked up by name, because key 77 fits both stations and cannot tell them apart.
    ASSERT_EQ(stations.Find(QStringLiteral("[Name]"), QStringLiteral("Line1"), &first, true), 0);
    touch(QStringLiteral("Symbol_Line1.mdb"));
    touch(QStringLiteral("Symbol_Line1.rst"));
    touch(QStringLiteral("Symbol_Line10.rst"));  // another station's file
    touch(QStringLiteral("Other.mdb"));

    RenameRequest r = request(QStringLiteral("Line1"), QStringLiteral("Press"), 77, 30);
    r.id = first.ID;
    ASSERT_EQ(ApplyInPlaceRename(r), RenameOutcome::Stored);
    // Line10 begins with Line1 but keeps its file, so the name must match as a whole and not as a
    // prefix.
    EXPECT_EQ(projectFiles(), QStringList({"Other.mdb", "Symbol_Line10.rst", "Symbol_Press.mdb", "Symbol_Press.rst"}));
    svSTATION row;
    ASSERT_EQ(stations.Read_ID(first.ID, &row), 0);
    EXPECT_EQ(row.Name, QStringLiteral("Press"));

    // Names that would leave the folder or name another one are refused for file use.
    for (const char* bad : {"../Press", "a/b", "x\\y", ".."}) {
        prompts.clear();
        RenameRequest escape = request(QStringLiteral("Press"), QString::fromLatin1(bad), 77, 30);
        escape.id = first.ID;
        EXPECT_EQ(ApplyInPlaceRename(escape), RenameOutcome::Refused) << bad;
        ASSERT_EQ(prompts.prompts().size(), 1);
    }
    // Still the four files from the successful rename; the refused names moved or added none.
    EXPECT_EQ(projectFiles().size(), 4);
    // Another station of the same driver has the name already.
    r = request(QStringLiteral("Press"), QStringLiteral("line2"), 77, 30);
    // The stored name is Line2, so the clash is found without regard to letter case.
    r.id = first.ID;
    EXPECT_EQ(ApplyInPlaceRename(r), RenameOutcome::Refused);
}

TEST_F(InPlaceRenameTest, ExistingTargetDatabaseIsReplacedOnlyWhenTheUserAgrees)
{
    touch(QStringLiteral("Symbol_A.mdb"));
    touch(QStringLiteral("Symbol_B.mdb"));
    // The write protection is what brings up a second question once the user has agreed to replace
    // the file.
    QFile::setPermissions(projectFolder + QStringLiteral("Symbol_B.mdb"), QFileDevice::ReadOwner);
    const QString a = SymbolBasePath(projectFolder, QStringLiteral("A"));
    const QString b = SymbolBasePath(projectFolder, QStringLiteral("B"));

    // Answers are used in the order they are queued. A single No ends the attempt with both
    // databases kept.
    prompts.answer(Answer::No);
    RenameSymbolFiles(a, b);
    EXPECT_EQ(projectFiles(), QStringList({"Symbol_A.mdb", "Symbol_B.mdb"}));

    prompts.answer(Answer::Yes);
    prompts.answer(Answer::No);  // write-protected: asked again
    RenameSymbolFiles(a, b);
    // The first Yes alone must not remove anything: the target is still there after the second
    // question is declined.
    EXPECT_EQ(projectFiles(), QStringList({"Symbol_A.mdb", "Symbol_B.mdb"}));

    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Yes);
    RenameSymbolFiles(a, b);
    EXPECT_EQ(projectFiles(), QStringList({"Symbol_B.mdb"}));
    QFile f(projectFolder + QStringLiteral("Symbol_B.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The content written by touch proves that A's database took B's name, and not that B's was
    // kept and A's deleted.
    EXPECT_EQ(f.readAll(), QByteArray("Symbol_A.mdb"));

    // A case-only rename keeps the one database.
    RenameSymbolFiles(b, SymbolBasePath(projectFolder, QStringLiteral("b")));
    // Where file names ignore case, the target seems to exist already but is the source itself;
    // removing it first would lose the only copy.
    EXPECT_EQ(projectFiles(), QStringList({"Symbol_b.mdb"}));
    EXPECT_TRUE(SymbolBasePath(projectFolder, QStringLiteral("../x")).isEmpty());
}

}  // namespace
