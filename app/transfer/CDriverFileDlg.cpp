/*
 * Fills a list with the driver files of the current device and keeps the choice ready in members.
 * selectionChanged does the main work: a change of row relabels both buttons and stores the file
 * name and the code, so the buttons need just set the class flag and accept. Choose runs the
 * dialog and copies the members out.
 */
#include "CDriverFileDlg.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ModalDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTitle = 1813;
constexpr unsigned TextUseClass = 1814;
constexpr unsigned TextUseFile = 1815;

}  // namespace

CDriverFileDlg::CDriverFileDlg(CVisuDoc* document, QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    SetDlgCtrlID(m_list, List);
    m_list->setMinimumWidth(420);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_classButton = new QPushButton(this);
    SetDlgCtrlID(m_classButton, ClassButton);
    m_fileButton = new QPushButton(this);
    SetDlgCtrlID(m_fileButton, FileButton);
    auto* cancel = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addWidget(m_classButton);
    buttons->addWidget(m_fileButton);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_classButton, &QPushButton::clicked, this, [this] {
        m_nUseClass = 1;
        accept();
    });
    connect(m_fileButton, &QPushButton::clicked, this, [this] {
        m_nUseClass = 0;
        accept();
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });

    CDeviceDll* device = document ? document->currentDevice() : nullptr;
    if (!device) {
        // Nothing to offer: the caller takes no code and no file.
        m_classButton->setEnabled(false);
        m_fileButton->setEnabled(false);
        return;
    }
    const DriverFileChoice choice(appContext().programFolder, device->GetDeviceFolder(), device->GetSystemFileName());
    for (const DriverFileEntry& entry : choice.entries()) {
        auto* item = new QListWidgetItem(entry.text, m_list);
        // The code travels with the item, so selectionChanged can read it after choice is gone.
        item->setData(Qt::UserRole, entry.code);
    }
    // An empty list has no current item; the result then stays 0 and the file name empty.
    m_list->setCurrentRow(0);
    selectionChanged();
}

void CDriverFileDlg::selectionChanged()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // Class and file are both taken from the shown line, so the item text must keep the form that
    // classOf and fileOf read.
    m_classButton->setText(formatMessage(loadText(TextUseClass), {FormatArg(DriverFileChoice::classOf(text))}));
    m_strFile = DriverFileChoice::fileOf(text);
    m_fileButton->setText(formatMessage(loadText(TextUseFile), {FormatArg(m_strFile)}));
    // The last decimal digit is dropped: 1234 gives 123. The division is unsigned, so even a
    // negative code gives a positive result.
    m_nResult = int(unsigned(item->data(Qt::UserRole).toInt()) / 10);
}

int CDriverFileDlg::Choose(CVisuDoc* document, int* code, QString* fixedFile)
{
    CDriverFileDlg dialog(document);
    RunModal(dialog);
    // Tested after the run: without a device the empty dialog is still shown, then 0 is returned
    // and the outputs stay untouched.
    if (!document || !document->currentDevice())
        return 0;
    // Whatever closed the dialog, the slot takes the selected entry's code.
    if (code)
        *code = dialog.resultCode();
    // An empty name tells the caller that the class counts. Both output pointers may be null.
    if (fixedFile)
        *fixedFile = dialog.useClass() ? QString() : dialog.chosenFile();
    return 1;
}
