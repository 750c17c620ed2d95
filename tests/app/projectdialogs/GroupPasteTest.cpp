// The group paste: the clipboard's group read, stopped when the import cannot map it,
// reviewed in the three lists when something clashes.
#include "ProjectDialogsFixture.h"

#include "CDlgGroupPaste.h"
#include "CExport.h"
#include "ChildProcess.h"
#include "CMibListCtrl.h"
#include "ClipboardFormats.h"
#include "DocumentExport.h"

#include <QLabel>
#include <QProcess>

namespace {

class GroupPasteTest : public ProjectDialogsFixture {
protected:
    void copyGroup(qint32 id)
    {
        DocumentExport source(doc.get());
        CExport out;
        out.Init(&source, doc->GetDatabase(), nullptr);
        ASSERT_EQ(out.ExportElementList(id), 0);
        out.CopyToClipboard(g_cfVisuExport, nullptr);
    }
    void copyDemoGroup() { copyGroup(ids.group); }
    struct Shown {
        quint32 flags[3] = {};
        bool enabled[3] = {};
        int rows[3] = {};
        QString source;
    };
    // Records what the review shows and answers with result.
    void review(Shown* seen, int result)
    {
        onModal = [seen, result](QDialog& d) {
            auto& dialog = static_cast<CDlgGroupPaste&>(d);
            for (int i = 0; i < 3; ++i) {
                seen->flags[i] = dialog.list(i)->rows().flags();
                seen->enabled[i] = dialog.list(i)->isEnabled();
                seen->rows[i] = dialog.list(i)->rows().GetCount();
            }
            seen->source = dialog.sourceLabel()->text();
            return result;
        };
    }
    // The demo once more, under another name: a project the demo's group clashes with.
    std::unique_ptr<CVisuDoc> secondDemo()
    {
        QString error;
        const QString path = dir.filePath(QStringLiteral("Second.mdb"));
        EXPECT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error)) << str(error);
        auto project = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_TRUE(project->OpenDatabase(path));
        return project;
    }
};

// The other program: holds the project named by VISTREL_HELD until the parent's release.
class GroupPasteHolder : public ::testing::Test {};

TEST_F(GroupPasteHolder, DISABLED_HoldsTheSourceUntilReleased)
{
    const QString markers = qEnvironmentVariable("VISTREL_MARKERS");
    dao::Error error;
    auto held = dao::Database::open(qEnvironmentVariable("VISTREL_HELD"), &error);
    ASSERT_TRUE(held && held->hold(&error)) << str(error.message);
    safetychild::touch(markers + QStringLiteral("/ready"));
    ASSERT_TRUE(safetychild::waitForParent(markers + QStringLiteral("/release")));
}

TEST_F(GroupPasteTest, PrepareAnswersTheGroupLetterForAGroupOnTheClipboard)
{
    copyDemoGroup();
    CDlgGroupPaste dialog(doc.get());
    EXPECT_EQ(dialog.Prepare(), 88);
}

TEST_F(GroupPasteTest, AFailingClassificationStopsWithoutTheReview)
{
    // The demo group holds a driver the empty project has no station for.
    copyDemoGroup();
    other = emptyProject(QStringLiteral("Empty.mdb"));
    EXPECT_EQ(PasteGroup(other.get()), -1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(scalar(other->GetDatabase(), "SELECT COUNT(*) FROM \"VGROUP\" WHERE \"Name\" = 'Plant'"), 0);
}

TEST_F(GroupPasteTest, ClashesInTheSameProjectShowTheFirstListWithItsFlagAndTheSecondDisabled)
{
    copyDemoGroup();
    const qint64 groups = scalar(doc->GetDatabase(), "SELECT COUNT(*) FROM \"VGROUP\"");
    Shown seen;
    review(&seen, QDialog::Rejected);
    EXPECT_EQ(PasteGroup(doc.get()), 2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(seen.flags[0], 78u);
    EXPECT_FALSE(seen.enabled[1]);
    EXPECT_TRUE(seen.enabled[2]);
    EXPECT_EQ(seen.flags[2], 14u);
    EXPECT_GT(seen.rows[0] + seen.rows[2], 0);
    EXPECT_EQ(seen.source, demoPath());
    // Cancelled: nothing pasted.
    EXPECT_EQ(scalar(doc->GetDatabase(), "SELECT COUNT(*) FROM \"VGROUP\""), groups);
}

// Source and target both open in this program: the source is read through its own open
// document, which the paste leaves unchanged and writable.
TEST_F(GroupPasteTest, AGroupOfAProjectOpenInThisProgramIsReadThroughItsDocument)
{
    other = secondDemo();
    openInProgram(doc.get());
    openInProgram(other.get());
    copyDemoGroup();
    const qint64 before = changesThrough(doc.get());
    Shown seen;
    review(&seen, QDialog::Rejected);
    EXPECT_EQ(PasteGroup(other.get()), 2);
    EXPECT_EQ(shown, 1);
    EXPECT_GT(seen.rows[0] + seen.rows[2], 0);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << str(prompts.prompts().value(0).text);
    EXPECT_EQ(changesThrough(doc.get()), before);
    // Nothing of the reading stays on the source's own connection.
    EXPECT_EQ(scalar(doc->GetDatabase(), "PRAGMA query_only"), 0);
    dao::Error error;
    EXPECT_TRUE(doc->GetDatabase()->execute("UPDATE \"VGROUP\" SET \"Name\" = \"Name\"", &error))
        << str(error.message);
}

// A source another program holds is named as such, not as missing.
TEST_F(GroupPasteTest, ASourceAnotherProgramHoldsIsRefusedAsOpenElsewhere)
{
    copyDemoGroup();
    other = secondDemo();
    doc.reset();
    QTemporaryDir markers;
    QProcessEnvironment env;
    env.insert(QStringLiteral("VISTREL_HELD"), demoPath());
    env.insert(QStringLiteral("VISTREL_MARKERS"), markers.path());
    QProcess holder;
    safetychild::start(holder, QStringLiteral("GroupPasteHolder.DISABLED_HoldsTheSourceUntilReleased"), env, false);
    ASSERT_TRUE(safetychild::waitForMarker(holder, markers.filePath(QStringLiteral("ready"))))
        << holder.readAll().toStdString();

    EXPECT_EQ(PasteGroup(other.get()), 1);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    const QString text = prompts.prompts()[0].text;
    EXPECT_TRUE(text.contains(loadText(53840).section(QStringLiteral("%s"), 1, 1))) << str(text);
    EXPECT_FALSE(text.contains(loadText(51562).section(QStringLiteral("%s"), 1, 1))) << str(text);
    EXPECT_TRUE(text.contains(demoPath())) << str(text);

    safetychild::touch(markers.filePath(QStringLiteral("release")));
    holder.waitForFinished();
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAll().toStdString();
}

}  // namespace
