/*
 * Splits multibyte text into character codes with a cursor and collects them in a sorted vector
 * without duplicates, which FirstCode and NextCode read through one shared position.
 */
#include "CDBCSCharSet.h"

#include <algorithm>

QByteArray SetDbcsChar(uint16_t code)
{
    QByteArray bytes;
    // Code 0x41 gives one byte; 0x8140 gives 0x81, 0x40.
    if (code >> 8)
        bytes.append(char(code >> 8));
    bytes.append(char(code & 0xFF));
    return bytes;
}

uint16_t CDbcsCursor::GetFirst()
{
    m_at = 0;
    m_width = 0;
    return GetNext();
}

uint16_t CDbcsCursor::GetNext()
{
    m_at += m_width;
    if (m_at >= m_text.size()) {
        m_width = 0;
        return 0;
    }
    const auto lead = uint8_t(m_text[m_at]);
    if (lead >= 0x81 && lead <= 0xFE && m_at + 1 < m_text.size() && uint8_t(m_text[m_at + 1]) >= 0x30) {
        m_width = 2;
        return MakeDbcsCode(uint8_t(m_text[m_at + 1]), lead);
    }
    m_width = 1;
    return lead;
}

int CDBCSCharSet::AddCode(uint16_t code)
{
    const auto at = std::lower_bound(m_codes.begin(), m_codes.end(), code);
    if (at != m_codes.end() && *at == code)
        return 0;
    m_codes.insert(at, code);
    return 1;
}

int CDBCSCharSet::AddString(const QByteArray& text)
{
    int added = 0;
    CDbcsCursor cursor(text);
    // The loop ends on width, not on the code: a zero byte inside the text yields code 0 with
    // width 1 and must not cut the walk short.
    for (uint16_t code = cursor.GetFirst(); cursor.width() > 0; code = cursor.GetNext())
        added += AddCode(code);
    return added;
}

uint16_t CDBCSCharSet::FirstCode()
{
    m_cursor = 0;
    return NextCode();
}

uint16_t CDBCSCharSet::NextCode() { return m_cursor < m_codes.size() ? m_codes[m_cursor++] : 0; }
