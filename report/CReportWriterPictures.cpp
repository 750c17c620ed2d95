// Pages, print records and panel texts drawn as the panel shows them and put into the
// report as 16-colour pictures.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "PanelFontPainter.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportPageTexts.h"
#include "ReportPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

int CReportWriter::RenderLayoutPicture(qint32 id, bool printRecord)
{
    PumpPendingMessages();
    const QImage image = printRecord ? m_doc.renderPrintRecord(id) : m_doc.renderPage(id);
    if (image.isNull())
        return -1;
    if (const int r = EmbedBitmap(image, 0, 0, true))
        return r;
    return m_nError;
}

int CReportWriter::WritePanelText(int font, const QString& input, int size, bool frame)
{
    PumpPendingMessages();
    if (!m_db || font < 0 || font > 3)
        return -1;
    CDaoUserRecordset& set = openSet(VLNGUDEFTAB_Def);
    svLNGUDEFTAB language;
    if (set.Find(QStringLiteral("[CommonID]"), long(GetCurrentLanguage()), &language, true) != 0)
        return -1;
    const QString faces[] = {language.Font1, language.Font2, language.Font3, language.Font4};
    const int widths[] = {language.Width1, language.Width2, language.Width3, language.Width4};
    const int heights[] = {language.Height1, language.Height2, language.Height3, language.Height4};
    const PanelFontPainter painter = PanelFontPainter::forFace(faces[font]);
    // A face missing from the font table is drawn in a plain fixed font of its size.
    QFont fallback(QStringLiteral("DejaVu Sans Mono"));
    fallback.setPixelSize(std::max(1, heights[font] > 0 ? heights[font] : 8));
    const QFontMetrics metrics(fallback);
    const int charHeight = heights[font] > 0 ? heights[font] : (painter.isNull() ? metrics.height() : painter.height());
    const int charWidth = widths[font];

    const QString text = input.isEmpty() ? QStringLiteral(" ") : input;
    if (m_nPanelWidth < 0)
        m_nPanelWidth = m_doc.panelPageSize().width();
    // Without panel or character width the text stays on one line.
    const int perLine =
        m_nPanelWidth > 0 && charWidth > 0 ? std::max(1, m_nPanelWidth / charWidth) : int(text.size());
    QStringList lines;
    for (qsizetype i = 0; i < text.size(); i += perLine)
        lines.append(text.mid(i, perLine));
    auto extent = [&](const QString& s) {
        return painter.isNull() ? metrics.horizontalAdvance(s) : painter.renderText(s).width();
    };
    const int width = std::max(1, extent(text.left(perLine)));
    const int height = std::max(1, int(lines.size()) * charHeight);
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter p(&bitmap);
        for (int k = 0; k < lines.size(); ++k) {
            if (painter.isNull()) {
                p.setFont(fallback);
                p.setPen(Qt::black);
                p.drawText(QPoint(0, k * charHeight + metrics.ascent()), lines[k]);
            } else {
                p.drawImage(QPoint(0, k * charHeight), painter.renderText(lines[k]));
            }
        }
    }
    if (const int r = EmbedBitmap(bitmap, size, int(lines.size()), frame))
        return r;
    return m_nError;
}

int CReportWriter::EmbedBitmap(const QImage& image, int mode, int lines, bool frame)
{
    if (image.isNull())
        return -1;
    const int w = image.width();
    const int h = image.height();
    double d = report_picture::scale(mode, w, h, lines);
    int shownWidth = report_picture::shownLength(w, d);
    int shownHeight = report_picture::shownLength(h, d);
    // A word processor sets the picture on a line of its own with its frame: scaled to
    // the printable height less half a line, that line outgrows the page, the picture moves
    // on and leaves a page empty, and the contents' page numbers go wrong. So a picture
    // taller than the page is scaled to leave room for its line.
    const int room = m_nHeight - PictureLineReserve();
    if (shownHeight > room) {
        d = room * 100.0 / (h * 15.0);
        shownWidth = report_picture::shownLength(w, d);
        shownHeight = report_picture::shownLength(h, d);
    }
    // Moved on when it does not fit the rest of the page with a small line to spare.
    if (m_nHeight - m_nPosY - m_nSmallLine < shownHeight)
        NewPage();
    if (m_nError)
        return m_nError;
    if (m_bToFile) {
        WriteDibAsRtfPicture(image, int(std::lround(d)), frame);
    } else if (m_printer) {
        const int x0 = m_nEffLeft;
        const int y0 = m_nEffTop + m_nPosY;
        if (frame) {
            const int x1 = x0 + shownWidth + 10;
            const int y1 = y0 + shownHeight + 10;
            m_printer->drawLine(x0, y0, x1, y0);
            m_printer->drawLine(x1, y0, x1, y1);
            m_printer->drawLine(x1, y1, x0, y1);
            m_printer->drawLine(x0, y1, x0, y0);
        }
        m_printer->drawImage(QRect(x0 + 5, y0 + 5, shownWidth, shownHeight), report_picture::toVga16(image));
    }
    PumpPendingMessages();
    m_nPosY += shownHeight;
    return 0;
}

int CReportWriter::PictureLineReserve() const { return 4 * m_nSmallLine; }

void CReportWriter::WriteDibAsRtfPicture(const QImage& image, int scale, bool frame)
{
    Write(report_picture::rtfPicture(image, scale, frame));
    WriteRtfCode(0);
}

int CReportWriter::WritePagePictureBlock(const svFTAST& page)
{
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::PagePicture));
    SkipLines(2);
    if (const int r = RenderLayoutPicture(page.CommonID, false))
        return r;
    EndBlock(2);
    return 0;
}

int CReportWriter::WritePrintRecordPicture(const svPRINTRECORD& record)
{
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::PrintRecordPicture));
    SkipLines(2);
    if (const int r = RenderLayoutPicture(record.CommonID, true))
        return r;
    EndBlock(2);
    return 0;
}
