#pragma once
// Text extents for the report's layout, in twips, of the font last chosen. The program
// measures with the fonts the report names (Arial Narrow and Arial, which resolve to
// their metric twins Liberation Sans Narrow and Liberation Sans); layout tests inject a
// fixed width.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>

class ReportMeasurer {
public:
    virtual ~ReportMeasurer() = default;
    virtual void setFont(const QString& face, int points, bool bold, bool underline) = 0;
    virtual int extent(const QString& text) const = 0;
};

class FontReportMeasurer final : public ReportMeasurer {
public:
    void setFont(const QString& face, int points, bool bold, bool underline) override;
    int extent(const QString& text) const override;
    // The installed family that stands for a face the report names.
    static QString familyFor(const QString& face);

private:
    std::shared_ptr<QFontMetricsF> m_metrics;
    // Metrics per font: a detail block switches fonts a few times per line, and making
    // the metrics asks the font configuration each time.
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metricsByFont;
    int m_points = 10;
    QString m_fontKey;
    // Extents already measured, per font: tables repeat their group names and values.
    QHash<QString, QHash<QString, int>> m_extents;
    QHash<QString, int>* m_current = nullptr;
};

// Every character the same width: fit and wrap arithmetic without fonts.
class FixedReportMeasurer final : public ReportMeasurer {
public:
    explicit FixedReportMeasurer(int charWidth) : m_charWidth(charWidth) {}
    void setFont(const QString&, int, bool, bool) override {}
    int extent(const QString& text) const override { return int(text.size()) * m_charWidth; }

private:
    int m_charWidth;
};
