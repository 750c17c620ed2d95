/*
 * Drives the symbol combo box through the steps of a user and compares the controls, the pending
 * changes and the rows in the file. A fake page supplies the value controls and the project
 * folder, and a derived list replaces the menu loop, so a test picks commands and answers dialogs
 * without waiting for input. The list keeps new names, copies, renames and deletions to itself
 * until OnApply writes them together. Most tests therefore seed a file, build a list, act on it
 * and then read the file through a separate connection. Later tests cover keys and the tracking of
 * the Caps Lock state.
 */
#include "CDlgRename.h"
#include "CListOfSymbols.h"
#include "CapsLock.h"
#include "ModalDialogs.h"
#include "SymbolFixture.h"
#include "TestApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

// The value ids have to be consecutive, as the page finds an edit by subtracting the first: 1203 -
// 1201 gives index 2.
constexpr int IdCombo = 1200, IdValue1 = 1201, IdValue2 = 1202, IdValue3 = 1203;

// A plug-in page as the PLC-variable pages hold the list: up to three value controls.
class FakePlcPage final : public QWidget, public CListOfSymbolsOwner {
public:
    // The three edits and the combo box are children of the page, which deletes them. Each combo
    // entry carries its number as data, so a value can be found independently of its position.
    explicit FakePlcPage(QString folder) : folder(std::move(folder))
    {
        for (int i = 0; i < 3; ++i)
            edits[i] = new QLineEdit(this);
        typeCombo = new QComboBox(this);
        for (int v : {5, 6, 7})
            typeCombo->addItem(QString::number(v), v);
    }
    // The page itself stands in for the document. The pointer is only passed around and turned
    // back into a FakePlcPage by the folder function set in the fixture; nobody may use it as a
    // real document.
    CVisuDoc* OnSymbolsDocument() override { return reinterpret_cast<CVisuDoc*>(this); }
    // An empty function would throw when called, so it is tested first. Without one, no symbol is
    // left out.
    bool OnSymbolsLeaveOut(const SymbolDataTable& s, CListOfSymbols*) override { return leaveOut && leaveOut(s); }
    void OnSymbolsStateChanged() override { ++stateChanges; }
    // A value that is not in the combo box gives index -1, which clears the selection.
    void OnSymbolsSelectValue3(int, quint32 value) override { typeCombo->setCurrentIndex(typeCombo->findData(value)); }
    QWidget* GetSymbolControl(int id) override
    {
        // Comes before the general case because the third id would otherwise return the third
        // edit. Ids outside the range give null.
        if (id == IdValue3 && comboAsThird)
            return typeCombo;
        return id >= IdValue1 && id <= IdValue3 ? edits[id - IdValue1] : nullptr;
    }
    QString text(int i) const { return edits[i]->text(); }

    QString folder;
    QLineEdit* edits[3];
    QComboBox* typeCombo;
    bool comboAsThird = false;
    int stateChanges = 0;
    std::function<bool(const SymbolDataTable&)> leaveOut;
};

// The list with the menu chosen by the test instead of a menu loop.
class ScriptedSymbolList final : public CListOfSymbols {
public:
    using CListOfSymbols::CListOfSymbols;
    int choose = 0;  // the command to pick; 0 closes the menu
    QList<QPair<int, bool>> shownItems;  // (command, enabled) of the last menu

protected:
    // Records every command with its enabled state and returns the action that matches, or null as
    // when a menu is closed without a choice. It does not look at the enabled state when choosing.
    QAction* ExecPopup(QMenu& menu, const QPoint&) override
    {
        shownItems.clear();
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            // A separator has no command data and would read as 0, the value that stands for no
            // choice.
            if (a->isSeparator())
                continue;
            shownItems.append({a->data().toInt(), a->isEnabled()});
            if (a->data().toInt() == choose)
                chosen = a;
        }
        return chosen;
    }
};

class SymbolList : public SymbolFixture {
protected:
    void SetUp() override
    {
        // Comes first because the page and the list are widgets and need the application object.
        testApplication();
        SymbolFixture::SetUp();
        // Lets the list find the project folder from a document. It has to be set before the first
        // list is built, since building one already opens or creates the file.
        CListOfSymbols::SetProjectFolderOf(
            [](const CVisuDoc* d) { return reinterpret_cast<const FakePlcPage*>(d)->folder; });
        page = std::make_unique<FakePlcPage>(folder);
    }
    void TearDown() override
    {
        // The lists are locals of the tests and are gone by now, so the page can follow. The hooks
        // below are shared by the process, and the dialog hook may still refer to this fixture, so
        // both are removed.
        page.reset();
        CListOfSymbols::SetProjectFolderOf(nullptr);
        SetModalRunner(nullptr);
        SymbolFixture::TearDown();
    }

    // A list on Symbol_Offs of station S1 with one value field and up to two controls.
    std::unique_ptr<ScriptedSymbolList> makeList(const QString& name, quint32 value, int addressType, int control2 = 0,
                                                 quint32 offset = 0, const QString& fileName = QStringLiteral("Symbol_S1.mdb"))
    {
        // The page is passed twice, once as a widget and once as the owner that is called back.
        return std::make_unique<ScriptedSymbolList>(page.get(), page.get(), fileName, QStringLiteral("Symbol_Offs"),
                                                    IdCombo, name, IdValue1, value, QStringLiteral("Adr_Offs"),
                                                    addressType, control2, offset);
    }
    QString db() const { return file(QStringLiteral("Symbol_S1.mdb")); }
    void seed(std::initializer_list<std::tuple<const char*, int, int>> rows)
    {
        // The file must not exist yet, so a test can seed only once. It already holds one row
        // without a name, which stays in front of the rows added here.
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(CreateSymbolDatabase(db()));
        addRows(db(), Symbol_Offs_Def, rows);
    }
    QStringList names(const QList<QPair<QString, int>>& rows) const
    {
        QStringList out;
        // Drops the nameless row that each new table starts with, so that expectations list only
        // real symbols.
        for (const auto& r : rows)
            if (!r.first.isEmpty())
                out.append(r.first);
        return out;
    }
    QStringList entries(const QComboBox& box) const
    {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out.append(box.itemText(i));
        return out;
    }
    // The rename dialog answers OK with the name, or cancels with a null string.
    void renameAnswers(QStringList answers)
    {
        // The function keeps its own copy of the answers and takes one from the front per dialog,
        // which is why it is mutable. When none are left it cancels. The cast holds because the
        // tests using it open no dialog but the rename one.
        SetModalRunner([this, answers](QDialog& dialog) mutable {
            auto& rename = static_cast<CDlgRename&>(dialog);
            captions.append(dialog.windowTitle());
            const QString next = answers.isEmpty() ? QString() : answers.takeFirst();
            if (next.isNull())
                return int(QDialog::Rejected);
            rename.m_strName = next;
            return int(QDialog::Accepted);
        });
    }
    void openMenu(ScriptedSymbolList& list, int command)
    {
        list.choose = command;
        list.ShowContextMenu(QPoint(1, 1));
    }
    void pick(CListOfSymbols& list, const QString& name)
    {
        // The list loads its entries only when opened, so without this the name might not be
        // found. Setting the index in code does not count as the user's choice, hence the explicit
        // call of OnSelchange.
        list.OnDropdown();
        const int index = list.findExact(name);
        ASSERT_GE(index, 0) << name.toStdString();
        list.setCurrentIndex(index);
        list.OnSelchange();
    }

    std::unique_ptr<FakePlcPage> page;
    QStringList captions;
};

TEST_F(SymbolList, MissingFileIsCreatedAndTheListLoadsLazily)
{
    // Neither the project folder nor the file exists beforehand, and the constructor makes both.
    // State 1 means that the entries have not been read yet; after loading it is 2.
    auto list = makeList(QString(), 0, 1);
    EXPECT_TRUE(QFileInfo::exists(db()));
    EXPECT_TRUE(list->entryMode());
    EXPECT_EQ(list->listState(), 1);
    EXPECT_EQ(list->count(), 0);
}

TEST_F(SymbolList, FileNamesLeavingTheProjectFolderAreRefusedOnce)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* station : {"../x", "a/b"}) {
        const QString name = QStringLiteral("Symbol_%1.mdb").arg(QString::fromUtf8(station));
        // Starts the count afresh for each name, so the numbers below belong to one list.
        prompts.clear();
        auto list = makeList(QStringLiteral("A"), 0, 1, 0, 0, name);
        list->OnDropdown();
        EXPECT_EQ(list->count(), 1) << "only the typed name";
        EXPECT_FALSE(list->OnApply());
        // Opening the list and applying both ran into the refused name, yet the user is told once.
        ASSERT_EQ(prompts.prompts().size(), 1);
        // Giving the database again, even under the same name, allows one more message.
        list->SetNewDatabase(name, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(list->count(), 0);
        ASSERT_EQ(prompts.prompts().size(), 2);  // once per database given
        EXPECT_TRUE(prompts.prompts().first().text.contains(name));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Taken as a path, "Symbol_a/b.mdb" would need a folder of this name, so its absence shows
    // that no part of the path was created.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Symbol_a")));
}

TEST_F(SymbolList, CopyNamesCountUpAndCancelRemovesTheCopy)
{
    const QString thirty(30, u'M');
    seed({{"Pump", 0, 9}, {"Pump_00001", 0, 1}, {"Pump_00002", 0, 2}, {"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 0, 3}});
    auto list = makeList(QStringLiteral("Pump"), 9, 1);
    list->OnDropdown();
    // Only the first two answers are used, because the runner is replaced before the third copy.
    renameAnswers({QStringLiteral("Pump_00003"), QStringLiteral("Pump_00004"), QStringLiteral("X"), QString()});

    openMenu(*list, CListOfSymbols::CmdCopy);  // Pump -> Pump_00003 (00001 and 00002 exist)
    EXPECT_EQ(list->currentText(), QStringLiteral("Pump_00003"));
    pick(*list, QStringLiteral("Pump_00001"));
    openMenu(*list, CListOfSymbols::CmdCopy);  // Pump_00001 -> Pump_00004
    EXPECT_EQ(list->currentText(), QStringLiteral("Pump_00004"));
    pick(*list, thirty);
    // The single null answer cancels the next dialog.
    renameAnswers({QString()});
    openMenu(*list, CListOfSymbols::CmdCopy);  // cancelled: the copy goes, the source is selected again
    // The captions collect over both runners: two accepted copies and the cancelled one.
    EXPECT_EQ(captions.size(), 3);
    EXPECT_EQ(list->findExact(thirty.left(25) + QStringLiteral("_00001")), -1);
    EXPECT_EQ(list->currentText(), thirty);
    EXPECT_EQ(captions.first(), loadText(51713));

    // The proposal the dialog got for the 30-character name.
    QString proposed;
    SetModalRunner([&](QDialog& d) {
        // Accepting without touching the name makes the proposal itself the name of the copy.
        proposed = static_cast<CDlgRename&>(d).m_strName;
        return int(QDialog::Accepted);
    });
    openMenu(*list, CListOfSymbols::CmdCopy);
    // The name is cut to 25 characters before the number is added, giving 25 + 6 = 31 characters.
    // Uncut it would have 36.
    EXPECT_EQ(proposed, thirty.left(25) + QStringLiteral("_00001"));
    // A copy keeps the source's values and becomes a record of its own on apply.
    EXPECT_EQ(list->value(0), 3u);
    ASSERT_TRUE(list->OnApply());
    // Source and copy both have to be in the table, which shows that the copy was added and did
    // not take over the source's row.
    EXPECT_TRUE(names(rowsOf(db(), QStringLiteral("Symbol_Offs"))).contains(proposed));
    EXPECT_TRUE(names(rowsOf(db(), QStringLiteral("Symbol_Offs"))).contains(thirty));
}

TEST_F(SymbolList, ValueLayoutsByAddressType)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        int type;
        bool twoControls;
        quint32 value;
        QString shown1, shown2;
        QString typed1, typed2;
        quint32 read;
    };
    // Each case shows a value, then types new text and reads it back. Type 1 splits by eight: 13
    // is 1 * 8 + 5, and typing 2 and 3 gives 2 * 8 + 3 = 19. Type 2 shows 9 as 1 and 0, where type
    // 1 would show 1 and 1. Type 9 doubles: 21 appears as 42, and the odd 43 is halved to 21
    // again. Types 5 and 10 put the whole value in the first control.
    const Case cases[] = {
        {2, true, 9, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), 9},
        {2, true, 0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0},
        {1, true, 13, QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("3"), 19},
        {9, false, 21, QStringLiteral("42"), QString(), QStringLiteral("43"), QString(), 21},
        {5, true, 77, QStringLiteral("77"), QStringLiteral("0"), QStringLiteral("78"), QStringLiteral("0"), 78},  // undivided
        {10, true, 6, QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("0"), 4},
    };
    for (const Case& c : cases) {
        // Building the list is enough to fill the controls from the value passed in.
        auto list = makeList(QStringLiteral("S"), c.value, c.type, c.twoControls ? IdValue2 : 0);
        EXPECT_EQ(page->text(0), c.shown1) << c.type << " " << c.value;
        if (c.twoControls) {
            EXPECT_EQ(page->text(1), c.shown2) << c.type << " " << c.value;
        }
        page->edits[0]->setText(c.typed1);
        page->edits[1]->setText(c.typed2);
        // Brings the typed text back into the current entry without writing to the file.
        list->GetDbValueFromEdits();
        EXPECT_EQ(list->value(0), c.read) << c.type << " " << c.value;
        // The cases share one page, so text left here could pass for output of the next list.
        page->edits[0]->clear();
        page->edits[1]->clear();
    }
    // Type 3 keeps control 2 read-only whatever the symbol.
    auto list = makeList(QStringLiteral("S"), 1, 3, IdValue2);
    // State 0 releases the controls, and the first one does become editable. The second has to
    // stay locked in spite of it.
    list->SetReadOnlyState(0);
    EXPECT_FALSE(page->edits[0]->isReadOnly());
    EXPECT_TRUE(page->edits[1]->isReadOnly());
    // With this policy the Tab key skips the control, while a click can still reach it.
    EXPECT_EQ(page->edits[1]->focusPolicy(), Qt::ClickFocus);
}

TEST_F(SymbolList, TypeElevenShowsTwoValuesAndSelectsTheThird)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Has to be set before the list is built, because the constructor already asks for the third
    // control and selects its value.
    page->comboAsThird = true;
    // Each of the three groups names a control, a value and the field it belongs to: 4 for
    // Adr_Base, 8 for Adr_Offs and 6 for Adr_Type.
    auto list = std::make_unique<ScriptedSymbolList>(page.get(), page.get(), QStringLiteral("Symbol_S1.mdb"),
                                                     QStringLiteral("Symbol_Base"), IdCombo, QStringLiteral("T"),
                                                     IdValue1, 4, QStringLiteral("Adr_Base"), 11, IdValue2, 0, 8,
                                                     QStringLiteral("Adr_Offs"), IdValue3, 6, QStringLiteral("Adr_Type"));
    EXPECT_EQ(page->text(0), QStringLiteral("4"));
    EXPECT_EQ(page->text(1), QStringLiteral("8"));
    EXPECT_EQ(page->typeCombo->currentData().toInt(), 6);
    // The list is not told about this change. OnApply has to read the combo box itself, or the old
    // 6 would be stored.
    page->typeCombo->setCurrentIndex(page->typeCombo->findData(7));
    ASSERT_TRUE(list->OnApply());
    dao::Error error;
    auto database = dao::Database::open(db(), &error);
    CDaoUserRecordset set(Symbol_Base_Def, database.get());
    svSymbol row;
    ASSERT_EQ(set.Find(QStringLiteral("[Symbolname]"), QStringLiteral("T"), &row, false), 0);
    EXPECT_EQ(row.Adr_Base, 4);
    EXPECT_EQ(row.Adr_Offs, 8);
    EXPECT_EQ(row.Adr_Type, 7);
    EXPECT_EQ(row.Adr_Frmt, -1);  // a new symbol: fields the list does not show stay -1
    EXPECT_EQ(row.Adr_Bit, -1);
    list->SetReadOnlyState(1);
    // A combo box has no read-only mode, so locking it means disabling it.
    EXPECT_FALSE(page->typeCombo->isEnabled());
}

TEST_F(SymbolList, DeletionsWaitForTheApplyAndAllOfThemGo)
{
    seed({{"A", 0, 1}, {"B", 0, 2}, {"C", 0, 3}});
    {
        auto list = makeList(QStringLiteral("A"), 1, 1);
        // Deleting takes the entry out of the list and switches to entry mode, but the row is only
        // put on a list of pending deletions.
        openMenu(*list, CListOfSymbols::CmdDelete);
        EXPECT_TRUE(list->entryMode());
        // The page is cancelled: nothing was applied.
    }
    EXPECT_EQ(names(rowsOf(db(), QStringLiteral("Symbol_Offs"))), (QStringList{"A", "B", "C"}));

    auto list = makeList(QStringLiteral("A"), 1, 1);
    openMenu(*list, CListOfSymbols::CmdDelete);
    list->setEditText(QStringLiteral("B"));
    openMenu(*list, CListOfSymbols::CmdDelete);  // in entry mode the menu stays shut
    // Typing the name of B did not select its record, so only A is pending.
    EXPECT_EQ(list->pendingDeletions(), QStringList{"A"});
    list->OnEditNew();
    list->setEditText(QString());
    // Leave entry mode by picking B, then delete it too.
    pick(*list, QStringLiteral("B"));
    // Deletes the selected symbol without going through the menu and adds it to the same pending
    // list.
    list->OnEditClear();
    EXPECT_EQ(list->pendingDeletions(), (QStringList{"A", "B"}));
    ASSERT_TRUE(list->OnApply());
    EXPECT_EQ(names(rowsOf(db(), QStringLiteral("Symbol_Offs"))), QStringList{"C"});
    // After a successful apply the pending names are dropped, otherwise the next apply would try
    // them again.
    EXPECT_TRUE(list->pendingDeletions().isEmpty());
}

TEST_F(SymbolList, NewNameInEntryModeIsWrittenOverMinusOnes)
{
    // Creates the file without any named symbol.
    seed({});
    auto list = makeList(QString(), 0, 1);
    ASSERT_TRUE(list->entryMode());
    list->setEditText(QStringLiteral("Valve"));
    page->edits[0]->setText(QStringLiteral("12"));
    // The unknown name becomes a new record, and from then on the list treats it as the selected
    // symbol.
    ASSERT_TRUE(list->OnApply());
    EXPECT_FALSE(list->entryMode());
    dao::Error error;
    auto database = dao::Database::open(db(), &error);
    CDaoUserRecordset set(Symbol_Offs_Def, database.get());
    svSymbol row;
    ASSERT_EQ(set.Find(QStringLiteral("[Symbolname]"), QStringLiteral("Valve"), &row, false), 0);
    EXPECT_EQ(row.Status, 0);
    EXPECT_EQ(row.Adr_Offs, 12);
    // The fields that this list does not show are stored as -1 and not as 0, so they can be told
    // from a real zero.
    for (qint32 v : {row.Adr_Type, row.Adr_Base, row.Adr_Frmt, row.Adr_Bit})
        EXPECT_EQ(v, -1);
    database.reset();
    // The same list applies again: the record is updated in place, not added.
    page->edits[0]->setText(QStringLiteral("13"));
    ASSERT_TRUE(list->OnApply());
    EXPECT_EQ(rowsOf(db(), QStringLiteral("Symbol_Offs")).last(), (QPair<QString, int>(QStringLiteral("Valve"), 13)));
    // Two rows are the nameless one and "Valve". A second insert would make it three.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("Symbol_Offs")).size(), 2);
}

TEST_F(SymbolList, ProtectedSymbolsAreReadOnlyAndNeverWritten)
{
    // Only the lowest bit of the status protects a symbol: 1 and 3 have it set, 2 does not.
    seed({{"Locked", 1, 5}, {"Odd", 3, 6}, {"Two", 2, 7}});
    auto list = makeList(QStringLiteral("Locked"), 5, 1);
    // Command 0 opens the menu and closes it again, which is enough to record the items.
    openMenu(*list, 0);
    EXPECT_TRUE(page->edits[0]->isReadOnly());
    // New and Copy stay available because neither changes the protected record.
    EXPECT_EQ(list->shownItems, (QList<QPair<int, bool>>{{CListOfSymbols::CmdNew, true},
                                                          {CListOfSymbols::CmdCopy, true},
                                                          {CListOfSymbols::CmdRename, false},
                                                          {CListOfSymbols::CmdDelete, false}}));
    list->OnEditClear();
    EXPECT_TRUE(list->pendingDeletions().isEmpty());
    page->edits[0]->setText(QStringLiteral("99"));
    // The apply succeeds although the typed 99 is not stored: a protected symbol is skipped and is
    // not treated as an error.
    ASSERT_TRUE(list->OnApply());
    // Index 1 is "Locked", since index 0 is the nameless row.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("Symbol_Offs"))[1], (QPair<QString, int>(QStringLiteral("Locked"), 5)));

    pick(*list, QStringLiteral("Odd"));
    EXPECT_TRUE(page->edits[0]->isReadOnly());
    pick(*list, QStringLiteral("Two"));  // [Status] 2 is masked to 0
    EXPECT_FALSE(page->edits[0]->isReadOnly());
    EXPECT_EQ(list->entryData(list->currentIndex())->status, 0u);
}

TEST_F(SymbolList, RenameChangesTheRecordInPlaceOnApply)
{
    seed({{"Old", 0, 4}, {"Other", 0, 5}});
    auto list = makeList(QStringLiteral("Old"), 4, 1);
    renameAnswers({QStringLiteral("New")});
    openMenu(*list, CListOfSymbols::CmdRename);
    EXPECT_EQ(list->currentText(), QStringLiteral("New"));
    // The entry remembers the name under which the record is stored, while the box shows the new
    // one. The apply needs the old name to find the row.
    EXPECT_EQ(list->entryData(list->currentIndex())->name, QStringLiteral("Old"));
    EXPECT_EQ(names(rowsOf(db(), QStringLiteral("Symbol_Offs"))), (QStringList{"Old", "Other"}));
    ASSERT_TRUE(list->OnApply());
    // "New" stands where "Old" was. Deleting and adding the record would have moved it behind
    // "Other".
    EXPECT_EQ(names(rowsOf(db(), QStringLiteral("Symbol_Offs"))), (QStringList{"New", "Other"}));
    EXPECT_EQ(list->entryData(list->currentIndex())->name, QStringLiteral("New"));
}

TEST_F(SymbolList, FailedWriteLeavesTheRecordAsItWas)
{
    seed({{"Motor", 0, 4}, {"Gone", 0, 1}});
    {
        // The inner block closes this connection before the list opens the file. The trigger makes
        // the database itself refuse one particular value, so the write fails in the middle of an
        // apply.
        dao::Error error;
        auto database = dao::Database::open(db(), &error);
        ASSERT_TRUE(database->execute("CREATE TRIGGER refuse BEFORE UPDATE OF Adr_Offs ON Symbol_Offs "
                                      "WHEN NEW.Adr_Offs = 666 BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                      &error));
    }
    auto list = makeList(QStringLiteral("Gone"), 1, 1);
    openMenu(*list, CListOfSymbols::CmdDelete);
    pick(*list, QStringLiteral("Motor"));
    renameAnswers({QStringLiteral("Engine")});
    openMenu(*list, CListOfSymbols::CmdRename);
    // The apply now has three things to do: delete "Gone", rename "Motor" and store 666. Only the
    // last is refused.
    page->edits[0]->setText(QStringLiteral("666"));
    EXPECT_FALSE(list->OnApply());
    // All rows are as before, so the deletion and the rename were undone along with the refused
    // value.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("Symbol_Offs")),
              (QList<QPair<QString, int>>{{QString(), 0}, {QStringLiteral("Motor"), 4}, {QStringLiteral("Gone"), 1}}));
    // The deletion stays pending because it was not carried out, and a later apply can still do
    // it.
    EXPECT_EQ(list->pendingDeletions(), QStringList{"Gone"});
    EXPECT_FALSE(prompts.prompts().isEmpty()) << "the failure is shown";
}

TEST_F(SymbolList, StateOfReachesTheFileWhileAListLives)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    auto list = std::make_unique<ScriptedSymbolList>(page.get(), page.get(), QStringLiteral("Symbol_S1.mdb"),
                                                     QStringLiteral("Symbol_Msg_Bit"), IdCombo, QStringLiteral("Alarm"),
                                                     IdValue1, 17, QStringLiteral("Adr_Msg_Bit"), 0);
    ASSERT_TRUE(list->OnApply());
    // The row comes in through another connection while the first list is alive, so that list must
    // not keep the file locked.
    addRows(db(), Symbol_Msg_Bit_Def, {{"Imported", 1, 3}});
    // This form takes a document and gets the folder through the function set in the fixture. A
    // symbol created by a list has status 0, which is also the answer for an unknown name; the
    // second list below shows that the row exists.
    EXPECT_EQ(CListOfSymbols::GetStateOf(QStringLiteral("Alarm"), QStringLiteral("Symbol_S1.mdb"),
                                         reinterpret_cast<CVisuDoc*>(page.get())),
              0u);
    EXPECT_EQ(CListOfSymbols::GetStateOf(QStringLiteral("Imported"), QStringLiteral("Symbol_S1.mdb"),
                                         reinterpret_cast<CVisuDoc*>(page.get())),
              1u);
    // A second list on the same file reads what the first wrote.
    auto second = std::make_unique<ScriptedSymbolList>(page.get(), page.get(), QStringLiteral("Symbol_S1.mdb"),
                                                       QStringLiteral("Symbol_Msg_Bit"), IdCombo, QString(), IdValue1,
                                                       0, QStringLiteral("Adr_Msg_Bit"), 0);
    second->OnDropdown();
    EXPECT_EQ(second->findExact(QStringLiteral("Alarm")) >= 0, true);
}

TEST_F(SymbolList, KeysOutsideEntryModeAreSwallowed)
{
    seed({{"A", 0, 1}, {"B", 0, 2}});
    auto list = makeList(QStringLiteral("A"), 1, 1);
    ASSERT_FALSE(list->entryMode());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // True means that the key was used up. Outside entry mode the text must not be edited, so a
    // letter goes no further.
    EXPECT_TRUE(list->DispatchPcMsg(list.get(), &letter));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Navigation keys are passed on to the combo box, but the entries have to be loaded first or
    // there would be nothing to move through.
    EXPECT_FALSE(list->DispatchPcMsg(list.get(), &down));
    EXPECT_EQ(list->listState(), 2) << "an arrow key loads the list";
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    // Ctrl+C is let through because copying does not change the text.
    EXPECT_FALSE(list->DispatchPcMsg(list.get(), &copy));
    list->OnEditNew();
    // The same event now passes, since entry mode allows typing.
    EXPECT_FALSE(list->DispatchPcMsg(list.get(), &letter));
}

TEST_F(SymbolList, F10OpensTheMenuWithShiftOrWhileCapsLockIsOn)
{
    seed({{"A", 0, 1}});
    auto list = makeList(QStringLiteral("A"), 1, 1);
    // Feeds the tracker directly, with the text a real key press would carry, so the test does not
    // depend on the keyboard.
    auto typed = [](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        NoteKeyForCapsLock(QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    };
    auto pressF10 = [&](Qt::KeyboardModifiers modifiers) {
        list->shownItems.clear();
        QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, modifiers);
        // F10 is used up whether or not the menu opens, so the result is taken from the recorded
        // items, which are cleared before each press.
        EXPECT_TRUE(list->DispatchPcMsg(list.get(), &f10));
        return !list->shownItems.isEmpty();
    };
    // A small letter without Shift can only come with the lock off. This gives the shared tracker
    // a known state whatever ran before.
    typed(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    ASSERT_FALSE(IsCapsLockOn());
    EXPECT_FALSE(pressF10(Qt::NoModifier));
    EXPECT_TRUE(pressF10(Qt::ShiftModifier));
    typed(Qt::Key_CapsLock, Qt::NoModifier, QString());
    EXPECT_TRUE(IsCapsLockOn());
    EXPECT_TRUE(pressF10(Qt::NoModifier));
    // Letters correct a state the tracker missed: Shift with a capital means the lock is off.
    typed(Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    EXPECT_FALSE(IsCapsLockOn());
    // A capital without Shift means that the lock is on, although no press of the lock key was
    // seen.
    typed(Qt::Key_B, Qt::NoModifier, QStringLiteral("B"));
    EXPECT_TRUE(IsCapsLockOn());
    typed(Qt::Key_CapsLock, Qt::NoModifier, QString());
    EXPECT_FALSE(IsCapsLockOn());
}

TEST_F(SymbolList, EachLockKeyPressAtAWindowTogglesOnce)
{
    auto list = makeList(QString(), 0, 1);  // a list starts the tracker
    QWidget window;
    auto* edit = new QLineEdit(&window);
    // The native window used below exists only once the widget has been shown.
    window.show();
    edit->setFocus();
    // The state left by earlier tests is unknown, so the test compares with it and does not assume
    // that the lock is off.
    const bool before = IsCapsLockOn();
    // The key goes to the window and from there to the focused edit, which passes it on to its
    // parent if it does not use it. If both deliveries counted, the state would toggle twice and
    // look unchanged.
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    EXPECT_NE(IsCapsLockOn(), before) << "the press travelled from the line edit to its window";
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    EXPECT_EQ(IsCapsLockOn(), before);
}

TEST_F(SymbolList, PageMayLeaveSymbolsOut)
{
    seed({{"Keep", 0, 1}, {"Hide", 0, 2}});
    // Set before the list is opened, because the page is asked while the entries are loaded. The
    // symbol is recognised by its first value, 2.
    page->leaveOut = [](const SymbolDataTable& s) { return s.values[0] == 2; };
    auto list = makeList(QString(), 0, 1);
    list->OnDropdown();
    // The nameless row of the table does not appear among the entries either.
    EXPECT_EQ(entries(*list), QStringList{"Keep"});
}

}  // namespace
