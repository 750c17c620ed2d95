/*
 * Checks what AdaptProjectToTarget does to a project when its panel model changes. The fixture
 * prepares a database, a project folder and a fake document, and each test passes a pair of model
 * names with further values. It then looks at three places for the effect: the calls the fake
 * recorded, the project info it handed out, and the files and language rows on disk. One test
 * covers no real change, the other two cover a change towards QP-21 and one away from it.
 */
#include "BrowserFixture.h"
#include "PrivateProfile.h"
#include "TargetChange.h"

#include <QFile>

namespace {

class FakeTargetDocument final : public TargetChangeDocument {
public:
    // Borrowed from the fixture, which keeps ownership; SetUp must set it before a test hands the
    // document over.
    dao::Database* db = nullptr;
    QString folder;
    // Handed out by reference, so a flag changed through projectInfo() can be read here
    // afterwards.
    svCommon info;
    // One word per notification in order of arrival, so comparing the list checks which calls
    // came, how often and in what sequence.
    QStringList calls;

    dao::Database* database() override { return db; }
    QString projectFolder() const override { return folder; }
    svCommon& projectInfo() override { return info; }
    void RefreshViews() override { calls << QStringLiteral("refresh"); }
    void forgetGeneratedAreas() override { calls << QStringLiteral("areas"); }
    void resetColorMap() override { calls << QStringLiteral("colours"); }
    void openLanguageSheet() override { calls << QStringLiteral("languages"); }
};

class TargetChangeTest : public BrowserFixture {
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        document.db = db.get();
        document.folder = projectFolder;
        document.info.SortFlag = 0x0103;
        svLNGUDEFTAB language;
        language.CommonID = 1;
        language.Name = QStringLiteral("English");
        language.Font1 = QStringLiteral("IBM437");
        language.Width1 = 8;
        language.Height1 = 8;
        add(VLNGUDEFTAB_Def, language);
        // The struct is reused, so the second language differs from the first only in key and name
        // and starts with the same font and 8 by 8 cells.
        language.CommonID = 2;
        language.Name = QStringLiteral("Deutsch");
        add(VLNGUDEFTAB_Def, language);
        QFile areas(projectFolder + QStringLiteral("MemoryAreas.sys"));
        ASSERT_TRUE(areas.open(QIODevice::WriteOnly));
        areas.write("areas");
        areas.close();
        // Read-only on purpose: the removal expected after a model change has to work on a file
        // without write permission.
        areas.setPermissions(QFileDevice::ReadOwner);
        ini().writeString(QStringLiteral("TextInfo"), QStringLiteral("MaxTextNo"), QStringLiteral("40"));
    }
    PrivateProfile ini() const { return PrivateProfile(projectFolder + QStringLiteral("Project.ini")); }
    std::vector<svLNGUDEFTAB> languages()
    {
        CDaoUserRecordset set(VLNGUDEFTAB_Def, db.get());
        std::vector<svLNGUDEFTAB> rows;
        svLNGUDEFTAB row;
        // Read(-2) fetches the first row and Read(-3) each following one; any nonzero result ends
        // the loop.
        for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row))
            rows.push_back(row);
        return rows;
    }

    FakeTargetDocument document;
};

TEST_F(TargetChangeTest, SameModelLeavesTheProjectUntouched)
{
    // The two names differ only in case, which counts as the same model: the result is false and
    // nothing is touched.
    EXPECT_FALSE(AdaptProjectToTarget({QStringLiteral("QP-51"), QStringLiteral("qp-51"), 2, 2, 16}, document));
    EXPECT_TRUE(document.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(projectFolder + QStringLiteral("MemoryAreas.sys")));
    EXPECT_EQ(document.info.SortFlag, 0x0103);
    EXPECT_EQ(ini().getString(QStringLiteral("TextInfo"), QStringLiteral("MaxTextNo")), QStringLiteral("40"));
}

TEST_F(TargetChangeTest, FromQp23ToQp21RewritesTheFontsOfEveryLanguage)
{
    ASSERT_TRUE(AdaptProjectToTarget({QStringLiteral("QP-23"), QStringLiteral("QP-21"), 2, 1, 1}, document));
    EXPECT_EQ(document.calls, QStringList({"refresh", "areas", "colours", "languages"}));
    EXPECT_FALSE(QFile::exists(projectFolder + QStringLiteral("MemoryAreas.sys")));
    EXPECT_EQ(document.info.SortFlag, 0x0102);  // only the bank-mode bit goes
    EXPECT_TRUE(ini().hasKey(QStringLiteral("TextInfo"), QStringLiteral("MaxTextNo")));
    // The default "x" tells an emptied entry from a missing one: the key stays, but its 40 is
    // gone.
    EXPECT_EQ(ini().getString(QStringLiteral("TextInfo"), QStringLiteral("MaxTextNo"), QStringLiteral("x")), QString());
    for (const svLNGUDEFTAB& row : languages()) {
        // SetUp adds only keys 1 and 2; a row with key 0 is exempt from the font change.
        if (row.CommonID == 0) {
            EXPECT_NE(row.Font1, QStringLiteral("FONTQP21")) << "the default row keeps its fonts";
            continue;
        }
        EXPECT_EQ(row.Font1, QStringLiteral("FONTQP21"));
        EXPECT_EQ(row.Font2, QStringLiteral("FONTQP21"));
        EXPECT_EQ(row.Font3, QStringLiteral("FONTQP21"));
        EXPECT_EQ(row.Width1, 6);
        EXPECT_EQ(row.Height1, 16);
        EXPECT_EQ(row.Width2, 6);
    }
}

TEST_F(TargetChangeTest, TheOtherDirectionKeepsFontsAndColourMap)
{
    ASSERT_TRUE(AdaptProjectToTarget({QStringLiteral("QP-21"), QStringLiteral("QP-53"), 1, 2, 256}, document));
    // Neither "colours" nor "languages" may appear here, unlike in the change to QP-21.
    EXPECT_EQ(document.calls, QStringList({"refresh", "areas"}));
    for (const svLNGUDEFTAB& row : languages())
        EXPECT_NE(row.Font1, QStringLiteral("FONTQP21"));
    // A missing MemoryAreas.sys is no failure.
    EXPECT_TRUE(AdaptProjectToTarget({QStringLiteral("QP-53"), QStringLiteral("QP-51"), 2, 2, 16}, document));
}

}  // namespace
