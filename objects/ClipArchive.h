#pragma once
// The archive the clipboard payload travels in: little-endian integers, counts with the
// 0xFFFF escape and length-prefixed strings, as the object arrays of the payload are
// written. The reader trusts nothing: every length is bounded by the bytes left, and the
// first failure leaves it failed (later reads give zeros and empty strings).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <utility>

class ClipArchiveWriter {
public:
    // What was written so far.
    const QByteArray& bytes() const
    {
        if (m_bytes.size() != m_size)
            m_bytes.resize(m_size);
        return m_bytes;
    }

    void writeU8(quint8 value) { *extend(1) = char(value); }
    void writeI16(qint16 value) { writeU16(quint16(value)); }
    void writeU16(quint16 value);
    void writeI32(qint32 value) { writeU32(quint32(value)); }
    void writeU32(quint32 value);
    // 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
    void writeCount(quint32 count);
    // UTF-8; the prefix counts bytes: one byte below 255, else 0xFF and 16 bits below
    // 0xFFFE, else 0xFF, 0xFFFF and 32 bits.
    void writeString(QStringView text);
    // Bytes another writer wrote, as they are.
    void writeBytes(QByteArrayView bytes);
    // Puts 32 bits over four bytes written before at that offset (a count known only later).
    void overwriteU32(qsizetype at, quint32 value);
    // Room for bytes in all, taken at once. Fresh pages cost a fault each when first
    // written, and a copy of many objects writes megabytes: large room asks the system for
    // large pages.
    void reserve(qsizetype bytes);

private:
    // Room for n more bytes at the end. A copy writes megabytes in small pieces: the array
    // is sized a stretch ahead, and a piece within it costs no call.
    char* extend(qsizetype n)
    {
        const qsizetype at = m_size;
        if (m_bytes.size() - at < n)
            sizeAhead(n);
        m_size = at + n;
        return m_bytes.data() + at;
    }
    void sizeAhead(qsizetype n);
    void writeStringLength(quint32 n);

    // Sized ahead of what was written (m_size) while writing; bytes() cuts it.
    mutable QByteArray m_bytes;
    qsizetype m_size = 0;
};

class ClipArchiveReader {
public:
    explicit ClipArchiveReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    bool failed() const { return m_failed; }
    // Why the first failure happened; empty while none did.
    const QString& problem() const { return m_problem; }
    qsizetype remaining() const { return m_failed ? 0 : m_bytes.size() - m_pos; }
    bool atEnd() const { return remaining() == 0; }
    // Marks the archive failed (a value that cannot be, found by the caller).
    void fail(const QString& problem);

    quint8 readU8();
    qint16 readI16() { return qint16(readU16()); }
    quint16 readU16();
    qint32 readI32() { return qint32(readU32()); }
    quint32 readU32();
    // A count of items that take at least minItemSize bytes each: more than the bytes
    // left can hold fails the archive.
    quint32 readCount(int minItemSize);
    QString readString();
    // The same string's UTF-8 bytes, left where they are: valid while the reader lives.
    // Null after a failure, as readString() gives a null string then.
    QByteArrayView readStringBytes();

private:
    bool take(qsizetype n, const char** data);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_failed = false;
    QString m_problem;
};
