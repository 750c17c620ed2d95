/*
 * Puts the program's questions to the user through Qt message boxes, file dialogs and input
 * dialogs, and translates the result into the codes, texts or indexes that callers expect. Each
 * prompt gets its parent window from parent() and blocks until it is answered; a cancelled file
 * dialog or password gives a null string, a cancelled choice -1. File prompts share makeFileDialog
 * to build the dialog and runFileDialog to run it. The last file dialog size lives in a global, so
 * it carries over between prompts and between instances.
 */
#include "QtUserPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

#include <utility>
#include <vector>

namespace {

// The size the user last gave a file dialog in this run.
QSize g_fileDialogSize;

using Buttons = std::vector<std::pair<QMessageBox::StandardButton, int>>;

// The order of the list gives the default-button flags their meaning: with YesNoCancel the third
// button is Cancel. An unknown type gets a lone OK, so the list is never empty, which escapeAnswer
// relies on.
Buttons buttonsOf(unsigned type)
{
    switch (type & MessageBox::ButtonMask) {
    case MessageBox::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case MessageBox::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    case MessageBox::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case MessageBox::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case MessageBox::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    default:
        return {{QMessageBox::Ok, Answer::Ok}};
    }
}

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & MessageBox::IconMask) {
    case MessageBox::IconError:
        return QMessageBox::Critical;
    case MessageBox::IconQuestion:
        return QMessageBox::Question;
    case MessageBox::IconWarning:
        return QMessageBox::Warning;
    case MessageBox::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Closing the box without a button counts as its cancelling answer: Cancel, else No,
// else the only button.
int escapeAnswer(const Buttons& buttons)
{
    for (int wanted : {Answer::Cancel, Answer::No})
        for (const auto& [button, answer] : buttons)
            if (answer == wanted)
                return answer;
    // AbortRetryIgnore has neither Cancel nor No, so its first entry, Abort, is returned.
    return buttons.front().second;
}

// A question asked during a long operation shows the normal cursor; the operation's wait
// cursor comes back once it is answered.
class ArrowWhileAsking {
public:
    // Qt keeps override cursors on a stack. The arrow is pushed only over an existing one, and
    // m_pushed makes the destructor pop only what was pushed here.
    ArrowWhileAsking() : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_pushed;
};

}  // namespace

// The first match wins: the constructor's parent while it still exists, then the current prompt
// owner if it is a widget, then the active window, which may be null.
QWidget* QtUserPrompts::parent() const
{
    if (m_parent)
        return m_parent.data();
    if (auto* owner = qobject_cast<QWidget*>(promptOwner()))
        return owner;
    return QApplication::activeWindow();
}

int QtUserPrompts::messageBox(const QString& caption, const QString& text, unsigned type)
{
    const Buttons buttons = buttonsOf(type);
    const QPointer<QWidget> owner = parent();
    QMessageBox box(iconOf(type), caption, text, QMessageBox::NoButton, owner);
    for (const auto& [button, answer] : buttons)
        box.addButton(button);
    // DefaultButton3 on a YesNo box gives index 2 with only two buttons; the check below then
    // leaves the default to Qt.
    const size_t defaultIndex = (type & MessageBox::DefaultButton3) ? 2 : (type & MessageBox::DefaultButton2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].first);
    {
        ArrowWhileAsking arrow;
        box.exec();
    }
    // The window that was asked over is active again, as Windows makes a box's owner; no one
    // else does so without a window manager, and a transfer's next question waits for it.
    if (owner && owner->isVisible() && !owner->isMinimized())
        owner->activateWindow();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto& [button, answer] : buttons)
        if (button == pressed)
            return answer;
    return escapeAnswer(buttons);
}

// No default-button flag is passed, so Yes is preselected; closing the box yields Cancel when it
// is offered, otherwise No.
int QtUserPrompts::question(const QString& caption, const QString& text, bool withCancel)
{
    return messageBox(caption, text,
                      MessageBox::IconQuestion | (withCancel ? MessageBox::YesNoCancel : MessageBox::YesNo));
}

std::unique_ptr<QFileDialog> QtUserPrompts::makeFileDialog(QWidget* parent, FileDialogKind kind,
                                                           const QString& caption, const QString& path,
                                                           const QString& filter, bool askOverwrite)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption);
    // showWholeColumns needs Qt's own widgets, so the native dialog is switched off. Qt wants this
    // option set before the other properties.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    switch (kind) {
    case FileDialogKind::Open:
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogKind::Save:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !askOverwrite);
        break;
    case FileDialogKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (kind != FileDialogKind::Folder && !filter.isEmpty())
        dialog->setNameFilter(filter);
    const QFileInfo given(path);
    // An existing folder is simply opened. Any other path is split: /data/a.txt opens /data with
    // a.txt preselected, and a folder that does not exist is treated the same way, its last part
    // becoming the name.
    if (path.isEmpty() || given.isDir()) {
        dialog->setDirectory(path);
    } else {
        dialog->setDirectory(given.absolutePath());
        dialog->selectFile(given.fileName());
    }
    dialog->resize(fileDialogSize());
    showWholeColumns(*dialog);
    return dialog;
}

void QtUserPrompts::showWholeColumns(QFileDialog& dialog)
{
    // Looks up the detail list by the object name Qt gives it inside its dialog; if it is not
    // found, the columns keep Qt's layout.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    // A stretched last column would compete for the free width meant for column 0, the name.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// A default-constructed QSize is invalid, so 900 x 560 applies until a size has been remembered.
QSize QtUserPrompts::fileDialogSize() { return g_fileDialogSize.isValid() ? g_fileDialogSize : defaultFileDialogSize(); }

void QtUserPrompts::rememberFileDialogSize(const QSize& size)
{
    if (size.isValid())
        g_fileDialogSize = size;
}

QString QtUserPrompts::runFileDialog(QFileDialog& dialog)
{
    int result = QDialog::Rejected;
    {
        ArrowWhileAsking arrow;
        result = dialog.exec();
    }
    // The size is kept even when the dialog was cancelled.
    rememberFileDialogSize(dialog.size());
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtUserPrompts::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return runFileDialog(*makeFileDialog(parent(), FileDialogKind::Open, caption, folder, filter));
}

QString QtUserPrompts::saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                                    bool askOverwrite)
{
    return runFileDialog(*makeFileDialog(parent(), FileDialogKind::Save, caption, proposal, filter, askOverwrite));
}

QString QtUserPrompts::folderName(const QString& caption, const QString& folder)
{
    return runFileDialog(*makeFileDialog(parent(), FileDialogKind::Folder, caption, folder, QString()));
}

QString QtUserPrompts::password(const QString& caption, const QString& label, bool* ok)
{
    // A local flag, since ok may be null. Callers need ok to tell a cancelled prompt from an empty
    // password that was accepted.
    bool accepted = false;
    const QString text = QInputDialog::getText(parent(), caption, label, QLineEdit::Password, QString(), &accepted);
    if (ok)
        *ok = accepted;
    return accepted ? text : QString();
}

int QtUserPrompts::choice(const QString& caption, const QString& label, const QStringList& items, int current)
{
    if (items.isEmpty())
        return -1;
    bool ok = false;
    // An out-of-range current preselects the first item. Qt hands back the text, not its position,
    // so indexOf recovers the index and the items need distinct texts.
    const QString chosen = QInputDialog::getItem(parent(), caption, label, items,
                                                 current >= 0 && current < items.size() ? current : 0, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}
