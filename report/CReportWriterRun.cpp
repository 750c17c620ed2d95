// The run of a report: output device, paper, progress window, the sections in their
// order and gates, and the result.
#include "CReportWriter.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "ReportTexts.h"
#include "UserPrompts.h"

#include <QFileInfo>

// Runs a report from opening the target to releasing it. Run prepares paper size and line heights
// first, because the sections measure against them, then writes the sections in a fixed order,
// filtered by the options and by what the device offers. The first nonzero code stops the
// sequence, and the exits of Run pass through FinishReport, which closes the file or ends the
// print job. Sections talk to the row helpers through armed flags for page break, contents entry
// and orientation. The document is held by reference and the options by plain pointer, so both
// must outlive the writer.
CReportWriter::CReportWriter(ReportDocument& document, ReportOptions* options, bool toFile)
    : m_bToFile(toFile), m_doc(document), m_options(options), m_device(document.device()),
      m_db(document.projectDatabase()), m_measurer(std::make_unique<FontReportMeasurer>())
{
}

CReportWriter::~CReportWriter()
{
    // The window was given the address of m_nError, so it goes before the members do.
    m_progress.reset();
    if (m_file.isOpen())
        m_file.close();
}

int CReportWriter::Run()
{
    m_strReportPath = m_doc.projectFolder() + m_doc.projectName() + QStringLiteral(".rtf");
    m_nSectionStart = 0;
    m_nSectionHeaderEnd = 0;
    m_bSectionStarted = false;
    m_bNewPagePending = 0;
    m_bContentsPending = 0;
    // -1 means that no orientation change is waiting.
    m_nSectionKind = -1;

    if (const int opened = OpenOutputDevice())
        return FinishReport(opened);
    OpenProgressWindow();

    if (m_bToFile) {
        m_file.setFileName(m_strReportPath);
        // The body overwrites the four bytes: a file that takes them takes the report.
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate) || m_file.write("Test") != 4 || !m_file.seek(0)) {
            m_file.close();
            return FinishReport(3);
        }
        // Drops the test bytes; the position is already back at the start.
        m_file.resize(0);
    } else {
        const QString name =
            formatMessage(loadText(ReportText::PrintJob), {g_strProductName, m_doc.projectName()});
        if (m_printer->startDocument(name) <= 0) {
            userPrompts().messageBox(g_strProductName, loadText(ReportText::PrintFailed), MessageBox::Ok);
            // No document is open yet and m_bPrinterDocument is still false, so FinishReport makes
            // no call to end or abort one.
            return FinishReport(4);
        }
        m_bPrinterDocument = true;
        // Kind 0 asks for the orientation of the general options, which must be in force before
        // the first page starts.
        m_nSectionKind = 0;
        ApplySectionOrientation();
        if (m_printer->startPage() <= 0) {
            m_nError = 5;
            return FinishReport(5);
        }
    }

    m_nPosY = 0;
    SelectReportFont(8, false, false);
    // Picture placement takes its spare room from this height, so it has to be known before a
    // section embeds a picture.
    m_nSmallLine = LineHeight();
    if (!m_bToFile) {
        if (const int title = WriteTitlePage())
            return FinishReport(title);
    }
    // The body is numbered from page 3, whatever was counted before.
    m_nPage = 3;
    SelectReportFont(10, false, false);
    m_nLine10 = LineHeight();
    m_nContentsCount = 0;

    const ReportOptionsGeneral& g = m_options->general;
    const ReportDevice& d = m_device;
    // Arms a new page and a contents entry, both carried out by the first heading the table
    // writes.
    auto openTable = [this](int kind) {
        m_bNewPagePending = 1;
        m_nContentsKind = kind;
        m_bContentsPending = 1;
        return WriteObjectTable(kind);
    };
    int result = 0;
    // A section can return 0 although m_nError was set meanwhile; that error then counts as its
    // result. The code is kept in result for FinishReport.
    auto step = [&](int r) {
        if (r == 0 && m_nError)
            r = m_nError;
        result = r;
        return r == 0;
    };
    const bool done = [&] {
        if (g.projectInfo && !step(WriteProjectInformation()))
            return false;
        if (g.messages) {
            m_nSectionKind = 1;
            WriteRtfSection(1, 1);
            m_bNewPagePending = 1;
            const ReportOptionsMessages& m = m_options->messages;
            // A message kind is written only if the user chose it and the device has it.
            if (m.error && d.errorMessages && !step(WriteMessagesSection(2)))
                return false;
            if (m.status && d.statusMessages && !step(WriteMessagesSection(3)))
                return false;
            if (m.system && d.systemMessages && !step(WriteMessagesSection(4)))
                return false;
            WriteRtfSection(0, 1);
        }
        if (g.pages && d.pages && !step(WritePagesSection()))
            return false;
        if (g.printRecords && d.printRecords && !step(WritePrintRecordsSection()))
            return false;
        if (g.pictureObjects && !step(WritePictureObjectsSection()))
            return false;
        if (g.variables && !step(WriteVariablesSection()))
            return false;
        // The tables that follow take the orientation of record 1 on the printer.
        m_nSectionKind = 0;
        if (g.pcTable) {
            if (!step(openTable(27)))
                return false;
            // A table that wrote no heading leaves its entry armed; cleared here, it cannot end up
            // on the heading of a later section.
            m_bContentsPending = 0;
        }
        if (g.recipes && d.recipes160 && d.recipes1016 && d.recipes1020) {
            // The object table comes first and the recipe details follow only if it succeeded.
            if (!step(openTable(28)) || !step(WriteRecipeTables()))
                return false;
            m_bContentsPending = 0;
        }
        if (g.drivers) {
            if (!step(openTable(29)))
                return false;
            m_bContentsPending = 0;
        }
        if (g.stations) {
            // Armed once for all ports: the first port table with a heading starts the page and
            // adds the single contents entry, the others follow on.
            m_bNewPagePending = 1;
            m_nContentsKind = 10000;
            m_bContentsPending = 1;
            // The port number is added to a base kind, so the counts must stay within the gaps:
            // serial ports have 30 to 37, bus ports 38 and 39, network ports 40 to 43, and
            // Ethernet ports 45 to 54 before the keys at 55.
            for (int i = 0; i < d.serialPorts; ++i)
                if (!step(WriteObjectTable(30 + i)))
                    return false;
            for (int i = 0; i < d.busPorts; ++i)
                if (!step(WriteObjectTable(38 + i)))
                    return false;
            for (int i = 0; i < d.networkPorts; ++i)
                if (!step(WriteObjectTable(40 + i)))
                    return false;
            if (d.printerPort && !step(WriteObjectTable(44)))
                return false;
            for (int i = 0; i < d.ethernetPorts; ++i)
                if (!step(WriteObjectTable(45 + i)))
                    return false;
            m_bContentsPending = 0;
        }
        if (g.keys) {
            if (!step(openTable(55)))
                return false;
            // The key assignments begin on a page of their own, behind the key table.
            m_bNewPagePending = 1;
            if (!step(WriteKeyAssignments()))
                return false;
            m_bContentsPending = 0;
        }
        if (g.languages) {
            if (!step(openTable(56)))
                return false;
            if (d.deviceType != 1 && !step(WriteCharacterSetTables()))
                return false;
            m_bContentsPending = 0;
        }
        return true;
    }();
    if (!done)
        return FinishReport(result);
    // A page with nothing on it is not counted: on page 7 at position 0 the count is 6. It never
    // falls below 2, the number before the first body page.
    m_nPageCount = m_nPosY > 0 ? m_nPage : std::max(2, m_nPage - 1);

    if (m_bToFile) {
        // Nothing behind the last section's header: that section goes.
        if (m_bSectionStarted && m_file.pos() == m_nSectionHeaderEnd)
            m_file.resize(m_nSectionStart);
        if (m_nError)
            return FinishReport(m_nError);
        // Closed before the assembly, which works from the path. FinishReport then finds the file
        // closed and adds no braces.
        m_file.close();
        result = CopyTempRtf(m_strReportPath);
    } else {
        // Printed after the body, when the entries have been collected and the page count is
        // known.
        result = WriteTableOfContents();
    }
    if (result == 0 && m_nError)
        result = m_nError;
    return FinishReport(result);
}

int CReportWriter::OpenOutputDevice()
{
    // The margins come first because both ways of finding the printable area subtract them.
    m_nMarginLeft = 852;
    m_nMarginRight = 852;
    m_nMarginTop = 1136;
    m_nMarginBottom = 1421;
    m_nHeaderDistance = 710;
    m_nFooterDistance = 1136;
    const ReportOptionsGeneral& g = m_options->general;
    if (m_bToFile) {
        // In landscape the width becomes 16838 - 852 - 852 = 15134 for the smaller paper; the swap
        // back afterwards changes only the paper size, not this width.
        SetPaperSize(g.paper, g.orientation);
        // The paper stays portrait while the printable area is the landscape page's.
        if (g.orientation == 1)
            std::swap(m_nPaperWidth, m_nPaperHeight);
        return 0;
    }
    m_printer = m_doc.defaultPrinter();
    // FinishReport copes with the null printer by skipping the print job part.
    if (!m_printer)
        return -1;
    ReadPrinterMetrics();
    return 0;
}

int CReportWriter::OpenProgressWindow()
{
    const QString target = m_bToFile ? formatMessage(loadText(ReportText::WritingTo),
                                                     {m_doc.projectName() + QStringLiteral(".Rtf")})
                                     : formatMessage(loadText(ReportText::PrintingTo), {m_printer->portName()});
    // The window gets the address of m_nError, so an error set through it is seen by the checks
    // between sections.
    m_progress = m_doc.openProgress(&m_nError);
    if (!m_progress)
        return -1;
    m_progress->setItem(201, m_doc.projectName());
    m_progress->setItem(202, m_bToFile ? QString() : m_printer->deviceName());
    m_progress->setItem(203, target);
    m_nPage = 1;
    ShowProgressPage();
    return 0;
}

int CReportWriter::FinishReport(int result)
{
    // Code 3 means that the file could not be opened or written, so no closing braces are tried.
    if (m_bToFile && result != 3) {
        if (m_file.isOpen()) {
            // The assembly closed the last section: one brace closes the document. An
            // unfinished body gets the closing braces of its open groups.
            WriteRtfCode(9);
            if (result != 0)
                WriteRtfCode(3);
            m_file.close();
        }
    } else if (!m_bToFile && m_printer && m_bPrinterDocument) {
        // The last page is still open here: its footer is printed and the page ended before the
        // document may end. A page that fails to end turns success into 5.
        if (result == 0) {
            PrintPageFooter();
            if (m_printer->endPage() >= 1)
                m_printer->endDocument();
            else
                result = 5;
        } else if (result != 4 && result != 5) {
            m_printer->abortDocument();
        }
        m_bPrinterDocument = false;
    }
    if (m_file.isOpen())
        m_file.close();
    m_printer.reset();
    m_progress.reset();
    return result;
}

void CReportWriter::SetPaperSize(int paper, int landscape)
{
    // A paper value other than 0 or 1 keeps the size already set.
    if (paper == 0) {
        m_nPaperWidth = 11906;
        m_nPaperHeight = 16838;
    } else if (paper == 1) {
        m_nPaperWidth = 16838;
        m_nPaperHeight = 23812;
    }
    if (landscape == 1)
        std::swap(m_nPaperWidth, m_nPaperHeight);
    // Computed after the swap, so the margins keep their sides in landscape. Portrait paper 0
    // gives 10202 by 14281.
    m_nWidth = m_nPaperWidth - m_nMarginRight - m_nMarginLeft;
    m_nHeight = m_nPaperHeight - m_nMarginBottom - m_nMarginTop;
}

void CReportWriter::ReadPrinterMetrics()
{
    if (!m_printer)
        return;
    const ReportPrinterMetrics m = m_printer->metrics();
    m_nPaperWidth = m.paperWidth;
    m_nPaperHeight = m.paperHeight;
    // Converts millimetres to the unit of the margins and cuts off the fraction: 200 mm become
    // 11369.
    m_nPrintableWidth = int(m.printableWidthMm * 56.84959);
    m_nPrintableHeight = int(m.printableHeightMm * 56.84959);
    m_nOffsetX = m.offsetX;
    m_nOffsetY = m.offsetY;
    // What the printer cannot reach on the right is the rest of the paper behind offset and
    // printable width; the bottom strip is found the same way.
    m_nStripRight = m_nPaperWidth - (m_nOffsetX + m_nPrintableWidth);
    m_nStripBottom = m_nPaperHeight - (m_nPrintableHeight + m_nOffsetY);
    // Coordinates start at the printable area, so the unprintable strip already counts towards the
    // margin: 852 with an offset of 240 leaves 612. A strip wider than the margin gives 0, not a
    // negative start.
    m_nEffLeft = std::max(0, m_nMarginLeft - m_nOffsetX);
    m_nEffRight = std::max(0, m_nMarginRight - m_nStripRight);
    m_nEffTop = std::max(0, m_nMarginTop - m_nOffsetY);
    m_nEffBottom = std::max(0, m_nMarginBottom - m_nStripBottom);
    m_nWidth = m_nPrintableWidth - m_nEffRight - m_nEffLeft;
    m_nHeight = m_nPrintableHeight - m_nEffBottom - m_nEffTop;
}

void CReportWriter::ApplySectionOrientation()
{
    if (m_nSectionKind == -1 || !m_printer)
        return;
    // Kinds not listed below print with orientation 0.
    int orientation = 0;
    switch (m_nSectionKind) {
    case 0: orientation = m_options->general.orientation; break;
    case 1: orientation = m_options->messages.orientation; break;
    case 5: orientation = m_options->pages.orientation; break;
    case 10: orientation = m_options->printRecords.orientation; break;
    case 12: orientation = m_options->pictureObjects.orientation; break;
    case 21: orientation = m_options->variables.orientation; break;
    default: break;
    }
    // The metrics are read again only after a change that succeeded, since width, height and
    // margins depend on the orientation.
    if (m_printer->orientation() != orientation && m_printer->setOrientation(orientation))
        ReadPrinterMetrics();
    // The request is used up even when the printer refused it; a section must set its kind again
    // to ask once more.
    m_nSectionKind = -1;
}
