/*
 * Settles which protocol a driver speaks and keeps the codes of the driver lines in the area
 * trailer. The slot of a code depends on the special codes seen in earlier calls, so one object
 * must receive the drivers of a run in rising number.
 */
#include "DriverLines.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int GenericType = 100;
constexpr int GenericUserType = 1100;

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int EffectiveProtocolType(int protocolType, const QString& comment)
{
    if (protocolType != GenericType && protocolType != GenericUserType)
        return protocolType;
    QString text = comment;
    // The cut runs from the first '<' to the last '>', so text between two bracketed parts goes
    // too.
    const qsizetype open = text.indexOf(u'<');
    const qsizetype close = text.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    for (qsizetype i = 0; i < text.size();) {
        if (!asciiDigit(text[i])) {
            ++i;
            continue;
        }
        long long value = 0;
        for (; i < text.size() && asciiDigit(text[i]); ++i)
            value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
        // Smaller numbers are passed over: "COM 2, type 1190" gives 1190. The cap at INT_MAX keeps
        // a long run of digits from overflowing.
        if (value > GenericType)
            return int(value);
    }
    return protocolType;
}

DriverLineCodes::DriverLineCodes(AreaTrailer& trailer) : m_trailer(trailer)
{
    m_trailer[CountByte] = 0;
    for (int slot = 0; slot < Lines; ++slot)
        put(slot, 0);
}

DriverLineCodes::Placed DriverLineCodes::add(int number, int code)
{
    const bool anySpecial = m_seen19 || m_seen24 || m_seen119;
    // Special codes seen earlier take up no number of their own. With 19 as driver 0 and 5 as
    // driver 1, the 5 goes to slot 0 and the 19 moves to slot 1.
    int slot = number - (anySpecial ? 1 : 0) - (m_seen19 && m_seen119 ? 1 : 0);
    slot = std::clamp(slot, 0, Lines - 1);
    const int previous = slot > 0 ? entry(slot - 1) : code;
    bool* seen = code == 19 ? &m_seen19 : code == 24 ? &m_seen24 : code == 119 ? &m_seen119 : nullptr;
    if (seen) {
        if (!*seen) {
            *seen = true;
            put(slot, code);
        }
    } else {
        if (m_seen24)
            put(slot + 1, 24);
        if (m_seen19)
            put(slot + 1, 19);
        if (m_seen119)
            put(slot + (m_seen19 ? 2 : 1), 119);
        put(slot, code);
    }
    // Counts every driver, also a repeated special code that wrote no entry.
    ++m_trailer[CountByte];
    return {seen == nullptr, slot, previous};
}

void DriverLineCodes::put(int slot, int code)
{
    // The trailer holds four entries; nothing is written past it.
    if (slot >= 0 && slot < Lines)
        m_trailer[size_t(FirstEntry + 4 * slot)] = uint8_t(code);
}
