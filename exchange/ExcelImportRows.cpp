/*
 * Turns the text cells of a sheet row into typed rows for messages and for digital, analog and
 * string variables. The row functions pick cells by column letter and pass them through small
 * helpers that cut texts, read numbers and flags, and gather the five address cells. The rules for
 * a single value sit in importNumber, importAddress, importLimit and ParseDataType. A bad cell is
 * not reported: a number cell without leading digits reads as 0, and an unknown data type falls
 * back to code 1.
 */
#include "ExcelImportRows.h"

#include "WorkbookSheet.h"

#include <QRegularExpression>

namespace {

constexpr int c_NameSize = 31;
constexpr int c_LongText = 254;

// The column must be a capital letter from 'A' to 'Z', since it indexes the 26 cells directly: 'C'
// is cell 2. The reference is good only while the row lives.
const QString& cell(const svImportRow& row, char column)
{
    return row.cells[size_t(column - 'A')];
}

QString text(const svImportRow& row, char column, int size)
{
    return cell(row, column).left(size);
}

std::int64_t number(const svImportRow& row, char column)
{
    return importNumber(cell(row, column));
}

// Looks at the first character only: "1" and "1.0" set the flag, while "0", an empty cell and " 1"
// do not.
bool flag(const svImportRow& row, char column)
{
    return cell(row, column).startsWith(u'1');
}

// An empty Mode cell means mode 4.
std::uint8_t mode(const svImportRow& row, char column)
{
    // Only a cell without a single character takes the default; one holding just a blank goes
    // through number and gives 0.
    return cell(row, column).isEmpty() ? 4 : std::uint8_t(number(row, column));
}

ImportAddress address(const svImportRow& row, char first)
{
    // The five cells must lie side by side in the order base, offs, bit, type, frmt: first 'F'
    // reads F to J.
    return importAddress(cell(row, first), cell(row, char(first + 1)), cell(row, char(first + 2)),
                         cell(row, char(first + 3)), cell(row, char(first + 4)));
}

svImportMsg messageHead(const svImportRow& row)
{
    svImportMsg m;
    m.Name = text(row, 'A', c_NameSize);
    m.Group1 = text(row, 'B', c_LongText);
    m.Text = text(row, 'C', c_LongText);
    // An empty cell gives 0, which the message writers take as a real bit offset; only -1 means
    // none.
    m.BitOffset = std::int32_t(number(row, 'D'));
    m.ErrorNumber = std::int16_t(number(row, 'E'));
    m.Prio = std::uint8_t(number(row, 'F'));
    return m;
}

}  // namespace

// The kinds and the mask bits are ordered differently, so a shift by the kind would not do:
// ErrorMsg is kind 1 but bit 0x08. None gives an empty mask.
int exchangeKindBit(ImportKind kind)
{
    switch (kind) {
    case ImportKind::ErrorMsg: return ExchangeErrorMsg;
    case ImportKind::StatusMsg: return ExchangeStatusMsg;
    case ImportKind::Dmib: return ExchangeDigital;
    case ImportKind::Amib: return ExchangeAnalog;
    case ImportKind::Smib: return ExchangeString;
    case ImportKind::None: break;
    }
    return 0;
}

// Reading stops at the first character that is not a digit, so "-12.7" gives -12 and "abc" gives
// 0.
std::int64_t importNumber(const QString& cell)
{
    qsizetype i = 0;
    while (i < cell.size() && cell[i] == u' ')
        ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == u'-' || cell[i] == u'+')) {
        negative = cell[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < cell.size() && cell[i] >= u'0' && cell[i] <= u'9'; ++i) {
        // The value stops growing at the first step past 2^40: twenty nines end as 9999999999999
        // (13 digits), and the remaining digits are read but dropped.
        if (value < (std::int64_t(1) << 40))  // far past every field; stops an overflow
            value = value * 10 + (cell[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

ImportAddress importAddress(const QString& base, const QString& offs, const QString& bit, const QString& type,
                            const QString& frmt)
{
    ImportAddress a;
    // Joined so that one loop can test all five cells; cells holding only white space count as
    // empty here.
    const QString joined = base + offs + bit + type + frmt;
    qsizetype i = 0;
    while (i < joined.size() && joined[i].isSpace())
        ++i;
    if (i == joined.size())
        return a;
    // Once one cell is filled, the empty ones give 0 instead of -1: base "100" alone becomes 100,
    // 0, 0, 0, 0, which none() no longer takes as no address.
    a.base = std::int32_t(importNumber(base));
    a.offs = std::int32_t(importNumber(offs));
    a.bit = std::int32_t(importNumber(bit));
    a.type = std::int32_t(importNumber(type));
    a.frmt = std::int32_t(importNumber(frmt));
    return a;
}

QString importLimit(const QString& cell)
{
    if (cell.isEmpty())
        return {};
    // A negative or fractional constant, as the export writes it, is a constant too.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    // A leading digit is enough for a constant, so "12abc" becomes "K12abc"; the pattern adds
    // forms such as "-5.5" and ".5". "Tank" becomes "ATank".
    const bool constant = (cell[0] >= u'0' && cell[0] <= u'9') || decimal.match(cell).hasMatch();
    return (constant ? QStringLiteral("K") : QStringLiteral("A")) + cell.left(31);
}

namespace {

// The type of an upper-case name without blanks around it.
template <class Text>
ImportDataType dataTypeOf(const Text& t)
{
    const auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (t == QLatin1String(n))
                return true;
        return false;
    };
    if (t.startsWith(QLatin1String("DOUBLE")) || any({"R64", "VT_R8"}))
        return {12, 8, 51412};
    if (any({"FLOAT", "REAL", "R32", "VT_R4"}))
        return {11, 4, 51411};
    // Has to come before the two prefix tests below: "LONG UNSIGNED" would otherwise end as code
    // 3, and "ULONG" or "U32" as code 2.
    if (any({"ULONG", "U32", "UINT32", "VT_UI4", "UDINT", "DWORD"}) || t.startsWith(QLatin1String("UNSIGNED LONG")) ||
        t.startsWith(QLatin1String("LONG UNSIGNED")))
        return {4, 4, 51404};
    if (t.startsWith(QLatin1String("LONG")) || any({"I32", "INT32", "VT_I4", "DINT"}))
        return {3, 4, 51403};
    if (t.startsWith(u'U') || any({"WORD", "VT_UI2"}))
        return {2, 2, 51402};
    // Whatever matched nothing above, an empty cell included, ends here.
    return {1, 2, 51401};
}

}  // namespace

ImportDataType ParseDataType(const QString& typeText)
{
    // Every row of an analog sheet names its type: a plain ASCII name is raised to upper
    // case on the stack; any other letter as Unicode does it (a dotless i is an I there).
    const QStringView trimmed = QStringView(typeText).trimmed();
    char upper[32];
    if (trimmed.size() < qsizetype(sizeof upper)) {
        qsizetype n = 0;
        for (const QChar c : trimmed) {
            const char16_t u = c.unicode();
            // Leaves n short of the trimmed size, so the test after the loop fails and the Unicode
            // path below takes over.
            if (u >= 0x80)
                break;
            upper[n++] = u >= 'a' && u <= 'z' ? char(u - 'a' + 'A') : char(u);
        }
        if (n == trimmed.size())
            return dataTypeOf(QLatin1StringView(upper, n));
    }
    return dataTypeOf(typeText.toUpper().trimmed());
}

svImportMsg importErrorMsgRow(const svImportRow& row)
{
    svImportMsg m = messageHead(row);
    // Hupe, Lampe, Quit, Printer, Relais, Disk, Window, MsgCome, MsgGoes, MsgQuit
    static constexpr std::uint16_t bits[] = {0x0002, 0x0004, 0x1000, 0x0001, 0x0020,
                                             0x0010, 0x0100, 0x0008, 0x0040, 0x0080};
    // Column G + i belongs to bits[i], so the table must keep the order of the sheet's columns: a
    // "1" in I (i = 2) sets 0x1000.
    for (int i = 0; i < 10; ++i)
        if (flag(row, char('G' + i)))
            m.Flags |= bits[i];
    m.Comment = text(row, 'Q', c_LongText);
    return m;
}

svImportMsg importStatusMsgRow(const svImportRow& row)
{
    svImportMsg m = messageHead(row);
    // Printer, Window, MsgCome, MsgGoes
    static constexpr std::uint16_t bits[] = {0x0001, 0x0100, 0x0008, 0x0040};
    for (int i = 0; i < 4; ++i)
        if (flag(row, char('G' + i)))
            m.Flags |= bits[i];
    // With only four flag columns, G to J, the comment follows in K instead of Q.
    m.Comment = text(row, 'K', c_LongText);
    return m;
}

svImportDmib importDmibRow(const svImportRow& row)
{
    svImportDmib d;
    d.Name = text(row, 'A', c_NameSize);
    d.Group1 = text(row, 'B', c_LongText);
    d.Mode = mode(row, 'C');
    d.Text_0 = text(row, 'D', c_LongText);
    d.Text_1 = text(row, 'E', c_LongText);
    d.Address = address(row, 'F');
    d.Comment = text(row, 'K', c_LongText);
    return d;
}

svImportAmib importAmibRow(const svImportRow& row)
{
    svImportAmib a;
    a.Name = text(row, 'A', c_NameSize);
    a.Group1 = text(row, 'B', c_LongText);
    a.Mode = mode(row, 'C');
    const ImportDataType type = ParseDataType(cell(row, 'D'));
    a.Type = type.code;
    a.TypeSize = type.size;
    a.Oplaus = importLimit(cell(row, 'E'));
    a.Uplaus = importLimit(cell(row, 'F'));
    a.DecimalSet = std::uint8_t(number(row, 'G'));
    // Takes H to L, one field further right than in the digital and string sheets because of the
    // extra columns before it.
    a.Address = address(row, 'H');
    a.Comment = text(row, 'M', c_LongText);
    return a;
}

svImportSmib importSmibRow(const svImportRow& row)
{
    svImportSmib s;
    s.Name = text(row, 'A', c_NameSize);
    s.Group1 = text(row, 'B', c_LongText);
    s.Mode = mode(row, 'C');
    s.DefStr = text(row, 'D', c_LongText);
    s.Length = cell(row, 'E').isEmpty() ? 20 : std::uint8_t(number(row, 'E'));
    s.Address = address(row, 'F');
    s.Comment = text(row, 'K', c_LongText);
    return s;
}

QString SheetDisplayName(const QString& tableName)
{
    return sheetNameOfTable(tableName);
}

QString SheetTableName(const QString& displayName)
{
    return tableNameOfSheet(displayName);
}
