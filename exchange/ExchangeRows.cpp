/*
 * Turns looked-up object values into the ordered cell texts of one sheet row. Each row function
 * lists its cells in the order exchangeColumnNames gives for the same sheet, so the two must
 * change together. Sheets with an address share appendAddress, the two message sheets share
 * messageHead and differ in their flag cells.
 */
#include "ExchangeRows.h"

#include "ExchangeSheets.h"

namespace {

constexpr int c_NameSize = 32;
constexpr int c_ConstantSize = 31;

QString longText(const QString& text)
{
    return text.left(c_ExchangeLongTextSize);
}

QString flag(std::uint32_t bits, int bit)
{
    // bit must stay within 0 to 31, as a wider shift of a 32-bit value is undefined.
    return (bits >> bit) & 1 ? QStringLiteral("1") : QStringLiteral("0");
}

// Address fields are signed 32-bit values whose -1 means "none"; written signed, a
// row read back gives the same value (unsigned, -1 would come back as 4294967295).
void appendAddress(QStringList& row, const std::optional<ExchangeAddress>& address)
{
    if (!address) {
        // Five empty cells hold the place of the address; without them the comment would slide
        // into the Adr_Base column.
        row << QString() << QString() << QString() << QString() << QString();
        return;
    }
    row << QString::number(address->base) << QString::number(address->offs) << QString::number(address->bit)
        << QString::number(address->type) << QString::number(address->frmt);
}

QStringList messageHead(const MessageExchangeValues& v)
{
    // The casts keep only the low bits: errorNumber -1 is written as 65535, prio 257 as 1.
    // bitOffset stays signed, so its default is written as -1.
    return {v.name.left(c_NameSize),
            longText(v.group1),
            v.text,
            QString::number(v.bitOffset),
            QString::number(std::uint16_t(v.errorNumber)),
            QString::number(std::uint8_t(v.prio))};
}

}  // namespace

QStringList exchangeRowDMIB(const DmibExchangeValues& v)
{
    QStringList row{v.name.left(c_NameSize), longText(v.group1), QString::number(v.mode), v.text0, v.text1};
    appendAddress(row, v.address);
    row << longText(v.comment);
    return row;
}

QStringList exchangeRowAMIB(const AmibExchangeValues& v)
{
    QStringList row{v.name.left(c_NameSize), longText(v.group1), QString::number(v.mode),
                    exchangeTypeName(v.type), v.oplaus,          v.uplaus,
                    QString::number(v.decimalSet)};
    appendAddress(row, v.address);
    row << longText(v.comment);
    return row;
}

QStringList exchangeRowSMIB(const SmibExchangeValues& v)
{
    QStringList row{v.name.left(c_NameSize), longText(v.group1), QString::number(v.mode), longText(v.defStr),
                    QString::number(v.length)};
    appendAddress(row, v.address);
    row << longText(v.comment);
    return row;
}

QStringList exchangeRowERRORMSG(const MessageExchangeValues& v)
{
    // Flags follow the columns, not the bit numbers: errorGroup 0x1002 gives "1" under Hupe (bit
    // 1) and Quit (bit 12), "0" under the other eight.
    QStringList row = messageHead(v);
    // Hupe, Lampe, Quit, Printer, Relais, Disk, Window, MsgCome, MsgGoes, MsgQuit
    for (int bit : {1, 2, 12, 0, 5, 4, 8, 3, 6, 7})
        row << flag(v.errorGroup, bit);
    row << longText(v.comment);
    return row;
}

QStringList exchangeRowSTATUSMSG(const MessageExchangeValues& v)
{
    // Bits of errorGroup without a column on this sheet are dropped.
    QStringList row = messageHead(v);
    // Printer, Window, MsgCome, MsgGoes
    for (int bit : {0, 8, 3, 6})
        row << flag(v.errorGroup, bit);
    row << longText(v.comment);
    return row;
}

QString exchangeTypeName(int typeCode)
{
    switch (typeCode) {
    // Codes 0 and 1 share a name, so the cell text alone cannot tell them apart.
    case 0:
    case 1: return QStringLiteral("Integer");
    case 2: return QStringLiteral("Unsigned Integer");
    case 3: return QStringLiteral("Long Integer");
    case 4: return QStringLiteral("Unsigned Long Integer");
    case 11: return QStringLiteral("Float");
    case 12: return QStringLiteral("Double");
    default: return {};
    }
}

QString exchangeLimitText(const QString& storedLimit, const std::function<QString(std::int32_t id)>& analogName)
{
    if (storedLimit.startsWith(u'K'))
        return storedLimit.mid(1, c_ConstantSize);
    // "A7" asks analogName for id 7. An empty callback, a non-number such as "Ax", or an id below
    // 1 falls through to the empty cell.
    if (storedLimit.startsWith(u'A') && analogName) {
        bool ok = false;
        const std::int32_t id = storedLimit.mid(1).trimmed().toInt(&ok);
        if (ok && id > 0)
            return analogName(id).left(c_NameSize);
    }
    return {};
}
