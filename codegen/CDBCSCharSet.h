#pragma once
// Double-byte characters of the panel's code pages: in a multibyte string a lead byte
// 0x81 to 0xFE followed by a byte of 0x30 or more is one character, lead * 256 + trail;
// any other byte is a character alone. The character sets of the language fonts are
// sorted sets of such codes.
#include <QByteArray>

#include <cstdint>
#include <vector>

// lead * 256 + trail.
inline uint16_t MakeDbcsCode(uint8_t trail, uint8_t lead) { return uint16_t(lead << 8 | trail); }

// A one-character string of one or two bytes, the lead byte first.
QByteArray SetDbcsChar(uint16_t code);

// Walks a multibyte string character by character.
class CDbcsCursor {
public:
    explicit CDbcsCursor(const QByteArray& text) : m_text(text) {}
    // The first or next character's code; 0 at the end of the string.
    uint16_t GetFirst();
    uint16_t GetNext();
    // Bytes of the string before the character GetFirst or GetNext returned last.
    int position() const { return m_at; }
    // Bytes of that character (1 or 2; 0 at the end).
    int width() const { return m_width; }

private:
    const QByteArray& m_text;
    int m_at = 0;
    int m_width = 0;
};

class CDBCSCharSet {
public:
    // 1 inserted, 0 present already.
    int AddCode(uint16_t code);
    // The number of codes the string added.
    int AddString(const QByteArray& text);
    // Ascending (unsigned); 0 at the end.
    uint16_t FirstCode();
    uint16_t NextCode();
    int GetSize() const { return int(m_codes.size()); }
    const std::vector<uint16_t>& codes() const { return m_codes; }

private:
    std::vector<uint16_t> m_codes;
    size_t m_cursor = 0;
};
