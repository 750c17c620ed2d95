#include "ReportMeasurer.h"

#include <QFontDatabase>

#include <cmath>

QString FontReportMeasurer::familyFor(const QString& face)
{
    static const bool narrow = QFontDatabase::hasFamily(QStringLiteral("Liberation Sans Narrow"));
    if (face.compare(QStringLiteral("Arial Narrow"), Qt::CaseInsensitive) == 0)
        return narrow ? QStringLiteral("Liberation Sans Narrow") : QStringLiteral("Liberation Sans");
    if (face.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return face;
}

void FontReportMeasurer::setFont(const QString& face, int points, bool bold, bool underline)
{
    QFont font(familyFor(face));
    // One pixel stands for one twip: the character height is 20 twips per point.
    font.setPixelSize(qMax(1, points * 20));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    m_metrics = std::make_unique<QFontMetricsF>(font);
}

int FontReportMeasurer::extent(const QString& text) const
{
    return m_metrics ? int(std::ceil(m_metrics->horizontalAdvance(text))) : 0;
}
