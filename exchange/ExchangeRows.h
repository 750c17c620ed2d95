#pragma once
// The text of every cell of an exchange-workbook row, built from an object's values.
// The values come already looked up: the project record layer (state and message
// texts in the current language, the PLC connection, limit variables) fills these
// structs; the row functions only decide the cell forms.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The five address fields of a PLC connection.
struct ExchangeAddress {
    std::int32_t base = 0;
    std::int32_t offs = 0;
    std::int32_t bit = 0;
    std::int32_t type = 0;
    std::int32_t frmt = 0;
};

struct DmibExchangeValues {
    QString name;
    QString group1;
    std::uint8_t mode = 0;
    QString text0; // state texts in the current language; empty without reference or row
    QString text1;
    std::optional<ExchangeAddress> address; // none without PLC connection or its row
    QString comment;
};

struct AmibExchangeValues {
    QString name;
    QString group1;
    std::uint8_t mode = 0;
    int type = 0;   // data type code
    QString oplaus; // limit cells as exchangeLimitText gives them
    QString uplaus;
    int decimalSet = 0;
    std::optional<ExchangeAddress> address;
    QString comment;
};

struct SmibExchangeValues {
    QString name;
    QString group1;
    std::uint8_t mode = 0;
    QString defStr;
    unsigned length = 0;
    std::optional<ExchangeAddress> address;
    QString comment;
};

// An error or status message.
struct MessageExchangeValues {
    QString name;
    QString group1;
    QString text;
    std::int32_t bitOffset = -1;
    std::int32_t errorNumber = 0; // written as unsigned 16 bits
    std::int32_t prio = 0;        // written as unsigned 8 bits
    std::uint32_t errorGroup = 0; // flag bits
    QString comment;
};

// Rows in the column order of their sheets.
QStringList exchangeRowDMIB(const DmibExchangeValues& values);
QStringList exchangeRowAMIB(const AmibExchangeValues& values);
QStringList exchangeRowSMIB(const SmibExchangeValues& values);
QStringList exchangeRowERRORMSG(const MessageExchangeValues& values);
QStringList exchangeRowSTATUSMSG(const MessageExchangeValues& values);

// "Integer", "Unsigned Integer", ... for a data type code; empty for codes without a name.
QString exchangeTypeName(int typeCode);
// A plausibility limit as stored ("K100" constant, "A7" the analog variable with id 7)
// as its cell: the constant, or the variable's name found through analogName (empty
// when not found); anything else gives an empty cell.
QString exchangeLimitText(const QString& storedLimit, const std::function<QString(std::int32_t id)>& analogName);
