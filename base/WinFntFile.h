#pragma once
// Windows bitmap font files (".fnt", format versions 2.0 and 3.0) as bytes in memory.
// Every offset and length taken from a file is checked against the file's size: a
// corrupt font answers "no glyph" or an error, never reads beyond its bytes.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct BitmapFace;

namespace winfnt {

inline constexpr int Version2 = 0x0200;
inline constexpr int Version3 = 0x0300;
inline constexpr int HeaderSize = 117;      // the fields both versions share
inline constexpr int Version2Table = 118;   // 4-byte entries: width, 16-bit offset
inline constexpr int Version3Table = 148;   // 6-byte entries: width, 32-bit offset
inline constexpr int FaceNameMax = 30;

struct Header {
    std::uint16_t version = 0;
    std::uint32_t fileSize = 0;
    std::uint16_t points = 0;
    std::uint16_t ascent = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint16_t weight = 0;
    std::uint16_t pixelWidth = 0;
    std::uint16_t pixelHeight = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint16_t averageWidth = 0;
    std::uint16_t maximumWidth = 0;
    std::uint8_t firstChar = 0;
    std::uint8_t lastChar = 0;
    std::uint8_t defaultChar = 0;
    std::uint8_t breakChar = 0;
    std::uint32_t faceOffset = 0;
    std::uint32_t bitsOffset = 0;
};

// Little-endian reads that answer false instead of reading past the bytes.
bool readU8(QByteArrayView bytes, qint64 offset, std::uint8_t* value);
bool readU16(QByteArrayView bytes, qint64 offset, std::uint16_t* value);
bool readU32(QByteArrayView bytes, qint64 offset, std::uint32_t* value);

// The header fields of the first 117 bytes; nullopt when there are fewer.
std::optional<Header> parseHeader(QByteArrayView bytes);

// One character's glyph: its width and its rows of pixels, true meaning ink.
struct Glyph {
    int width = 0;
    int height = 0;
    QByteArray pixels;  // width × height, row after row, 0 or 1
    bool pixel(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && pixels[y * width + x]; }
};

// Why a font file was refused.
enum class FntError { None, Truncated, UnknownVersion, BadRange };

class FntFont {
public:
    // Checks the header, the character range and the character table against the bytes.
    static std::optional<FntFont> parse(const QByteArray& bytes, FntError* error = nullptr);

    const Header& header() const { return m_header; }
    // The face name at the header's offset: at most 30 bytes up to the first zero byte.
    QString faceName() const;
    // Width of a Windows code's table entry; -1 outside first..last or past the file.
    int width(int code) const;
    // The glyph of a Windows code, nullopt when the code is outside first..last or its
    // table entry or bytes lie outside the file.
    std::optional<Glyph> glyph(int code) const;

private:
    FntFont() = default;
    bool entry(int code, int* width, std::uint32_t* offset) const;

    QByteArray m_bytes;
    Header m_header;
};

// The face name stored at a header's face offset, empty when it lies outside the bytes.
QString faceNameAt(QByteArrayView bytes, std::uint32_t offset);

// A glyph as a one-bit image, ink colour index 1.
QImage glyphImage(const Glyph& glyph);
// The font as a panel bitmap face named after its face name, its glyphs by Windows code;
// null when the font carries no face name.
std::shared_ptr<BitmapFace> makeBitmapFace(const FntFont& font);

}  // namespace winfnt
