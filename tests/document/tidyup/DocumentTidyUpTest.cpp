// The tidy-up and both rebuilds over the project document itself, as the upgrade of an
// older project runs them.
#include "DocumentFixture.h"

#include "CDAOColorSet.h"
#include "Database.h"
#include "DeleteOrphanedRows.h"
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
    if (start.ColorID > 0) {
        EXPECT_NE(doc->GetColorSet()->GetColorArray()->Find(start.ColorID), nullptr);
    }
    ASSERT_EQ(RebuildColorTable(maintenance, silent()), 0);
    EXPECT_EQ(colourRows(*doc), colours);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

// Rows a discarded paste left under an id no object names go; every row an object still
// reaches stays, and so do the default rows.
TEST_F(DocumentTidyUpTest, RowsWhoseOwnerIsGoneAreRemoved)
{
    auto doc = openDemo();
    ASSERT_TRUE(doc);
    dao::Database* db = doc->GetDatabase();
    // Every row of the five tables, as the engine holds them.
    const auto dump = [&] {
        QStringList rows;
        for (const char* table : {"VSTALINE", "VSTAGRAF", "VDDIB", "VSTAPAG", "VCOLOR"}) {
            dao::Error error;
            auto st = db->privateStatement(QByteArray("SELECT rowid, ParentID FROM ") + table + " ORDER BY rowid", &error);
            while (st && st->step() == SQLITE_ROW)
                rows << QStringLiteral("%1 %2 %3").arg(QLatin1String(table)).arg(st->columnInt(0)).arg(st->columnInt(1));
        }
        return rows;
    };
    const QStringList kept = dump();
    ASSERT_FALSE(kept.isEmpty());
    const qint32 gone = 173000;
    svSTALINE line;
    line.ParentID = gone;
    line.ID = gone + 1;
    line.ColorID = gone + 2;
    ASSERT_EQ(doc->GetRecordsetForType(140)->Write(0, &line), 0);
    svColor colour;
    colour.ParentID = gone + 2;
    ASSERT_EQ(doc->GetColorSet()->CDaoUserRecordset::Write(0, &colour), 0);
    svDDIB field;
    field.ParentID = gone;
    field.ID = gone + 3;
    ASSERT_EQ(doc->GetRecordsetForType(144)->Write(0, &field), 0);
    svSTAGRAF picture;
    picture.ParentID = gone;
    ASSERT_EQ(doc->GetRecordsetForType(139)->Write(0, &picture), 0);
    svSTAPAG text;
    text.ParentID = gone + 4;
    text.ID = gone + 5;
    ASSERT_EQ(doc->GetRecordsetForType(138)->Write(0, &text), 0);
    ASSERT_NE(dump(), kept);

    DocumentMaintenance maintenance(doc.get());
    ASSERT_EQ(DeleteOrphanedRows(maintenance), 0);
    EXPECT_EQ(dump(), kept);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
