/*
 * Lets the report code work on a CVisuDoc through the DocumentReport adapter, which supplies
 * project data, device limits, saving, printer and progress display. The command handler set by
 * registerReportCommand calls OnProjectReport, which wraps the document in an adapter and hands it
 * to the general report function along with a step that shows the settings sheet.
 */
#include "DocumentReport.h"

#include "CDeviceDll.h"
#include "CReportSheet.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentSave.h"
#include "MaintenanceServices.h"
#include "MissingService.h"
#include "ModalDialogs.h"
#include "QtReportPrinter.h"
#include "ReportCommand.h"
#include "ReportProgressDialog.h"
#include "ReportSettings.h"

#include <QApplication>
#include <QWidget>

QString DocumentReport::projectFolder() const { return m_doc.GetProjectFolder(); }

QString DocumentReport::projectName() const { return m_doc.GetProjectName(); }

dao::Database* DocumentReport::projectDatabase() { return m_doc.GetDatabase(); }

ReportDevice DocumentReport::device() const
{
    // Without a current device the caller gets a default-constructed ReportDevice, not an error.
    // Otherwise the values are copied, so the result does not follow a later change of device.
    ReportDevice d;
    const CDeviceDll* dev = m_doc.currentDevice();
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
    return d;
}

int DocumentReport::currentLanguage() const { return m_doc.currentLanguage(); }

int DocumentReport::save() { return SaveDocument(m_doc); }

int DocumentReport::runConsistencyUpdate()
{
    // The update is reached through a service entry, so this code does not depend on the class
    // that carries it out.
    return callService(maintenanceServices().RunUpdateDatabase, "CUpdateDatabase", 0, &m_doc);
}

std::unique_ptr<ReportPrinter> DocumentReport::defaultPrinter() { return QtReportPrinter::defaultPrinter(); }

std::unique_ptr<ReportProgress> DocumentReport::openProgress(int* error)
{
    // Widgets need a QApplication. With only a QCoreApplication, or no application object at all,
    // the cast gives null and the caller gets no progress display, so it must accept a null
    // result.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<ReportProgressDialog>(QApplication::activeWindow(), error);
}

int OnProjectReport(CVisuDoc& document)
{
    DocumentReport report(document);
    // This picks the overload that takes a report and a settings step, so it is not a recursion.
    // The step returns true only when the sheet is accepted; closing or cancelling it gives false.
    // The adapter lives on this stack frame, so it must not be kept after the call.
    return OnProjectReport(report, [](ReportSettings& settings) {
        CReportSheet sheet(QApplication::activeWindow(), settings);
        return RunModal(sheet) == QDialog::Accepted;
    });
}

void registerReportCommand(CVisuDoc& document)
{
    // The handler stores a plain pointer, so the document must outlive its registered command.
    CVisuDoc* target = &document;
    document.onCommand(Cmd::ProjectReport, [target] { OnProjectReport(*target); });
}
