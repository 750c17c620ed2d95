/*
 * Fills a five-column list with module versions, one row per timer tick. Step works through three
 * phases in order, languages, devices and PLC drivers, with a done flag closing each one. The
 * sources share one convention: 0 is a row with more to follow, -1 is the last row, and -2 means
 * there is none. The list scrolls along with new rows until the user presses the mouse on the
 * scroll bar.
 */
#include "CDlgProgramInfo.h"

#include "CDeviceDllList.h"
#include "LanguagePack.h"
#include "PlcDriverInfo.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 52994;
constexpr unsigned TextOk = 738;
constexpr struct {
    unsigned textId;
    int width;
} Columns[5] = {{51792, 190}, {51793, 160}, {51794, 70}, {51795, 90}, {51802, 80}};

}  // namespace

// A null languages or plcDrivers argument selects the program-wide object. The PLC source may
// still be null after that, so its uses test for it.
CDlgProgramInfo::CDlgProgramInfo(QWidget* parent, CLanguageDllList* languages, const QString& programFolder,
                                 PlcDriverInfoSource* plcDrivers)
    : QDialog(parent),
      m_devices(std::make_unique<CDeviceDllList>(programFolder)),
      m_plcDrivers(plcDrivers ? plcDrivers : plcDriverInfoSource()),
      m_languages(languages ? languages : &theLanguageDllList())
{
    setObjectName(QStringLiteral("DlgProgramInfo"));
    setWindowTitle(loadText(TextCaption));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("1555"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnCount(5);
    QStringList headings;
    for (const auto& column : Columns)
        headings.append(loadText(column.textId));
    m_list->setHeaderLabels(headings);
    for (int i = 0; i < 5; ++i) {
        m_list->setColumnWidth(i, Columns[i].width);
        m_list->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The filter sits on the scroll bar itself, because mouse presses there are not delivered to
    // this dialog.
    m_list->verticalScrollBar()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(640, 360);

    // One step per turn of the event loop, so that the window paints between rows.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CDlgProgramInfo::OnTimer);
    m_timer.start();
}

CDlgProgramInfo::~CDlgProgramInfo()
{
    m_devices.reset();
    // The PLC source outlives the dialog, so its walk is reset even if the dialog closes halfway
    // through the list.
    if (m_plcDrivers)
        m_plcDrivers->ResetInfoLines();
}

bool CDlgProgramInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Only the scroll bar pressed with the mouse stops following the newest row.
    if (watched == m_list->verticalScrollBar() && event->type() == QEvent::MouseButtonPress)
        m_bUserScrolled = true;
    return QDialog::eventFilter(watched, event);
}

void CDlgProgramInfo::addRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(m_list, texts);
    ++m_nRow;
    // Once the user has taken hold of the scroll bar, new rows are still added but the view stays
    // where it is.
    if (!m_bUserScrolled)
        m_list->scrollToItem(item);
}

void CDlgProgramInfo::OnTimer()
{
    if (!Step())
        m_timer.stop();
}

bool CDlgProgramInfo::Step()
{
    if (!m_bLanguagesDone) {
        // With two packs, the first step gets 0 and adds a row; the second gets -1, adds the last
        // row and a blank one, and ends the phase. With no packs, -2 ends the phase without adding
        // anything.
        const int result = m_languages->GetNext(m_languageRow, false);
        if (result == 0 || result == -1) {
            const sLanguageDllInfo& r = m_languageRow;
            addRow({r.caption, r.fileName, r.fileVersion, r.comments, r.typeText});
        }
        if (result < 0) {
            m_bLanguagesDone = true;
            // The language list is shared with the language dialog, so its walk is set back to the
            // start.
            m_languages->GetNext(m_languageRow, true);
            // The blank row separates this group from the next and is left out when the group is
            // empty.
            if (result == -1)
                addRow(QStringList(5, QString()));
        }
        return true;
    }
    if (!m_bDevicesDone) {
        sDeviceInfoLine line;
        const int result = m_devices->GetNextInfoLine(&line);
        if (result == 0 || result == -1)
            addRow({line.kind, line.fileName, line.fileVersion, line.modelName, line.state});
        if (result < 0) {
            m_bDevicesDone = true;
            if (result == -1)
                addRow(QStringList(5, QString()));
        }
        return true;
    }
    if (!m_bPlcDone) {
        QStringList texts;
        // A missing source counts as an empty one, so the phase still ends.
        const int result = m_plcDrivers ? m_plcDrivers->GetNextInfoLine(&texts) : -2;
        if (result == 0 || result == -1) {
            // Brings the row to exactly the five columns, whatever number of texts the source
            // delivered.
            texts.resize(5);
            addRow(texts);
        }
        if (result < 0)
            m_bPlcDone = true;
        // Turns false in the same step that ends the last phase, so OnTimer stops the timer
        // without an extra tick.
        return !finished();
    }
    return false;
}
