#include "PortTypes.h"

#include "LanguagePack.h"

#include <QStringList>

namespace {
constexpr unsigned TextNoPort = 72;
constexpr unsigned TextPortNames = 10011;
constexpr int FirstPortCode = 30;
constexpr int LastPortCode = 48;
constexpr int NoPortCode = 49;
}  // namespace

extern "C" int g_GetPortType(int portCode)
{
    if (portCode >= 30 && portCode <= 37)
        return portCode - 29;
    if (portCode >= 40 && portCode <= 43)
        return 500 + portCode - 40;
    if (portCode >= 45 && portCode <= 48)
        return 600 + portCode - 45;
    switch (portCode) {
    case 38: return 100;
    case 39: return 101;
    case 44: return 200;
    default: return 0;
    }
}

extern "C" int g_GetPortName(int portType, QString* name)
{
    QString found;
    int code = NoPortCode;
    if (portType == 0) {
        found = loadText(TextNoPort);
        code = 0;
    } else {
        // The first item names the list; each port name after it is ended by a comma, so
        // a last item without one is not a name.
        const QStringList items = loadText(TextPortNames).split(QLatin1Char(','));
        for (int c = FirstPortCode; c <= LastPortCode; ++c) {
            const qsizetype item = c - FirstPortCode + 1;
            if (item + 1 >= items.size())
                break;
            if (g_GetPortType(c) == portType) {
                found = items[item];
                code = c;
                break;
            }
        }
    }
    if (name)
        *name = found;
    return code;
}
