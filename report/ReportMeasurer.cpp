/*
 * Measures report texts in twips by giving the font one pixel per twip. setFont chooses the font
 * and the cache of widths that belongs to it, and extent then answers for that font, so setFont
 * has to come first. Without a GUI application there are no metrics and the width is estimated
 * from the text length.
 */
#include "ReportMeasurer.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

QString FontReportMeasurer::familyFor(const QString& face)
{
    const bool narrow = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                        QFontDatabase::hasFamily(QStringLiteral("Liberation Sans Narrow"));
    if (face.compare(QStringLiteral("Arial Narrow"), Qt::CaseInsensitive) == 0)
        return narrow ? QStringLiteral("Liberation Sans Narrow") : QStringLiteral("Liberation Sans");
    if (face.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return face;
}

void FontReportMeasurer::setFont(const QString& face, int points, bool bold, bool underline)
{
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(face).arg(points).arg(bold).arg(underline);
    // An unchanged font returns early, unless it has no metrics although a GUI application now
    // exists; then they are made after all.
    if (key == m_fontKey && (m_metrics || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())))
        return;
    m_fontKey = key;
    // Clearing leaves m_current dangling, so it is taken anew right below, as it must be after any
    // insertion into m_extents.
    if (m_extents.size() > 64 || (m_current && m_current->size() > 200000))
        m_extents.clear();
    m_current = &m_extents[key];
    m_points = points;
    // Fonts need the windowing part of the program; without it a text is half a
    // character height wide per character.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_metrics.reset();
        return;
    }
    if (const auto known = m_metricsByFont.constFind(key); known != m_metricsByFont.constEnd()) {
        m_metrics = *known;
        return;
    }
    QFont font(familyFor(face));
    // One pixel stands for one twip: the character height is 20 twips per point.
    font.setPixelSize(qMax(1, points * 20));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    m_metrics = std::make_shared<QFontMetricsF>(font);
    m_metricsByFont.insert(key, m_metrics);
}

int FontReportMeasurer::extent(const QString& text) const
{
    // Half of 20 twips per point is 10, so 8 characters at 11 points give 880. Estimates are not
    // cached.
    if (!m_metrics)
        return int(text.size()) * m_points * 10;
    if (m_current) {
        const auto known = m_current->constFind(text);
        if (known != m_current->constEnd())
            return *known;
    }
    // Rounded up, so that a text is never taken for narrower than it is.
    const int width = int(std::ceil(m_metrics->horizontalAdvance(text)));
    if (m_current)
        m_current->insert(text, width);
    return width;
}
