/*
 * Answers numbered requests from the host. NetrunPlcAnswer treats data as the type that belongs to
 * the code, fills it in and returns 1, or returns 0 for a code it does not handle. Two codes
 * convert between address text and the fields of svPC, and both directions share one keyword
 * table. Other functions format an address for display, fill in a driver record's connection
 * defaults, and keep option bits in its parity and stop-bit texts, where reader and writer must
 * agree on the bit positions.
 */
#include "NetrunAnswers.h"

#include "CInitStationEx.h"
#include "LanguagePack.h"
#include "PluginSkeleton.h"
#include "ProgramSettings.h"
#include "SchemaStations.h"
#include "plc_api.h"

#include <array>

namespace {

// The station page's elements in their order, with the display option bytes of protocol 1007.
constexpr quint8 StationElements[] = {3, 3, 0, 3, 3, 3, 7, 3, 0, 0, 0, 0, 0, 3};

// Keywords are in capitals because the parser searches upper-cased text. None may be contained in
// another, since the search takes the first occurrence anywhere.
struct AddressKey {
    const char* keyword;
    qint32 svPC::*field;
    const char* format;
};
// The order here is the order in which NetrunMakeAddress writes the parts.
constexpr AddressKey AddressKeys[] = {
    {"TYPE", &svPC::Adr_Type, "Type %1 "},         {"BASE", &svPC::Adr_Base, "Base %1 "},
    {"OFFS", &svPC::Adr_Offs, "Offs %1 "},         {"FRMT", &svPC::Adr_Frmt, "Frmt %1 "},
    {"BIT", &svPC::Adr_Bit, "Bit %1 "},            {"TRIG", &svPC::Adr_Trig_Bit, "Trig %1 "},
    {"EXT1", &svPC::Adr_Ext1, "Ext1 %1 "},         {"EXT2", &svPC::Adr_Ext2, "Ext2 %1 "},
};

// The decimal number at the start, leading blanks skipped, as the C library reads it.
qint32 leadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    // The bound stops the loop before value can overflow 64 bits; digits after that point are
    // ignored.
    for (; i < text.size() && text[i].isDigit() && value < (qint64(1) << 40); ++i)
        value = value * 10 + text[i].digitValue();
    // The low 32 bits are kept, so "4294967297" gives 1.
    return qint32(quint32(quint64(negative ? -value : value)));
}

std::array<int, 4> hostAddress(const char* name, std::array<int, 4> fallback)
{
    auto fn = hostCallback<int (*)(unsigned char*, unsigned char*, unsigned char*, unsigned char*)>(name);
    unsigned char b[4] = {};
    // The fallback applies both when the host lacks the function and when the function returns 0.
    if (fn && fn(&b[0], &b[1], &b[2], &b[3]) != 0)
        return {b[0], b[1], b[2], b[3]};
    return fallback;
}

QString kText(qint32 value)
{
    return QStringLiteral("K%1").arg(value);
}

}  // namespace

QString NetrunProtocolName(int protocolType)
{
    return protocolType == ServaneProtocolType ? loadText(1816) : QStringLiteral("TCP ") + loadText(100);
}

int NetrunGetProtocolName(int protocolType, int index, QString* name)
{
    if (index != 0)
        return -1;
    // The name is optional: a caller may pass null and still get the protocol type back. Any index
    // but 0 gives -1.
    if (name)
        *name = NetrunProtocolName(protocolType);
    return protocolType;
}

int NetrunPlcAnswer(int code, void* data)
{
    if ((code >= 1 && code <= 12) || (code >= 14 && code <= 19) || code == 13) {
        // data must hold at least three values; the first is left as it was.
        if (auto* three = static_cast<qint32*>(data)) {
            three[1] = code == 13 ? 32 : 16;
            three[2] = 1;
        }
        return 1;
    }
    switch (code) {
    case -1: {
        // Without data the kind is 0, which lies outside the accepted range of 600 to 603.
        const qint32 kind = data ? *static_cast<qint32*>(data) : 0;
        return kind >= 600 && kind <= 603 ? 1 : 0;
    }
    case -2: {
        // The cast is unchecked, here and in the other cases: the caller has to pass the type that
        // goes with the code.
        auto* init = static_cast<CInitStationPageClass*>(data);
        if (!init)
            return 0;
        init->SetData(loadText(6015), 1, 1, 0, 0, 255, 0, -1, -2);
        const unsigned modes[] = {51802, 51799, 51800, 51800};
        for (int i = 0; i < 4; ++i)
            init->m_strLabel[i] = loadText(modes[i]);
        for (size_t i = 0; i < std::size(StationElements); ++i)
            init->m_InitStation.m_States[i] = StationElements[i];
        // Taken from the same array as the loop above, so the count follows when an element is
        // added.
        init->m_InitStation.m_nControlCount = quint8(std::size(StationElements));
        init->SetDataIP(127, 0, 0, 254);
        return 1;
    }
    case -3:
        if (auto* pair = static_cast<qint32*>(data)) {
            pair[0] = 0;
            pair[1] = 255;
        }
        return 1;
    case -4:
        // A buffer with no capacity is left alone, as even the terminator needs one character.
        if (auto* buffer = static_cast<sPlcTextBuffer*>(data); buffer && buffer->text && buffer->capacity > 0)
            buffer->text[0] = '\0';
        return 1;
    case -7: case -8: case -9: case -10: case -11: {
        const int offsets[] = {100, 15, 0, 10, 30};
        // -7 - code maps -7 to index 0 and -11 to index 4, so -8 gives "Offs 15". The array must
        // keep the order of the case labels.
        if (auto* text = static_cast<QString*>(data))
            *text = QStringLiteral("Offs %1").arg(offsets[-7 - code]);
        return 1;
    }
    case -12:
        // The address conversions work on the record itself, so without data they answer 0.
        return data ? NetrunParseAddress(*static_cast<svPC*>(data)) : 0;
    case -13:
        return data ? NetrunMakeAddress(*static_cast<svPC*>(data)) : 0;
    case -14:
        // This code writes 16 bits and -15 writes 32; the wider write here would run past the
        // caller's variable.
        if (auto* n = static_cast<qint16*>(data))
            *n = 2;
        return 1;
    case -15:
        if (auto* n = static_cast<qint32*>(data))
            *n = 2;
        return 1;
    default:
        return 0;
    }
}

int NetrunParseAddress(svPC& pc)
{
    const QString text = pc.Comment.toUpper();
    bool anyKeyword = false;
    for (const AddressKey& key : AddressKeys) {
        const QLatin1StringView keyword(key.keyword);
        const qsizetype at = text.indexOf(keyword);
        anyKeyword = anyKeyword || at >= 0;
        const QStringView rest = at >= 0 ? QStringView(text).mid(at) : QStringView();
        // "base 5 offs 100" sets the base to 5 and the offset to 100. A field whose keyword is
        // absent, or has nothing after it, becomes 0, so no old value survives.
        pc.*key.field = rest.size() > keyword.size() ? leadingDecimal(rest.mid(keyword.size())) : 0;
    }
    // A bare number is taken as the offset: "100" gives offset 100, with the other fields already
    // zeroed by the loop.
    if (!anyKeyword)
        pc.Adr_Offs = leadingDecimal(text);
    // The text is consumed; NetrunMakeAddress can rebuild one from the fields.
    pc.Comment.clear();
    return 1;
}

int NetrunMakeAddress(svPC& pc)
{
    QString text;
    for (const AddressKey& key : AddressKeys)
        if (pc.*key.field != 0)
            text += QString::fromLatin1(key.format).arg(pc.*key.field);
    while (text.endsWith(u' '))
        text.chop(1);
    pc.Comment = text;
    return 1;
}

QString NetrunPcInfo(const svPC& pc, const sVpcTemp* context)
{
    // 0xFFFF stands for no station; a station number of -1 becomes the same value through the
    // cast.
    const quint16 number = context ? quint16(context->stationNo) : 0xFFFF;
    QString prefix = number == 0xFFFF ? QString() : QString::number(number) + u' ';
    switch (pc.PcType) {
    case 1: prefix += QStringLiteral("D: "); break;
    case 2: prefix += QStringLiteral("A: "); break;
    case 4: prefix += QStringLiteral("S: "); break;
    case 8: prefix += QStringLiteral("M: "); break;
    // Letter case matters: type 16 shows "a: ", type 2 shows "A: ".
    case 16: prefix += QStringLiteral("a: "); break;
    case 32: prefix += QStringLiteral("B: "); break;
    default: break;
    }
    // -1 means no single bit is addressed, and a missing context counts the same.
    const qint32 bit = context ? context->bitIndex : -1;
    if (bit == -1) {
        QString text = QStringLiteral("%1%2.%3.%4; T%5; F%6; L%7")
                           .arg(prefix)
                           .arg(pc.Adr_Base)
                           .arg(pc.Adr_Offs)
                           .arg(pc.Adr_Bit)
                           .arg(pc.Adr_Type)
                           .arg(pc.Adr_Frmt)
                           .arg(pc.Length);
        if (pc.Adr_Trig_Bit != 0)
            text += QStringLiteral("; TrigBit%1").arg(pc.Adr_Trig_Bit);
        return text;
    }
    // context cannot be null here, since without one bit is -1 and the function has already
    // returned.
    return QStringLiteral("%1%2.%3.%4; L%5; Bit %6")
        .arg(prefix)
        .arg(pc.Adr_Base)
        .arg(pc.Adr_Offs)
        .arg(pc.Adr_Bit)
        .arg(context->arrayLength)
        .arg(bit);
}

void NetrunDriverDefaults(svDRIVER& driver, int protocolType, int keep)
{
    // A nonzero keep leaves the whole record as it is.
    if (keep != 0)
        return;
    driver.ProtocolType = qint16(protocolType);
    driver.ProtocolName = loadText(51533);
    const std::array<int, 4> ip = hostAddress("g_GetDefaultIpAddress", {127, 0, 0, 1});
    const std::array<int, 4> mask = hostAddress("g_GetDefaultSubNetMask", {255, 255, 255, 0});
    // The serial fields are reused: Baudrate carries the IP address and Databits the subnet mask.
    driver.Baudrate = PackIpText(ip[0], ip[1], ip[2], ip[3]);
    driver.BaudrateType = 'K';
    driver.Databits = PackIpText(mask[0], mask[1], mask[2], mask[3]);
    driver.DatabitsType = 'K';
}

qint32 NetrunParameterNumber(const QString& text)
{
    return UnpackIpText(text);
}

ServaneOptions ServaneReadOptions(const svDRIVER& driver)
{
    // Parity holds three flags: a value of 5 means hidePassword and sendToPrinter are set and
    // disconnectedState is not. The backup number is the low byte of Stopbits.
    const quint32 parity = quint32(NetrunParameterNumber(driver.Parity));
    ServaneOptions options;
    options.hidePassword = (parity & 1u) != 0;
    options.disconnectedState = (parity & 2u) != 0;
    options.sendToPrinter = (parity & 4u) != 0;
    options.backup = int(quint32(NetrunParameterNumber(driver.Stopbits)) & 0xFFu);
    return options;
}

void ServaneWriteOptions(svDRIVER& driver, const ServaneOptions& options)
{
    const quint32 stop = quint32(NetrunParameterNumber(driver.Stopbits));
    // The bits above the low byte are kept: a stored 261 with backup 3 becomes "K259". Only the
    // low byte of backup is stored.
    driver.Stopbits = kText(qint32((stop & ~0xFFu) | (quint32(options.backup) & 0xFFu)));
    driver.StopbitsType = 'K';
    quint32 parity = quint32(NetrunParameterNumber(driver.Parity));
    // Each flag replaces its own bit, so the higher bits of the stored number survive: 8 with just
    // hidePassword set becomes 9.
    parity = (parity & ~2u) | (options.disconnectedState ? 2u : 0u);
    parity = (parity & ~1u) | (options.hidePassword ? 1u : 0u);
    parity = (parity & ~4u) | (options.sendToPrinter ? 4u : 0u);
    driver.Parity = kText(qint32(parity));
    driver.ParityType = 'K';
}

bool NetrunMayOfferSaveInvalid()
{
    const QString section = QStringLiteral("Flags"), key = QStringLiteral("SaveInvalidGenDRV");
    if (ProgramSettings::getInt(section, key, 0) == 1)
        return true;
    // Any setting other than 1 is overwritten with "0", so the key exists in the settings after
    // the first call.
    ProgramSettings::writeString(section, key, QStringLiteral("0"));
    return false;
}
