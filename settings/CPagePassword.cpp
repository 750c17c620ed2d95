/*
 * Lets the user browse, add, edit, move and delete the entries of a user list, and fetch that list
 * from a device. Actions go to PasswordPageModel first; the page then redraws the rows or fields
 * from the model. The page is either browsing, editing one user or uploading, and updateModes
 * enables the controls that fit the state. Init has to run first, because it gives the model its
 * document and level texts. Buttons, row menu and keys end in the same few methods, such as
 * newUser, editRow and deleteRow.
 */
#include "CPagePassword.h"

#include "CDeviceDll.h"
#include "CLineCtrl.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MissingService.h"
#include "SheetViewHelpers.h"
#include "TransferServices.h"
#include "TransferState.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr unsigned ColumnTitles[4] = {20012, 20013, 20014, 20015};
constexpr int ColumnWidths[4] = {90, 90, 120, 125};
constexpr unsigned TextAutoDate = 20019;
constexpr unsigned TextUploadButton = 6018;
constexpr unsigned TextDeleteQuestion = 51560;
// In the order of the Command enum: fillRowMenu gives entry i the command CmdNew + i, so a change
// of order here must be made there too.
constexpr unsigned MenuTexts[10] = {80212, 80213, 80214, 80215, 80216, 80217, 80218, 80219, 80220, 80221};
// In the order New, Edit, Delete, take over, discard; the constructor picks them by index.
constexpr unsigned ButtonTexts[5] = {80222, 80223, 80224, 80225, 80226};
constexpr unsigned LabelTexts[4] = {80227, 80228, 80229, 80230};
constexpr const char* UploadItem = "PASSWORD_DAT";

QPushButton* button(QWidget* parent, unsigned text, int id)
{
    return withId(new QPushButton(loadText(text), parent), id);
}

}  // namespace

CPagePassword::CPagePassword(QWidget* parent) : ObjectPage(TemplateId, parent)
{
    auto* grid = new QGridLayout(this);
    m_list = withId(new CLineCtrl(this), IdList);
    m_list->SetOwner(this);
    m_list->setColumnCount(4);
    QStringList titles;
    for (unsigned id : ColumnTitles)
        titles << loadText(id);
    m_list->setHeaderLabels(titles);
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, ColumnWidths[c]);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    grid->addWidget(m_list, 0, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    auto* newButton = button(this, ButtonTexts[0], IdNew);
    auto* editButton = button(this, ButtonTexts[1], IdEdit);
    auto* deleteButton = button(this, ButtonTexts[2], IdDelete);
    m_upload = withId(new QPushButton(this), IdUpload);
    buttons->addWidget(newButton);
    buttons->addWidget(editButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_upload);
    grid->addLayout(buttons, 1, 0, 1, 4);
    m_progress = new QProgressBar(this);
    // An empty range makes QProgressBar show a busy indicator instead of a percentage, as the page
    // gets no progress figures during an upload.
    m_progress->setRange(0, 0);
    m_progress->hide();
    grid->addWidget(m_progress, 2, 0, 1, 4);

    auto* nameLabel = withId(new QLabel(loadText(LabelTexts[0]), this), 2863);
    auto* passwordLabel = withId(new QLabel(loadText(LabelTexts[1]), this), 2864);
    auto* levelLabel = withId(new QLabel(loadText(LabelTexts[2]), this), 2865);
    auto* dateLabel = new QLabel(loadText(LabelTexts[3]), this);
    m_name = withId(new QLineEdit(this), IdName);
    m_name->setMaxLength(MaxUserField);
    m_password = withId(new QLineEdit(this), IdPassword);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(MaxUserField);
    m_level = withId(new QComboBox(this), IdLevel);
    m_date = withId(new QDateEdit(this), IdDate);
    m_date->setDisplayFormat(QStringLiteral("dddd,  dd MMMM yyyy"));
    m_date->setDateRange(PasswordPageModel::EarliestDate, PasswordPageModel::LatestDate);
    m_date->setCalendarPopup(true);
    m_autoDate = withId(new QCheckBox(loadText(TextAutoDate), this), IdAutoDate);
    auto* take = button(this, ButtonTexts[3], IdTakeOver);
    auto* discardButton = button(this, ButtonTexts[4], IdDiscard);
    grid->addWidget(nameLabel, 3, 0);
    grid->addWidget(m_name, 3, 1);
    grid->addWidget(passwordLabel, 3, 2);
    grid->addWidget(m_password, 3, 3);
    grid->addWidget(levelLabel, 4, 0);
    grid->addWidget(m_level, 4, 1);
    grid->addWidget(dateLabel, 4, 2);
    grid->addWidget(m_date, 4, 3);
    grid->addWidget(m_autoDate, 5, 0, 1, 2);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(take);
    editButtons->addWidget(discardButton);
    grid->addLayout(editButtons, 5, 2, 1, 2);
    grid->setRowStretch(0, 1);

    // updateModes enables one of these two groups and disables the other. A control added to the
    // page belongs in one of them, or it stays usable in both states.
    m_listGroup = {m_list, newButton, editButton, deleteButton};
    m_editGroup = {nameLabel, passwordLabel, levelLabel, dateLabel, m_name, m_password, m_level, m_date, m_autoDate,
                   take, discardButton};
    // The filter on the fields lets Enter take over and Escape discard while one of them has the
    // focus, before the field itself or the sheet handles the key.
    for (QWidget* w : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_password),
                       static_cast<QWidget*>(m_level), static_cast<QWidget*>(m_date)})
        w->installEventFilter(this);

    connect(newButton, &QPushButton::clicked, this, [this] { newUser(-1); });
    // The action carries the new-user command without a visible control. The Insert key triggers
    // it, and a disabled QAction ignores trigger(), so updateModes can block it like a button.
    m_newUser = new QAction(this);
    m_newUser->setObjectName(QString::number(CmdNewUser));
    m_newUser->setData(CmdNewUser);
    addAction(m_newUser);
    connect(m_newUser, &QAction::triggered, this, [this] { runCommand(CmdNewUser, selectedRow()); });
    connect(editButton, &QPushButton::clicked, this, [this] { editRow(selectedRow()); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteRow(selectedRow(), false); });
    connect(take, &QPushButton::clicked, this, [this] { takeOver(); });
    connect(discardButton, &QPushButton::clicked, this, [this] { discard(); });
    connect(m_upload, &QPushButton::clicked, this, [this] { startUpload(); });
    // clicked comes from the user alone; the setChecked call in showFields doesn't emit it, so
    // showing a user doesn't write the setting back to the model.
    connect(m_autoDate, &QCheckBox::clicked, this, [this](bool on) {
        m_model.setAutoTimeDate(on);
        updateModes();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!m_model.editMode())
            editRow(m_list->indexOfTopLevelItem(item));
    });
    // Edit and Delete follow the selection.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { updateModes(); });
    // The row under the pointer is selected before the menu opens, so the menu and the Edit and
    // Delete buttons refer to the same user. Below the last row there is no item: row is -1 and
    // the entries that need a user are disabled.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = m_list->itemAt(pos);
        const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
        if (row >= 0)
            selectRow(row);
        QMenu menu(this);
        fillRowMenu(menu, row);
        if (QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(pos)))
            runCommand(chosen->data().toInt(), row);
    });
}

// When the page goes away during an upload, the earlier receiver is put back, but only if this
// page is still the registered one; a receiver set since then is left alone. The child widgets
// still exist here because the QWidget base destructor deletes them later.
CPagePassword::~CPagePassword()
{
    if (m_uploading && g_pUploadReceiver == this)
        g_pUploadReceiver = m_previousReceiver;
    m_password->clear();
}

// The model must be initialised before the level box and the rows are filled, because both read
// their texts from it. The model can already count as modified after reading, and that state is
// passed on to the sheet. Without a document or a current device, the upload button's text gets an
// empty model name.
int CPagePassword::Init(CVisuDoc* doc, const QStringList& levelTexts)
{
    m_doc = doc;
    m_model.Init(doc, levelTexts);
    QString model;
    if (doc && doc->currentDevice())
        model = doc->currentDevice()->GetModelName();
    m_upload->setText(formatMessage(loadText(TextUploadButton), {model}));
    refreshLevels();
    showRows();
    if (m_model.isModified())
        SetModified();
    updateModes();
    return 0;
}

// Hands the pending changes to the model to commit. The modified mark is removed only on result 0,
// so after a failure the sheet still has something to apply.
int CPagePassword::CommitPending()
{
    const int rc = m_model.CommitPending();
    if (rc == 0)
        SetModified(false);
    return rc;
}

void CPagePassword::refreshLevels()
{
    // clear() drops the current index, so the choice is kept and set again. Index 0 stands for
    // level 1, so index 4 is level 5; -1 means no choice.
    const int choice = m_level->currentIndex();
    m_level->clear();
    for (int level = 1; level <= 9; ++level)
        m_level->addItem(m_model.levelText(level));
    m_level->setCurrentIndex(choice);
}

// Rebuilds all rows from the model and selects the old row number again if it still exists. It
// goes by position and not by user, so callers that insert, delete or move rows call selectRow
// afterwards.
void CPagePassword::showRows()
{
    const int selected = selectedRow();
    m_list->clear();
    for (int row = 0; row < m_model.rowCount(); ++row)
        m_list->addTopLevelItem(new QTreeWidgetItem(m_model.rowTexts(row)));
    if (selected >= 0 && selected < m_model.rowCount())
        selectRow(selected);
}

void CPagePassword::selectRow(int row)
{
    // topLevelItem gives null for a row outside the list, so -1 is a valid argument and leaves the
    // selection as it is.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

int CPagePassword::selectedRow() const
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.first());
}

void CPagePassword::showFields()
{
    const PasswordPageModel::Fields& f = m_model.fields();
    m_name->setText(f.name);
    m_password->setText(f.password);
    m_level->setCurrentIndex(f.levelChoice);
    // With an invalid date in the model, the date field keeps what it showed before.
    if (f.date.isValid())
        m_date->setDate(f.date);
    m_autoDate->setChecked(m_model.autoTimeDate());
}

// Derives the enabled state of the controls from edit mode, upload, selection and the model. It
// must run after each change of one of these. The groups are set first and the exceptions after
// them; in the other order the group loops would overwrite the exceptions.
void CPagePassword::updateModes()
{
    const bool edit = m_model.editMode();
    for (QWidget* w : m_listGroup)
        w->setEnabled(!edit && !m_uploading);
    for (QWidget* w : m_editGroup)
        w->setEnabled(edit);
    const bool selected = selectedRow() >= 0;
    enableItem(this, IdEdit, !edit && !m_uploading && selected);
    enableItem(this, IdDelete, !edit && !m_uploading && selected);
    m_upload->setEnabled(!edit && !m_uploading && m_model.uploadAllowed());
    m_newUser->setEnabled(!edit && !m_uploading);
    // A locked level also locks the automatic date box. The date can be typed only while the
    // automatic date is off.
    if (edit) {
        m_level->setEnabled(!m_model.levelLocked());
        m_autoDate->setEnabled(!m_model.levelLocked());
        m_date->setEnabled(!m_model.autoTimeDate());
    }
}

// Starts editing a new user at the given list position, where -1 stands for no particular
// position. The fields are enabled by updateModes before the name gets the focus, since a disabled
// widget can't take it.
void CPagePassword::newUser(int index)
{
    m_model.New(index);
    showFields();
    updateModes();
    m_name->setFocus();
}

void CPagePassword::editRow(int row)
{
    if (!m_model.Edit(row))
        return;
    showFields();
    updateModes();
    m_name->setFocus();
}

// Copies the editors into the model's fields and lets the model decide. When it refuses, the
// editors aren't refilled, so the user's input stays for correction and the focus goes to the
// control the model names.
bool CPagePassword::takeOver()
{
    PasswordPageModel::Fields& f = m_model.fields();
    f.name = m_name->text();
    f.password = m_password->text();
    f.levelChoice = m_level->currentIndex();
    f.date = m_date->date();
    PasswordPageModel::Focus focus = PasswordPageModel::Focus::None;
    const bool accepted = m_model.TakeOver(&focus);
    if (accepted) {
        // showRows selects the old row number again, so the row of the edited user is selected
        // last. For a user inserted above the old selection the two differ.
        const int row = m_model.editIndex();
        showRows();
        if (m_model.isModified())
            SetModified();
        showFields();
        selectRow(row);
    }
    updateModes();
    // This has to follow updateModes: the list is disabled during editing and could not take the
    // focus earlier.
    focusOn(focus);
    return accepted;
}

void CPagePassword::focusOn(PasswordPageModel::Focus focus)
{
    switch (focus) {
    case PasswordPageModel::Focus::List: m_list->setFocus(); break;
    case PasswordPageModel::Focus::Name: m_name->setFocus(); break;
    case PasswordPageModel::Focus::Password: m_password->setFocus(); break;
    case PasswordPageModel::Focus::Level: m_level->setFocus(); break;
    default: break;
    }
}

// Leaves edit mode without taking the input. The fields are filled again from the model, which
// removes what was typed.
void CPagePassword::discard()
{
    m_model.Discard();
    showFields();
    updateModes();
    m_list->setFocus();
}

// Only the keyboard path passes ask as true; the button and the menu delete without a question. A
// row of -1 does nothing.
void CPagePassword::deleteRow(int row, bool ask)
{
    if (row < 0)
        return;
    if (ask && DisplayUserMessage(TextDeleteQuestion, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion) !=
                   Answer::Yes)
        return;
    if (m_model.Delete(row)) {
        showRows();
        SetModified();
        // The user that moved up into the gap gets selected, or the new last one: with three rows,
        // deleting row 2 selects row 1. An emptied list gives -1, which selects nothing.
        selectRow(std::min(row, m_model.rowCount() - 1));
    }
    updateModes();
    m_list->setFocus();
}

void CPagePassword::moveRow(int row, int to)
{
    // Move returns the row where the user now stands. If that is the old row, nothing has changed
    // and the page isn't marked as modified.
    const int now = m_model.Move(row, to);
    if (now != row) {
        showRows();
        SetModified();
    }
    selectRow(now);
}

void CPagePassword::fillRowMenu(QMenu& menu, int row)
{
    const int last = m_model.rowCount() - 1;
    const bool onRow = row >= 0 && row <= last;
    // One flag per menu entry, in command order. The moves up and to the top need a row above, the
    // moves down and to the bottom one below: in a list of three, row 0 can only go down. Edit
    // mode and a running upload disable every entry in the loop below.
    const bool enabled[10] = {true,         onRow,      onRow,      onRow,        onRow,
                              onRow && row > 0, onRow && row < last, onRow && row > 0, onRow && row < last,
                              m_model.canToggleSetupDate(row)};
    for (int i = 0; i < 10; ++i) {
        QAction* action = menu.addAction(loadText(MenuTexts[i]));
        action->setData(CmdNew + i);
        action->setEnabled(enabled[i] && !m_model.editMode() && !m_uploading);
        // Separators follow Delete, Insert after and Bottom, which splits the menu into editing,
        // inserting, moving and the setup date.
        if (i == 2 || i == 4 || i == 8)
            menu.addSeparator();
    }
}

void CPagePassword::runCommand(int command, int row)
{
    switch (command) {
    case CmdNew:
    case CmdNewUser: newUser(-1); break;
    case CmdEdit: editRow(row); break;
    case CmdDelete: deleteRow(row, false); break;
    // Inserting before takes the row's own position, since that user moves down; inserting after
    // takes the next one. For row 2 these are 2 and 3.
    case CmdInsertBefore: newUser(row); break;
    case CmdInsertAfter: newUser(row + 1); break;
    case CmdUp: moveRow(row, row - 1); break;
    case CmdDown: moveRow(row, row + 1); break;
    case CmdTop: moveRow(row, 0); break;
    case CmdBottom: moveRow(row, m_model.rowCount() - 1); break;
    case CmdSetupDate:
        if (m_model.ToggleSetupDate(row)) {
            showRows();
            SetModified();
            selectRow(row);
        }
        break;
    default: break;
    }
}

// Handles the keys of the list and the four fields. Returning true consumes a key; the others go
// on to the base class. Edit mode is tested first, so Enter takes over the input there and opens
// the selected user otherwise.
bool CPagePassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ObjectPage::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (m_model.editMode()) {
        if (enter) {
            takeOver();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            discard();
            return true;
        }
        return ObjectPage::eventFilter(watched, event);
    }
    // Outside edit mode only the list has keys of its own, and none of them work during an upload.
    if (watched != m_list || m_uploading)
        return ObjectPage::eventFilter(watched, event);
    const int row = selectedRow();
    // The list's Insert key sends the page's new-user command.
    if (key->key() == Qt::Key_Insert) {
        m_newUser->trigger();
        return true;
    }
    if (enter && row >= 0) {
        editRow(row);
        return true;
    }
    if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Clear) {
        deleteRow(row, true);
        return true;
    }
    // Ctrl with an arrow is consumed even without a selected row, so the list doesn't also move
    // its current item.
    if ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        if (row >= 0)
            moveRow(row, key->key() == Qt::Key_Up ? row - 1 : row + 1);
        return true;
    }
    if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier))) {
        // The menu opens at the middle of the selected row. Without a row, or when its rectangle
        // is invalid, it opens near the top left corner of the list.
        QRect rect = row >= 0 ? m_list->visualItemRect(m_list->topLevelItem(row)) : QRect();
        emit m_list->customContextMenuRequested(rect.isValid() ? rect.center() : QPoint(4, 4));
        return true;
    }
    return ObjectPage::eventFilter(watched, event);
}

bool CPagePassword::OnSetActive()
{
    RememberPage();
    refreshLevels();
    showRows();
    updateModes();
    if (m_doc && m_doc->currentListRow() >= 0) {
        // The document can name a row to be edited. It is reset to -1 at once, so the request is
        // served a single time and a later visit to the page doesn't start editing again.
        const int row = m_doc->currentListRow();
        m_doc->setCurrentListRow(-1);
        selectRow(row);
        // Editing starts after a short delay, when the page change is through and the name field
        // can keep the focus. With this as context object, the timer does nothing if the page is
        // deleted before that.
        QTimer::singleShot(50, this, [this] { editRow(selectedRow()); });
    }
    return true;
}

// An unfinished edit holds the page until the user agrees to lose it; any answer but Yes stays
// here. On Yes the input is discarded, so the page is never left in edit mode.
bool CPagePassword::OnKillActive()
{
    if (!m_model.editMode())
        return true;
    if (DisplayUserMessage(PasswordPageModel::TextLeaveQuestion, PasswordPageModel::CaptionLeaveQuestion,
                           MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
        return false;
    discard();
    return true;
}

// Puts the page into the upload state before calling the service, so a callback that arrives
// during the call already finds everything set. The earlier receiver is kept so that endUpload can
// restore it.
void CPagePassword::startUpload()
{
    if (m_uploading || !m_model.uploadAllowed())
        return;
    m_uploading = true;
    // The sheet stays visible but takes no input while the panel's file comes.
    if (sheet())
        sheet()->setEnabled(false);
    m_progress->show();
    m_previousReceiver = g_pUploadReceiver;
    g_pUploadReceiver = this;
    updateModes();
    // The guarded pointer turns null when the page is deleted, so a late callback does nothing.
    QPointer<CPagePassword> self(this);
    const auto done = [self](int status, const QString& folder) {
        if (self)
            self->uploadFinished(status, folder);
    };
    callService(transferServices().UploadVisuProject, "CProjectTransfer::UploadVisuProject", m_doc,
                QString::fromLatin1(UploadItem), done);
    // With no upload service set there is nothing to wait for, so the sheet is enabled again here.
    if (!transferServices().UploadVisuProject)
        endUpload();
}

// Undoes what startUpload set up. The check at the top lets it be called twice, and a receiver
// registered by someone else in the meantime stays in place.
void CPagePassword::endUpload()
{
    if (!m_uploading)
        return;
    m_uploading = false;
    if (g_pUploadReceiver == this)
        g_pUploadReceiver = m_previousReceiver;
    m_previousReceiver = nullptr;
    m_progress->hide();
    if (sheet())
        sheet()->setEnabled(true);
    updateModes();
}

void CPagePassword::uploadFinished(int status, const QString& folder)
{
    // The end can be reported by the callback and by the slot; the first report ends the upload
    // and later ones are dropped here.
    if (!m_uploading)
        return;
    endUpload();
    // Status -2 ends the upload without passing anything to the model. Any other status goes to
    // TakeUpload, which decides whether the list changes.
    if (status == -2)
        return;
    activateWindow();
    if (m_model.TakeUpload(status, folder)) {
        showRows();
        SetModified(m_model.isModified());
    }
}
