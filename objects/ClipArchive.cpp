#include "ClipArchive.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>

namespace {

constexpr quintptr LargePage = quintptr(2) << 20;

// A hint only: a system without large pages pages as before.
void adviseLargePages(const char* data, qsizetype size)
{
    if (size < qsizetype(LargePage))
        return;
    const quintptr start = reinterpret_cast<quintptr>(data) & ~(LargePage - 1);
    const quintptr end = (reinterpret_cast<quintptr>(data) + quintptr(size) + LargePage - 1) & ~(LargePage - 1);
    ::madvise(reinterpret_cast<void*>(start), std::size_t(end - start), MADV_HUGEPAGE);
}

}  // namespace

void ClipArchiveWriter::reserve(qsizetype bytes)
{
    if (bytes <= m_bytes.capacity())
        return;
    m_bytes.reserve(bytes);
    adviseLargePages(m_bytes.constData(), m_bytes.capacity());
}

void ClipArchiveWriter::sizeAhead(qsizetype n)
{
    // Not to the end of the room: sizing writes the byte after the end, and a page touched
    // far ahead may never be needed. resize() grows the array in place where it can, where
    // append() would move it whole each time.
    constexpr qsizetype Stretch = 64 * 1024;
    const qsizetype needed = m_size + n;
    m_bytes.resize(std::max(needed, std::min(m_bytes.capacity(), needed + Stretch)));
}

void ClipArchiveWriter::writeU16(quint16 value) { qToLittleEndian(value, extend(2)); }

void ClipArchiveWriter::writeU32(quint32 value) { qToLittleEndian(value, extend(4)); }

void ClipArchiveWriter::writeBytes(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const char* end = m_bytes.constData() + m_size;
    // Bytes of this writer itself would move as it grows.
    if (bytes.data() >= m_bytes.constData() && bytes.data() < end) {
        writeBytes(bytes.toByteArray());
        return;
    }
    std::memcpy(extend(bytes.size()), bytes.data(), std::size_t(bytes.size()));
}

void ClipArchiveWriter::overwriteU32(qsizetype at, quint32 value)
{
    qToLittleEndian(value, m_bytes.data() + at);
}

void ClipArchiveWriter::writeCount(quint32 count)
{
    if (count < 0xFFFF) {
        writeU16(quint16(count));
    } else {
        writeU16(0xFFFF);
        writeU32(count);
    }
}

void ClipArchiveWriter::writeStringLength(quint32 n)
{
    if (n < 255) {
        writeU8(quint8(n));
    } else {
        writeU8(0xFF);
        if (n < 0xFFFE) {
            writeU16(quint16(n));
        } else {
            writeU16(0xFFFF);
            writeU32(n);
        }
    }
}

void ClipArchiveWriter::writeString(QStringView text)
{
    // Most texts are ASCII: their bytes go straight in, in one pass that also finds out
    // whether they were; any other text is written again as UTF-8.
    const qsizetype start = m_size;
    const qsizetype n = text.size();
    writeStringLength(quint32(n));
    char* out = extend(n);
    const char16_t* in = text.utf16();
    char16_t seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        seen |= in[i];
        out[i] = char(in[i]);
    }
    if (seen < 0x80)
        return;
    m_size = start;
    const QByteArray utf8 = text.toUtf8();
    writeStringLength(quint32(utf8.size()));
    writeBytes(utf8);
}

void ClipArchiveReader::fail(const QString& problem)
{
    if (m_failed)
        return;
    m_failed = true;
    m_problem = problem;
}

bool ClipArchiveReader::take(qsizetype n, const char** data)
{
    if (m_failed)
        return false;
    if (n < 0 || n > m_bytes.size() - m_pos) {
        fail(QStringLiteral("the data ends at byte %1 where %2 more bytes were expected").arg(m_pos).arg(n));
        return false;
    }
    *data = m_bytes.constData() + m_pos;
    m_pos += n;
    return true;
}

quint8 ClipArchiveReader::readU8()
{
    const char* p = nullptr;
    return take(1, &p) ? quint8(*p) : 0;
}

quint16 ClipArchiveReader::readU16()
{
    const char* p = nullptr;
    return take(2, &p) ? qFromLittleEndian<quint16>(p) : 0;
}

quint32 ClipArchiveReader::readU32()
{
    const char* p = nullptr;
    return take(4, &p) ? qFromLittleEndian<quint32>(p) : 0;
}

quint32 ClipArchiveReader::readCount(int minItemSize)
{
    const qsizetype at = m_pos;
    quint32 count = readU16();
    if (count == 0xFFFF)
        count = readU32();
    if (m_failed)
        return 0;
    if (minItemSize > 0 && qint64(count) > qint64(remaining()) / minItemSize) {
        fail(QStringLiteral("the count %1 at byte %2 exceeds the data").arg(count).arg(at));
        return 0;
    }
    return count;
}

QString ClipArchiveReader::readString()
{
    return QString::fromUtf8(readStringBytes());
}

QByteArrayView ClipArchiveReader::readStringBytes()
{
    const qsizetype at = m_pos;
    quint32 n = readU8();
    if (n == 0xFF) {
        n = readU16();
        if (n == 0xFFFE) {
            // A marker of wide strings, which this payload never carries.
            fail(QStringLiteral("unexpected string form at byte %1").arg(at));
            return {};
        }
        if (n == 0xFFFF)
            n = readU32();
    }
    if (m_failed)
        return {};
    if (qint64(n) > qint64(remaining())) {
        fail(QStringLiteral("the string length %1 at byte %2 exceeds the data").arg(n).arg(at));
        return {};
    }
    const char* p = nullptr;
    take(qsizetype(n), &p);
    return QByteArrayView(p, qsizetype(n));
}
