/*
 * Lets the project report run against an open document. Folders, database, language, device limits
 * and the save come from the document, while page pictures come from the installed renderers or,
 * without one, from an empty frame. OnProjectReport wraps the document for the length of one
 * report and shows the settings sheet through a callback, and projectReportCommand holds the
 * replaceable entry to it. The adapter keeps a reference, so the document must outlive it.
 */
#include "DocumentReport.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CReportSheet.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentSave.h"
#include "EditorServices.h"
#include "MaintenanceServices.h"
#include "MissingService.h"
#include "ModalDialogs.h"
#include "QtReportPrinter.h"
#include "ReportCommand.h"
#include "ReportProgressDialog.h"
#include "ReportSettings.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

QString DocumentReport::projectFolder() const { return m_doc.GetProjectFolder(); }

QString DocumentReport::projectName() const { return m_doc.GetProjectName(); }

dao::Database* DocumentReport::projectDatabase() { return m_doc.GetDatabase(); }

ReportDevice DocumentReport::device() const
{
    ReportDevice d;
    const CDeviceDll* dev = m_doc.currentDevice();
    // Without a current device the report gets the defaults of ReportDevice. Otherwise the values
    // are copied, so a later change of device does not reach a report that already holds them.
    if (!dev)
        return d;
    d.deviceType = dev->GetDeviceType();
    d.errorMessages = dev->GetDescInt728();
    d.statusMessages = dev->GetDescInt756();
    d.systemMessages = dev->GetDescInt780();
    d.digitalVariables = dev->GetDescInt984();
    d.analogVariables = dev->GetDescInt980();
    d.stringVariables = dev->GetDescInt988();
    d.curves = dev->GetDescInt992();
    d.graphicLists2 = dev->GetDescInt144();
    d.pages = dev->GetDescInt656();
    d.printRecords = dev->GetDescInt680();
    d.recipes160 = dev->GetDescInt160();
    d.recipes1016 = dev->GetDescInt1016();
    d.recipes1020 = dev->GetDescInt1020();
    d.serialPorts = dev->GetDescInt72();
    d.busPorts = dev->GetDescInt76();
    d.networkPorts = dev->GetDescInt84();
    d.printerPort = dev->GetDescInt80();
    d.ethernetPorts = dev->GetDescInt1384();
    d.limitA5 = dev->GetObjectLimitA(5);
    d.limitE5 = dev->GetObjectLimitE(5);
    d.limitF5 = dev->GetObjectLimitF(5);
    d.limitG5 = dev->GetObjectLimitG(5);
    d.limitH5 = dev->GetObjectLimitH(5);
    d.limitJ5 = dev->GetObjectLimitJ(5);
    d.errorAttributes = dev->GetDescWord740();
    d.statusAttributes = dev->GetDescWord764();
    d.messageAttribute88 = dev->GetDescInt88();
    d.barScales = dev->GetDescInt968();
    d.defaultValues = dev->GetDescInt1004();
    d.variableModes = dev->GetDescInt1008();
    return d;
}

int DocumentReport::currentLanguage() const { return m_doc.currentLanguage(); }

int DocumentReport::save() { return SaveDocument(m_doc); }

int DocumentReport::runConsistencyUpdate()
{
    // Yields 0 while no update service is installed.
    return callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, &m_doc);
}

std::unique_ptr<ReportPrinter> DocumentReport::defaultPrinter() { return QtReportPrinter::defaultPrinter(); }

std::unique_ptr<ReportProgress> DocumentReport::openProgress(int* error)
{
    // A widget dialog needs a QApplication. Under a plain QCoreApplication, or with no application
    // at all, there is no progress window and the caller gets null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<ReportProgressDialog>(QApplication::activeWindow(), error);
}

QSize DocumentReport::panelPageSize() const
{
    const QRect r = m_doc.deviceWindowRect(1);
    // QRect::right() is left + width - 1, so a default QRect has right -1 and left 0. The
    // difference of -1 is raised to 0, which framedPanel then takes as empty.
    return QSize(std::max(0, r.right() - r.left()), std::max(0, r.bottom() - r.top()));
}

// Where no renderer is installed: the panel page's background and its frame.
static QImage framedPanel(QSize size)
{
    // QPainter cannot paint on an image without pixels, so an empty size gives a null image.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges at x + width and y + height. For a panel
    // 320 wide the 319 puts the right edge in the last column, where 320 would fall outside the
    // image.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return image;
}

QImage DocumentReport::renderPage(qint32 pageId)
{
    const auto& render = editorServices().renderPage;
    return render ? render(&m_doc, pageId) : framedPanel(panelPageSize());
}

QImage DocumentReport::renderPrintRecord(qint32 printRecordId)
{
    const auto& render = editorServices().renderPrintRecord;
    return render ? render(&m_doc, printRecordId) : framedPanel(panelPageSize());
}

// The catalogue knows the folders once built; a report may come before anything built it.
QString DocumentReport::functionFolder() const
{
    m_doc.UpdateProjectPaths();
    return m_doc.functionCatalogue().programFunctionFolder();
}

QString DocumentReport::installedFunctionFolder() const
{
    m_doc.UpdateProjectPaths();
    return m_doc.functionCatalogue().installedFunctionFolder();
}

QString DocumentReport::programFolder() const { return appContext().programFolder; }

int OnProjectReport(CVisuDoc& document)
{
    DocumentReport report(document);
    // This picks the overload that takes a ReportDocument. The sheet edits the settings through
    // the reference it is given, and only an accepted dialog returns true.
    return OnProjectReport(report, [](ReportSettings& settings) {
        CReportSheet sheet(QApplication::activeWindow(), settings);
        return RunModal(sheet) == QDialog::Accepted;
    });
}

std::function<int(CVisuDoc&)>& projectReportCommand()
{
    // The lambda is needed because OnProjectReport is overloaded and its bare name could not
    // initialise the std::function. Callers get the stored command by reference, so an assignment
    // replaces it for everyone.
    static std::function<int(CVisuDoc&)> command = [](CVisuDoc& document) { return OnProjectReport(document); };
    return command;
}
