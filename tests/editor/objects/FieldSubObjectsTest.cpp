// The sub-objects of dynamic fields on a database made in code: scales and the use counts
// of their limit objects, text lists (widest text, padding, direction mark, reversed
// entries) and bar graphs painted with and without scale room.
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawBarGraphic.h"
#include "CDrawTextList.h"
#include "CScaleRecord.h"
#include "CCharSet.h"
#include "ColorTable.h"
#include "Database.h"
#include "EditorDocument.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProjectSchema.h"
#include "TestApplication.h"
#include "TestBitmapFace.h"
#include "ScriptedPrompts.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Keeps what addMessage() receives as "tab:text" strings, so a test can count the warnings an
// object gives. The colour and the flags are dropped.
class SubObjectOutput final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(QString::number(tab) + QLatin1Char(':') + text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

// The fixture is itself the EditorDocument: tests pass `this` to the objects, which then ask it
// for tables, new IDs, device family and PROM length. A test steers them by changing `family` and
// `promLength` before it makes the object.
class FieldSubObjectsTest : public ::testing::Test, public EditorDocument {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        InitPalette256();
        ASSERT_TRUE(dir.isValid());
        dao::Error error;
        // The database has to exist before the record sets, since they are built on db.get(). A
        // failed ASSERT leaves SetUp here instead of going on with a null pointer.
        db = dao::Database::create(dir.filePath(QStringLiteral("fields.mdb")), &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        sets[EditorTable::Scal] = std::make_unique<CDaoUserRecordset>(VSCAL_Def, db.get());
        sets[EditorTable::Tmib] = std::make_unique<CDaoUserRecordset>(VTMIB_Def, db.get());
        sets[EditorTable::TmibTab] = std::make_unique<CDaoUserRecordset>(VTMIBTAB_Def, db.get());
        sets[EditorTable::TmibText] = std::make_unique<CDaoUserRecordset>(VTMIB_TEXT_Def, db.get());
        sets[EditorTable::Bmib] = std::make_unique<CDaoUserRecordset>(VBMIB_Def, db.get());
        sets[EditorTable::Pmib] = std::make_unique<CDaoUserRecordset>(VPMIB_Def, db.get());
        analog = std::make_unique<CDAOStructSet>(VAMIB_Def, db.get());
        // Two analog objects whose use counts the scale test follows. Limits there name them by
        // these numbers, so "A7" stands for object 7.
        for (qint32 id : {7, 8}) {
            svAMIB row;
            row.CommonID = id;
            row.Name = QStringLiteral("A%1").arg(id);
            ASSERT_EQ(analog->Write(id, &row), 0);
        }
        setOutputHost(&output);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
    }
    void TearDown() override
    {
        // Both globals outlive the fixture, while `output` is a member of it. Without the reset
        // the host pointer would dangle after the test.
        setCurrentLanguagePack(nullptr);
        setOutputHost(nullptr);
    }

    CDaoUserRecordset* recordset(EditorTable table) override
    {
        const auto it = sets.find(table);
        // A table that SetUp did not open gives null rather than an empty entry in the map, which
        // operator[] would have added.
        return it == sets.end() ? nullptr : it->second.get();
    }
    CDAOColorSet* colorSet() override { return nullptr; }
    // IDs count up from 101, clear of the fixed keys 7, 8, 50, 60 and 70 used by the tests.
    qint32 newMasterId() override { return ++lastId; }
    dao::Database* database() override { return db.get(); }
    int deviceFamily() const override { return family; }
    int languageIndex() const override { return 0; }
    CDAOStructSet* analogSet() override { return analog.get(); }
    int maxPromTextLength(qint32) override { return promLength; }

    int uses(qint32 id) { return analog->GetCounter(id); }

    // A text list of the entries (first, last, English text).
    qint32 addList(const std::vector<std::tuple<int, int, QString>>& entries, int number = -1)
    {
        svTMIB list;
        list.CommonID = ++lastId;
        list.Name = QStringLiteral("L%1").arg(list.CommonID);
        // With the default -1 the stored number matches the rows written. A larger value makes a
        // list that promises more than it has, such as one entry with number 3.
        list.Number = qint16(number < 0 ? int(entries.size()) : number);
        EXPECT_EQ(sets[EditorTable::Tmib]->Write(list.CommonID, &list), 0);
        for (const auto& [first, last, text] : entries) {
            svTMIB_TEXT row;
            // The text gets an ID of its own, and the entry joins the two: its ParentID is the
            // list, its IndexID the text row. The text is written first so that the entry never
            // points at nothing.
            row.ParentID = ++lastId;
            row.Text_00 = text;
            EXPECT_EQ(sets[EditorTable::TmibText]->Write(row.ParentID, &row), 0);
            svTMIBTAB entry;
            entry.ParentID = list.CommonID;
            entry.First = qint16(first);
            entry.Last = qint16(last);
            entry.IndexID = row.ParentID;
            // Key 0 adds a new row. The list's ID would not do as a key for one entry, because the
            // entries of a list share it as their ParentID.
            EXPECT_EQ(sets[EditorTable::TmibTab]->Write(0, &entry), 0);
        }
        return list.CommonID;
    }

    // Members are destroyed in reverse order, so the record sets go before the database they use,
    // and the folder with its file goes last.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    std::map<EditorTable, std::unique_ptr<CDaoUserRecordset>> sets;
    std::unique_ptr<CDAOStructSet> analog;
    SubObjectOutput output;
    qint32 lastId = 100;
    int family = 2;
    int promLength = 1;
};

TEST_F(FieldSubObjectsTest, ScaleLimitsMoveUsesOnceAndDeleteReleasesThem)
{
    CScaleRecord scale(this, 50);
    // The types are left as the constructor set them. Both limits count as constants, which is why
    // object 7 still has no use after Store().
    scale.m_rec.ScalOpl = QStringLiteral("100");
    scale.m_rec.ScalUpl = QStringLiteral("0");
    ASSERT_EQ(scale.Store(), 0);
    ASSERT_GT(scale.m_rec.ID, 0);
    EXPECT_EQ(uses(7), 0);

    // Read back: the letters are gone from the texts and remembered as types.
    CScaleRecord read(this, 50);
    ASSERT_EQ(read.Read(0), 0);
    EXPECT_EQ(read.m_rec.ScalOpl, QStringLiteral("100"));
    EXPECT_EQ(read.m_rec.ScalOplType, 'K');

    // Constant -> analog object 7: one use; storing again moves nothing more.
    read.m_rec.ScalOplType = 'A';
    read.m_rec.ScalOpl = QStringLiteral("7");
    ASSERT_EQ(read.Store(), 0);
    EXPECT_EQ(uses(7), 1);
    // Store() has to compare with what it stored last, not with what Read() found. Otherwise this
    // second call would count object 7 again and give 2.
    ASSERT_EQ(read.Store(), 0);
    EXPECT_EQ(uses(7), 1);
    svSCAL row;
    ASSERT_EQ(sets[EditorTable::Scal]->Read(50, &row), 0);
    EXPECT_EQ(row.ScalOpl, QStringLiteral("A7"));
    EXPECT_EQ(row.ScalUpl, QStringLiteral("K0"));

    // Another reader counts from what is stored: 7 -> 8 moves both, back to a constant releases.
    CScaleRecord again(this, 50);
    // Read() comes before the changes because the old limits decide which uses are given back.
    // Object 7 loses the use of ScalOpl and gains that of ScalUpl, 1 - 1 + 1 = 1, while object 8
    // goes from 0 to 1.
    ASSERT_EQ(again.Read(0), 0);
    again.m_rec.ScalOpl = QStringLiteral("8");
    again.m_rec.ScalUplType = 'A';
    again.m_rec.ScalUpl = QStringLiteral("7");
    ASSERT_EQ(again.Store(), 0);
    EXPECT_EQ(uses(7), 1);
    EXPECT_EQ(uses(8), 1);
    again.m_rec.ScalUplType = 'K';
    again.m_rec.ScalUpl = QStringLiteral("0");
    ASSERT_EQ(again.Store(), 0);
    EXPECT_EQ(uses(7), 0);
    EXPECT_EQ(uses(8), 1);

    // Delete releases both limits, detaches the row and reads the default row.
    again.m_rec.ScalUplType = 'A';
    again.m_rec.ScalUpl = QStringLiteral("7");
    ASSERT_EQ(again.Store(), 0);
    EXPECT_EQ(uses(7), 1);
    EXPECT_EQ(again.Delete(), 0);
    EXPECT_EQ(uses(7), 0);
    EXPECT_EQ(uses(8), 0);
    EXPECT_EQ(again.m_rec.ID, 0);
    EXPECT_EQ(again.m_rec.ParentID, 0);
    EXPECT_EQ(again.m_rec.ScalOpl, QStringLiteral("100"));   // the default "K100"
    // A result other than 0 means that no row is found under key 50 any more.
    EXPECT_NE(sets[EditorTable::Scal]->Read(50, &row), 0);

    // A scale never stored is left alone.
    CScaleRecord fresh(this, 60);
    EXPECT_EQ(fresh.Delete(), 0);
}

TEST_F(FieldSubObjectsTest, TextListShowsTheWidestTextPaddedWithOrWithoutMark)
{
    TestBitmapFaceScope face;
    CCharSet set;
    ASSERT_TRUE(set.CreateCharSetFont(QStringLiteral("IBM437"), 8, 16));
    // "Running" is the widest with 7 characters, against 3 and 5. It stands in the middle, so
    // taking the first or last entry would fail.
    const qint32 id = addList({{0, 0, QStringLiteral("Off")}, {1, 1, QStringLiteral("Running")}, {2, 2, QStringLiteral("Fault")}});

    const struct {
        int family, promLength, kind;
        QString shown;
    } cases[] = {
        {2, 12, 10, QStringLiteral(">Running")},          // GRAPHIC: minimum length 1
        {1, 12, 11, QStringLiteral("Running")},           // TEXT, kind 11: no mark
        {3, 12, 10, QStringLiteral(">Running     ")},     // VISU: padded to the PROM length
        {4, 3, 11, QStringLiteral("Running")},
    };
    for (const auto& c : cases) {
        // Set before the list is made, so that neither its constructor nor its load can see the
        // values of the previous case.
        family = c.family;
        promLength = c.promLength;
        CDrawTextList list(this, QLatin1Char('>'), QString(), c.kind);
        ASSERT_EQ(list.LoadFromDatabase(id), 0);
        list.GetWidestText(0, &set);
        EXPECT_EQ(list.shownText(), c.shown) << c.family << " " << c.kind;
    }

    // Drawing: as many leading characters as fit the field's width.
    family = 2;
    CDrawTextList list(this, QLatin1Char('<'), QString(), 10);
    ASSERT_EQ(list.LoadFromDatabase(id), 0);
    list.GetWidestText(0, &set);
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels of the image are read.
        QPainter painter(&image);
        QRect field;
        field.setCoords(0, 0, 28, 16);   // room for 3 cells of 8
        list.Draw(painter, field, &set, Qt::black, Qt::white);
    }
    // '<' (60) inks column 4 of cell 0, 'R' (82) column 2 of cell 1, 'n' (110) column 6 of cell 3.
    EXPECT_NE(image.pixel(4, 8), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(8 + 2, 8), qRgb(255, 255, 255));
    // The inked columns agree with the character codes modulo 8: 60, 82 and 110 give 4, 2 and 6.
    // The fourth cell begins at x = 24 and would need to reach 32, but the field ends at 28, so
    // 'n' must not appear.
    EXPECT_EQ(image.pixel(24 + 6, 8), qRgb(255, 255, 255));
}

TEST_F(FieldSubObjectsTest, TextListWithoutTextsShowsTheNoTextString)
{
    const qint32 id = addList({{0, 0, QString()}, {1, 1, QString()}});
    CDrawTextList list(this, QLatin1Char('#'), QString(), 10);
    ASSERT_EQ(list.LoadFromDatabase(id), 0);
    // No character set is passed, so a list without texts must come back with the string before it
    // needs one. Comparing with loadText() keeps the check independent of the wording in the
    // language pack.
    EXPECT_EQ(list.GetWidestText(0, nullptr), loadText(51576));
    // Fewer entry rows than [Number]: what was found stays, the result is 1.
    CDrawTextList shorter(this, QLatin1Char('#'), QString(), 10);
    EXPECT_EQ(shorter.LoadFromDatabase(addList({{0, 0, QStringLiteral("A")}}, 3)), 1);
    EXPECT_EQ(shorter.m_lstEntries.size(), 1u);
}

TEST_F(FieldSubObjectsTest, ReversedEntryIsCorrectedWithOneWarningAndNoPrompt)
{
    ScriptedPrompts prompts;
    setUserPrompts(&prompts);
    // Two of the three entries are reversed, 5 to 2 and 9 to 3, yet one warning is expected for
    // the whole list.
    const qint32 id = addList({{5, 2, QStringLiteral("A")}, {1, 1, QStringLiteral("B")}, {9, 3, QStringLiteral("C")}});
    CDrawTextList list(this, QLatin1Char('>'), QString(), 10);
    EXPECT_EQ(list.LoadFromDatabase(id), 0);
    // The prompts object is local, so the global pointer is cleared before the first ASSERT, which
    // could leave the test early.
    setUserPrompts(nullptr);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    ASSERT_EQ(output.lines.size(), 1);
    EXPECT_TRUE(output.lines[0].contains(QStringLiteral("1"))) << output.lines[0].toStdString();
    // The correction is made in memory and marks the list as changed. Writing it back is left to a
    // later store.
    EXPECT_TRUE(list.m_bChanged);
    ASSERT_EQ(list.m_lstEntries.size(), 3u);
    // A reversed entry is not swapped: 5 to 2 becomes 0 to 0, not 2 to 5. The valid entry 1 to 1
    // in between keeps its values.
    EXPECT_EQ(list.m_lstEntries[0].First, 0);
    EXPECT_EQ(list.m_lstEntries[0].Last, 0);
    EXPECT_EQ(list.m_lstEntries[1].Last, 1);
    EXPECT_EQ(list.m_lstEntries[2].Last, 0);
    // The stored rows stay as they were.
    svTMIBTAB entry;
    ASSERT_EQ(sets[EditorTable::TmibTab]->Read(id, &entry), 0);
    EXPECT_EQ(entry.Last, 2);

    list.ResetIds();
    EXPECT_EQ(list.m_recList.CommonID, 0);
    EXPECT_EQ(list.m_lstEntries[1].IndexID, 0);
}

TEST_F(FieldSubObjectsTest, BarGraphicLoadsItsRowAndScaleAndPaints)
{
    svBMIB bar;
    bar.CommonID = 70;
    bar.Direction = 1;
    bar.Axis = 2;
    bar.FrameColor = 0;
    ASSERT_EQ(sets[EditorTable::Bmib]->Write(70, &bar), 0);
    // The scale is stored under the same key 70 as the bar, which is how the graphic finds both
    // from one number.
    CScaleRecord scale(this, 70);
    scale.m_rec.ScalOpl = QStringLiteral("100");
    scale.m_rec.ScalUpl = QStringLiteral("0");
    scale.m_rec.ScalColor = 4;
    ASSERT_EQ(scale.Store(), 0);

    CDrawBarGraphic graphic(this, false, 70);
    ASSERT_TRUE(graphic.isLoaded());
    EXPECT_EQ(graphic.m_scale.m_rec.ScalColor, 4);
    QRect field;
    field.setCoords(0, 0, 100, 200);
    // The same loaded graphic is painted twice on a fresh white image, so nothing from the first
    // pass can satisfy the checks of the second.
    for (bool room : {false, true}) {
        QImage image(100, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            graphic.Paint(painter, field, 2, 10, room);
        }
        // No scale room: the frame is the whole field.
        EXPECT_EQ(image.pixel(0, 100) == colorOfIndex(0).rgb(), !room);
        // Palette entry 10, given to Paint(), must fill this point in the lower half with and
        // without scale room.
        EXPECT_EQ(image.pixel(50, 150), colorOfIndex(10).rgb());
    }
    // The area grows by 40 on each side: 0, 0, 100, 200 becomes -40, -40, 140, 240.
    EXPECT_EQ(CDrawBarGraphic::InflateInvalidRect(field), field.adjusted(-40, -40, 40, 40));
    graphic.ResetIds();
    EXPECT_EQ(graphic.m_recBar.CommonID, 0);
    EXPECT_EQ(graphic.m_scale.m_rec.ID, 0);

    // The constructor does the loading and has no result, so isLoaded() is how a caller learns
    // that row 999 does not exist.
    CDrawBarGraphic missing(this, true, 999);
    EXPECT_FALSE(missing.isLoaded());
}

}  // namespace
