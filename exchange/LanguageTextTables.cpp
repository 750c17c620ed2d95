/*
 * Supplies the fixed list of text tables, packs a local time into a 32-bit stamp, rebuilds such a
 * stamp from two stored halves, and joins the path of a language database.
 */
#include "LanguageTextTables.h"

#include "ProjectSchema.h"

const std::array<LanguageTextTable, 6>& languageTextTables()
{
    static const std::array<LanguageTextTable, 6> tables = {{
        {'h', &VHEADLINE_TEXT_Def, &EXPORT_HEADLINE_TEXT_Def},
        {'e', &VERRORMSG_TEXT_Def, &EXPORT_ERRORMSG_TEXT_Def},
        {'s', &VSTATUSMSG_TEXT_Def, &EXPORT_STATUSMSG_TEXT_Def},
        {'o', &VSYSTEMMSG_TEXT_Def, &EXPORT_SYSTEMMSG_TEXT_Def},
        {'d', &VDMIB_TEXT_Def, &EXPORT_DMIB_TEXT_Def},
        {'t', &VTMIB_TEXT_Def, &EXPORT_TMIB_TEXT_Def},
    }};
    return tables;
}

qint32 makeProjectStamp(const QDateTime& localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    // 15 March 2024 gives 124 * 512 + 3 * 32 + 15 = 63599. The 7-bit year keeps the sum within 16
    // bits, so years repeat after 128.
    const quint32 high = quint32(((d.year() - 1900) & 0x7F) * 512 + d.month() * 32 + d.day());
    const quint32 low = quint32(t.hour() * 2048 + t.minute() * 32 + t.second() / 4);
    return qint32((high << 16) | (low & 0xFFFF));
}

qint32 stampOfRow(qint16 left, qint16 top)
{
    // Without the step through quint16, a negative top would sign-extend and overwrite the high
    // half.
    return qint32((quint32(quint16(left)) << 16) | quint32(quint16(top)));
}

QString languageDatabasePath(const QString& projectFolder, const QString& projectName, int language)
{
    // Joined, not formatted: a project name may hold '%'.
    return projectFolder + QStringLiteral("LNGU_") + projectName + u'_' + QString::number(language - 1) +
           QStringLiteral(".mdb");
}
