/*
 * Lets the user try a language pack live: picking a row loads the pack at once through
 * SwitchLanguageDll, and the shared pack list's Current entry follows each successful switch.
 * fillList remembers the pack in use at opening in m_saved. OK stores the choice in the settings
 * only if it differs from m_saved, and Cancel loads m_saved again.
 */
#include "CDlgLanguage.h"

#include "LanguageEvents.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "SwitchLanguageDll.h"
#include "ContextHelpRouter.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextDialogCaption = 28;
constexpr unsigned TextOk = 738;
constexpr unsigned TextCancel = 739;
}  // namespace

CDlgLanguage::CDlgLanguage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgLanguage"));
    InstallContextHelp(this);
    setWindowTitle(loadText(TextDialogCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("languageList"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(loadText(TextCancel));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgLanguage::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgLanguage::reject);

    // The list is filled before the signal is connected, so building it cannot trigger a language
    // switch.
    fillList();
    connect(m_list, &QListWidget::currentRowChanged, this, &CDlgLanguage::onSelectionChanged);
}

void CDlgLanguage::fillList()
{
    CLanguageDllList& packs = theLanguageDllList();
    sLanguageDllInfo info;
    // The walk position belongs to the shared list, so it is set back before the walk and again
    // after it for the next user.
    packs.GetNext(info, true);
    // Item data is the position among all scanned packs, usable or not.
    int pos = 0;
    // GetNext gives -2 when there is no entry and -1 together with the last entry, so the test for
    // -1 comes after the item is added. With three packs of which the second is unusable, rows 0
    // and 1 carry the positions 0 and 2.
    for (int more = packs.GetNext(info, false); more != -2; more = packs.GetNext(info, false), ++pos) {
        if (info.usable) {
            auto* item = new QListWidgetItem(info.comments, m_list);
            item->setData(Qt::UserRole, pos);
        }
        if (more == -1)
            break;
    }
    packs.GetNext(info, true);

    const QSignalBlocker blocker(m_list);
    const QString current = packs.Current().comments;
    // The row is matched by the language name shown. Without a match no row is selected and both
    // m_current members stay -1.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == current) {
            m_list->setCurrentRow(row);
            m_currentRow = row;
            m_currentPos = m_list->item(row)->data(Qt::UserRole).toInt();
            break;
        }
    }
    m_saved = packs.Current();
}

void CDlgLanguage::onSelectionChanged(int row)
{
    if (row < 0)
        return;
    const int pos = m_list->item(row)->data(Qt::UserRole).toInt();
    // Picking the pack already in use loads nothing.
    if (pos == m_currentPos)
        return;
    CLanguageDllList& packs = theLanguageDllList();
    const sLanguageDllInfo* candidate = packs.entry(pos);
    if (!candidate || !candidate->usable)
        return;
    // Copied before the switch, which works on the same list, so the values do not depend on the
    // pointer staying valid.
    const sLanguageDllInfo chosen = *candidate;
    if (!SwitchLanguageDll(this, chosen.fileName)) {
        // The signal is blocked while the old row is selected again, so that going back does not
        // start another switch.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(m_currentRow);
        return;
    }
    m_currentPos = pos;
    m_currentRow = row;
    packs.Current() = chosen;
}

void CDlgLanguage::accept()
{
    const sLanguageDllInfo& current = theLanguageDllList().Current();
    // File names are compared, so trying other packs and returning to the first one writes
    // nothing.
    if (current.fileName != m_saved.fileName) {
        ProgramSettings::writeString(SettingsKeys::ApplicationLanguage, SettingsKeys::DLLName, current.fileName);
        LanguageEvents::instance().notifySharedStringsReload();
    }
    QDialog::accept();
}

void CDlgLanguage::reject()
{
    // No dialog is passed because this one is about to close. Current is set back only if the old
    // pack really loaded.
    if (m_saved.usable && SwitchLanguageDll(nullptr, m_saved.fileName))
        theLanguageDllList().Current() = m_saved;
    QDialog::reject();
}
