// The tidy-up and both rebuilds over the project document itself, as the upgrade of an
// older project runs them.
#include "DocumentFixture.h"

#include "CDAOColorSet.h"
#include "DocumentMaintenance.h"
#include "RebuildGroupTables.h"

namespace {

class DocumentTidyUpTest : public DocumentFixture {
protected:
    static MaintenanceProgress silent()
    {
        return [](unsigned, int) { return std::unique_ptr<ProgressSink>(); };
    }
    // Every colour row of the document: group, id and colour.
    static QList<QList<int>> colourRows(CVisuDoc& doc)
    {
        QList<QList<int>> rows;
        CVColorArray* array = doc.GetColorSet()->GetColorArray();
        for (int i = 0; array && i < array->GetSize(); ++i) {
            const svColor* c = array->GetAt(i);
            rows.append({c->ParentID, c->ID, c->FgColor, c->BgColor, c->Attrib, c->State});
        }
        return rows;
    }
};

TEST_F(DocumentTidyUpTest, TheDemoProjectKeepsItsColoursThroughTheRebuilds)
{
    auto doc = openDemo();
    ASSERT_TRUE(doc);
    DocumentMaintenance maintenance(doc.get());
    // A detached page and a stray colour group.
    svFTAST page;
    page.CommonID = -4;
    page.Name = QStringLiteral("Detached");
    ASSERT_EQ(doc->GetRecordsetForType('P')->Write(0, &page), 0);
    svColor stray;
    stray.ParentID = 4000;
    stray.FgColor = 3;
    ASSERT_EQ(doc->GetColorSet()->CDaoUserRecordset::Write(0, &stray), 0);

    ASSERT_EQ(RebuildColorTable(maintenance, silent()), 0);
    DeleteNegativeIdRecords(maintenance, silent());
    ASSERT_EQ(RebuildConditionTable(maintenance, silent()), 0);

    CDaoUserRecordset* pages = doc->GetRecordsetForType('P');
    pages->Requery();
    svFTAST found;
    for (int rc = pages->Read(-2, &found); rc == 0; rc = pages->Read(-3, &found))
        EXPECT_NE(found.Name, QStringLiteral("Detached"));
    const auto colours = colourRows(*doc);
    for (const auto& row : colours)
        EXPECT_NE(row[0], 4000);
    // The start page's colours are still there, and a second run changes nothing.
    svFTAST start;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &start), 0);
    if (start.ColorID > 0)
        EXPECT_NE(doc->GetColorSet()->GetColorArray()->Find(start.ColorID), nullptr);
    ASSERT_EQ(RebuildColorTable(maintenance, silent()), 0);
    EXPECT_EQ(colourRows(*doc), colours);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
