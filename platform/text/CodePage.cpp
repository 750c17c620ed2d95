/*
 * Converts text between UTF-16 and a code page by one of four routes: Qt for UTF-8, lookup tables
 * for single-byte pages, iconv for double-byte pages and Latin-1 for the rest. decode() and
 * encode() choose the route in that same order. The iconv route passes through UTF-8 in both
 * directions and shares runIconv(), whose callback decides what replaces a bad sequence. encode()
 * sets *lossless to true once, and the helpers only ever lower it.
 */
#include "CodePage.h"

#include "SingleByteTables.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace codepage {

namespace {

using detail::SingleByteTable;
using detail::singleByteTables;

constexpr std::size_t TableCount = std::size(singleByteTables);

// Sorts a copy of the page numbers at compile time, so the tables themselves may stand in any
// order.
constexpr std::array<int, TableCount> pageNumbers()
{
    std::array<int, TableCount> pages{};
    for (std::size_t i = 0; i < TableCount; ++i)
        pages[i] = singleByteTables[i].codePage;
    std::sort(pages.begin(), pages.end());
    return pages;
}
constexpr std::array<int, TableCount> SingleBytePages = pageNumbers();

// The pointer leads into singleByteTables itself, not to a copy; reverseTable() needs that to work
// out the index.
const SingleByteTable* findTable(int codePage)
{
    for (const SingleByteTable& t : singleByteTables)
        if (t.codePage == codePage)
            return &t;
    return nullptr;
}

// Unicode -> byte for one table, built on first use; the first 256 code points also by
// index (-1 where the table has no byte), as most text is made of them.
struct ReverseTable {
    QHash<char16_t, char> map;
    std::array<int16_t, 256> low;
};

// The first call builds the reverse of every table, once even when threads race, as the static's
// initialisation is guarded. The argument must be an element of singleByteTables, because its
// address gives the index.
const ReverseTable& reverseTable(const SingleByteTable& table)
{
    static const auto all = [] {
        std::array<ReverseTable, TableCount> tables;
        for (std::size_t i = 0; i < TableCount; ++i) {
            QHash<char16_t, char>& map = tables[i].map;
            map.reserve(256);
            // insert() replaces, so if two bytes stood for the same character, the higher byte
            // would be the one written.
            for (int b = 0; b < 256; ++b)
                map.insert(singleByteTables[i].unicode[b], char(b));
            for (int c = 0; c < 256; ++c) {
                // The step through uint8_t keeps byte 0xE9 at 233. As a signed char it would be
                // -23 and pass for "no byte".
                const auto it = map.constFind(char16_t(c));
                tables[i].low[std::size_t(c)] = it == map.constEnd() ? int16_t(-1) : int16_t(uint8_t(*it));
            }
        }
        return tables;
    }();
    return all[std::size_t(&table - singleByteTables)];
}

// Also serves as the list of double-byte pages: isDoubleByte() tests for null. The result must be
// checked before it goes to iconv_open().
const char* iconvName(int codePage)
{
    switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "CP1361";
    default: return nullptr;
    }
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open() signals failure with -1 cast to iconv_t, not with null.
    bool ok() const { return m_cd != iconv_t(-1); }
    iconv_t handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Runs iconv over the whole input. On a sequence it cannot take, onBad(out, used, inLeft,
// at, error) may append a stand-in and returns how many input bytes to skip.
template <typename OnBad>
QByteArray runIconv(iconv_t cd, QByteArrayView input, std::size_t outGuess, OnBad onBad)
{
    // outGuess is only a starting size. The 16 extra bytes keep the buffer from being empty, as
    // doubling a size of 0 would never make room.
    QByteArray out(qsizetype(outGuess + 16), Qt::Uninitialized);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = std::size_t(input.size());
    std::size_t used = 0;
    bool flushing = false;
    for (;;) {
        // Worked out afresh in each round, because a resize here or in onBad may have moved the
        // buffer.
        char* dst = out.data() + used;
        std::size_t dstLeft = std::size_t(out.size()) - used;
        const std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                                       : iconv(cd, &in, &inLeft, &dst, &dstLeft);
        // Saved at once, before another call can change errno.
        const int error = errno;
        used = std::size_t(dst - out.data());
        if (r != std::size_t(-1)) {
            if (flushing)
                break;
            flushing = true;  // all input taken; write out any pending shift state
            continue;
        }
        // iconv has already moved in and inLeft past what it converted, so the next round carries
        // on from there.
        if (error == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        if (flushing || inLeft == 0)
            break;
        // At least one byte, so the loop always advances, and at most inLeft, so it cannot run
        // past the input.
        const std::size_t skip = std::min(inLeft, std::max<std::size_t>(1, onBad(out, used, inLeft, in, error)));
        in += skip;
        inLeft -= skip;
        // Puts the converter back in its initial state, so the broken sequence does not affect the
        // next character.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(qsizetype(used));
    return out;
}

void appendRaw(QByteArray& out, std::size_t& used, QByteArrayView piece)
{
    if (std::size_t(out.size()) < used + std::size_t(piece.size()))
        out.resize(qsizetype(used + std::size_t(piece.size())) * 2);
    std::copy(piece.begin(), piece.end(), out.data() + used);
    used += std::size_t(piece.size());
}

QString decodeDoubleByte(QByteArrayView bytes, int codePage)
{
    Iconv cd("UTF-8", iconvName(codePage));
    if (!cd.ok())
        return QString::fromLatin1(bytes);
    const QByteArray utf8 = runIconv(cd.handle(), bytes, std::size_t(bytes.size()) * 3,
                                     [](QByteArray& out, std::size_t& used, std::size_t inLeft, const char*, int error) {
                                         // Errors other than EINVAL skip a single byte, so an
                                         // invalid byte before 'A' gives U+FFFD and the 'A' is
                                         // still read.
                                         appendRaw(out, used, "\xEF\xBF\xBD");  // U+FFFD
                                         // EINVAL: a lead byte cut off at the end.
                                         return error == EINVAL ? inLeft : std::size_t(1);
                                     });
    return QString::fromUtf8(utf8);
}

// Length of a UTF-8 sequence by its first byte: 0xC3 gives 2, 0xE2 gives 3. A byte that cannot
// start a sequence counts as 1.
std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

QByteArray encodeDoubleByte(QStringView text, int codePage, bool* lossless)
{
    Iconv cd(iconvName(codePage), "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    if (!cd.ok()) {
        if (lossless)
            *lossless = false;
        return QByteArray(utf8.size(), '?');
    }
    return runIconv(cd.handle(), utf8, std::size_t(utf8.size()),
                    [lossless](QByteArray& out, std::size_t& used, std::size_t inLeft, const char* at, int) {
                        appendRaw(out, used, "?");
                        if (lossless)
                            *lossless = false;
                        // Skipping the whole character gives one '?' for it. '€' is three bytes in
                        // UTF-8 and would otherwise leave three.
                        return std::min(inLeft, utf8Length(static_cast<unsigned char>(*at)));
                    });
}

QString decodeSingleByte(QByteArrayView bytes, const SingleByteTable& table)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    // Each byte gives exactly one UTF-16 unit, hence the fixed size of out. The unsigned cast
    // keeps bytes from 0x80 up from becoming negative indexes.
    for (char b : bytes)
        *dst++ = QChar(table.unicode[static_cast<unsigned char>(b)]);
    return out;
}

// A letter with marks as a composed head plus trailing combining marks, splitting off as
// few marks as the page needs (1258 holds "ê" and a combining acute, not "ế").
// Empty when no split fits the page.
QByteArray encodeDecomposed(QStringView character, const QHash<char16_t, char>& map)
{
    const QString decomposed = character.toString().normalized(QString::NormalizationForm_D);
    // "ế" decomposes into e, circumflex and acute. One mark split off gives "ê" plus acute; if the
    // page lacks "ê", two marks give the bare e plus both. The loop stops while the base letter is
    // left, so a character that does not decompose never enters it.
    for (qsizetype marks = 1; marks < decomposed.size(); ++marks) {
        const QString candidate = decomposed.left(decomposed.size() - marks).normalized(QString::NormalizationForm_C)
                                  + decomposed.right(marks);
        QByteArray bytes;
        for (QChar p : candidate) {
            const auto it = map.constFind(p.unicode());
            if (it == map.constEnd()) {
                // Bytes of the pieces found so far must go, or the partial result would be taken
                // for a fit.
                bytes.clear();
                break;
            }
            bytes.append(*it);
        }
        if (!bytes.isEmpty())
            return bytes;
    }
    return {};
}

// Tries the cheapest way first: the array for code points below 256, then the hash, then a
// decomposition, and last '?'.
QByteArray encodeSingleByte(QStringView text, const SingleByteTable& table, bool* lossless)
{
    const ReverseTable& reverse = reverseTable(table);
    const QHash<char16_t, char>& map = reverse.map;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 256 && reverse.low[c] >= 0) {
            out.append(char(reverse.low[c]));
            continue;
        }
        if (auto it = map.constFind(c); it != map.constEnd()) {
            out.append(*it);
            continue;
        }
        // A surrogate pair is handled as one character and yields one '?', with the low half
        // skipped below. A lone half is replaced by itself.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QByteArray split = encodeDecomposed(text.mid(i, pair ? 2 : 1), map);
        if (!split.isEmpty()) {
            out.append(split);
        } else {
            out.append('?');
            if (lossless)
                *lossless = false;
        }
        if (pair)
            ++i;
    }
    return out;
}

}  // namespace

std::span<const int> singleBytePages() { return SingleBytePages; }

bool isSingleByte(int codePage) { return findTable(codePage) != nullptr; }

bool isDoubleByte(int codePage) { return iconvName(codePage) != nullptr; }

// Knowing the name of a double-byte page is not enough; a converter is opened as a trial, since
// the system's iconv may lack that page.
bool isSupported(int codePage)
{
    if (codePage == Utf8 || isSingleByte(codePage))
        return true;
    if (!isDoubleByte(codePage))
        return false;
    return Iconv("UTF-8", iconvName(codePage)).ok();
}

QString decode(QByteArrayView bytes, int codePage)
{
    if (codePage == Utf8)
        return QString::fromUtf8(bytes);
    if (const SingleByteTable* table = findTable(codePage))
        return decodeSingleByte(bytes, *table);
    if (isDoubleByte(codePage))
        return decodeDoubleByte(bytes, codePage);
    return QString::fromLatin1(bytes);
}

QByteArray encode(QStringView text, int codePage, bool* lossless)
{
    if (lossless)
        *lossless = true;
    if (codePage == Utf8)
        return text.toUtf8();
    if (const SingleByteTable* table = findTable(codePage))
        return encodeSingleByte(text, *table, lossless);
    if (isDoubleByte(codePage))
        return encodeDoubleByte(text, codePage, lossless);
    // Counterpart of the Latin-1 reading in decode(): code points up to 0xFF become the byte of
    // the same value.
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF) {
            out.append('?');
            if (lossless)
                *lossless = false;
        } else {
            out.append(char(c.unicode()));
        }
    }
    return out;
}

}  // namespace codepage
