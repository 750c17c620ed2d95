#include "ClipboardPayload.h"

#include "ClipArchive.h"
#include "ClipRecordTables.h"
#include "ClipRecordText.h"
#include "ClipboardTexts.h"
#include "LanguagePack.h"
#include "OutText.h"

#include <QMimeData>

namespace {

const QByteArray ClassName = QByteArrayLiteral("CClipboardData");
constexpr quint16 NewClassTag = 0xFFFF;
constexpr quint16 FirstClassTag = 0x8001;
// The class reference and the smallest list-form object.
constexpr int MinObjectSize = 2 + 4 + 4 + 1 + 4 + 4 + 4;

bool readClassReference(ClipArchiveReader& ar, bool first)
{
    const quint16 tag = ar.readU16();
    if (ar.failed())
        return false;
    if (!first) {
        if (tag != FirstClassTag)
            ar.fail(QStringLiteral("unexpected class tag 0x%1").arg(tag, 4, 16, QChar(u'0')));
        return !ar.failed();
    }
    if (tag != NewClassTag) {
        ar.fail(QStringLiteral("unexpected class tag 0x%1").arg(tag, 4, 16, QChar(u'0')));
        return false;
    }
    const quint16 schema = ar.readU16();
    const quint16 length = ar.readU16();
    if (ar.failed())
        return false;
    if (schema != 0 || length != ClassName.size()) {
        ar.fail(QStringLiteral("unknown class"));
        return false;
    }
    QByteArray name;
    for (int i = 0; i < length; ++i)
        name.append(char(ar.readU8()));
    if (!ar.failed() && name != ClassName)
        ar.fail(QStringLiteral("unknown class"));
    return !ar.failed();
}

// Every record must decode as the paste will decode it, and no code may be unknown. The
// records are kept: a value that passes the strict check is the one the paste would cut.
bool checkElements(CClipboardData& object, QString* problem)
{
    for (sClipElement& e : object.elements()) {
        if (IsClipMarker(e.code))
            continue;
        const TableDefinition* def = ClipTableDefinition(e.code);
        if (!def) {
            *problem = QStringLiteral("unknown record code %1").arg(e.code);
            return false;
        }
        if (!ClipCodeHasDecoder(e.code))
            continue;
        std::shared_ptr<void> record = MakeClipRecord(e.code);
        if (!DecodeRecordText(*def, e.values, e.lengths, record.get(), ClipTextCheck::Strict, problem))
            return false;
        e.decoded = std::move(record);
    }
    return true;
}

}  // namespace

QByteArray WriteClipboardObjects(ClipboardObjects& objects)
{
    ClipArchiveWriter ar;
    ar.writeCount(quint32(objects.size()));
    bool first = true;
    for (const auto& object : objects) {
        if (first) {
            ar.writeU16(NewClassTag);
            ar.writeU16(0);
            ar.writeU16(quint16(ClassName.size()));
            for (char c : ClassName)
                ar.writeU8(quint8(c));
            first = false;
        } else {
            ar.writeU16(FirstClassTag);
        }
        object->Serialize(ar);
    }
    return ar.bytes();
}

bool ReadClipboardObjects(const QByteArray& bytes, ClipboardObjects& objects, QString* problem)
{
    objects.clear();
    QString reason;
    ClipArchiveReader ar(bytes);
    const quint32 count = ar.readCount(MinObjectSize);
    ClipboardObjects read;
    for (quint32 i = 0; i < count && !ar.failed(); ++i) {
        if (!readClassReference(ar, i == 0))
            break;
        auto object = std::make_unique<CClipboardData>();
        if (!object->Serialize(ar))
            break;
        if (!checkElements(*object, &reason)) {
            ar.fail(reason);
            break;
        }
        read.push_back(std::move(object));
    }
    if (!ar.failed() && !ar.atEnd())
        ar.fail(QStringLiteral("%1 bytes follow the last object").arg(ar.remaining()));
    if (ar.failed()) {
        if (problem)
            *problem = ar.problem();
        return false;
    }
    objects = std::move(read);
    return true;
}

bool ReadClipboardPayload(const QMimeData* data, const QString& format, ClipboardObjects& objects)
{
    objects.clear();
    if (!data || !data->hasFormat(format))
        return false;
    if (ReadClipboardObjects(data->data(format), objects))
        return true;
    outtext_clip(loadText(TextClipboardDamaged), OutError);
    return false;
}
