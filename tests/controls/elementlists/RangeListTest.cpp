/*
 * Checks the rows behind the picture list and the text list, where each entry has a first-last
 * range and the first entry can be a default without one. The tests fill FileListRows or
 * FieldListRows, directly or through the list controls, by inserting, dropping, deleting and
 * changing ranges, and compare all ranges at once. Several then store the rows under an owner id
 * and read them back, so both memory and database are covered. Init must come first, as it hands
 * over the document; the changing calls return 0 when accepted and -1 when refused.
 */
#include "CFieldListCtrl.h"
#include "CFileListCtrl.h"
#include "CaptionText.h"
#include "ElementListFixture.h"
#include "RangeRule.h"
#include "SchemaLists.h"

namespace {

using Ranges = QList<std::pair<int, int>>;

Ranges ranges(const FileListRows& rows)
{
    Ranges out;
    for (int i = 0; i < rows.GetCount(); ++i)
        out.append({int(rows.GetRow(i)->First), int(rows.GetRow(i)->Last)});  // packed rows: by value
    return out;
}

Ranges ranges(const FieldListRows& rows)
{
    Ranges out;
    for (int i = 0; i < rows.GetCount(); ++i)
        out.append({int(rows.GetRow(i)->First), int(rows.GetRow(i)->Last)});  // packed rows: by value
    return out;
}

// Both bounds of a default entry hold this marker, so {U, U} in an expected list means an entry
// without a range of its own.
constexpr int U = UnsetRange;

class RangeLists : public ElementListFixture {};

TEST_F(RangeLists, PicturesFollowTheLastRangeWithItsWidth)
{
    FileListRows rows;
    rows.Init(doc.get(), false);
    ASSERT_EQ(rows.InsertFile(QStringLiteral("a.bmp"), -1), 0);
    ASSERT_EQ(rows.InsertFile(QStringLiteral("b.bmp"), -1), 0);
    ASSERT_EQ(rows.InsertFile(QStringLiteral("c.bmp"), -1), 0);
    // The first picture becomes the default; the second starts at 0, and the third at 1, one past
    // the bound before it.
    EXPECT_EQ(ranges(rows), (Ranges{{U, U}, {0, 0}, {1, 1}}));
    int r = 2;
    ASSERT_EQ(rows.CheckRange(r, 5, 9), 0);
    // Position 99 lies past the end, so the picture is appended. It starts at 9 + 1 = 10 and takes
    // over the five-value width of 5-9, which gives 10-14.
    ASSERT_EQ(rows.InsertFile(QStringLiteral("d.png"), 99), 0);
    EXPECT_EQ(ranges(rows), (Ranges{{U, U}, {0, 0}, {5, 9}, {10, 14}}));

    FileListRows before;
    before.Init(doc.get(), false);
    for (const char* name : {"default.gif", "zero.gif", "one.gif"})
        before.InsertFile(QString::fromLatin1(name), -1);
    // Inserting before row 1 gives the new picture 0-0 and shifts the later ranges up by one; the
    // default keeps its place and its marker.
    ASSERT_EQ(before.InsertFile(QStringLiteral("new.gif"), 1), 0);
    EXPECT_EQ(ranges(before), (Ranges{{U, U}, {0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(before.GetFileName(1), QStringLiteral("new.gif"));
    EXPECT_EQ(before.GetFileName(2), QStringLiteral("zero.gif"));
}

TEST_F(RangeLists, PictureNamesTwoStateLimitAndTheEndOfTheRange)
{
    // A known extension with its dot may stand anywhere in the name and in either case: x.bmp.old
    // passes, while bmp fails for want of the dot.
    for (auto [name, accepted] : {std::pair{"PUMP.JPG", true}, {"x.bmp.old", true}, {"x.tif", false}, {"bmp", false}}) {
        FileListRows rows;
        rows.Init(doc.get(), false);
        EXPECT_EQ(rows.InsertFile(QString::fromLatin1(name), -1), accepted ? 0 : -1) << name;
    }
    FileListRows pair;
    pair.Init(doc.get(), true);
    EXPECT_EQ(pair.InsertFile(QStringLiteral("up.bmp"), -1), 0);
    EXPECT_EQ(pair.InsertFile(QStringLiteral("down.bmp"), -1), 0);
    EXPECT_EQ(pair.InsertFile(QStringLiteral("third.bmp"), -1), -1);

    // After 32760-32767 the next range would wrap into the unset marker.
    FileListRows full;
    full.Init(doc.get(), false);
    full.InsertFile(QStringLiteral("d.bmp"), -1);
    full.InsertFile(QStringLiteral("e.bmp"), -1);
    int r = 1;
    ASSERT_EQ(full.CheckRange(r, 32760, 32767), 0);
    // Both ways in are refused: appending needs a range from 32768 on, and inserting before row 1
    // would have to push 32760-32767 up. The rows stay as they were.
    EXPECT_EQ(full.InsertFile(QStringLiteral("f.bmp"), -1), -1);
    EXPECT_EQ(full.InsertFile(QStringLiteral("f.bmp"), 1), -1);
    EXPECT_EQ(ranges(full), (Ranges{{U, U}, {32760, 32767}}));
}

TEST_F(RangeLists, RangeChangesInPlaceMovedOrRefused)
{
    // After a result of -1 the rows must equal the starting ones. 5-9 fits because the next range
    // starts at 12, 5-12 fails on that 12, and 3-4 fails on the 3 that ends the entry before.
    // 21-30 is free but lies past 12-20, so the entry moves behind it.
    struct Case {
        int first, last;
        int result;
        Ranges after;
    };
    // Entries: default, 1-3, 5-7, 12-20; entry 2 changes.
    const Case cases[] = {
        {6, 7, 0, {{U, U}, {1, 3}, {6, 7}, {12, 20}}},
        {5, 9, 0, {{U, U}, {1, 3}, {5, 9}, {12, 20}}},
        {5, 12, -1, {{U, U}, {1, 3}, {5, 7}, {12, 20}}},
        {3, 4, -1, {{U, U}, {1, 3}, {5, 7}, {12, 20}}},
        {1, 4, -1, {{U, U}, {1, 3}, {5, 7}, {12, 20}}},
        {6, 9, -1, {{U, U}, {1, 3}, {5, 7}, {12, 20}}},  // the entry itself still stands before
        {21, 30, 0, {{U, U}, {1, 3}, {12, 20}, {21, 30}}},
    };
    for (const Case& c : cases) {
        FileListRows rows;
        rows.Init(doc.get(), false);
        for (const char* name : {"d.bmp", "a.bmp", "b.bmp", "c.bmp"})
            rows.InsertFile(QString::fromLatin1(name), -1);
        // The inserts leave 0-0, 1-1 and 2-2, so the ranges are set from the last row back;
        // setting 1-3 first would run into the rows still at 1-1 and 2-2.
        int r = 3;
        ASSERT_EQ(rows.CheckRange(r, 12, 20), 0);
        r = 2;
        ASSERT_EQ(rows.CheckRange(r, 5, 7), 0);
        r = 1;
        ASSERT_EQ(rows.CheckRange(r, 1, 3), 0);
        r = 2;
        EXPECT_EQ(rows.CheckRange(r, c.first, c.last), c.result) << c.first << "-" << c.last;
        EXPECT_EQ(ranges(rows), c.after) << c.first << "-" << c.last;
    }
    FileListRows moved;
    moved.Init(doc.get(), false);
    for (const char* name : {"d.bmp", "a.bmp", "b.bmp"})
        moved.InsertFile(QString::fromLatin1(name), -1);
    int r = 2;
    ASSERT_EQ(moved.CheckRange(r, 10, 12), 0);
    r = 1;
    ASSERT_EQ(moved.CheckRange(r, 20, 22), 0);
    // Row 1 asked for 20-22 and now stands behind 10-12; r, passed by reference, comes back as its
    // new position.
    EXPECT_EQ(r, 2);
    EXPECT_EQ(ranges(moved), (Ranges{{U, U}, {10, 12}, {20, 22}}));
}

TEST_F(RangeLists, StoredPictureListsAndTheirReadBack)
{
    svGMIB graphic;
    graphic.Name = QStringLiteral("Valves");
    const qint32 owner = doc->GetNewMasterID();
    graphic.CommonID = owner;
    ASSERT_EQ(doc->GetRecordsetForType('G')->Write(0, &graphic), 0);
    FileListRows rows;
    rows.Init(doc.get(), false);
    for (const char* name : {"closed.bmp", "open.bmp", "moving.bmp"})
        rows.InsertFile(QString::fromLatin1(name), -1);
    ASSERT_EQ(rows.Store(owner), 0);

    CDaoUserRecordset* set = doc->recordset(TabGmibTab);
    svGMIBTAB record;
    QList<int> indexes, states;
    // Read with the owner id finds the first entry, and -1 steps to the next one until a nonzero
    // result ends the loop.
    for (int rc = set->Read(owner, &record); rc == 0; rc = set->Read(-1, &record)) {
        indexes.append(record.Index);
        states.append(record.State);
        EXPECT_EQ(record.BMPFile, QStringLiteral("."));
    }
    EXPECT_EQ(indexes, (QList<int>{1, 2, 3}));
    EXPECT_EQ(states, (QList<int>{1, 0, 0}));

    // Row 0 deleted: the next entry is stored first and read back as the default.
    rows.DeleteRow(0);
    ASSERT_EQ(rows.Store(owner), 0);
    EXPECT_EQ(storedRows("VGMIBTAB", owner), 2);
    FileListRows back;
    back.Init(doc.get(), false);
    ASSERT_EQ(back.Fill(owner), 0);
    EXPECT_EQ(ranges(back), (Ranges{{U, U}, {1, 1}}));
    EXPECT_EQ(back.GetFileName(0), QStringLiteral("open.bmp"));

    // A failing write keeps the stored entries and the ids.
    const QVector<qint32> ids = back.recordIds();
    back.InsertFile(QStringLiteral("stuck.bmp"), -1);
    refuseInsert("VGMIBTAB", "1");
    EXPECT_EQ(back.Store(owner), -1);
    EXPECT_EQ(back.recordIds(), ids);
    EXPECT_EQ(storedRows("VGMIBTAB", owner), 2);
}

TEST_F(RangeLists, NumberedTextListsReadByPositionAfterFillAndDelete)
{
    // The demo panel is a graphic panel: its text list "Modes" is numbered.
    FieldListRows rows;
    rows.Init(doc.get());
    ASSERT_TRUE(rows.numbered());
    ASSERT_EQ(rows.Fill(ids.modes), 0);
    // In a numbered list the range is the row position itself, so row 0 has 0-0 rather than the
    // unset marker.
    EXPECT_EQ(ranges(rows), (Ranges{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(rows.GetText(1, 1), QStringLiteral("Automatic"));
    // Row 0 may be deleted here; the rows behind it move up and are numbered again, so Automatic
    // goes from 1-1 to 0-0.
    ASSERT_EQ(rows.DeleteRow(0), 0);
    EXPECT_EQ(ranges(rows), (Ranges{{0, 0}, {1, 1}}));
    ASSERT_EQ(rows.Store(ids.modes), 0);

    useModel("dev___text.so", "QP-21");
    FieldListRows text;
    text.Init(doc.get());
    ASSERT_EQ(text.Fill(ids.modes), 0);
    EXPECT_EQ(ranges(text), (Ranges{{0, 0}, {1, 1}}));
    EXPECT_EQ(text.GetText(0, 1), QStringLiteral("Automatic"));
    EXPECT_EQ(text.GetText(1, 2), QStringLiteral("Wartung"));
}

TEST_F(RangeLists, TextEntriesOnAVisuPanelKeepTheirDefaultAndRanges)
{
    useModel("dev___visu.so", "QP-60");
    const qint32 owner = doc->GetNewMasterID();
    CFieldListCtrl list;
    list.resize(400, 300);
    list.Init(doc.get(), 0, true);
    // The first field becomes the default whatever range it is given: 4-4 is dropped, and row 0
    // shows the unset marker.
    ASSERT_EQ(list.InsertField(QStringLiteral("Other"), 4, 4, 0), 0);
    ASSERT_EQ(list.InsertField(QStringLiteral("Low"), 0, 9, 0), 0);
    // 0-2 lies inside 0-9, and 8-12 shares 8 and 9 with it, so both are refused; 10-20 starts
    // right after 9 and fits.
    EXPECT_EQ(list.InsertField(QStringLiteral("Clash"), 0, 2, 0), -1);
    EXPECT_EQ(list.InsertField(QStringLiteral("Overlap"), 8, 12, 0), -1);
    ASSERT_EQ(list.InsertField(QStringLiteral("High"), 10, 20, 0), 0);
    EXPECT_EQ(ranges(list.rows()), (Ranges{{U, U}, {0, 9}, {10, 20}}));
    EXPECT_EQ(list.GetItemCount(), 4);  // the row for a new entry
    EXPECT_EQ(list.cellText(0, 1), loadText(51533));
    EXPECT_EQ(list.cellText(2, 0), QStringLiteral("High"));
    int r = 2;
    // 9 still belongs to 0-9, so 9-20 is refused; 30-40 is free, and the entry stays last at row
    // 2.
    EXPECT_EQ(list.UpdateRange(r, QStringLiteral("Higher"), 9, 20, 0), -1);
    ASSERT_EQ(list.UpdateRange(r, QStringLiteral("Higher"), 30, 40, 0), 0);
    // On this panel the default entry cannot be deleted, unlike row 0 of a picture list or of a
    // numbered text list.
    EXPECT_EQ(list.DeleteRow(0), -1);
    ASSERT_EQ(list.Store(owner), 0);
    EXPECT_EQ(storedRows("VTMIBTAB", owner), 3);

    FieldListRows back;
    back.Init(doc.get());
    ASSERT_EQ(back.Fill(owner), 0);
    EXPECT_EQ(ranges(back), (Ranges{{U, U}, {0, 9}, {30, 40}}));
    EXPECT_EQ(back.GetText(2, 1), QStringLiteral("Higher"));
    EXPECT_EQ(back.GetText(0, 1), QStringLiteral("Other"));

    // A failing rewrite keeps the stored entries and their texts.
    back.InsertField(QStringLiteral("More"), 50, 60, 0);
    // Only the new row meets this condition, so the store can fail after other entries have been
    // written again; the count and the text below must come through unchanged.
    refuseInsert("VTMIBTAB", "NEW.\"First\" = 50");
    EXPECT_EQ(back.Store(owner), -1);
    EXPECT_EQ(storedRows("VTMIBTAB", owner), 3);
    FieldListRows kept;
    kept.Init(doc.get());
    ASSERT_EQ(kept.Fill(owner), 0);
    EXPECT_EQ(kept.GetText(1, 1), QStringLiteral("Low"));
}

TEST_F(RangeLists, DroppedPictureNamesAreInsertedWhereTheyLand)
{
    CFileListCtrl list;
    list.resize(400, 300);
    list.Init(doc.get(), false, 0);
    list.RegisterDropTarget(CElementDropTarget::TextFormat());
    list.Reload(-1);
    list.show();
    QMimeData name;
    for (const char* file : {"a.bmp", "b.bmp", "c.bmp"}) {
        name.setText(QString::fromLatin1(file));
        drop(list, &name, -1);
    }
    name.setText(QStringLiteral("between.bmp"));
    // Position 1 puts the picture between a.bmp and b.bmp, whose range moves up from 0-0 to 1-1;
    // the -1 used before appends. The text file's name is refused, which leaves four rows.
    drop(list, &name, 1);
    name.setText(QStringLiteral("notes.txt"));
    drop(list, &name, -1);
    ASSERT_EQ(list.GetItemCount(), 4);
    QString text;
    EXPECT_EQ(list.GetItemText(1, text), 0);
    EXPECT_EQ(text, QStringLiteral("between.bmp"));
    EXPECT_EQ(list.GetItemText(9, text), -1);
    EXPECT_EQ(list.cellText(0, 1), loadText(51533));
    EXPECT_EQ(list.cellText(3, 2), QStringLiteral("2"));

    // The sheet's list option puts its prefix before range numbers.
    list.SetListOptionQuery([] { return true; });
    list.Reload(-1);
    EXPECT_EQ(list.cellText(1, 1), loadText(5666) + QStringLiteral("0"));
}

// A picture dropped before the last entry of a stored list: the shifted ranges stay in
// order, so an overlapping range is refused and the rows are stored in range order.
TEST_F(RangeLists, APictureDroppedBeforeTheLastEntryKeepsTheRangesInOrder)
{
    svGMIB graphic;
    graphic.Name = QStringLiteral("Lamps");
    const qint32 owner = doc->GetNewMasterID();
    graphic.CommonID = owner;
    ASSERT_EQ(doc->GetRecordsetForType('G')->Write(0, &graphic), 0);
    {
        FileListRows rows;
        rows.Init(doc.get(), false);
        for (const char* name : {"off.bmp", "on.bmp", "fault.bmp"})
            rows.InsertFile(QString::fromLatin1(name), -1);
        ASSERT_EQ(rows.Store(owner), 0);
    }
    CFileListCtrl list;
    list.resize(400, 300);
    list.Init(doc.get(), false, 0);
    list.RegisterDropTarget(CElementDropTarget::TextFormat());
    ASSERT_EQ(list.Fill(owner), 0);
    list.Reload(-1);
    list.show();
    QMimeData name;
    name.setText(QStringLiteral("blink.bmp"));
    // blink.bmp takes over 1-1 from fault.bmp, which moves to row 3 with 2-2.
    ASSERT_TRUE(drop(list, &name, 2));
    EXPECT_EQ(ranges(list.rows()), (Ranges{{U, U}, {0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(list.rows().GetFileName(2), QStringLiteral("blink.bmp"));
    int r = 3;
    EXPECT_EQ(list.CheckRange(r, 1, 1), -1) << "overlaps blink.bmp";

    ASSERT_EQ(list.Store(owner), 0);
    CDaoUserRecordset* set = doc->recordset(TabGmibTab);
    svGMIBTAB record;
    QList<int> firsts;
    QStringList names;
    for (int rc = set->Read(owner, &record); rc == 0; rc = set->Read(-1, &record)) {
        names.append(record.Grafic);
        // Index 1 is the default entry, which has no range start to compare, so only the entries
        // after it are collected.
        if (record.Index > 1)
            firsts.append(record.First);
    }
    EXPECT_EQ(names, (QStringList{"off.bmp", "on.bmp", "blink.bmp", "fault.bmp"}));
    EXPECT_EQ(firsts, (QList<int>{0, 1, 2}));
}

// The two-state list's header words also stand lower-case inside sentences; as column
// headers they start with a capital.
TEST_F(RangeLists, TwoStateHeadersStartWithACapital)
{
    CFileListCtrl list;
    list.Init(doc.get(), true, 41880);
    list.Reload(-1);
    const QStringList words = loadText(41880).split(u',');
    ASSERT_GE(words.size(), 3);
    for (int column = 0; column < 3; ++column) {
        const QString header = list.model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(header, captionCase(words[column])) << column;
        // Checked apart from captionCase, so the test also fails if that function gave back a
        // small first letter.
        EXPECT_TRUE(header.at(0).isUpper()) << column;
    }
}

}  // namespace
