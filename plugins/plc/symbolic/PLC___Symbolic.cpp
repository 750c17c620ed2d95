// The symbolic TCP protocols: type texts to sizes and formats for the controller symbol
// import, and the check which variable kind a symbol may become.
#include "SchemaStations.h"
#include "plc_api.h"

#include <QRegularExpression>

#define SYMBOLIC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr int Types[] = {1440, 1441};
constexpr int TypeCount = 2;
// [PcType] of the variable kinds.
constexpr int DigitalPc = 1, AnalogPc = 2, StringPc = 4;
}  // namespace

SYMBOLIC_EXPORT const char* ModuleVersion() { return "2.0.0"; }

SYMBOLIC_EXPORT int AttachHost(HostLookupFn) { return 0; }

SYMBOLIC_EXPORT void GetDllVersion(QString* description, QString* version)
{
    if (description)
        *description = QStringLiteral("Symbolic TCP");
    if (version)
        *version = QStringLiteral("2.0.0");
}

SYMBOLIC_EXPORT int GetProtocolName(int index, QString* name)
{
    if (index < 0 || index >= TypeCount || !name)
        return -1;
    *name = index == 0 ? QStringLiteral("Symbolic TCP") : QStringLiteral("Symbolic TCP redundant");
    return Types[index];
}

SYMBOLIC_EXPORT int GetPageIndex(int protocolType)
{
    for (int i = 0; i < TypeCount; ++i)
        if (Types[i] == protocolType)
            return i;
    return -1;
}

// Question -15, the driver-file kind: 2, the panel's own TCP stack serves the line and no
// driver file is needed, so the line goes together with any other. Nothing else is answered.
SYMBOLIC_EXPORT int GetPlcAnswer(int code, void* data)
{
    if (code != -15)
        return 0;
    if (auto* kind = static_cast<qint32*>(data))
        *kind = 2;
    return 1;
}

SYMBOLIC_EXPORT void GetPcInfo(int, svPC* pc, sVpcTemp*, QString* text)
{
    if (pc && text)
        *text = QStringLiteral("%1.%2").arg(pc->Adr_Base).arg(pc->Adr_Offs);
}

// Size in bytes of the type text, -1 when unknown; the format code through format. An
// empty text (a carried-over symbol) keeps the format and sizes it.
SYMBOLIC_EXPORT int GetVarFormatInfo(const QString* typeText, uint8_t*, int32_t* format)
{
    struct Known {
        const char* name;
        int format;
        int size;
    };
    static constexpr Known known[] = {{"BOOL", 1, 1}, {"BYTE", 2, 1}, {"INT", 3, 2},  {"WORD", 4, 2},
                                      {"DINT", 5, 4}, {"DWORD", 6, 4}, {"REAL", 7, 4}};
    const QString text = typeText ? typeText->trimmed().toUpper() : QString();
    if (text.isEmpty() && format) {
        for (const Known& k : known)
            if (k.format == *format)
                return k.size;
        return -1;
    }
    for (const Known& k : known) {
        if (text == QLatin1String(k.name)) {
            if (format)
                *format = k.format;
            return k.size;
        }
    }
    static const QRegularExpression string(QStringLiteral("^STRING\\[(\\d{1,3})\\]$"));
    const QRegularExpressionMatch m = string.match(text);
    if (m.hasMatch()) {
        if (format)
            *format = 8;
        return m.captured(1).toInt();
    }
    return -1;
}

// Whether the prepared variable suits its kind: digital 1 byte, analog 2 or 4, string longer.
SYMBOLIC_EXPORT bool IsValid(svPC* pc)
{
    if (!pc)
        return false;
    switch (pc->PcType) {
    case DigitalPc: return pc->Length == 1;
    case AnalogPc: return pc->Length == 2 || pc->Length == 4;
    case StringPc: return pc->Length > 4;
    default: return false;
    }
}
