/*
 * Builds the driver sheet over one DriverSheetModel and runs it for the document's current
 * command. The constructor adds, sets up, loads and initialises the host page in that order, then
 * makes the port page. An apply goes from the sheet into the model, which calls back to the host
 * page's StoreDriver. OnPropertyDriver either shows the sheet or uses its model just to delete,
 * and returns the model's result.
 */
#include "CSheetDriver.h"

#include "CCBObjektDriverName.h"
#include "CDlgSelectList.h"
#include "CPageDriverBase.h"
#include "CPagePort.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ModalRunner.h"
#include "UserMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

namespace {

constexpr unsigned TextCaption = 51585;
constexpr unsigned TextNoHelp = 51470;
constexpr int CommandNew = 32898;
constexpr int CommandProperties = 32785;
constexpr int CommandEdit = 32937;
constexpr int CommandClear = 57632;
constexpr int CommandCut = 57635;
constexpr int ProtocolWithPrerequisites = 1007;

int choosePortKind(const QList<quint32>& kinds, const QStringList& names)
{
    // Closing the list without a choice gives 0.
    CDlgSelectList dialog(QApplication::activeWindow(), kinds, names);
    return runModal(dialog) == QDialog::Accepted ? int(dialog.chosenValue()) : 0;
}

}  // namespace

CSheetDriver::CSheetDriver(CVisuDoc* doc, int defaultNameArgument, QWidget* parent)
    : ObjectSheet(loadText(TextCaption), doc, parent)
{
    m_model = std::make_unique<DriverSheetModel>(doc, defaultNameArgument, choosePortKind);
    // With an invalid model both page pointers stay null, which is why the methods below test
    // m_host.
    if (!m_model->IsValid())
        return;
    if (m_model->WithoutApply())
        SetApplyVisible(false);
    m_host = new CPageDriverBase(m_model->driver(), this);
    AddPage(m_host, loadText(TextCaption));
    m_host->Setup(doc, QString(), this, this);
    m_host->LoadDriver(m_model->driverId());
    // The host page's own dialog set-up: its name and group combos take the driver.
    m_host->DriverOnInitDialog(nullptr, nullptr, nullptr, nullptr, nullptr);
    m_host->ShowDriver(2);
    if (doc->currentCommand() != CommandClear) {
        setWindowTitle(loadText(TextCaption) + u' ' + m_model->portName());
        m_port = new CPagePort(m_model->port(), this);
        // The port page is made even when it gets no tab. As a child of the sheet it would appear
        // together with it, so it is hidden explicitly.
        if (m_model->HasPortPage())
            AddPage(m_port, m_model->portName());
        else
            m_port->hide();
    }
}

// Left to the base destructor, the child pages would be deleted only after m_model is gone.
CSheetDriver::~CSheetDriver()
{
    // The pages point into the model.
    delete m_host;
    delete m_port;
}

int CSheetDriver::OnSheetApply(int fromBasic)
{
    // A request with another fromBasic value answers 0 and stores nothing.
    if (fromBasic != 1 || !m_host)
        return 0;
    if (!m_host->ValidateDriver())
        return 0;
    const QFontMetrics metrics(font());
    // Pads the names with spaces to the widest one as measured in the sheet's font: with widths 40
    // and 52 and a space of 4, the first name gets three spaces.
    auto pad = [&metrics](const QStringList& names) {
        int widest = 0;
        for (const QString& name : names)
            widest = qMax(widest, metrics.horizontalAdvance(name));
        QStringList padded;
        for (QString name : names) {
            while (metrics.horizontalAdvance(name) < widest)
                name += u' ';
            padded.append(name);
        }
        return padded;
    };
    const int result = m_model->Apply(pad, [this](qint32 id) { return m_host->StoreDriver(id); });
    // The page in the sheet can be a plug-in's frame, so the modified mark is cleared there and
    // not on m_host.
    if (result && m_host->pageInSheet())
        m_host->pageInSheet()->SetModified(false);
    return result;
}

int CSheetDriver::OnSheetLoad(qint32 id, int)
{
    m_model->SetPortId(id);
    return m_host && m_host->OnReload(id) == 0 ? 0 : -1;
}

QString CSheetDriver::OnGetName()
{
    return m_host ? m_host->nameCombo()->currentText() : QString();
}

void CSheetDriver::reject()
{
    // The host page gives its protocol use back even while a plug-in page stands for it.
    if (m_host)
        m_host->OnCancel();
    ObjectSheet::reject();
}

void CSheetDriver::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        DisplayUserMessage(TextNoHelp, CaptionWarning);
        event->accept();
        return;
    }
    ObjectSheet::keyPressEvent(event);
}

extern "C" qint32 OnPropertyDriver(CVisuDoc* doc, int defaultNameArgument)
{
    if (!doc)
        return 0;
    const int command = doc->currentCommand();
    switch (command) {
    case CommandNew:
    case CommandProperties:
    case CommandEdit: {
        CSheetDriver sheet(doc, defaultNameArgument, QApplication::activeWindow());
        if (!sheet.IsValid() || doc->currentObjectType() == 0)
            return 0;
        // Cleared before the run and set again on any answer but acceptance, so afterwards the
        // flag tells how this sheet ended.
        doc->setLastSheetCancelled(0);
        const int answer = RunModal(sheet);
        if (answer != QDialog::Accepted)
            doc->setLastSheetCancelled(1);
        if (sheet.hostPage()->GetDriverRecord().ProtocolType == ProtocolWithPrerequisites)
            doc->CheckDriverPrerequisites();
        return sheet.model().ResultId();
    }
    case CommandClear:
    case CommandCut: {
        // The sheet is constructed but not shown; its model does the deleting.
        CSheetDriver sheet(doc, defaultNameArgument, QApplication::activeWindow());
        return sheet.model().Delete();
    }
    default:
        return 0;
    }
}
