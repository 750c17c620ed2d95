#pragma once
// The report's printer: a QPainter on a QPrinter in twips. The program takes the default
// printer; tests print into a PDF file.
#include "ReportOutput.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class QPrinterInfo;

class QtReportPrinter final : public ReportPrinter {
public:
    explicit QtReportPrinter(const QPrinterInfo& info);
    // Into a PDF file.
    explicit QtReportPrinter(const QString& pdfPath);
    ~QtReportPrinter() override;

    // The default printer; null when the system has none.
    static std::unique_ptr<ReportPrinter> defaultPrinter();

    QString deviceName() const override;
    QString portName() const override;
    ReportPrinterMetrics metrics() const override;
    bool setOrientation(int landscape) override;
    int orientation() const override;
    int startDocument(const QString& name) override;
    int startPage() override;
    int endPage() override;
    int endDocument() override;
    void abortDocument() override;
    void setFont(const QString& face, int points, bool bold, bool underline) override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawImage(const QRect& target, const QImage& image) override;

private:
    void applyTwips();

    QPrinter m_printer;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    bool m_pageOpen = false;
    bool m_firstPage = true;
};
