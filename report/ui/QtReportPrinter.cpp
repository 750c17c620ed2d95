/*
 * Prints through a QPainter whose coordinates are scaled to twips, on a real printer or into a PDF
 * file. A job runs from startDocument through startPage and endPage for each page to endDocument,
 * or ends early in abortDocument. An active painter is the sign of an open job: page and drawing
 * calls without one return -1 or do nothing. The chosen font is kept apart from the painter, so it
 * can be set before a job starts.
 */
#include "QtReportPrinter.h"

#include "ReportMeasurer.h"

#include <QPageLayout>
#include <QPrinterInfo>

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

QtReportPrinter::QtReportPrinter(const QPrinterInfo& info) : m_printer(info, QPrinter::HighResolution)
{
    // Puts the origin at the corner of the printable area instead of the paper edge.
    m_printer.setFullPage(false);
}

QtReportPrinter::QtReportPrinter(const QString& pdfPath) : m_printer(QPrinter::HighResolution)
{
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(pdfPath);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
}

// A job still open is finished here, not aborted.
QtReportPrinter::~QtReportPrinter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

std::unique_ptr<ReportPrinter> QtReportPrinter::defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QtReportPrinter>(info);
}

QString QtReportPrinter::deviceName() const { return m_printer.printerName(); }

QString QtReportPrinter::portName() const
{
    return m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName() : m_printer.printerName();
}

// Sizes come in points: times 20 gives twips, times 25.4 / 72 millimetres. A 595 by 842 point
// sheet is 11900 by 16840 twips; a printable width of 576 points is 203.2 mm.
ReportPrinterMetrics QtReportPrinter::metrics() const
{
    const QPageLayout layout = m_printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    ReportPrinterMetrics m;
    m.paperWidth = int(paper.width() * 20);
    m.paperHeight = int(paper.height() * 20);
    m.printableWidthMm = printable.width() * 25.4 / 72.0;
    m.printableHeightMm = printable.height() * 25.4 / 72.0;
    m.offsetX = int(printable.left() * 20);
    m.offsetY = int(printable.top() * 20);
    return m;
}

bool QtReportPrinter::setOrientation(int landscape)
{
    return m_printer.setPageOrientation(landscape == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int QtReportPrinter::orientation() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

int QtReportPrinter::startDocument(const QString& name)
{
    // The name must be set before begin, which starts the job.
    m_printer.setDocName(name);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer))
        return -1;
    m_firstPage = true;
    return 1;
}

// The reset comes first because scale multiplies the current transform and would otherwise
// compound from page to page.
void QtReportPrinter::applyTwips()
{
    // Logical units of one twip, the origin at the printable area's corner.
    m_painter->resetTransform();
    // At 1200 dpi the factor is 0.833, so 1440 units cover 1200 dots, one inch.
    const double scale = m_printer.resolution() / kTwipsPerInch;
    m_painter->scale(scale, scale);
    m_painter->setFont(m_font);
}

int QtReportPrinter::startPage()
{
    if (!m_painter || !m_painter->isActive())
        return -1;
    // begin has already opened the first page; calling newPage for it would put an empty sheet in
    // front.
    if (!m_firstPage && !m_printer.newPage())
        return -1;
    m_firstPage = false;
    m_pageOpen = true;
    applyTwips();
    return 1;
}

// Ejects nothing: the page is completed by the next startPage or by endDocument.
int QtReportPrinter::endPage()
{
    if (!m_painter || !m_painter->isActive())
        return -1;
    m_pageOpen = false;
    return 1;
}

int QtReportPrinter::endDocument()
{
    if (!m_painter || !m_painter->isActive())
        return -1;
    return m_painter->end() ? 1 : -1;
}

void QtReportPrinter::abortDocument()
{
    if (m_painter && m_painter->isActive()) {
        // Abort has to come before end, which would otherwise complete the job.
        m_printer.abort();
        m_painter->end();
    }
}

void QtReportPrinter::setFont(const QString& face, int points, bool bold, bool underline)
{
    m_font = QFont(FontReportMeasurer::familyFor(face));
    // One unit is a twip, so 10 points become 200 units. The minimum of 1 is there because Qt
    // rejects a pixel size of zero.
    m_font.setPixelSize(qMax(1, points * 20));
    m_font.setWeight(bold ? QFont::Bold : QFont::Normal);
    m_font.setUnderline(underline);
    if (m_painter && m_painter->isActive())
        m_painter->setFont(m_font);
}

void QtReportPrinter::drawText(int x, int y, const QString& text)
{
    if (!m_painter || !m_painter->isActive())
        return;
    // The position is the text's top, as the system draws it; Qt draws at the baseline.
    const QFontMetricsF metrics(m_font);
    // With y 1000 and an ascent of 180 the baseline lies at 1180.
    m_painter->drawText(QPointF(x, y + metrics.ascent()), text);
}

void QtReportPrinter::drawLine(int x1, int y1, int x2, int y2)
{
    if (!m_painter || !m_painter->isActive())
        return;
    // Ten twips, half a point.
    m_painter->setPen(QPen(Qt::black, 10));
    m_painter->drawLine(x1, y1, x2, y2);
}

void QtReportPrinter::drawImage(const QRect& target, const QImage& image)
{
    if (!m_painter || !m_painter->isActive())
        return;
    // Scaling without smoothing keeps the image's pixels hard-edged.
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(target, image);
}
