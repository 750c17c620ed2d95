/*
 * Exercises the object-name combo box from the outside: what it shows, what it asks the user, and
 * which notifications its page receives. The fixture offers the variables Motor (5), Valve (9) and
 * Lamp (12). The usual path is Init with a list and an id, GetList to fill the entries, then a
 * pick, a typed name or a menu command. The recording page keeps the calls it gets, and its answer
 * about unapplied changes decides whether a question comes first. Modal runner, name scope and
 * status bar are globals that have to be cleared again.
 */
#include "CDlgRename.h"
#include "CommandRegistry.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MainStatusBar.h"
#include "ModalDialogs.h"
#include "NameComboFixture.h"
#include "NameFieldScope.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Adds the cleanup of the globals these tests set to the shared fixture.
class NameComboSelection : public NameComboFixture {
protected:
    // The runner may hold references to locals of a finished test and the scope points at the
    // fixture's page, so both go first, before the base takes the combo down.
    void TearDown() override
    {
        SetModalRunner({});
        g_SetNameFieldScope(nullptr);
        NameComboFixture::TearDown();
    }

    int temporaryEntries() const
    {
        int n = 0;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toLongLong() == -1)
                ++n;
        return n;
    }
};

TEST_F(NameComboSelection, InitShowsTheObjectAndFillsLazily)
{
    combo->Init(&list, 9L, 1001, 0);
    EXPECT_EQ(combo->GetName(), QStringLiteral("Valve"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Valve"));
    EXPECT_EQ(combo->count(), 1) << "only the shown object until the list is needed";
    EXPECT_EQ(combo->fillState(), -1);
    combo->GetList();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->GetID(), 9);
    // Filling replaces the single entry by the whole list, so the selection has to land on the
    // entry with id 9 again.
    EXPECT_EQ(combo->itemData(combo->currentIndex()).toLongLong(), 9);

    combo->Init(&list, 0L, 1001, OBJNAME_NONE_ENTRY);
    EXPECT_TRUE(combo->m_wOptions & OBJNAME_NO_OBJECT);
    EXPECT_EQ(combo->currentText(), QStringLiteral("<none>"));
    combo->GetList();
    EXPECT_EQ(combo->itemText(0), QStringLiteral("<none>"));
    EXPECT_EQ(combo->itemData(0).toLongLong(), 0);
    EXPECT_EQ(temporaryEntries(), 0);

    // Without a list there is nothing to pick or edit, and the combo switches off clicks and menu
    // by itself.
    combo->Init(nullptr, 0L, 1001, 0);
    EXPECT_TRUE(combo->m_wOptions & OBJNAME_NO_CLICK);
    EXPECT_TRUE(combo->m_wOptions & OBJNAME_NO_MENU);
}

// Going away, every combo gives the status bar back its idle prompt, shown or not.
TEST_F(NameComboSelection, EveryComboGoingAwayResetsTheStatusBar)
{
    QStatusBar bar;
    // The global points at a local. It is cleared at the end because the fixture's own combo is
    // deleted later, in TearDown, and would otherwise reach a bar that is gone.
    g_pwndStatusBar = &bar;
    const QString status = QStringLiteral("16, 8;  40 x 24;");
    bar.showMessage(status);
    delete new CCBObjektName(&page);
    EXPECT_EQ(bar.currentMessage(), loadText(57345));

    // Set again, so the second check cannot pass on the prompt left by the first deletion.
    bar.showMessage(status);
    page.show();
    auto* shown = new CCBObjektName(&page);
    shown->show();
    delete shown;
    EXPECT_EQ(bar.currentMessage(), loadText(57345));
    page.hide();
    g_pwndStatusBar = nullptr;
}

TEST_F(NameComboSelection, PickingTellsThePage)
{
    combo->Init(&list, 5L, 1001, 0);
    combo->GetList();
    pick(QStringLiteral("Motor"));
    EXPECT_TRUE(page.calls.isEmpty()) << "the same entry sends nothing";

    pick(QStringLiteral("Valve"));
    // The question about changes already carries the id picked, 9, not the 5 being left. The
    // notifications are compared by kind, so their order is not checked here.
    EXPECT_EQ(page.values(UM_OBJ_CHECKCHANGE), QList<long>{9});
    EXPECT_EQ(page.values(UM_OBJ_SELENDOK), QList<long>{9});
    EXPECT_EQ(combo->GetID(), 9);
    EXPECT_EQ(combo->GetName(), QStringLiteral("Valve"));
    EXPECT_TRUE(combo->deselectPending());
}

TEST_F(NameComboSelection, UnappliedChangesAskBeforeSwitching)
{
    combo->Init(&list, 5L, 1001, 0);
    combo->GetList();
    page.unappliedChanges = true;
    // Cancel has to undo the pick completely: no notification, and both id and shown text go back
    // to Motor.
    prompts.answer(Answer::Cancel);
    pick(QStringLiteral("Valve"));
    EXPECT_EQ(lastMessage(), 51214u);
    EXPECT_TRUE(page.values(UM_OBJ_SELENDOK).isEmpty());
    EXPECT_EQ(combo->GetID(), 5);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Motor"));

    // The page still reports changes, so the question comes again; Ok lets the switch go through.
    prompts.answer(Answer::Ok);
    pick(QStringLiteral("Valve"));
    EXPECT_EQ(page.values(UM_OBJ_SELENDOK), QList<long>{9});
    EXPECT_EQ(combo->GetID(), 9);
}

TEST_F(NameComboSelection, LockedAndUniqueSelections)
{
    combo->Init(&list, 5L, 1001, OBJNAME_LOCKED);
    // The list can still be opened while locked; just the choice is refused, and without telling
    // the page.
    combo->showPopup();
    combo->hidePopup();
    pick(QStringLiteral("Valve"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Motor")) << "snaps back";
    EXPECT_EQ(combo->GetID(), 5);
    EXPECT_TRUE(page.calls.isEmpty());

    // In unique mode with no object yet, picking a name that is already in use is answered by
    // message 51212, and the combo stays without id and name.
    combo->Init(&list, 0L, 1001, OBJNAME_UNIQUE);
    combo->GetList();
    pick(QStringLiteral("Lamp"));
    EXPECT_EQ(lastMessage(), 51212u);
    EXPECT_EQ(combo->GetID(), 0);
    EXPECT_TRUE(combo->GetName().isEmpty());

    // Drops what the earlier parts recorded, so the checks below see this pick alone.
    page.calls.clear();
    combo->Init(&list, 0L, 1001, 0);
    combo->GetList();
    pick(QStringLiteral("Lamp"));
    EXPECT_EQ(combo->GetID(), 12) << "without the unique mode a first pick is taken";
    EXPECT_EQ(page.values(UM_OBJ_SELENDOK), QList<long>{12});
    // There was no object to leave, so the page is not asked about unapplied changes.
    EXPECT_TRUE(page.values(UM_OBJ_CHECKCHANGE).isEmpty());
}

TEST_F(NameComboSelection, OneTemporaryEntryForUnknownNames)
{
    combo->Init(&list, 5L, 1001, 0);
    combo->GetList();
    for (const char* typed : {"Pump", "Fan", "Heater"}) {
        // Stands in for typing: the text is set and the two handlers are then called directly.
        combo->setEditText(QString::fromUtf8(typed));
        combo->OnEditchange();
        combo->SelectObj();
    }
    EXPECT_EQ(temporaryEntries(), 1);
    // Three objects plus one temporary entry: each new name replaces the previous one instead of
    // adding to it.
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(combo->temporaryEntry()), QStringLiteral("Heater"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Heater"));
    // The value is 0 because none of the typed names belongs to an object.
    EXPECT_EQ(page.values(UM_OBJ_EDITCHANGE), (QList<long>{0, 0, 0}));

    // Opening the list removes the temporary entry but must leave the edit text alone, or the user
    // would lose the typed name.
    combo->OnDropdown();
    EXPECT_EQ(temporaryEntries(), 0);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Heater")) << "the typed name stays shown";
}

TEST_F(NameComboSelection, DoubleClickAndMenuOpenProperties)
{
    combo->Init(&list, 9L, 1001, OBJNAME_PROPERTIES);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), combo->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &dbl);
    combo->OnEditProperties();
    // A double click sends 0, while the menu command sends the id of the object, 9.
    EXPECT_EQ(page.values(UM_OBJ_PROPERTIESOBJ), (QList<long>{0, 9}));
}

TEST_F(NameComboSelection, TheScopeHandsEditEventsToTheField)
{
    combo->Init(&list, 9L, 1001, 0);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // The filter returns whether it has dealt with the event. Without a scope window it lets
    // everything tried here through.
    EXPECT_FALSE(FilterNameFieldMessage(combo->lineEdit(), &dbl)) << "no scope window";
    g_SetNameFieldScope(&page);
    // The combo is a child of the page, so its edit field lies inside the scope and the double
    // click is taken.
    EXPECT_TRUE(FilterNameFieldMessage(combo->lineEdit(), &dbl));
    EXPECT_EQ(page.values(UM_OBJ_PROPERTIESOBJ), QList<long>{0});
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(FilterNameFieldMessage(combo->lineEdit(), &key)) << "typing goes on";
    // Has no parent and so lies outside the scope, which is why the same event is left alone.
    QWidget outside;
    EXPECT_FALSE(FilterNameFieldMessage(&outside, &dbl));
}

// A combo box whose context menu is answered by the test.
class ScriptedMenuCombo : public CCBObjektName {
public:
    using CCBObjektName::CCBObjektName;
    // Command the test wants picked; it is compared with the data of each action.
    int choose = 0;
    QList<bool> shownEnabled;

protected:
    // Returns at once instead of waiting for a click. Null means that no entry matched, as if the
    // menu had been closed without a choice.
    QAction* ExecPopup(QMenu& menu, const QPoint&) override
    {
        for (QAction* action : menu.actions())
            if (action->data().toInt() == choose)
                return action;
        return nullptr;
    }
};

TEST_F(NameComboSelection, MenuEnableRules)
{
    struct Case {
        unsigned short options;
        bool temporary;  // the name shown is a typed one
        bool applyEnabled;
        bool newOn, copyOn, propertiesOn, renameOn;
    };
    // Properties needs its option. A typed name switches off copy and properties, as there is no
    // object behind it. An enabled Apply button switches off copy, unless the option to skip that
    // check is set: compare rows four and five. New and rename depend on their own options alone
    // in these rows.
    const Case cases[] = {
        {0, false, false, true, true, false, true},
        {OBJNAME_PROPERTIES, false, false, true, true, true, true},
        {OBJNAME_PROPERTIES, true, false, true, false, false, true},
        {OBJNAME_PROPERTIES, false, true, true, false, true, true},
        {OBJNAME_PROPERTIES | OBJNAME_NO_APPLY_CHECK, false, true, true, true, true, true},
        {OBJNAME_NO_NEW | OBJNAME_NO_COPY | OBJNAME_NO_RENAME, false, false, false, false, false, false},
    };
    // The page sits in a sheet whose Apply button tells about unapplied changes.
    QWidget sheet;
    // Created with new because the sheet, as its parent, deletes it; the same goes for the button.
    auto* sheetPage = new RecordingNamePage;
    sheetPage->setParent(&sheet);
    auto* apply = new QPushButton(&sheet);
    // The field recognises the Apply button by this control id, so the number has to match.
    SetDlgCtrlID(apply, 12321);
    // Declared after the sheet and so destroyed before it. That takes it off its parent's list of
    // children, and the sheet does not delete it a second time.
    CCBObjektName field(sheetPage);
    for (const Case& c : cases) {
        // One field serves all rows, so Init has to clear the typed name and the options of the
        // row before.
        field.Init(&list, 5L, 1001, c.options);
        if (c.temporary) {
            field.setEditText(QStringLiteral("Pump"));
            field.OnEditchange();
            field.SelectObj();
        }
        // Set before the menu is built, because the enabled states are worked out at that moment.
        apply->setEnabled(c.applyEnabled);
        std::unique_ptr<QMenu> menu = field.BuildPopupMenu(407);
        QHash<int, bool> enabled;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled.insert(action->data().toInt(), action->isEnabled());
        const auto where = QStringLiteral("options %1 temporary %2 apply %3")
                               .arg(c.options, 0, 16)
                               .arg(c.temporary)
                               .arg(c.applyEnabled)
                               .toStdString();
        // A command missing from the menu also reads as false here, so an expected false does not
        // tell disabled from left out.
        EXPECT_EQ(enabled.value(CCBObjektName::CmdNew), c.newOn) << where;
        EXPECT_EQ(enabled.value(CCBObjektName::CmdCopy), c.copyOn) << where;
        EXPECT_EQ(enabled.value(CCBObjektName::CmdProperties), c.propertiesOn) << where;
        EXPECT_EQ(enabled.value(CCBObjektName::CmdRename), c.renameOn) << where;
    }
}

TEST_F(NameComboSelection, WithoutASheetThePageIsAskedAboutChanges)
{
    QWidget outer;
    auto* inner = new RecordingNamePage;
    inner->setParent(&outer);
    CCBObjektName field(inner);
    field.Init(&list, 5L, 1001, 0);
    // With no Apply button to look at, the field falls back on asking its page, and the answer
    // disables copy.
    inner->unappliedChanges = true;
    std::unique_ptr<QMenu> menu = field.BuildPopupMenu(407);
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == CCBObjektName::CmdCopy) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
    // Building the menu asks exactly once, and with the current object's id. This is checked
    // before OnEditNew, which looks into unapplied changes too.
    EXPECT_EQ(inner->values(UM_OBJ_CHECKCHANGE), QList<long>{5});

    prompts.answer(Answer::Cancel);
    field.OnEditNew();
    EXPECT_EQ(lastMessage(), 51214u);
    EXPECT_TRUE(inner->values(UM_OBJ_NEWOBJ).isEmpty());
    prompts.answer(Answer::Ok);
    field.OnEditNew();
    // The 0 stands for an object that does not exist yet.
    EXPECT_EQ(inner->values(UM_OBJ_NEWOBJ), QList<long>{0});
}

TEST_F(NameComboSelection, RenameThroughTheContextMenu)
{
    ScriptedMenuCombo field(&page);
    field.Init(&list, 5L, 1001, 0);
    QStringList refused;
    // Takes the place of the modal loop, so the dialog can be filled in by code. The cast to a
    // reference throws if a different dialog turns up.
    SetModalRunner([&](QDialog& dialog) {
        auto& rename = dynamic_cast<CDlgRename&>(dialog);
        rename.show();
        for (const char* typed : {"valve", "Pump"}) {
            rename.nameEdit()->setText(QString::fromUtf8(typed));
            // Accepting may be refused. The result then stays other than Accepted and the loop
            // tries the next name: "valve" clashes with Valve, "Pump" is free.
            rename.accept();
            if (rename.result() != QDialog::Accepted)
                refused.append(QString::fromUtf8(typed));
            else
                break;
        }
        rename.hide();
        return rename.result();
    });
    field.choose = CCBObjektName::CmdRename;
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), field.lineEdit()->mapToGlobal(QPoint(2, 2)));
    // The event is handled before this call returns, menu, dialog and renaming included, so the
    // results can be checked directly.
    QCoreApplication::sendEvent(field.lineEdit(), &menuEvent);
    EXPECT_EQ(refused, QStringList{QStringLiteral("valve")}) << "another entry in other letter case";
    EXPECT_EQ(field.GetName(), QStringLiteral("Pump"));
    EXPECT_EQ(field.currentText(), QStringLiteral("Pump"));
    EXPECT_EQ(page.values(UM_OBJ_RENAMEOBJ), QList<long>{5});
    // A rename also counts as a change of the edit text, reported once and with the object's id.
    EXPECT_EQ(page.values(UM_OBJ_EDITCHANGE), QList<long>{5});
}

TEST_F(NameComboSelection, MakeNameUniqueCountsAgainstTheEntries)
{
    combo->Init(&list, 5L, 1001, 0);
    combo->MakeNameUnique();
    // The object's own entry counts as taken as well, so Motor gets a suffix even though no other
    // object has that name. Numbering starts at 0.
    EXPECT_EQ(combo->GetName(), QStringLiteral("Motor_0"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Motor_0"));
}

}  // namespace
