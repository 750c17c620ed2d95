/*
 * Turns a source path and a list of element records into a byte stream and back, and carries that
 * stream over the clipboard as MIME data. The writer and the reader must keep the same field order
 * and the same escape values for long lengths and counts. Reading goes through a bounds-checked
 * cursor into a local list, so the caller's path and list change only once the whole stream has
 * been accepted.
 */
#include "TransferList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <limits>

namespace {

// The clipboard exists only in a program with a user interface.
QClipboard* clipboard()
{
    // The cast gives null for a console application and when no application object exists; both
    // callers handle the null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A forward cursor over the stream. A getter that finds too few bytes returns false and leaves the
// position where it was. It holds a reference, so the byte array must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& data) : m_data(data) {}
    // The sum is 64-bit, so a 32-bit length taken from the stream cannot overflow it.
    bool has(qint64 n) const { return n >= 0 && m_pos + n <= m_data.size(); }
    bool get8(quint8& v)
    {
        if (!has(1))
            return false;
        v = quint8(m_data[m_pos++]);
        return true;
    }
    bool get16(quint16& v)
    {
        if (!has(2))
            return false;
        // char may be signed: without the quint8 casts a byte such as 0x80 would sign-extend and
        // spoil the other half.
        v = quint16(quint8(m_data[m_pos]) | (quint8(m_data[m_pos + 1]) << 8));
        m_pos += 2;
        return true;
    }
    bool get32(quint32& v)
    {
        if (!has(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(m_data[m_pos + i])) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool bytes(qint64 n, QByteArray& out)
    {
        if (!has(n))
            return false;
        out = m_data.mid(m_pos, n);
        m_pos += n;
        return true;
    }

private:
    const QByteArray& m_data;
    qint64 m_pos = 0;
};

}  // namespace

QByteArray WriteTransferList(const QString& sourcePath, const CElementListArray& list)
{
    QByteArray out;
    const QByteArray path = sourcePath.toUtf8();
    const quint32 length = quint32(path.size());
    // 0xFF is the escape, so 254 is the longest one-byte length; a path of 255 bytes is written as
    // FF FF 00.
    if (length < 0xFF) {
        out.append(char(length));
    } else if (length < 0xFFFE) {
        out.append(char(0xFF));
        put16(out, quint16(length));
    } else {
        out.append(char(0xFF));
        put16(out, 0xFFFF);
        put32(out, length);
    }
    out.append(path);
    const quint32 count = quint32(list.GetSize());
    // 0xFFFF announces a 32-bit count, so exactly 65535 records must take the long form too.
    if (count < 0xFFFF) {
        put16(out, quint16(count));
    } else {
        put16(out, 0xFFFF);
        put32(out, count);
    }
    for (int i = 0; i < list.GetSize(); ++i) {
        const svElementList* r = list.GetAt(i);
        put32(out, quint32(r->ParentID));
        put32(out, quint32(r->ID));
        put16(out, quint16(r->Index));
        put32(out, quint32(r->TargetID));
        put32(out, quint32(r->TargetType));
        put16(out, quint16(r->State));
    }
    return out;
}

bool ReadTransferList(const QByteArray& data, QString* sourcePath, CElementListArray* list)
{
    Reader in(data);
    quint8 first = 0;
    if (!in.get8(first))
        return false;
    quint32 length = first;
    if (first == 0xFF) {
        quint16 wide = 0;
        if (!in.get16(wide))
            return false;
        length = wide;
        if (wide == 0xFFFF && !in.get32(length))
            return false;
    }
    QByteArray path;
    if (!in.bytes(qint64(length), path))
        return false;
    quint16 small = 0;
    if (!in.get16(small))
        return false;
    quint32 count = small;
    if (small == 0xFFFF && !in.get32(count))
        return false;
    // The product is formed in 64 bits, and the second limit keeps the int index in range. As this
    // proves that the records are present, the loop can ignore the getters' results. Bytes after
    // the last record are tolerated.
    if (!in.has(qint64(count) * 20) || count > quint32(std::numeric_limits<int>::max() / 20))
        return false;
    CElementListArray read;
    for (quint32 i = 0; i < count; ++i) {
        svElementList r;
        quint32 parent = 0, id = 0, target = 0, type = 0;
        quint16 index = 0, state = 0;
        in.get32(parent);
        in.get32(id);
        in.get16(index);
        in.get32(target);
        in.get32(type);
        in.get16(state);
        r.ParentID = qint32(parent);
        r.ID = qint32(id);
        r.Index = qint16(index);
        r.TargetID = qint32(target);
        r.TargetType = qint32(type);
        r.State = qint16(state);
        read.SetAtGrow(int(i), &r);
    }
    if (sourcePath)
        *sourcePath = QString::fromUtf8(path);
    if (list) {
        list->SetSize(0, -1);
        for (int i = 0; i < read.GetSize(); ++i)
            list->SetAtGrow(i, read.GetAt(i));
    }
    return true;
}

void PutTransferListOnClipboard(const QString& format, const QString& sourcePath, const CElementListArray& list)
{
    auto* mime = new QMimeData;
    mime->setData(format, WriteTransferList(sourcePath, list));
    // The clipboard takes ownership of the MIME data; without a clipboard it must be deleted here.
    if (QClipboard* board = clipboard())
        board->setMimeData(mime);
    else
        delete mime;
}

bool ReadTransferListFromClipboard(const QString& format, QString* sourcePath, CElementListArray* list)
{
    // Emptied before any check, so that a failed read cannot leave the records of an earlier one
    // behind.
    if (list)
        list->SetSize(0, -1);
    const QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData() : nullptr;
    if (!mime || !mime->hasFormat(format))
        return false;
    return ReadTransferList(mime->data(format), sourcePath, list);
}
