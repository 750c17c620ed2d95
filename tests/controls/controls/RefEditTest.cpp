/*
 * Checks the edit for message texts that carry references to variables, shown as names in braces,
 * and the model behind it. A text exists in several languages that share one row of slots, so
 * inserting, deleting or replacing a reference must change every language and keep pairs and slots
 * in step. Tests load the demo's message, work through keys and menu commands, then look at the
 * model, the stored rows and the use counters. Store returns 0 with references, -1 without any and
 * -2 when a write fails. The last part covers device limits, the menu and the locked edit.
 */
#include "CDAOStructSet.h"
#include "CLockedEdit.h"
#include "CRefEdit.h"
#include "CTextList.h"
#include "Database.h"
#include "DocumentFixture.h"
#include "LanguagePack.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

// Comes before DocumentFixture in the base list, so the application is there before anything else
// of the fixture is constructed.
struct RefEditAppFirst {
    RefEditAppFirst()
    {
        if (!QApplication::instance()) {
            // Static, because QApplication refers to argc and argv for as long as it lives, which
            // is longer than this constructor runs.
            static int argc = 1;
            static char name[] = "app_controls_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

class RefEditTest : private RefEditAppFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        // The error message page binds the edit.
        doc->setCurrentObjectType(2);
        edit = std::make_unique<CRefEdit>();
        edit->Bind(doc.get());
        // Both editors answer with chosen, read at the time of the call. A test therefore sets
        // chosen before the command that opens an editor.
        propertyEntries().OnPropertyAMIB = [this](CVisuDoc*, const QString*) { return int(chosen); };
        propertyEntries().OnPropertyDMIB = [this](CVisuDoc*, const QString*) { return int(chosen); };
    }
    void TearDown() override
    {
        // The edit is bound to the document and has to go before it.
        edit.reset();
        doc.reset();
        DocumentFixture::TearDown();
    }

    RefTextModel& model() { return edit->model(); }
    // Inserts a reference to the object through the menu command, at the caret.
    void insertAt(int position, int command, qint32 object)
    {
        // Set first, since the command opens the object's editor hook, which returns this id.
        // Setting the caret afterwards also drops any selection, so nothing is replaced.
        chosen = object;
        edit->setCursorPosition(position);
        edit->OnCommand(command);
    }
    int counter(int code, qint32 id) { return doc->GetStructSetForType(code)->GetCounter(id); }
    svHEADLINE_TEXT storedText(qint32 id)
    {
        svHEADLINE_TEXT row;
        doc->recordset(TabErrorMsgText)->Read(id, &row);
        return row;
    }
    // Reads every reference row of a text in the order in which the recordset delivers them; an id
    // without rows gives an empty list.
    QList<svMibList> storedReferences(qint32 id)
    {
        QList<svMibList> rows;
        svMibList row;
        CDaoUserRecordset* set = doc->recordset(TabMibList);
        // The first call looks up the id, each later one with -1 goes on to the next row, and any
        // result other than 0 ends the loop.
        for (int rc = set->Read(id, &row); rc == 0; rc = set->Read(-1, &row))
            rows.append(row);
        return rows;
    }
    bool lastMessageIs(unsigned textId) const
    {
        const QString text = loadText(textId);
        // Message texts may hold placeholders, so only the part before the first '%' is compared.
        // Without one, indexOf gives -1 and left(-1) returns the whole text.
        return !prompts.prompts().isEmpty() && prompts.prompts().last().text.startsWith(text.left(text.indexOf(u'%')));
    }
    void sql(const char* text)
    {
        dao::Error error;
        // Prints the database's message, since a failed statement would leave the test checking
        // the wrong situation.
        ASSERT_TRUE(doc->GetDatabase()->execute(text, &error)) << str(error.message);
    }
    // The demo's first error message text, shown in the first language.
    qint32 loadOverheat()
    {
        svERRORMSG message;
        EXPECT_EQ(doc->GetRecordsetForType('E')->Read(ids.overheat, &message), 0);
        edit->Reload(message.TextID);
        edit->ShowCurrentLanguage();
        return message.TextID;
    }

    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<CRefEdit> edit;
    qint32 chosen = 0;
};

// Sends keys that would damage the pair of braces or the name within them, and expects the shown
// text, the model and the modified flag to stay as they were.
TEST_F(RefEditTest, KeysNeverBreakAReference)
{
    loadOverheat();
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.temperature);
    const QString withReference = QStringLiteral("{Temperature}Boiler temperature too high");
    ASSERT_EQ(edit->text(), withReference);
    // The insertion itself modified the edit. The flag is cleared so that each case can show that
    // a refused key does not set it.
    edit->setModified(false);

    struct Case {
        const char* what;
        int start, end;
        int key;
        QChar typed;
    };
    // "{Temperature}" takes positions 0 to 12, so 13 is right behind the closing brace, 3 lies in
    // the name, and a selection from 10 to 16 holds the closing brace but not the opening one. A
    // case without key and character stands for Ctrl+Backspace.
    const Case cases[] = {
        {"an opening brace", 20, 20, 0, u'{'},
        {"a closing brace", 20, 20, 0, u'}'},
        {"a letter between the braces", 3, 3, 0, u'x'},
        {"Backspace right after the closing brace", 13, 13, Qt::Key_Backspace, {}},
        {"Delete right before the opening brace", 0, 0, Qt::Key_Delete, {}},
        {"a letter over a selection across a brace", 10, 16, 0, u'x'},
        {"Backspace over a selection across a brace", 10, 16, Qt::Key_Backspace, {}},
        {"Ctrl+Backspace through the reference", 13, 13, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->setSelection(c.start, c.end - c.start);
        // A caret case is set again without a selection; both kinds of case use the same table.
        if (c.end == c.start)
            edit->setCursorPosition(c.start);
        if (c.key)
            QTest::keyClick(edit.get(), Qt::Key(c.key));
        else if (!c.typed.isNull())
            QTest::keyClick(edit.get(), c.typed.toLatin1());
        else
            QTest::keyClick(edit.get(), Qt::Key_Backspace, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), withReference);
        EXPECT_EQ(model().text(0), withReference);
        EXPECT_FALSE(edit->isModified());
    }
    // The selection across a brace was told, each time it was tried.
    int told = 0;
    for (const auto& p : prompts.prompts())
        told += p.text == loadText(RefTextModel::TextSelectionAcrossReference);
    // Two cases select across a brace, one typing and one erasing. The other cases are refused
    // without this message.
    EXPECT_EQ(told, 2);

    // Outside the reference typing works and is reported.
    QList<int> reported;
    QObject::connect(edit.get(), &CRefEdit::textsChanged, [&](int id) { reported.append(id); });
    // (The demo panel's texts hold 40 characters, as many as this one has.)
    edit->setSelection(int(withReference.size()) - 5, 5);
    // The reference has 13 characters and the text 27, which fills all 40. Replacing the last five
    // by one leaves room, so the length limit cannot be what stops the key.
    QTest::keyClick(edit.get(), '!');
    EXPECT_EQ(model().text(0), withReference.chopped(5) + u'!');
    EXPECT_TRUE(edit->isModified());
    // One key that both erases the selection and inserts a character must be reported as a single
    // change.
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(RefEditTest, DeleteInsideAnAnalogReferenceAsksAndRemovesItFromEveryLanguage)
{
    loadOverheat();
    const int before = counter('A', ids.temperature);
    // Position 7 lies behind "Boiler ". In the languages not shown there is no matching place, so
    // the reference goes to the end of the text.
    insertAt(7, CRefEdit::CmdInsertAnalog, ids.temperature);
    ASSERT_EQ(model().text(1), QStringLiteral("Kesseltemperatur zu hoch{Temperature}"));
    EXPECT_EQ(counter('A', ids.temperature), before + 1) << "a new use is written at once";

    // The reference now covers positions 7 to 19, so 10 is inside the braces and Delete means the
    // whole reference.
    edit->setCursorPosition(10);
    prompts.answer(Answer::No);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    ASSERT_TRUE(lastMessageIs(RefTextModel::TextDeleteAnalog));
    EXPECT_TRUE(prompts.prompts().last().text.contains(u"Temperature"));
    EXPECT_EQ(model().referenceCount(), 1) << "No keeps the reference";

    prompts.answer(Answer::Yes);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    EXPECT_EQ(model().referenceCount(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Boiler temperature too high"));
    // The caret goes to where the opening brace stood, not to the place inside the name that no
    // longer exists.
    EXPECT_EQ(edit->cursorPosition(), 7);
    // Checked in every language, because a pair left behind in one would shift its later pairs
    // against the slots.
    for (int language = 0; language < RefTextModel::Languages; ++language)
        EXPECT_FALSE(model().text(language).contains(u'{')) << language;
}

TEST_F(RefEditTest, ANewReferenceKeepsItsPlaceInEveryLanguage)
{
    loadOverheat();
    // Two short texts of different length in languages not shown. They make the place of the
    // insertion visible, and neither may depend on the caret in the shown text.
    model().setText(4, QStringLiteral("Five"));
    model().setText(0, QStringLiteral("one"));
    // Languages are numbered from 1 in the document and from 0 in the model, so language 2 is text
    // 1, the German one.
    doc->setCurrentLanguage(2);
    edit->ShowCurrentLanguage();
    ASSERT_EQ(edit->text(), QStringLiteral("Kesseltemperatur zu hoch"));
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.pressure);
    EXPECT_EQ(model().text(1), QStringLiteral("{Pressure}Kesseltemperatur zu hoch"));
    EXPECT_EQ(model().text(4), QStringLiteral("Five{Pressure}"));
    EXPECT_EQ(model().text(0), QStringLiteral("one{Pressure}"));

    // A second one in front of it goes in front in the other languages too, so the
    // pairs still belong to the same slots.
    insertAt(0, CRefEdit::CmdInsertDigital, ids.pumpOn);
    EXPECT_EQ(model().text(1), QStringLiteral("{PumpOn}{Pressure}Kesseltemperatur zu hoch"));
    EXPECT_EQ(model().text(4), QStringLiteral("Five{PumpOn}{Pressure}"));
    ASSERT_EQ(model().referenceCount(), 2);
    // The digital variable was inserted second but stands first in the text, so it takes slot 0
    // and the pressure moves to slot 1. Slots follow the order in the text, not the time of
    // insertion.
    EXPECT_EQ(model().slot(0).type, 'D');
    EXPECT_EQ(model().slot(1).id, ids.pressure);
}

TEST_F(RefEditTest, StoredTextsHoldPlaceholdersAndTheReferencesTheirRows)
{
    const qint32 textId = loadOverheat();
    const int analogBefore = counter('A', ids.temperature);
    const int digitalBefore = counter('D', ids.pumpOn);
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.temperature);
    // The size is read after the first insertion, so the second reference lands behind the last
    // character.
    insertAt(int(edit->text().size()), CRefEdit::CmdInsertDigital, ids.pumpOn);
    ASSERT_EQ(edit->Store(textId), 0);

    const svHEADLINE_TEXT row = storedText(textId);
    EXPECT_EQ(row.UseCount, 1);
    // Names are not stored, only the type letter. Which object is meant is told by the reference
    // rows, matched by their index to the order of the placeholders.
    EXPECT_EQ(row.Text_00, QStringLiteral("{#A}Boiler temperature too high{#D}"));
    for (int language = 0; language < RefTextModel::Languages; ++language) {
        const QString& text = row.text(language);
        EXPECT_EQ(text.count(u'{'), 2) << language;
        // The order must be the same in every language, as all of them share the same two rows.
        EXPECT_LT(text.indexOf(u"{#A}"), text.indexOf(u"{#D}")) << language;
    }
    const QList<svMibList> rows = storedReferences(textId);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Index, 0);
    EXPECT_EQ(rows[0].MibType, 'A');
    EXPECT_EQ(qint32(rows[0].MibID), ids.temperature);
    EXPECT_EQ(rows[1].Index, 1);
    EXPECT_EQ(rows[1].MibType, 'D');
    EXPECT_EQ(qint32(rows[1].MibID), ids.pumpOn);
    EXPECT_EQ(counter('A', ids.temperature), analogBefore + 1);

    // Read again, the names are back.
    CRefEdit again;
    again.Bind(doc.get());
    again.Reload(textId);
    EXPECT_EQ(again.text(), QStringLiteral("{Temperature}Boiler temperature too high{PumpOn}"));
    // A language with no text of its own still holds both references, so its pairs match the slots
    // as well.
    EXPECT_EQ(again.model().text(5), QStringLiteral("{Temperature}{PumpOn}"));

    // Deleting releases every object once and leaves nothing of the text.
    ASSERT_EQ(again.Delete(textId), 0);
    // Back to the count before the insertion: both the use added by the edit and the stored row
    // are given up, once.
    EXPECT_EQ(counter('A', ids.temperature), analogBefore);
    EXPECT_EQ(counter('D', ids.pumpOn), digitalBefore);
    EXPECT_TRUE(storedReferences(textId).isEmpty());
    svHEADLINE_TEXT gone;
    // The result 1 means that there is no such row, unlike the 0 of a successful read.
    EXPECT_EQ(doc->recordset(TabErrorMsgText)->Read(textId, &gone), 1);
}

TEST_F(RefEditTest, ATextWithoutReferencesStoresMinusOneAndNoRow)
{
    const qint32 textId = loadOverheat();
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.temperature);
    // A first store with a reference leaves a row behind, so the second store has something to
    // remove.
    ASSERT_EQ(edit->Store(textId), 0);
    prompts.answer(Answer::Yes);
    edit->setCursorPosition(2);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    // The value -1 tells the caller that the text has no references; it is not a failure, and the
    // text itself is written as the check below shows.
    EXPECT_EQ(edit->Store(textId), -1);
    EXPECT_TRUE(storedReferences(textId).isEmpty());
    EXPECT_EQ(storedText(textId).Text_00, QStringLiteral("Boiler temperature too high"));
}

TEST_F(RefEditTest, TheEleventhReferenceAndANameWithABraceAreRefused)
{
    loadOverheat();
    for (int i = 0; i < RefTextModel::Slots; ++i)
        insertAt(0, CRefEdit::CmdInsertAnalog, ids.temperature);
    ASSERT_EQ(model().referenceCount(), 10);
    // Kept to prove that the refused eleventh insertion changes neither the count nor the shown
    // text.
    const QString full = edit->text();
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.pressure);
    EXPECT_EQ(model().referenceCount(), 10);
    EXPECT_EQ(edit->text(), full);
    EXPECT_TRUE(lastMessageIs(RefTextModel::TextTooManyReferences));

    // A device that allows fewer sets the limit.
    RefTextModel fewer;
    fewer.Bind(doc.get());
    RefTextLimits limits = fewer.limits();
    limits.referenceLimit = 1;
    fewer.setLimits(limits);
    int caret = 0;
    // With a limit of 1 the first reference fits and the second is refused, although there are ten
    // slots.
    EXPECT_TRUE(fewer.PlaceReference(-1, 'A', ids.temperature, QStringLiteral("Temperature"), 0, 0, &caret));
    EXPECT_FALSE(fewer.PlaceReference(-1, 'A', ids.pressure, QStringLiteral("Pressure"), 0, 0, &caret));

    // A name with a brace would shift the pairs against the slots.
    RefTextModel braces;
    braces.Bind(doc.get());
    svAMIB variable;
    ASSERT_EQ(doc->GetRecordsetForType('A')->Read(ids.pressure, &variable), 0);
    // The name is changed in the database, past any check an editor might make, so the model
    // itself has to notice the braces.
    variable.Name = QStringLiteral("P{1}");
    ASSERT_EQ(doc->GetRecordsetForType('A')->Write(ids.pressure, &variable), 0);
    const int before = counter('A', ids.pressure);
    chosen = ids.pressure;
    EXPECT_FALSE(braces.EditReference('A', -1, 0, 0, &caret));
    EXPECT_TRUE(lastMessageIs(RefTextModel::TextBraceInName));
    EXPECT_EQ(braces.referenceCount(), 0);
    // The refusal must leave no use behind, because no reference was placed that could release it
    // later.
    EXPECT_EQ(counter('A', ids.pressure), before);
}

TEST_F(RefEditTest, AFailingWriteLeavesTheStoredTextAsItWas)
{
    const qint32 textId = loadOverheat();
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.temperature);
    ASSERT_EQ(edit->Store(textId), 0);
    // Both counts are taken after the first store, so temperature already includes its use and
    // pressure does not yet.
    const int temperature = counter('A', ids.temperature);
    const int pressure = counter('A', ids.pressure);

    // Swap the reference, then let the text row refuse its write.
    prompts.answer(Answer::Yes);
    edit->setCursorPosition(2);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    insertAt(0, CRefEdit::CmdInsertAnalog, ids.pressure);
    insertAt(int(edit->text().size()), CRefEdit::CmdInsertDigital, ids.pumpOn);
    // SQLite's ABORT undoes the refused statement and not the ones before it. The old reference
    // row found below therefore shows that Store leaves no half-written set behind.
    sql("CREATE TRIGGER RefuseText BEFORE UPDATE ON VERRORMSG_TEXT BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(edit->Store(textId), -2);

    EXPECT_EQ(storedText(textId).Text_00, QStringLiteral("{#A}Boiler temperature too high"));
    const QList<svMibList> rows = storedReferences(textId);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(qint32(rows[0].MibID), ids.temperature);
    // If the use were released at the failed store, the text still stored would refer to a
    // variable that no longer counts it.
    EXPECT_EQ(counter('A', ids.temperature), temperature) << "the release waits for a store that succeeds";

    // Once the table takes writes again, the same edit stores everything.
    sql("DROP TRIGGER RefuseText");
    ASSERT_EQ(edit->Store(textId), 0);
    // The release that was held back is now made, exactly once: the failed attempt may not be
    // counted a second time.
    EXPECT_EQ(counter('A', ids.temperature), temperature - 1);
    EXPECT_EQ(counter('A', ids.pressure), pressure + 1);
    EXPECT_EQ(storedReferences(textId).size(), 2);
}

TEST_F(RefEditTest, TextLimitAndMenuFollowTheDevice)
{
    // The demo panel: 40 columns by one line, ten references at most.
    const RefTextLimits demo = refTextLimitsOf(doc->currentDevice(), 2);
    EXPECT_EQ(demo.textSize[0] * demo.textSize[1], 40);
    EXPECT_EQ(model().referenceLimit(), 10);
    doc->deviceList().BindAll();
    const CDeviceDll* visu = doc->deviceList().FindDevice(QStringLiteral("dev___visu.so"), QStringLiteral("QP-60"));
    ASSERT_NE(visu, nullptr);
    EXPECT_EQ(refTextLimitsOf(visu, 3).family, 3);

    struct Case {
        int family;
        int columns, lines;
        bool withReference;
        int limit;
    };
    // The limit is columns times lines, so 20 by 2 gives 40. Only family 3 with a reference
    // doubles it: 40 x 1 x 2 = 80, while the same panel without one stays at 40.
    const Case cases[] = {
        {3, 40, 1, true, 80}, {3, 40, 1, false, 40}, {2, 40, 1, true, 40}, {1, 20, 2, true, 40},
    };
    for (const Case& c : cases) {
        RefTextModel m;
        m.Bind(doc.get());
        RefTextLimits limits = m.limits();
        limits.family = c.family;
        limits.textSize[0] = c.columns;
        limits.textSize[1] = c.lines;
        m.setLimits(limits);
        int caret = 0;
        // Placed after the limits are set, as the limit is then asked for with the reference in
        // the text.
        if (c.withReference)
            m.PlaceReference(-1, 'A', ids.temperature, QStringLiteral("Temperature"), 0, 0, &caret);
        EXPECT_EQ(m.TextLimit(), c.limit) << c.family << " " << c.withReference;
    }

    // Menu 433: an insertion command is greyed when the panel lacks the area.
    const struct {
        bool analog, digital, string;
    } areas[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    // Each round turns off exactly one area, so a command tied to the wrong area shows up.
    for (const auto& a : areas) {
        RefTextLimits limits = model().limits();
        limits.analog = a.analog;
        limits.digital = a.digital;
        limits.string = a.string;
        model().setLimits(limits);
        std::unique_ptr<QMenu> menu = edit->BuildMenu();
        QHash<int, bool> enabled;
        // Separators carry no command and are left out, otherwise they would all be entered under
        // 0.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled[action->data().toInt()] = action->isEnabled();
        EXPECT_EQ(enabled[CRefEdit::CmdInsertAnalog], a.analog);
        EXPECT_EQ(enabled[CRefEdit::CmdInsertDigital], a.digital);
        EXPECT_EQ(enabled[CRefEdit::CmdInsertString], a.string);
    }

    // The edit takes no more characters than the limit allows.
    loadOverheat();
    RefTextLimits tight = model().limits();
    // The size is set to exactly the length of the loaded text, 27 by 1, so that even one more
    // character is too many.
    tight.textSize[0] = int(edit->text().size());
    tight.textSize[1] = 1;
    model().setLimits(tight);
    // Changed limits reach the edit only through this call, which must come before the key.
    edit->UpdateTextLimit();
    edit->setCursorPosition(0);
    QTest::keyClick(edit.get(), 'x');
    EXPECT_EQ(edit->text(), QStringLiteral("Boiler temperature too high"));
}

// The locked edit must refuse every key that would change its text, yet stay usable by keyboard:
// the caret moves and Tab leaves it.
TEST_F(RefEditTest, TheLockedEditRefusesCharactersAndKeepsTabAndArrows)
{
    QWidget page;
    auto* locked = new CLockedEdit(&page);
    // Created after the locked edit, which makes it the next one in Qt's default tab order.
    auto* next = new QLineEdit(&page);
    next->move(0, 40);
    locked->SetLockedText(QStringLiteral("Level 3"));
    page.show();
    QApplication::setActiveWindow(&page);
    locked->setFocus();
    // Key focus needs an active window; without it the final hasFocus would fail whatever the edit
    // does with Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    locked->setCursorPosition(0);

    QTest::keyClicks(locked, QStringLiteral("ab"));
    QTest::keyClick(locked, Qt::Key_Backspace);
    QTest::keyClick(locked, Qt::Key_Delete);
    QTest::keyClick(locked, 'v', Qt::ControlModifier);
    EXPECT_EQ(locked->text(), QStringLiteral("Level 3"));

    QTest::keyClick(locked, Qt::Key_Right);
    QTest::keyClick(locked, Qt::Key_Right);
    EXPECT_EQ(locked->cursorPosition(), 2);
    QTest::keyClick(locked, Qt::Key_End);
    // "Level 3" has seven characters, so End puts the caret at 7.
    EXPECT_EQ(locked->cursorPosition(), 7);

    QTest::keyClick(locked, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

// Answers menu 433 with one of its commands instead of running it.
class MenuAnsweringRefEdit : public CRefEdit {
public:
    int command = 0;
    int opened = 0;
    // Makes the protected cursorRect available, so a test can click exactly where the caret is.
    QRect caretRect() const { return cursorRect(); }

protected:
    QAction* ExecMenu(QMenu& menu, const QPoint&) override
    {
        // Counted even if no action matches, so a test can tell an opened menu without a choice
        // from one that never opened.
        ++opened;
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->data().toInt() == command)
                return action;
        // The same as closing the menu without a choice.
        return nullptr;
    }
};

TEST_F(RefEditTest, TheKeyboardOpensTheMenuAtTheSelectionAndADoubleClickEditsAReference)
{
    MenuAnsweringRefEdit answering;
    answering.Bind(doc.get());
    svERRORMSG message;
    ASSERT_EQ(doc->GetRecordsetForType('E')->Read(ids.overheat, &message), 0);
    answering.Reload(message.TextID);
    answering.ShowCurrentLanguage();
    answering.resize(400, 30);

    chosen = ids.temperature;
    answering.command = CRefEdit::CmdInsertAnalog;
    // Starts at 7 and covers six characters. The reference takes the place of these letters in the
    // shown language, which leaves "ature"; the other languages lose nothing and get it at the
    // end.
    answering.setSelection(7, 6);  // "temper"
    QTest::keyClick(&answering, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(answering.opened, 1);
    EXPECT_EQ(answering.text(), QStringLiteral("Boiler {Temperature}ature too high"));
    EXPECT_EQ(answering.model().text(1), QStringLiteral("Kesseltemperatur zu hoch{Temperature}"));

    // No command has the number 0, so the menu opens and nothing is chosen, which leaves the text
    // as it is for the double click.
    answering.command = 0;
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), answering.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&answering, &menuKey);
    EXPECT_EQ(answering.opened, 2);

    // A double click inside the braces opens the object's sheet; the object chosen there
    // takes the reference's place in every language.
    chosen = ids.pressure;
    answering.setCursorPosition(10);
    // Position 10 is inside the braces that start at 7. The click goes to the caret's own
    // rectangle, so it does not depend on the font's widths.
    QTest::mouseDClick(&answering, Qt::LeftButton, Qt::NoModifier, answering.caretRect().center());
    EXPECT_EQ(answering.text(), QStringLiteral("Boiler {Pressure}ature too high"));
    EXPECT_EQ(answering.model().text(1), QStringLiteral("Kesseltemperatur zu hoch{Pressure}"));
    EXPECT_EQ(answering.model().slot(0).id, ids.pressure);
}

}  // namespace
