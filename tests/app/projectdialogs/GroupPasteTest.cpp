// The group paste: the clipboard's group read, stopped when the import cannot map it,
// reviewed in the three lists when something clashes.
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
};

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

}  // namespace
