/*
 * Turns the rows and cells a parser reports into numbered cells with finished text. XlsxSheetRows
 * keeps the current position: startRow sets the row, startCell settles the cell's place, type and
 * style, and endCell makes the text and stores it in the sheet, so the three must be called in
 * that order. The text comes from the cell's type together with the shared strings, formats and
 * date system of the XlsxContext, which is only read here.
 */
#include "XlsxSheetRows.h"

#include "WorkbookLimits.h"

#include <QDateTime>

#include <cctype>

WorkbookError XlsxContext::corrupt(const QString& part, const QString& what) const
{
    return WorkbookError::make(WorkbookErrorKind::Corrupt, path, QStringLiteral("%1: %2").arg(part, what));
}

QString decodeEscapes(const QString& text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape takes seven characters, from i to i + 6. In "_x005F_x000A_" the first seven
        // become "_" and reading resumes after them, so the result is the literal text "_x000A_".
        // Anything but four hex digits, as in "_x00G0_", stays as it is.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = true;
            for (qsizetype k = i + 2; k < i + 6; ++k)
                ok = ok && text[k].unicode() < 128 && std::isxdigit(text[k].unicode());
            const ushort code = ok ? text.mid(i + 2, 4).toUShort(&ok, 16) : 0;
            if (ok) {
                out.append(QChar(code));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

namespace {

// A number of plain digits, as most attributes and indexes are written: read here, as
// Qt's conversion costs more than the rest of a cell. False for anything else.
bool plainNumber(QStringView text, int* value)
{
    // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow check.
    // Longer texts are left to Qt, which reports overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    *value = n;
    return true;
}

int toInt(QStringView text, bool* ok)
{
    int value = 0;
    if (plainNumber(text, &value)) {
        *ok = true;
        return value;
    }
    return text.toInt(ok);
}

// "B12" -> row 11, column 1; false when it is no cell reference inside the sheet limits.
bool parseCellReference(QStringView ref, int* row, int* column)
{
    qsizetype i = 0;
    int col = 0;
    const auto upper = [](QChar c) -> char16_t {
        if (c.unicode() >= 0x80)
            return c.toUpper().unicode();
        return c >= u'a' && c <= u'z' ? char16_t(c.unicode() - 32) : c.unicode();
    };
    // Letters count in base 26 from A = 1: "AA" is 1 * 26 + 1 = 27, so column 26 from zero. At
    // most three are taken; a fourth is left in the row number and makes it fail.
    while (i < ref.size() && i < 3 && upper(ref[i]) >= u'A' && upper(ref[i]) <= u'Z')
        col = col * 26 + (upper(ref[i++]) - u'A' + 1);
    if (i == 0 || i == ref.size() || col > WorkbookLimits::MaxColumns)
        return false;
    bool ok = false;
    const int r = toInt(ref.mid(i), &ok);
    // The digit test refuses a sign such as in "A+5", which the number conversion would accept.
    if (!ok || r < 1 || r > WorkbookLimits::MaxRows || !ref[i].isDigit())
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

// The text of one cell from its type attribute, style and value.
WorkbookError cellText(const XlsxContext& ctx, const QString& part, QStringView type, int style,
                       const QString& value, const QString& inlineText, QString* text)
{
    if (type == u"s") {
        bool ok = false;
        int index = 0;
        if (plainNumber(value, &index))
            ok = true;
        else
            index = value.trimmed().toInt(&ok);
        // An empty value fails here too: a shared string cell must name an entry.
        if (!ok || index < 0 || index >= ctx.sharedStrings.size())
            return ctx.corrupt(part, QStringLiteral("shared string index %1 out of range").arg(value));
        *text = ctx.sharedStrings[index];
    } else if (type == u"inlineStr") {
        *text = inlineText.isEmpty() ? decodeEscapes(value) : inlineText;
    } else if (type == u"str") {
        *text = decodeEscapes(value);
    } else if (type == u"b") {
        *text = value.trimmed().isEmpty() ? QString() : booleanCellText(value.trimmed() != u"0");
    } else if (type == u"e") {
        text->clear(); // an error value carries no data, as in the .xls path
    } else if (type == u"d") {
        // Midnight is taken to mean a date without a time, so only the date is written. A stamp
        // that cannot be parsed is kept as text.
        const QDateTime stamp = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (!stamp.isValid())
            *text = value.trimmed();
        else if (stamp.time() == QTime(0, 0))
            *text = stamp.date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            *text = stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else {
        // All other types, a missing one included, are read as numbers.
        const QString number = value.trimmed();
        if (number.isEmpty()) {
            text->clear();
            return {};
        }
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok) {
            *text = number; // not ours to judge; hand it on as it stands
            return {};
        }
        // A style outside the table falls back to a plain number.
        const NumberFormatKind kind =
            style >= 0 && size_t(style) < ctx.cellFormats.size() ? ctx.cellFormats[size_t(style)] : NumberFormatKind::Number;
        *text = kind == NumberFormatKind::Number ? numberCellText(v) : serialDateCellText(v, kind, ctx.date1904);
    }
    return {};
}

}  // namespace

WorkbookError XlsxSheetRows::startRow(QStringView r)
{
    // A row without a number follows the one before it. "5" gives index 4; "0" gives -1 and is
    // refused.
    if (r.isEmpty()) {
        ++m_rowIndex;
    } else {
        bool ok = false;
        m_rowIndex = toInt(r, &ok) - 1;
        if (!ok || m_rowIndex < 0)
            return m_ctx.corrupt(m_part, QStringLiteral("bad row number %1").arg(r));
    }
    if (m_rowIndex >= WorkbookLimits::MaxRows)
        return m_ctx.corrupt(m_part, QStringLiteral("more than %1 rows").arg(WorkbookLimits::MaxRows));
    // Makes the first cell without a reference land in column 0.
    m_column = -1;
    return {};
}

WorkbookError XlsxSheetRows::startCell(QStringView ref, QStringView type, QStringView style)
{
    // A reference may name another row than its <row>; that holds for this cell only. It also
    // moves the column on, so a cell without a reference after "C5" goes to column 3.
    m_cellRow = m_rowIndex;
    if (ref.isEmpty()) {
        ++m_column;
    } else if (!parseCellReference(ref, &m_cellRow, &m_column)) {
        return m_ctx.corrupt(m_part, QStringLiteral("bad cell reference %1").arg(ref));
    }
    if (m_column >= WorkbookLimits::MaxColumns)
        return m_ctx.corrupt(m_part, QStringLiteral("more than %1 columns").arg(WorkbookLimits::MaxColumns));
    // Kept as a copy because endCell needs it after the parser's buffer may be gone. Comparing
    // first spares an allocation when neighbouring cells share a type.
    if (m_type != type)
        m_type = type.toString();
    bool ok = false;
    // A missing or unreadable style counts as style 0.
    m_style = style.isEmpty() ? 0 : toInt(style, &ok);
    return {};
}

WorkbookError XlsxSheetRows::endCell(const QString& value, const QString& inlineText)
{
    QString text;
    if (WorkbookError error = cellText(m_ctx, m_part, m_type, m_style, value, inlineText, &text))
        return error;
    m_sheet->setCell(m_cellRow, m_column, std::move(text));
    return {};
}
