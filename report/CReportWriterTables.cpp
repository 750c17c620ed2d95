// Object tables: one row per object of a project table, one column per field of the
// kind's layout, each cell fitted to its column.
#include "CReportWriter.h"

#include "CaseBlindCollation.h"
#include "Database.h"
#include "FieldValueText.h"
#include "LanguagePack.h"
#include "ListDefaults.h"
#include "PortTypes.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportRecords.h"
#include "ReportTexts.h"
#include "DisplayDaoException.h"

#include <cmath>

namespace {

// Several kinds share one table and differ in their filter or layout. Kinds 5 and 8 both read
// VFTAST_Def, and the State condition in WriteObjectTable keeps their rows apart.
struct TableKind {
    int kind;
    const TableDefinition* table;
    unsigned titles;
    unsigned heading;
    int item;    // of the heading list, from 0 (the project tree shows the same item)
    int layout;  // of the list layouts, from 0
};

// A linear search that gives null for a kind without an entry, which SelectTableKind turns into
// -1. The kinds 0, 10000 and 30 to 51 have no entry because SelectTableKind handles them itself.
const TableKind* findKind(int kind)
{
    // Static, because the caller goes on using a pointer into this table after the return.
    static const TableKind kinds[] = {
        {1, &VERRORMSG_Def, 0, 10001, 1, 0},
        {2, &VERRORMSG_Def, 41820, 10001, 1, 0},
        {3, &VSTATUSMSG_Def, 41821, 10001, 2, 1},
        {4, &VSYSTEMMSG_Def, 41822, 10001, 3, 2},
        {5, &VFTAST_Def, 41823, 10002, 0, 8},
        {8, &VFTAST_Def, 41824, 10014, 0, 17},
        {10, &VPRINTRECORD_Def, 41843, 10018, 0, 19},
        {12, &VTMIB_Def, 0, 10003, 0, 9},
        {13, &VTMIB_Def, 41829, 10003, 1, 9},
        {15, &VGMIB_Def, 41829, 10003, 3, 10},
        {16, &VGMIB_Def, 41829, 10003, 4, 10},
        {17, &VBMIB_Def, 41830, 10003, 5, 11},
        // The layouts of the pointer instruments and the page buttons: the ones their
        // column titles describe.
        {18, &VPMIB_Def, 41839, 10003, 6, 23},
        {19, &VHMIB_Def, 41831, 10003, 7, 12},
        {20, &VDMIB_Def, 41846, 10003, 8, 22},
        {21, &VDMIB_Def, 0, 10004, 0, 3},
        {22, &VDMIB_Def, 41832, 10004, 1, 3},
        {23, &VAMIB_Def, 41833, 10004, 2, 4},
        {24, &VCURVE_Def, 41834, 10004, 3, 6},
        {25, &VSMIB_Def, 41835, 10004, 4, 5},
        {27, &VPC_Def, 41836, 10005, 0, 13},
        {28, &VRECIPE_Def, 41842, 10006, 0, 18},
        {29, &VDRIVER_Def, 41837, 10011, 0, 14},
        {55, &VFASTKEY_Def, 41840, 10008, 3, 16},
        {56, &VLNGUDEFTAB_Def, 41841, 10008, 4, 7},
    };
    for (const TableKind& k : kinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// A closing comma would leave an empty last item, so that one item is dropped: "a,b," gives two
// items. Empty items inside the list stay, since an item's position is its column number.
QStringList commaItems(const char* list)
{
    QStringList items = QString::fromUtf8(list).split(u',');
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

// An index outside the list gives an empty string. From "A,B,C", index 2 gives "C" and index 5
// gives nothing.
QString listItem(const QString& list, int index)
{
    const QStringList items = (list + u',').split(u',');
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

// A column's width, or -1 from the row's end mark on: most rows are shorter than fifteen.
int widthAt(const int* widths, int column)
{
    // The search ends at a null row, at the first negative place or after fifteen places. In {300,
    // 700, -1} column 1 gives 700 and column 2 gives -1. The limit of fifteen lets row 53 use all
    // its places without its end mark being read.
    for (int i = 0; widths && i < 15 && widths[i] >= 0; ++i)
        if (i == column)
            return widths[i];
    return -1;
}

// The column width table: one row per kind 0 … 53, per mille of the printable width, each
// row ended by -1. A row's places add up to the whole width.
const int* widthRow(int row)
{
    static const int w0[] = {300, 700, -1};
    static const int w2[] = {130, 100, 190, 50, 110, 190, 70, 60, 100, -1};
    static const int w4[] = {180, 100, 150, 300, 70, 200, -1};
    static const int w5[] = {0, 170, 150, 120, 240, 60, 120, 140, -1};
    static const int w8[] = {200, 200, 600, -1};
    static const int w10[] = {250, 250, 100, 100, 100, 200, -1};
    static const int w13[] = {250, 250, 250, 250, -1};
    static const int w16[] = {300, 300, 400, -1};
    static const int w19[] = {200, 200, 300, 300, -1};
    static const int tens[] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, -1};
    static const int w21[] = {150, 100, 150, 140, 150, 150, 160, -1};
    static const int w22[] = {125, 90, 145, 130, 90, 100, 90, 90, 140, -1};
    static const int w23[] = {150, 150, 220, 150, 100, 230, -1};
    static const int w24[] = {150, 150, 190, 150, 60, 160, 140, -1};
    static const int w25[] = {200, 150, 300, 200, 150, -1};
    static const int w26[] = {170, 170, 145, 145, 205, 165, -1};
    static const int w27[] = {200, 170, 135, 165, 165, 165, -1};
    // The stations' nine columns: 0 on the marker column and on the [PcInfo] a station lacks.
    static const int w28[] = {0, 175, 155, 0, 125, 125, 125, 125, 170, -1};
    static const int w52[] = {170, 90, 140, 90, 200, 200, 110, -1};
    // Fifteen places, all used; the end mark lies behind them.
    static const int w53[] = {100, 50, 50, 100, 50, 50, 100, 50, 50, 100, 50, 50, 100, 50, 50, -1};
    // A row without widths, such as 1 or 6, gives null. widthAt then answers -1 for every column,
    // so no cell of that kind is printed.
    switch (row) {
    case 0: return w0;
    case 2:
    case 3: return w2;
    case 4: return w4;
    case 5: return w5;
    case 7:
    case 9:
    case 11:
    case 12:
    case 20:
    case 50:
    case 51: return tens;
    case 8: return w8;
    case 10: return w10;
    case 13:
    case 14:
    case 15: return w13;
    case 16:
    case 17:
    case 18: return w16;
    case 19: return w19;
    case 21: return w21;
    case 22: return w22;
    case 23: return w23;
    case 24: return w24;
    case 25: return w25;
    case 26: return w26;
    case 27: return w27;
    case 52: return w52;
    case 53: return w53;
    default:
        // The range also covers 28 and 29, but printedRow sends those two kinds to rows 26 and 27.
        // Through ColumnWidths only the station kinds 30 to 49 arrive here; 50 and 51 take the ten
        // equal places above.
        if (row >= 28 && row <= 49)
            return w28;
        return nullptr;
    }
}

// The row a kind's table prints with: its own, unless that row is shorter than the kind's
// layout or puts a 0 on a column the sheet sets. Those kinds take the row with as many
// places as their layout has columns; otherwise the comment of the second graphic lists,
// the pointer's symbol, the analog limits and default, the string's default text and
// comment, and a recipe's or a driver's name and count would never print.
int printedRow(int kind)
{
    switch (kind) {
    case 16: return 15;  // the same four columns as kind 15
    case 18: return 13;  // four columns, as the text lists
    case 23: return 22;  // nine columns
    case 25: return 24;  // seven columns, the length narrow
    case 28: return 26;  // six columns, number and count alike
    case 29: return 27;  // six columns
    case 55: return 52;  // the key assignments' seven columns
    case 56: return 53;  // the languages' fifteen columns
    default: return kind;
    }
}

}  // namespace

// The head and the rows both take their widths from here, so a change to a row moves titles and
// cells together. The result points to static data and may be null; it is read through widthAt,
// which accepts that.
const int* CReportWriter::ColumnWidths(int kind)
{
    return widthRow(printedRow(kind));
}

// Sets the table, titles, layout, heading and driver filter for a kind. The result is 0 when the
// kind is selected, 1 when it is a station kind the project has no port or driver for, and -1 when
// the kind is unknown. WriteObjectTable treats 1 as nothing to print, while WriteTableOfContents
// passes each result other than 0 on to its caller.
int CReportWriter::SelectTableKind(int kind)
{
    // Reset first, so that an early return does not leave the table or filter of the kind selected
    // before.
    m_pTable = nullptr;
    m_nTitlesId = 0;
    m_nLayout = -1;
    m_nFilterDriver = 0;
    // These two kinds have only a heading. The table stays null, which makes WriteObjectTable
    // return without printing.
    if (kind == 0 || kind == 10000) {
        m_strHeading = loadText(kind == 0 ? ReportText::ProjectInformation : ReportText::Stations);
        return 0;
    }
    // Declared outside the branch because k may point to it until the end of the method. The
    // heading item counts from the first station kind: kind 30 takes item 1, kind 51 item 22. Item
    // 0 of the same list belongs to kind 29.
    TableKind station{kind, &VSTATION_Def, 41838, 10011, kind - 29, 15};
    const TableKind* k = nullptr;
    if (kind >= 30 && kind <= 51) {
        // The way to the stations goes from the kind to its port type, from there to the port and
        // from the port to its driver. The driver's id becomes the ParentID filter of the station
        // rows.
        const int portType = g_GetPortType(kind);
        const QVariant port = report_db::valueWhere(m_db, VPORT_Def, QStringLiteral("[CommonID]"),
                                                    QStringLiteral("[PortType]"), portType);
        if (!port.isValid() || port.toInt() <= 0)
            return 1;
        const int driver = report_db::valueById(m_db, VPORT_Def, QStringLiteral("[DriverID]"), port.toInt()).toInt();
        if (driver <= 0)
            return 1;
        // A driver that cannot be read lists no station.
        const QVariant driverId = report_db::valueById(m_db, VDRIVER_Def, QStringLiteral("[CommonID]"), driver);
        // The largest 32-bit number serves as a filter value that is not expected to match a
        // ParentID; 0 would not do, as it is also the reset value.
        m_nFilterDriver = driverId.isValid() ? driverId.toInt() : 2147483647;
        k = &station;
    } else {
        k = findKind(kind);
    }
    if (!k)
        return -1;
    m_pTable = k->table;
    m_nTitlesId = k->titles;
    m_nLayout = k->layout;
    // The heading text is a comma list shared by several kinds. Kinds 2, 3 and 4 all load text
    // 10001 and take items 1, 2 and 3 of it.
    m_strHeading = listItem(loadText(k->heading), k->item);
    return 0;
}

// Splits the digital variables between kinds 20 and 22 by a test that needs a second table, so it
// runs on each fetched row and not in the SQL. It relies on WriteObjectTable having put the id and
// FktID directly behind the layout's columns. The other kinds pass unchecked.
bool CReportWriter::rowPassesFilter(int kind, const QList<QVariant>& row)
{
    if (kind != 20 && kind != 22)
        return true;
    // Page buttons: digital variables whose own function list starts with the page call.
    const qint64 id = row.value(qsizetype(m_columns.size())).toLongLong();
    const qint64 functionList = row.value(qsizetype(m_columns.size()) + 1).toLongLong();
    // A function list is the variable's own when its number equals the variable's id. With id 12,
    // FktID 12 is an own list; with FktID 7 the variable uses a list kept under another id.
    const bool ownList = functionList == id;
    int firstCode = -1;
    if (ownList) {
        const QVariant code =
            m_lookups.value(m_db, VFUNCT_Def, QStringLiteral("[FktID]"), QStringLiteral("[ParentID]"), id);
        // -1 stands for an own list in which no function was found.
        firstCode = code.isValid() ? code.toInt() : -1;
    }
    if (kind == 20)
        return ownList && firstCode == 8449;
    // With id 12, FktID 12 and first code 8449 the row belongs to kind 20 and not to kind 22. With
    // FktID 7 it is the other way round. An own list without a function passes neither test.
    return !ownList || (firstCode != -1 && firstCode != 8449);
}

// Prints one kind from start to end: select the kind, match its layout with the columns the
// database really has, build one SELECT, then filter, format and write row by row. It returns 0
// also when there is nothing to print, -1 for an unknown kind or a database error, and otherwise
// the value of m_nError.
int CReportWriter::WriteObjectTable(int kind)
{
    PumpPendingMessages();
    m_columns.clear();
    const int selected = SelectTableKind(kind);
    if (selected == 1)
        return 0;
    if (selected != 0)
        return selected;
    if (!m_pTable || m_nLayout < 0 || !m_db)
        return 0;
    const TableDefinition& def = *m_pTable;
    // The kinds count layouts from 0, FindListDefault takes them from 1.
    const sListDefault* layout = FindListDefault(m_nLayout + 1);
    if (!layout)
        return 0;

    // A table the project does not have (or an older one without the key) is left out.
    std::vector<dao::ColumnInfo> present;
    dao::Error error;
    if (!m_db->columns(def.tableName(), &present, &error) || present.empty())
        return 0;
    // Names are compared without regard to case, as SQLite does with its column names.
    auto hasColumn = [&present](const QString& name) {
        for (const dao::ColumnInfo& c : present)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    const QStringList fields = commaItems(layout->TableField);
    const QStringList listWidths = commaItems(layout->FieldSize);
    const QStringList flags = commaItems(layout->FieldType);
    // The three lists run in parallel, so the shortest one sets the number of columns, with 80 as
    // the upper limit.
    const qsizetype count = std::min({fields.size(), listWidths.size(), flags.size(), qsizetype(80)});
    QByteArray select;
    for (qsizetype i = 0; i < count; ++i) {
        Column column;
        column.width = listWidths.at(i).toShort();
        // The flags are written in hexadecimal. FormatColumnValue takes the way of formatting from
        // bits 8 to 11.
        column.flags = flags.at(i).toUShort(nullptr, 16);
        const int index = def.indexOf(fields.at(i));
        // A field is read only if its list width is not negative, the definition knows it and the
        // project's table has it. Any other column stays in the list and selects NULL, so that
        // index i means the same column in m_columns, the widths, the titles and the fetched row.
        if (column.width >= 0 && index >= 0 && hasColumn(def.columnName(index)))
            column.field = index;
        m_columns.push_back(column);
        if (!select.isEmpty())
            select += ", ";
        select += column.field >= 0 ? report_db::quoted(def.columnName(column.field)) : QByteArray("NULL");
    }
    // Behind the columns: the row's id, and for digital variables their function list.
    const QString key = def.columnName(0);
    select += ", " + report_db::quoted(key);
    if (kind == 20 || kind == 22)
        select += ", " + report_db::quoted(QStringLiteral("FktID"));
    QByteArray where = report_db::quoted(key) + " > 0";
    // The condition is added only if the table has a State column; without one the rows are not
    // divided by state. Where it is added, a row whose State is NULL fails each of these
    // comparisons and is not listed.
    auto stateIs = [&](const char* condition) {
        if (hasColumn(QStringLiteral("State")))
            where += QByteArray(" AND ") + condition;
    };
    switch (kind) {
    case 5: stateIs("\"State\" = 0"); break;
    case 8: stateIs("\"State\" = 32"); break;
    case 10: stateIs("(\"State\" & 1) = 0"); break;
    case 15: stateIs("\"State\" <> 128"); break;
    case 16: stateIs("\"State\" = 128"); break;
    default: break;
    }
    if (kind >= 30 && kind <= 51)
        where += " AND \"ParentID\" = " + QByteArray::number(m_nFilterDriver);
    const QByteArray order = hasColumn(QStringLiteral("Name"))
                                 ? " ORDER BY \"Name\" COLLATE " + QByteArray(dao::kCaseBlindCollation)
                                 : QByteArray();
    auto statement = m_db->privateStatement("SELECT " + select + " FROM " + report_db::quoted(def.tableName()) +
                                                " WHERE " + where + order,
                                            &error);
    if (!statement) {
        DisplayDaoException(error);
        return -1;
    }

    // Emptied before the first row, so that names and texts looked up for an earlier table are not
    // used again. The language is fixed here for the whole table, and textOfReference reads it
    // from the member.
    m_lookups.clear();
    m_nTableLanguage = GetCurrentLanguage();
    const QString titles = loadText(m_nTitlesId);
    // A title list that begins with a comma has no title for column 0, so the rows then start at
    // column 1.
    const int firstColumn = titles.startsWith(u',') ? 1 : 0;
    const int* widths = ColumnWidths(kind);
    const int currentLanguage = kind == 56 ? m_doc.currentLanguage() : 0;
    const int languageState = def.indexOf(u"[State]");
    bool any = false;
    int rc = 0;
    while ((rc = statement->step()) == SQLITE_ROW) {
        // The values keep the order of the SELECT: the layout's columns first, then the id, then
        // FktID for kinds 20 and 22. Both rowPassesFilter and FormatColumnValue address them by
        // that position.
        m_row.clear();
        const int columns = sqlite3_column_count(statement->handle());
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement->handle(), c)) {
            case SQLITE_NULL: m_row.append(QVariant()); break;
            case SQLITE_INTEGER: m_row.append(QVariant(statement->columnInt(c))); break;
            case SQLITE_FLOAT: m_row.append(QVariant(statement->columnDouble(c))); break;
            default: m_row.append(QVariant(statement->columnText(c))); break;
            }
        }
        if (!rowPassesFilter(kind, m_row))
            continue;
        if (kind == 56) {
            // The current language is marked in bit 0 of its state.
            const qint64 id = m_row.value(qsizetype(m_columns.size())).toLongLong();
            // The test of languageState against 0 matters: a missing State field has index -1, and
            // so may a column that is not read.
            for (std::size_t i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].field == languageState && languageState >= 0) {
                    const qint64 state = m_row[qsizetype(i)].toLongLong();
                    // Only the fetched copy changes, not the database. State 4 becomes 5 for the
                    // current language, and state 5 becomes 4 for another one.
                    m_row[qsizetype(i)] = id == currentLanguage ? (state | 1) : (state & ~qint64(1));
                }
        }
        // The head waits for the first row that passes the filter, so a kind without such rows
        // leaves no heading behind.
        if (!any) {
            WriteObjectTableHead(kind);
            any = true;
        }
        // Chosen again for every row, because the head has left the bold font selected.
        SelectReportFont(8, false, false);
        EnsureLineRoom();
        // Closing the RTF group ends the formatting of the one before, such as the head's bold.
        // RTF counts font sizes in half points, so fs16 is the 8 point font selected above.
        if (m_bToFile)
            Write("}{\\fs16 ");
        int x = 0;
        const float unit = WidthUnit();
        PumpPendingMessages();
        for (int i = firstColumn; i < int(m_columns.size()); ++i) {
            // Checked before every cell, after messages were handled for the row, so that an error
            // stops the table in the middle of a line.
            if (m_nError)
                return m_nError;
            if (m_columns[std::size_t(i)].field < 0)
                continue;
            const int width = widthAt(widths, i);
            if (width <= 0)
                continue;  // a width of 0 keeps the column out of the printed table
            // The result is not needed: the method empties m_strCell first, so a value it cannot
            // format gives an empty cell. That cell still takes its tab or its width, which keeps
            // the following ones in place.
            FormatColumnValue(i);
            const QString text = FitText(width, m_strCell);
            if (m_bToFile) {
                Write(EscapeRtf(text) + "\\tab ");
            } else {
                PrintText(x, m_nPosY, text);
                // Widths are per mille and unit is the length of one of them. With a unit of 7.3,
                // a width of 130 moves x by 949.
                x += int(std::lround(unit * float(width)));
            }
        }
        m_nPosY += LineHeight();
        WriteRtfCode(4);
    }
    // The loop also ends when a step fails. Rows written up to then stay in the report.
    if (rc != SQLITE_DONE) {
        const dao::Error failed = m_db->engineError(rc);
        DisplayDaoException(failed);
        return -1;
    }
    if (any) {
        WriteRtfCode(9);
        SkipLines(1);
    }
    return 0;
}

// Runs once per table, after the columns are known and before the first row is written. It leaves
// the bold font selected.
void CReportWriter::WriteObjectTableHead(int kind)
{
    if (kind != 8)
        m_bNewPagePending = 1;  // the second page kind follows the pages on their page
    WriteRtfCode(8);
    SkipLines(1);
    WriteHeading(12, true, true, m_strHeading + loadText(ReportText::TableSuffix));
    SkipLines(2);
    WriteColumnTabs(kind);
    SelectReportFont(8, true, false);
    EnsureLineRoom();
    if (m_bToFile)
        Write("}{\\b\\fs16 ");
    const QString titles = loadText(m_nTitlesId);
    QStringList items = titles.split(u',');
    const int* widths = ColumnWidths(kind);
    const float unit = WidthUnit();
    int x = 0;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const int width = widthAt(widths, i);
        // Titles are taken by column index, and a list that is too short gives empty titles. The
        // width may be -1 here, so it is raised to 0 for FitText; such a column is skipped right
        // after.
        const QString title = FitText(qMax(width, 0), items.value(i));
        if (width <= 0 || m_columns[std::size_t(i)].field < 0)
            continue;
        if (m_bToFile) {
            Write(EscapeRtf(title) + "\\tab ");
        } else {
            PrintText(x, m_nPosY, title);
            // The position moves only for columns that are printed, with the same rounding per
            // column as in the rows.
            x += int(std::lround(unit * float(width)));
        }
    }
    m_nPosY += LineHeight();
    WriteRtfCode(0);
}

// Needs a group from 10 to 15, which picks one of the six text tables. The caller makes sure of
// that: it tests for at least 10, and four bits hold no more than 15.
QString CReportWriter::textOfReference(int group, qint32 id) const
{
    static const TableDefinition* const texts[] = {&VTMIB_TEXT_Def,      &VDMIB_TEXT_Def,     &VSYSTEMMSG_TEXT_Def,
                                                   &VSTATUSMSG_TEXT_Def, &VERRORMSG_TEXT_Def, &VHEADLINE_TEXT_Def};
    const int language = m_nTableLanguage;
    if (language < 1 || language > 32)
        return QString();
    // Languages count from 1, the text columns from 00 with two digits. Language 3 reads [Text_02]
    // and language 32 reads [Text_31].
    const QString column = QStringLiteral("[Text_%1]").arg(language - 1, 2, 10, QChar(u'0'));
    // The lookup stores what it finds in the cache, which this const method may change only
    // through the cast.
    return const_cast<report_db::LookupCache&>(m_lookups)
        .value(m_db, *texts[group - 10], column, QStringLiteral("[ParentID]"), id)
        .toString();
}

// Turns the fetched value of one column into m_strCell. It returns -1 only if the column, its
// field or the table is missing; an id that leads nowhere gives 0 and an empty cell.
int CReportWriter::FormatColumnValue(int column)
{
    m_strCell.clear();
    if (column < 0 || column >= int(m_columns.size()) || !m_pTable)
        return -1;
    const Column& c = m_columns[std::size_t(column)];
    if (c.field < 0)
        return -1;
    const QVariant value = m_row.value(column);
    const sVFieldDef& field = m_pTable->field(c.field);
    // The group is bits 8 to 11, and 0x800 is its highest bit, so groups 8 to 15 carry that bit.
    // Flags 0x0A00 give group 10, a text table; 0x0900 give group 9, which is formatted like group
    // 0; 0x0300 give group 3.
    const int group = (c.flags >> 8) & 0xF;
    const qint64 reference = value.toLongLong();
    const bool textField = field.type == dbText || field.type == dbMemo;
    if ((c.flags & 0x800) && group >= 10) {
        if (reference >= 1)
            m_strCell = textOfReference(group, qint32(reference));
        return 0;
    }
    if (group == 0 || (c.flags & 0x800)) {
        // FormatFieldText takes the address of a value in the field's own type. All members of a
        // union share one address, so the same pointer serves every number type, while texts pass
        // the address of a QString.
        union {
            qint32 l;
            quint8 b;
            qint16 i;
            float f;
            double d;
        } number{};
        QString text;
        const void* at = &number;
        switch (field.type) {
        case dbByte: number.b = quint8(value.toInt()); break;
        case dbInteger: number.i = qint16(value.toInt()); break;
        case dbSingle: number.f = value.toFloat(); break;
        case dbDouble: number.d = value.toDouble(); break;
        case dbText:
        case dbMemo:
            text = value.toString();
            at = &text;
            break;
        default: number.l = qint32(value.toLongLong()); break;
        }
        m_strCell = FormatFieldText(c.flags, field.type, at, nullptr);
        return 0;
    }
    if (group == 3) {
        // A reference text: a kind letter and an id, or K and a constant.
        const QString ref = value.toString();
        // "K25" prints as 25. A, D and S are resolved to a name, and any other letter leaves the
        // cell empty.
        const QChar letter = ref.isEmpty() ? QChar() : ref.at(0);
        if (letter == u'K')
            m_strCell = ref.mid(1);
        else if (letter == u'A' || letter == u'D' || letter == u'S')
            m_strCell = GetReferenceName(ref, false, 0);
        if (m_strCell == loadText(ReportText::None))
            m_strCell.clear();
        return 0;
    }
    // Stands before the test for ids below 1, because 0 is a valid value here. The texts have
    // consecutive numbers: value 3 loads ValueKinds + 3.
    if (group == 7) {
        if (!textField && reference >= 0 && reference <= 12)
            m_strCell = loadText(ReportText::ValueKinds + unsigned(reference));
        return 0;
    }
    // The remaining groups hold the id of another object. An id below 1 refers to none, and its
    // cell stays empty.
    if (textField || reference < 1)
        return 0;
    switch (group) {
    case 1:
        m_strCell = m_lookups.value(m_db, VPC_Def, QStringLiteral("[PcInfo]"), QStringLiteral("[CommonID]"), reference)
                        .toString();
        break;
    case 2:
        m_strCell = m_lookups.value(m_db, VAMIB_Def, QStringLiteral("[Name]"), QStringLiteral("[CommonID]"), reference)
                        .toString();
        break;
    // This group finds its row by ParentID, the others here by CommonID.
    case 4:
        m_strCell = m_lookups
                        .value(m_db, VFUNCT_Def, QStringLiteral("[Description]"), QStringLiteral("[ParentID]"),
                               reference)
                        .toString();
        break;
    case 5:
        m_strCell = m_lookups.value(m_db, VPORT_Def, QStringLiteral("[Name]"), QStringLiteral("[CommonID]"), reference)
                        .toString();
        break;
    case 6:
        m_strCell = m_lookups.value(m_db, VFTAST_Def, QStringLiteral("[Name]"), QStringLiteral("[CommonID]"), reference)
                        .toString();
        break;
    default:
        break;
    }
    return 0;
}
