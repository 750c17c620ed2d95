#pragma once
// The devices the report writer draws on besides its RTF file: the printer and the
// progress window. Lengths are twips; y grows downwards from the printable area's top.
#include <QImage>
#include <QRect>
#include <QString>

// The page geometry a printer reports, in twips unless named otherwise.
struct ReportPrinterMetrics {
    int paperWidth = 0;
    int paperHeight = 0;
    double printableWidthMm = 0;
    double printableHeightMm = 0;
    int offsetX = 0;  // of the printable area from the paper's edge
    int offsetY = 0;
};

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    virtual QString deviceName() const = 0;
    virtual QString portName() const = 0;
    virtual ReportPrinterMetrics metrics() const = 0;
    // 0 portrait, 1 landscape; false when the printer does not support it. Takes effect
    // for the next page.
    virtual bool setOrientation(int landscape) = 0;
    virtual int orientation() const = 0;

    // Results as the system's: a start or end below 1 failed.
    virtual int startDocument(const QString& name) = 0;
    virtual int startPage() = 0;
    virtual int endPage() = 0;
    virtual int endDocument() = 0;
    virtual void abortDocument() = 0;

    // Drawing on the current page, positions relative to the paper's printable area.
    virtual void setFont(const QString& face, int points, bool bold, bool underline) = 0;
    virtual void drawText(int x, int y, const QString& text) = 0;
    // A solid black line 10 twips wide.
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // A bitmap stretched onto target, pixel for pixel (no smoothing).
    virtual void drawImage(const QRect& target, const QImage& image) { (void)target, (void)image; }
};

class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    // Items 201 (project), 202 (printer), 203 (target) and 204 (page).
    virtual void setItem(int item, const QString& text) = 0;
};
