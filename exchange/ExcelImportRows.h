#pragma once
// The rows of the Excel import: a sheet row as read (cells A to Z by position), and the
// row of each object kind converted from it, with the cell rules the import reads by.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The import's own numbering of the kinds (pages, sheets, rows).
enum class ImportKind { None = 0, ErrorMsg = 1, StatusMsg = 2, Dmib = 3, Amib = 4, Smib = 5 };
inline constexpr std::array<ImportKind, 5> c_ImportKinds = {ImportKind::ErrorMsg, ImportKind::StatusMsg,
                                                            ImportKind::Dmib, ImportKind::Amib, ImportKind::Smib};

// The document's exchange-kind mask: bit 0 digital, 1 analog, 2 string variables,
// 3 error, 4 status messages.
enum ExchangeKindBit : int {
    ExchangeDigital = 0x01,
    ExchangeAnalog = 0x02,
    ExchangeString = 0x04,
    ExchangeErrorMsg = 0x08,
    ExchangeStatusMsg = 0x10,
};
int exchangeKindBit(ImportKind kind);

// One sheet row: cells A to Z, and the row's number in the sheet (1 is the header).
struct svImportRow {
    std::array<QString, 26> cells;
    int sheetRow = 0;
};

struct ImportAddress {
    std::int32_t base = -1;
    std::int32_t offs = -1;
    std::int32_t bit = -1;
    std::int32_t type = -1;
    std::int32_t frmt = -1;
    bool none() const { return base == -1 && offs == -1 && bit == -1 && type == -1 && frmt == -1; }
};

// Error (kind 1) and status (kind 2) messages.
struct svImportMsg {
    QString Name;
    QString Group1;
    QString Text;
    std::int32_t BitOffset = 0;
    std::int16_t ErrorNumber = 0;
    std::uint8_t Prio = 0;
    std::uint16_t Flags = 0;  // the [ErrorGroup] bits of the flag cells
    QString Comment;
};

struct svImportDmib {
    QString Name;
    QString Group1;
    std::uint8_t Mode = 4;
    QString Text_0;
    QString Text_1;
    ImportAddress Address;
    QString Comment;
};

struct svImportAmib {
    QString Name;
    QString Group1;
    std::uint8_t Mode = 4;
    int Type = 1;  // data type code
    int TypeSize = 2;
    QString Oplaus;  // "K<constant>", "A<variable name>" or empty
    QString Uplaus;
    std::uint8_t DecimalSet = 0;
    ImportAddress Address;
    QString Comment;
};

struct svImportSmib {
    QString Name;
    QString Group1;
    std::uint8_t Mode = 4;
    QString DefStr;
    std::uint8_t Length = 20;
    ImportAddress Address;
    QString Comment;
};

// The decimal value of the leading digits after blanks and a sign; 0 for none.
std::int64_t importNumber(const QString& cell);
// The address rule: five empty cells give -1 everywhere, otherwise each cell's number.
ImportAddress importAddress(const QString& base, const QString& offs, const QString& bit, const QString& type,
                            const QString& frmt);
// A limit cell as stored: "K" before a constant, "A" before a variable's name, cut to 31.
QString importLimit(const QString& cell);

struct ImportDataType {
    int code;
    int size;
    unsigned textId;
};
ImportDataType ParseDataType(const QString& text);

svImportMsg importErrorMsgRow(const svImportRow& row);
svImportMsg importStatusMsgRow(const svImportRow& row);
svImportDmib importDmibRow(const svImportRow& row);
svImportAmib importAmibRow(const svImportRow& row);
svImportSmib importSmibRow(const svImportRow& row);

// Sheet names as the wizard shows them and back: "'My Sheet'$" <-> "My Sheet".
QString SheetDisplayName(const QString& tableName);
QString SheetTableName(const QString& displayName);
