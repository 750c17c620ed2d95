// The group paste: the clipboard's group read, pasted at once when nothing clashes,
// reviewed in the three lists when something does.
#include "ProjectDialogsFixture.h"

#include "CDlgGroupPaste.h"
#include "CExport.h"
#include "CMibListCtrl.h"
#include "ClipboardFormats.h"
#include "DocumentExport.h"

#include <QLabel>

namespace {

class GroupPasteTest : public ProjectDialogsFixture {
protected:
    void copyDemoGroup()
    {
        DocumentExport source(doc.get());
        CExport out;
        out.Init(&source, doc->GetDatabase(), nullptr);
        ASSERT_EQ(out.ExportElementList(ids.group), 0);
        out.CopyToClipboard(g_cfVisuExport, nullptr);
    }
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
};

TEST_F(GroupPasteTest, PrepareAnswersTheGroupLetterForAGroupOnTheClipboard)
{
    copyDemoGroup();
    CDlgGroupPaste dialog(doc.get());
    EXPECT_EQ(dialog.Prepare(), 88);
}

TEST_F(GroupPasteTest, NothingClashingIsPastedWithoutTheReview)
{
    copyDemoGroup();
    other = emptyProject(QStringLiteral("Empty.mdb"));
    EXPECT_EQ(PasteGroup(other.get()), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(scalar(other->GetDatabase(), "SELECT COUNT(*) FROM \"VGROUP\" WHERE \"Name\" = 'Plant'"), 1);
    EXPECT_GT(scalar(other->GetDatabase(), "SELECT COUNT(*) FROM \"VAMIB\" WHERE \"Group1\" = 'Plant'"), 0);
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

TEST_F(GroupPasteTest, ClashesInAnotherProjectShowPlainListsAndPasteOnOk)
{
    copyDemoGroup();
    // A second copy of the demo: every name of the group is there already.
    ASSERT_TRUE(QFile::copy(demoPath(), dir.filePath(QStringLiteral("Copy.mdb"))));
    other = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(other->OpenDatabase(dir.filePath(QStringLiteral("Copy.mdb"))));
    Shown seen;
    review(&seen, QDialog::Accepted);
    EXPECT_EQ(PasteGroup(other.get()), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(seen.flags[0], 14u);
    EXPECT_TRUE(seen.enabled[1]);
    EXPECT_EQ(seen.flags[1], 14u);
}

}  // namespace
