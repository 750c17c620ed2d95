// Dynamic fields in the page editor: the field tools by mouse, cancelled properties, the
// keys, the colours a bar hands on, fields of one variable sized together, paste and the
// demo start page's fields.
#include "PageEditorFixtures.h"

#include "BmibSheetModel.h"
#include "CDAOStructSet.h"
#include "CUpdateDatabase.h"
#include "ColorPageModel.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "DarkPageModel.h"
#include "Database.h"
#include "DynFieldState.h"
#include "DocumentSideTables.h"
#include "FieldDefaults.h"
#include "FieldPreview.h"
#include "FieldSheets.h"
#include "SheetProtocol.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QMimeData>

#include <cstdint>

namespace {

// Fixture in which no field sheet opens: the hooks installed here count their calls in sheets and
// return answer, so a test chooses beforehand whether a tool's new field is accepted or cancelled,
// and can tell afterwards whether the sheet was asked for at all.
class PageFieldsTest : public PageToolsTest {
protected:
    // The hooks live outside the fixture and their lambda captures this. They are saved here and
    // put back in TearDown, otherwise a later test would call into a fixture that no longer
    // exists.
    void SetUp() override
    {
        PageToolsTest::SetUp();
        saved = fieldSheets();
        fieldSheets().runFieldSheet = [this](CDrawDynField&) {
            ++sheets;
            return answer;
        };
        // Both hooks share one counter, so a test that expects no sheet at all can check sheets
        // alone, whichever kind of field it drags.
        fieldSheets().runTouchSheet = fieldSheets().runFieldSheet;
    }
    void TearDown() override
    {
        fieldSheets() = saved;
        PageToolsTest::TearDown();
    }
    // Gives null both for an index past the end and for an object that is not a dynamic field, so
    // callers assert the result before using it. The index must not be negative.
    CDrawDynField* fieldAt(int index) const
    {
        const QList<CDrawObj*> objects = view->objects();
        return index < objects.size() ? dynamic_cast<CDrawDynField*>(objects[index]) : nullptr;
    }
    // Puts a field on the page without a tool, a mouse or a sheet. The variable is named before
    // the kind is initialised and the default text loaded, and the width is fitted last, when the
    // text is there. The variable's type is fixed to 'A', so only ids of analog variables belong
    // here.
    CDrawDynField* addField(int kind, QRect rect, qint32 variable)
    {
        auto made = std::make_unique<CDrawDynField>(view->page().editorDocument(), rect, kind);
        made->setView(&view->page());
        made->LoadFromDatabase(0);
        made->m_recField.MibType = 'A';
        made->m_recField.MibID = variable;
        made->InitForKind();
        made->LoadDefaultText();
        made->FitWidthToText();
        // Taken before the move, which leaves made empty. From then on the page owns the field,
        // and the returned pointer is good only while the field stays on the page.
        CDrawDynField* field = made.get();
        view->page().AddObject(std::move(made));
        return field;
    }

    // The consistency update's corrections (counters it set right).
    int corrections()
    {
        CUpdateDatabase update;
        update.SetReportSwitch(1);
        // A negative result means the run itself failed, which must not pass for a run with
        // nothing to correct.
        EXPECT_GE(update.Run(doc.get()), 0);
        return update.ErrorCount();
    }

    // The hooks as they were before SetUp replaced them.
    FieldSheets saved;
    int sheets = 0;
    // What a sheet returns: 1 keeps the new field, 0 cancels it and the field is removed.
    int answer = 1;
};

// The pointer symbol the instrument sheet stores is the mark the page editor draws: its
// character in its font, in place of the kind's own mark.
TEST_F(PageFieldsTest, PointerDrawsTheSymbolItsSheetStored)
{
    // Stores a symbol for the gauge through its sheet, then adds a new pointer field naming that
    // gauge and paints it alone. The second call leaves the first pointer on the page, but its
    // image is unaffected because the field is painted, not the page.
    const auto drawn = [&](int code, QChar* mark) {
        doc->setPointerVariant(1);
        doc->setCurrentCommand(SheetCommand::Properties);
        doc->setCurrentObjectId(ids.gauge);
        {
            // The inner scope ends the sheet before the pointer variant goes back to 0.
            BmibSheetModel sheet(doc.get(), nullptr);
            // The first number is the character set, the second the character's code: {0, 'A'}
            // must come back as the mark A in charSet(0).
            sheet.base().symbol = {0, code};
            sheet.base().modified = true;
            EXPECT_EQ(sheet.OnSheetApply(0), 1);
        }
        doc->setPointerVariant(0);
        CDrawDynField* pointer = addField(ShapePointer, QRect(40, 40, 80, 16), ids.temperature);
        pointer->m_recField.SymLstID = ids.gauge;
        pointer->m_recField.Display = 12;
        // addField initialised the pointer before it named a gauge, so the sub-object is created
        // here, once SymLstID and Display are set.
        pointer->CreateSubObject();
        *mark = pointer->pointerMark();
        EXPECT_EQ(pointer->pointerCharSet(), view->page().charSet(0));
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pointer->Paint(painter);
        return image;
    };
    // The comparison of character sets inside the helper would also hold for two null pointers, so
    // the set has to exist first.
    ASSERT_NE(view->page().charSet(0), nullptr);
    QChar a, b;
    const QImage first = drawn('A', &a);
    const QImage second = drawn('B', &b);
    EXPECT_EQ(a, QLatin1Char('A'));
    EXPECT_EQ(b, QLatin1Char('B'));
    // Rectangle, background and variable are the same in both images, so differing pixels come
    // from the mark.
    EXPECT_NE(first, second);
}

// A colour condition made on the field's colour page compares the value with two variables:
// the page editor moves their uses as the consistency update counts them, when the field
// is stored and when it is deleted, so the update finds nothing to correct.
TEST_F(PageFieldsTest, ColourConditionOperandsAreCountedAsTheUpdateCountsThem)
{
    // The first run sets right whatever was off before the test. Later runs then report only what
    // the steps below caused, and the starting counts are read from corrected counters.
    corrections();
    CDAOStructSet* analogs = doc->GetStructSetForType('A');
    CDAOStructSet* digitals = doc->GetStructSetForType('D');
    const int pressure = analogs->GetCounter(ids.pressure), pump = digitals->GetCounter(ids.pumpOn);

    CDrawDynField* field = addField(ShapeActualValue, QRect(40, 40, 48, 16), ids.temperature);
    {
        DynFieldState* state = DynFieldState::of(doc.get(), *field);
        ASSERT_NE(state, nullptr);
        // The lists work on the field and its state by reference, and the lambda supplies the type
        // of the compared value, the same 'A' that addField gave the field.
        FieldColorLists lists(*field, *state, [] { return 'A'; });
        ColorPageModel page(doc.get(), lists);
        ConditionEditorModel& e = page.editor();
        e.SelectLine(0);
        // One operand is analog and the other digital, so each moves a counter in a different
        // struct set and a missed second operand cannot hide behind the first.
        e.edit.op1 = 3;
        e.edit.type1 = 'A';
        e.edit.var1 = ids.pressure;
        e.edit.op2 = 1;
        e.edit.type2 = 'D';
        e.edit.var2 = ids.pumpOn;
        e.edit.join = 0;
        // The values were written straight into edit, so the editor has to be told of the change
        // before it is asked to accept it.
        e.MarkEdited();
        ASSERT_TRUE(e.AcceptCondition());
        page.StoreColorConditions();
    }
    ASSERT_EQ(field->m_aCondition.size(), 1u);
    // An operand is written as its type letter followed by its id: a digital variable with id 7
    // would read D7.
    ASSERT_EQ(field->m_aCondition[0].Mib2.toString(), QStringLiteral("D%1").arg(ids.pumpOn));
    ASSERT_EQ(view->page().StorePage(), 0);
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure + 1);
    EXPECT_EQ(digitals->GetCounter(ids.pumpOn), pump + 1) << "the second operand";
    // The counts above show that the uses moved; this shows that the update, counting for itself,
    // arrives at the same numbers. A wrong counter would be corrected here and reported as more
    // than zero.
    EXPECT_EQ(corrections(), 0);

    // The pointer is not used again after this. Storing without the field must bring both counters
    // back exactly to where they began.
    view->page().RemoveObject(field);
    ASSERT_EQ(view->page().StorePage(), 0);
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure);
    EXPECT_EQ(digitals->GetCounter(ids.pumpOn), pump);
    EXPECT_EQ(corrections(), 0);
}

// Two fields given equal hide conditions on their hide-condition pages share one group:
// each field naming it is a use of its variables, as the consistency update counts them,
// whether its store wrote the group or found it, and each gives its use back when it is
// edited into another group or deleted.
TEST_F(PageFieldsTest, AHideGroupSharedByTwoFieldsIsCountedOncePerNaming)
{
    corrections();
    CDAOStructSet* analogs = doc->GetStructSetForType('A');
    CDAOStructSet* digitals = doc->GetStructSetForType('D');
    const int pressure = analogs->GetCounter(ids.pressure), pump = digitals->GetCounter(ids.pumpOn);
    // Hidden while the pump's state compares with the pressure (line 0 adds, 1 edits).
    const auto hide = [&](CDrawDynField* field, int line, int op) {
        DynFieldState* state = DynFieldState::of(doc.get(), *field);
        // A failed assertion in here leaves only the lambda, not the test, which then goes on to
        // the checks that follow the call.
        ASSERT_NE(state, nullptr);
        DarkPageModel page(doc.get(), state->conditions(), false);
        ConditionEditorModel& e = page.editor();
        e.SelectLine(line);
        e.edit.elementType = 'D';
        e.edit.elementId = ids.pumpOn;
        e.edit.op1 = op;
        e.edit.type1 = 'A';
        e.edit.var1 = ids.pressure;
        e.edit.op2 = 0;
        e.edit.join = 2;
        e.MarkEdited();
        ASSERT_TRUE(e.AcceptCondition());
        page.StoreConditions();
    };
    CDrawDynField* first = addField(ShapeActualValue, QRect(40, 40, 48, 16), ids.temperature);
    CDrawDynField* second = addField(ShapeActualValue, QRect(40, 80, 48, 16), ids.temperature);
    hide(first, 0, 1);
    hide(second, 0, 1);
    ASSERT_EQ(view->page().StorePage(), 0);
    // Checked before the two ids are compared, since two fields without any group would also have
    // equal ids.
    ASSERT_GT(first->m_recDdib.DarkID, 0);
    EXPECT_EQ(second->m_recDdib.DarkID, first->m_recDdib.DarkID);
    // There is one group but two fields naming it, so each variable gains 1 + 1 = 2 uses.
    EXPECT_EQ(digitals->GetCounter(ids.pumpOn), pump + 2);
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure + 2);
    EXPECT_EQ(corrections(), 0) << "as stored";

    // Stored again, the fields name the groups they named: nothing moves.
    ASSERT_EQ(view->page().StorePage(), 0);
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure + 2);
    EXPECT_EQ(corrections(), 0) << "stored again";

    // Only the operator changes, from 1 to 5. The second field gives back its use through the
    // shared group and takes one through its new group, so the pressure stays at 2 - 1 + 1 = 2.
    hide(second, 1, 5);
    ASSERT_EQ(view->page().StorePage(), 0);
    EXPECT_NE(second->m_recDdib.DarkID, first->m_recDdib.DarkID);
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure + 2);
    EXPECT_EQ(corrections(), 0) << "edited into a group of its own";

    view->page().RemoveObject(first);
    ASSERT_EQ(view->page().StorePage(), 0);
    // The second field still names its own group, which leaves 2 - 1 = 1 use of each variable.
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure + 1);
    EXPECT_EQ(digitals->GetCounter(ids.pumpOn), pump + 1);
    EXPECT_EQ(corrections(), 0) << "one field deleted";

    view->page().RemoveObject(second);
    ASSERT_EQ(view->page().StorePage(), 0);
    EXPECT_EQ(analogs->GetCounter(ids.pressure), pressure);
    EXPECT_EQ(digitals->GetCounter(ids.pumpOn), pump);
    EXPECT_EQ(corrections(), 0) << "both deleted";
}

TEST_F(PageFieldsTest, ValueFieldToolDragsTheLengthAndCancelRemovesIt)
{
    // The cancelled round comes first and has to leave the page empty, because the accepted round
    // expects exactly one object.
    for (int ok : {0, 1}) {
        SCOPED_TRACE(ok);
        answer = ok;
        // Cleared so that the check after a cancelled sheet sees only what this round did.
        view->page().setModifiedFlag(false);
        view->runCommand(32816);
        ASSERT_EQ(g_nCurrentTool, Tool::SetValue);
        QWidget* port = view->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, at(40, 40));
        // The press alone already creates the field and selects it; the rest of the drag only
        // sizes it.
        CDrawDynField* field = view->selection().isEmpty() ? nullptr : dynamic_cast<CDrawDynField*>(view->selection().last());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind(), ShapeSetValue);
        EXPECT_EQ(g_nDragMode, DragMode::Size);
        // Handle 4 sits in the middle of the right edge, so the drag changes the length and not
        // the height.
        EXPECT_EQ(g_nDragHandle, 4);
        // Cell width and left edge are read before the release: when the sheet is cancelled the
        // field is removed, and its pointer may not be used afterwards.
        const int cell = field->cellWidth();
        const int left = normal(field).left();
        // Room for the mark and eight characters.
        QTest::mouseMove(port, at(left + 9 * cell + 1, 44));
        QTest::mouseRelease(port, Qt::LeftButton, {}, at(left + 9 * cell + 1, 44));
        // The release asks for the sheet once per round, so the count is 1 after the cancelled
        // round and 2 after the accepted one.
        EXPECT_EQ(sheets, ok + 1);
        EXPECT_EQ(g_nCurrentTool, Tool::Select);
        if (!ok) {
            EXPECT_TRUE(view->objects().isEmpty());
            EXPECT_FALSE(view->page().isModified());
            continue;
        }
        ASSERT_EQ(view->objects().size(), 1);
        EXPECT_EQ(field->m_recField.Length, 8);
        // The drag went one unit beyond nine cells and the width falls back to whole cells: one
        // for the mark and eight for the characters. It is taken as right minus left because
        // QRect::width() would give one more.
        EXPECT_EQ(field->m_rcPos.right() - field->m_rcPos.left(), 9 * cell);
        EXPECT_EQ(field->m_nParentId, pageId);
        EXPECT_TRUE(view->page().isModified());
    }
}

TEST_F(PageFieldsTest, BarTrendAndTouchToolsDragTheirFieldsOpen)
{
    struct Case {
        int command;
        int kind;
    };
    // Each kind is dragged twice over the same points, first cancelled and then accepted, so the
    // only difference between the two outcomes is the sheet's answer.
    for (const Case c : {Case{32819, ShapeBarGraph}, Case{32820, ShapeTrend}}) {
        SCOPED_TRACE(c.kind);
        // Cancelled: the field goes and the page is as unmodified as before.
        answer = 0;
        view->page().setModifiedFlag(false);
        view->runCommand(c.command);
        drag({40, 40}, {96, 120});
        EXPECT_TRUE(view->objects().isEmpty());
        EXPECT_FALSE(view->page().isModified());
        answer = 1;
        view->runCommand(c.command);
        drag({40, 40}, {96, 120});
        ASSERT_EQ(view->objects().size(), 1);
        CDrawDynField* field = fieldAt(0);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind(), c.kind);
        EXPECT_EQ(normal(field), QRect(QPoint(40, 40), QPoint(96, 120)));
        EXPECT_EQ(field->m_recField.Display, CDrawDynField::DisplayOfKind(c.kind));
        // Empties the page for the next kind, whose checks count on a single object at index 0.
        view->SelectAll();
        view->DeleteSelection();
    }
    // A touch field of no size goes without its properties.
    sheets = 0;
    view->runCommand(51716);
    // Press and release fall on the same point. The answer is still 1, so the field goes because
    // it has no size and not because a sheet was cancelled.
    drag({64, 64}, {64, 64});
    EXPECT_EQ(sheets, 0);
    EXPECT_TRUE(view->objects().isEmpty());
}

TEST_F(PageFieldsTest, KeysAndSelectionColours)
{
    // A set-value field one text step wide does not shrink any further.
    const QSize step = view->page().deviceTextStep();
    CDrawDynField* value = addField(ShapeSetValue, QRect(QPoint(40, 40), QPoint(40, 40)), ids.temperature);
    // Overrides the width addField fitted, so that right minus left is exactly one text step, the
    // least the key may leave.
    value->m_rcPos.setRight(value->m_rcPos.left() + step.width());
    view->SelectObject(value);
    const QRect before = value->m_rcPos;
    EXPECT_FALSE(view->MoveByKey(Qt::Key_Left, true));
    EXPECT_EQ(value->m_rcPos, before);

    // A selected bar hands its colours to the next field's sheet.
    CDrawDynField* bar = addField(ShapeBarGraph, QRect(QPoint(80, 40), QPoint(120, 100)), ids.temperature);
    bar->SetLineColorIndex(4, false);
    bar->SetFillColorIndex(9, false);
    // Selecting the bar is what hands the colours on: they land in the defaults kept for the
    // document, line colour in slot 0 and fill colour in slot 1.
    view->SelectObject(bar);
    EXPECT_EQ(fieldDefaults(doc.get()).color[0], 4);
    EXPECT_EQ(fieldDefaults(doc.get()).color[1], 9);
}

TEST_F(PageFieldsTest, FieldsOfOneVariableAreSizedTogetherAndTheReleaseAsks)
{
    svRMIBLIST row;
    row.ID = 1;
    row.ParentID = 1;
    row.MibID = ids.pressure;
    row.MibType = 'A';
    // This length differs from the 3 characters the drag ends with, so the lengths checked below
    // cannot simply have been taken from the row.
    row.Length = 5;
    ASSERT_EQ(doc->recordset(TabRmibList)->Write(row.ID, &row), 0);
    std::vector<CDrawDynField*> fields;
    for (int y : {40, 80, 120})
        fields.push_back(addField(ShapeActualValue, QRect(QPoint(40, y), QPoint(40, y)), ids.pressure));
    // A field of another variable on the same page, to show that the press gathers only fields of
    // the pressure.
    CDrawDynField* other = addField(ShapeActualValue, QRect(QPoint(200, 40), QPoint(200, 40)), ids.temperature);
    view->SelectObject(fields[0]);
    const int cell = fields[0]->cellWidth();
    const QPoint handle = fields[0]->HandlePoint(4);
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, at(handle.x() + 1, handle.y()));
    // One field was selected before the press; pressing its size handle brings in the other two of
    // the same variable.
    EXPECT_EQ(view->selection().size(), 3);
    for (CDrawDynField* f : fields)
        EXPECT_TRUE(f->m_bEditMark);
    EXPECT_FALSE(other->m_bEditMark);
    // Four cells hold the mark and three characters, hence the Length of 3 below; the extra unit
    // only makes sure the fourth cell is reached.
    const int to = normal(fields[0]).left() + 4 * cell + 1;
    QTest::mouseMove(port, at(to, handle.y()));
    QTest::mouseRelease(port, Qt::LeftButton, {}, at(to, handle.y()));
    for (CDrawDynField* f : fields) {
        EXPECT_EQ(f->m_recField.Length, 3);
        EXPECT_EQ(f->m_rcPos.right() - f->m_rcPos.left(), 4 * cell);
    }
    // The release asks once for the whole group, not once for each of the three fields.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("Pressure"), Qt::CaseInsensitive));
}

TEST_F(PageFieldsTest, DemoFieldsPasteIntoAnotherPage)
{
    auto start = open(ids.startPage);
    CDrawDynField* source = nullptr;
    int fields = 0;
    for (CDrawObj* object : start->objects()) {
        if (auto* f = dynamic_cast<CDrawDynField*>(object)) {
            ++fields;
            if (f->kind() == ShapeSetValue)
                source = f;
        }
    }
    // Tied to the demo start page: adding or removing a dynamic field there changes this number.
    EXPECT_EQ(fields, 6);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->m_recField.MibID, ids.temperature);
    start->SelectObject(source);
    // The caller owns the returned data, here and in the other paste tests.
    std::unique_ptr<QMimeData> data(start->SelectionData());
    ASSERT_TRUE(data);
    view->PasteObjects(data.get(), 1);
    ASSERT_EQ(view->objects().size(), 1);
    CDrawDynField* pasted = fieldAt(0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->kind(), ShapeSetValue);
    EXPECT_EQ(pasted->m_recField.MibID, ids.temperature);
    EXPECT_EQ(pasted->m_strText, source->m_strText);
}

TEST_F(PageFieldsTest, RemovedGraphicListGivesItsUseBackAtOnce)
{
    CDAOStructSet* lists = doc->GetStructSetForType('G');
    ASSERT_NE(lists, nullptr);
    const int stored = lists->GetCounter(ids.valve);
    // The start page's list must be in use at least once, otherwise there would be no use for the
    // deletion to give back.
    EXPECT_GE(stored, 1);
    // No has to come first. After Yes the field is gone from the stored page, and a further round
    // would find no list to delete. The loop's answer is what the close prompt gets and hides the
    // fixture's member of the same name.
    for (int answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer);
        auto start = open(ids.startPage);
        CDrawObj* list = nullptr;
        for (CDrawObj* object : start->objects())
            if (object->m_nShape == ShapeGraphicList)
                list = object;
        ASSERT_NE(list, nullptr);
        start->SelectObject(list);
        start->DeleteSelection();
        // Checked before the page is stored or closed: deleting a stored field lowers the counter
        // immediately, and closing with No has to raise it again.
        EXPECT_EQ(lists->GetCounter(ids.valve), stored - 1);
        prompts.answer(answer);
        EXPECT_TRUE(start->QueryClose());
        // No: the rows stay and so does the use; Yes: the field is gone with its use.
        EXPECT_EQ(lists->GetCounter(ids.valve), answer == Answer::No ? stored : stored - 1);
    }
}

// The rows a paste wrote at once leave with the page closed unstored; a stored page keeps them.
TEST_F(PageFieldsTest, APasteClosedUnstoredLeavesNoRowsBehind)
{
    // One entry per table, such as "VFIELD 12", so that a failed comparison shows which table
    // differs. A query that cannot be prepared or gives no row reads as -1.
    const auto rows = [&] {
        QStringList counts;
        for (const char* table : {"VDDIB", "VFIELD", "VFUNCT", "VCOLOR", "VSTALINE", "VMULTIPLEX"}) {
            dao::Error error;
            auto st = doc->GetDatabase()->privateStatement(QByteArray("SELECT COUNT(*) FROM ") + table, &error);
            counts << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(st && st->step() == SQLITE_ROW ? st->columnInt(0) : -1);
        }
        return counts;
    };
    auto start = open(ids.startPage);
    // The second argument adds to the selection, so all dynamic fields and rectangles of the page
    // are copied together.
    for (CDrawObj* object : start->objects())
        if (object->IsKindOf(CDrawObj::Kind::DynField) || object->m_nShape == ShapeRectangle)
            start->SelectObject(object, true);
    std::unique_ptr<QMimeData> data(start->SelectionData());
    ASSERT_TRUE(data);
    EXPECT_TRUE(start->QueryClose());
    // Counted after the source page is closed, so that opening and closing it cannot show up as a
    // difference later.
    const QStringList before = rows();

    auto details = open(ids.detailsPage);
    const qsizetype objects = details->objects().size();
    details->PasteObjects(data.get(), 1);
    ASSERT_GT(details->objects().size(), objects);
    // The paste has written its rows although the page is not stored yet; these are the rows that
    // closing with No must take away again.
    EXPECT_NE(rows(), before);
    prompts.answer(Answer::No);
    EXPECT_TRUE(details->QueryClose());
    EXPECT_EQ(rows(), before);

    // The page is opened afresh after the unstored close, and the same data is pasted a second
    // time, now to be kept.
    details = open(ids.detailsPage);
    details->PasteObjects(data.get(), 1);
    prompts.answer(Answer::Yes);
    EXPECT_TRUE(details->QueryClose());
    EXPECT_NE(rows(), before);
    // Opened once more to show that the pasted objects were really stored with the page and not
    // just their rows left behind.
    EXPECT_GT(open(ids.detailsPage)->objects().size(), objects);
}

// A pasted graphic-list field moves no use before its page is stored, so closing with
// No leaves the list's count as it was, whether the field stayed or was removed again.
TEST_F(PageFieldsTest, ClosingWithNoLeavesThePastedFieldsListCount)
{
    CDAOStructSet* lists = doc->GetStructSetForType('G');
    const int before = lists->GetCounter(ids.valve);
    // Both rounds end with No, so each starts from the same stored pages and the same count.
    for (bool removeAgain : {false, true}) {
        SCOPED_TRACE(removeAgain);
        auto start = open(ids.startPage);
        CDrawObj* list = nullptr;
        for (CDrawObj* object : start->objects())
            if (object->m_nShape == ShapeGraphicList)
                list = object;
        ASSERT_NE(list, nullptr);
        start->SelectObject(list);
        std::unique_ptr<QMimeData> data(start->SelectionData());
        ASSERT_TRUE(data);
        auto details = open(ids.detailsPage);
        const qsizetype objects = details->objects().size();
        details->PasteObjects(data.get(), 1);
        ASSERT_EQ(details->objects().size(), objects + 1);
        if (removeAgain) {
            // The paste appends, so the last object is the pasted field. Its use was never
            // counted, and removing it must not lower the counter as deleting a stored field does.
            details->SelectObject(details->objects().last());
            details->DeleteSelection();
        }
        prompts.answer(Answer::No);
        EXPECT_TRUE(details->QueryClose());
        EXPECT_EQ(lists->GetCounter(ids.valve), before);
        // The source page was only copied from, so it closes with nothing to give back.
        EXPECT_TRUE(start->QueryClose());
        EXPECT_EQ(lists->GetCounter(ids.valve), before) << "the source page gave nothing";
    }
}

// No button held: each tool shows its cursor, the select tool a handle's over a handle
// of the selected object.
TEST_F(PageFieldsTest, HoverShowsTheToolsCursorAndTheHandles)
{
    QWidget* port = view->viewport();
    // The select tool stands last on purpose: it is still active afterwards, and the handle checks
    // below depend on it.
    const struct {
        int command;
        Qt::CursorShape shape;
    } tools[] = {{32772, Qt::CrossCursor}, {32816, Qt::IBeamCursor}, {32819, Qt::CrossCursor},
                 {32872, Qt::PointingHandCursor}, {32770, Qt::ArrowCursor}};
    int x = 100;
    for (const auto& t : tools) {
        view->runCommand(t.command);
        QTest::mouseMove(port, at(x += 8, 100));  // a move to the same point is no move
        EXPECT_EQ(port->cursor().shape(), t.shape) << t.command;
    }
    CDrawDynField* field = addField(ShapeBarGraph, QRect(40, 40, 40, 80), ids.temperature);
    // addField fits the width to the text, so the rectangle is set again to known corners before
    // the handle is located.
    field->m_rcPos.setCoords(40, 40, 80, 120);
    view->SelectObject(field);
    const QPoint right = field->HandleRect(4).center();
    QTest::mouseMove(port, at(right.x(), right.y()));
    EXPECT_EQ(port->cursor().shape(), Qt::SizeHorCursor);
    // A point well outside the field, which ends at 80, 120, so the cursor has to fall back to the
    // select tool's own.
    QTest::mouseMove(port, at(200, 200));
    EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

// The side tables are keyed by the document's address, which a later document may be given again.
// Forgetting a document therefore has to drop its entries from both tables.
TEST(FieldSideTables, ADocumentThatIsGoneLeavesNoColoursForTheNextAtItsAddress)
{
    // Only the address counts: the tables never look into the document.
    const auto* gone = reinterpret_cast<const CVisuDoc*>(std::uintptr_t(0x1000));
    fieldDefaults(gone).color[0] = 7;
    fieldPreview(gone).barForeground = 7;
    forgetDocument(gone);
    // Compared with a newly made default object instead of fixed numbers, so the test still holds
    // when the default colours change.
    EXPECT_EQ(fieldDefaults(gone).color[0], FieldDefaults().color[0]);
    EXPECT_EQ(fieldPreview(gone).barForeground, FieldPreview().barForeground);
}
