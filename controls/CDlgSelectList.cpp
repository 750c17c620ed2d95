/*
 * Two dialogs that let the user pick one entry of a list, one returning a number attached to the
 * text and the other the entry's position. Both build their controls with buildListDialog(),
 * attach the result to each item as user data and read it back in accept(). The first row is
 * preselected, so OK gives a result at once unless the list is empty.
 */
#include "CDlgSelectList.h"

#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "LanguagePack.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextSelectTitle = 40711;
constexpr unsigned TextPluginTitle = 40712;

// A list above OK and Cancel; a double click confirms.
QListWidget* buildListDialog(QDialog* dialog, int listId)
{
    auto* list = new QListWidget(dialog);
    SetDlgCtrlID(list, listId);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // accept() is virtual, so the button and the double click below reach the override of the
    // derived dialog, which stores the choice.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    InstallContextHelp(dialog);
    return list;
}

}  // namespace

CDlgSelectList::CDlgSelectList(QWidget* parent, const QList<quint32>& values, const QStringList& texts)
    : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextSelectTitle));
    m_list = buildListDialog(this, 1637);
    // Stops at the shorter list: three texts with two values give two rows.
    for (qsizetype i = 0; i < texts.size() && i < values.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], m_list);
        item->setData(Qt::UserRole, values[i]);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CDlgSelectList::accept()
{
    // Without a current item m_dwValue keeps its earlier value, and the dialog still closes as
    // accepted.
    if (QListWidgetItem* item = m_list->currentItem())
        m_dwValue = item->data(Qt::UserRole).toUInt();
    QDialog::accept();
}

CDlgImportPlugin::CDlgImportPlugin(const QStringList& descriptions, QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPluginTitle));
    m_list = buildListDialog(this, 1861);
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        auto* item = new QListWidgetItem(descriptions[i], m_list);
        // The position in descriptions travels with the item, so the result does not depend on the
        // row where it is shown.
        item->setData(Qt::UserRole, int(i));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CDlgImportPlugin::accept()
{
    // As in CDlgSelectList, an empty list leaves m_nIndex unchanged.
    if (QListWidgetItem* item = m_list->currentItem())
        m_nIndex = item->data(Qt::UserRole).toInt();
    QDialog::accept();
}
