#pragma once
// The project document as the project report sees it, and the report command (34133)
// that the document handles.
#include "ReportDocument.h"

#include <functional>

class CVisuDoc;

class DocumentReport final : public ReportDocument {
public:
    explicit DocumentReport(CVisuDoc& doc) : m_doc(doc) {}

    QString projectFolder() const override;
    QString projectName() const override;
    dao::Database* projectDatabase() override;
    ReportDevice device() const override;
    int currentLanguage() const override;
    int save() override;
    int runConsistencyUpdate() override;
    std::unique_ptr<ReportPrinter> defaultPrinter() override;
    std::unique_ptr<ReportProgress> openProgress(int* error) override;
    QSize panelPageSize() const override;
    QImage renderPage(qint32 pageId) override;
    QImage renderPrintRecord(qint32 printRecordId) override;
    QString functionFolder() const override;
    QString installedFunctionFolder() const override;
    QString programFolder() const override;

private:
    CVisuDoc& m_doc;
};

// The report command: consistency update, save, settings sheet, report, result.
int OnProjectReport(CVisuDoc& document);
// What the document's command 34133 runs: OnProjectReport; tests put a double in its place.
std::function<int(CVisuDoc&)>& projectReportCommand();
