/*
 * Shows a modal dialog that lists what CountProjectStatistics finds in the project database, one
 * tree row per entry, with a one-line summary below. The constructor does all the work: it creates
 * the controls, counts, then fills list and summary, so the result is complete before the dialog
 * runs. The counted result stays in the dialog, and ShowProjectStatistics takes its error from
 * there before entering the modal loop.
 */
#include "CDlgProjectStatistics.h"

#include "CVisuDoc.h"
#include "CaptionText.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "DaoError.h"
#include "DisplayDaoException.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ModalDialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextTitle = 82716;
constexpr unsigned TextSummary = 7183;
constexpr unsigned TextWarning = 7184;
constexpr unsigned TextColumns[3] = {7210, 7208, 7209};
constexpr int ColumnWidths[3] = {245, 65, 120};

}  // namespace

CDlgProjectStatistics::CDlgProjectStatistics(CVisuDoc* doc, QWidget* parent) : QDialog(parent)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_list = new QTreeWidget(this);
    SetDlgCtrlID(m_list, ListId);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({loadText(TextColumns[0]), loadText(TextColumns[1]), loadText(TextColumns[2])});
    for (int c = 0; c < 3; ++c)
        m_list->setColumnWidth(c, ColumnWidths[c]);
    m_summary = new QLineEdit(this);
    SetDlgCtrlID(m_summary, SummaryId);
    m_summary->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    resize(470, 560);
    InstallContextHelp(this);

    m_statistics = CountProjectStatistics(doc ? doc->GetDatabase() : nullptr);
    for (const StatisticsRow& row : m_statistics.rows) {
        // The tree owns the item from here on. Its first column also carries the row's kind as
        // user data, so an item can be matched to its kind without reading the translated caption.
        auto* item = new QTreeWidgetItem(m_list, {loadCaption(row.nameText), QString::number(row.count),
                                                 QString::number(row.bytes())});
        item->setData(0, Qt::UserRole, row.kind);
    }
    // The warning is an argument of the summary text below; within the limit it is an empty
    // string, so one summary text serves both cases.
    const QString warning = m_statistics.exceeds()
                                ? formatMessage(loadText(TextWarning), {qint64(ProjectStatistics::PanelMemory)})
                                : QString();
    m_summary->setText(formatMessage(loadText(TextSummary), {qint64(m_statistics.total), warning}));
}

void ShowProjectStatistics(CVisuDoc* doc)
{
    CDlgProjectStatistics dialog(doc);
    // A failed count is reported first, wrapped as an engine error; the dialog then still opens
    // with whatever rows were gathered.
    if (!dialog.statistics().error.isEmpty())
        DisplayDaoException(dao::Error::make(dao::ErrorKind::Engine, QString(), dialog.statistics().error));
    RunModal(dialog);
}
