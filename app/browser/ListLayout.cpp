/*
 * Turns a stored layout record into the columns a list shows, and the widths on screen back into
 * the stored text. ReadListLayout walks the record's comma lists in step to fill the layout
 * columns, then runs the captions over those columns to pick the visible ones. BuildFieldSizes
 * goes the other way, using the layoutIndex kept in each shown column to put its width back in its
 * place.
 */
#include "ListLayout.h"

#include "TableDefinition.h"

#include <algorithm>

namespace {

// Walks a comma-terminated list; a text after the last comma is not a token.
class TokenWalk {
public:
    // Only a reference is kept and the tokens are views into it, so the list must outlive both the
    // walk and its tokens.
    explicit TokenWalk(const QString& list) : m_list(list) {}
    bool next(QStringView* token)
    {
        const qsizetype comma = m_list.indexOf(u',', m_pos);
        if (comma < 0)
            return false;
        *token = QStringView(m_list).mid(m_pos, comma - m_pos);
        m_pos = comma + 1;
        return true;
    }

private:
    const QString& m_list;
    qsizetype m_pos = 0;
};

// "%hX": leading hexadecimal digits; none gives 0.
quint16 parseHex(QStringView token)
{
    token = token.trimmed();
    quint32 value = 0;
    for (QChar c : token) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - '0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - 'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - 'A' + 10;
        else
            break;
        // Digits beyond the fourth push the first ones out of the 16 bits returned: "12ABC" gives
        // 0x2ABC.
        value = (value << 4) | quint32(digit);
    }
    return quint16(value);
}

// "%hd": an optional sign and leading decimal digits; none gives 0.
qint16 parseDecimal(QStringView token)
{
    token = token.trimmed();
    bool negative = false;
    qsizetype i = 0;
    if (i < token.size() && (token[i] == u'-' || token[i] == u'+')) {
        negative = token[i] == u'-';
        ++i;
    }
    qint32 value = 0;
    for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i)
        value = value * 10 + (token[i].unicode() - '0');
    return qint16(negative ? -value : value);
}

// The definition's field named exactly like the token (brackets and letter case count).
int exactField(const TableDefinition& table, QStringView token)
{
    for (int i = 0; i < table.fieldCount(); ++i)
        if (QLatin1StringView(table.field(i).name) == token)
            return i;
    return -1;
}

}  // namespace

ListLayout ReadListLayout(const svListStruct& record, const TableDefinition& table, const QString& captions,
                          int columnLimit, const QString* extraCaption)
{
    ListLayout layout;
    layout.propertyMode = record.Display == 'V';
    layout.idField = exactField(table, u"[ID]");
    int count = std::clamp<int>(record.Count, 0, kLayoutColumnLimit);
    if (columnLimit >= 0)
        count = std::min(count, columnLimit);

    TokenWalk fields(record.TableField), formats(record.FieldType), widths(record.FieldSize);
    // The three lists advance together and the first to run out ends the layout: four fields with
    // three widths give three columns.
    for (int k = 0; k < count; ++k) {
        QStringView fieldToken, formatToken, widthToken;
        if (!fields.next(&fieldToken) || !formats.next(&formatToken) || !widths.next(&widthToken))
            break;
        LayoutColumn column;
        column.field = exactField(table, fieldToken);
        column.format = parseHex(formatToken);
        if (column.format == kHelpPageFormat)
            layout.helpPageField = column.field;
        column.width = parseDecimal(widthToken);
        // A negative width hides the column but stays in it, so that BuildFieldSizes can write it
        // back. A help page column hidden this way has already left its field in helpPageField.
        if (column.width < 0)
            column.field = -1;
        layout.columns.push_back(column);
    }

    TokenWalk titles(captions);
    QStringView title;
    // A caption is consumed for hidden columns too, which keeps captions and columns in step; a
    // column without a caption left is not shown.
    for (int k = 0; k < int(layout.columns.size()) && titles.next(&title); ++k) {
        const LayoutColumn& column = layout.columns[std::size_t(k)];
        if (column.field < 0 || int(layout.shown.size()) >= kShownColumnLimit)
            continue;
        ShownColumn shown;
        shown.layoutIndex = k;
        shown.field = column.field;
        shown.format = column.format;
        shown.width = std::max<int>(column.width, 0);
        shown.caption = title.toString();
        layout.shown.push_back(shown);
    }
    // The extra column is not subject to the limit above, so it can come on top of 20 shown ones.
    // Its layoutIndex lies one past the last layout column.
    if (extraCaption) {
        ShownColumn extra;
        extra.layoutIndex = int(layout.columns.size());
        extra.format = kExtraColumnFormat;
        extra.width = 80;
        extra.extra = true;
        extra.caption = *extraCaption;
        layout.shown.push_back(extra);
    }
    return layout;
}

QString BuildFieldSizes(const ListLayout& layout, const std::vector<int>& shownWidths)
{
    std::vector<int> widths;
    for (const LayoutColumn& column : layout.columns)
        widths.push_back(column.width);
    // shownWidths runs parallel to layout.shown. With stored widths 100, -50, 60 and the first and
    // third column now 120 and 70 wide, the result is "120,-50,70,".
    for (std::size_t i = 0; i < layout.shown.size() && i < shownWidths.size(); ++i) {
        const ShownColumn& shown = layout.shown[i];
        if (!shown.extra && shown.layoutIndex < int(widths.size()))
            widths[std::size_t(shown.layoutIndex)] = shownWidths[i];
    }
    QString sizes;
    for (int w : widths)
        sizes += QString::number(w) + u',';
    return sizes;
}
