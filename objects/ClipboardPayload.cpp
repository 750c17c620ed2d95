#include "ClipboardPayload.h"

#include "ClipArchive.h"
#include "ClipRecordTables.h"
#include "ClipRecordText.h"
#include "ClipboardTexts.h"
#include "LanguagePack.h"
#include "OutText.h"

#include <QHash>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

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

// Texts that come again in the payload are made once and shared: the lengths of the
// records of one kind often repeat, and so do the values of some. Slots by code.
class RepeatedTexts {
public:
    QString text(qint16 code, QByteArrayView utf8, bool lengths)
    {
        Slot& slot = m_slots[std::size_t(quint8(code)) * 2 + (lengths ? 1 : 0)];
        if (slot.utf8.isNull() || slot.utf8 != utf8) {
            slot.utf8 = utf8;
            slot.text = QString::fromUtf8(utf8);
        }
        return slot.text;
    }

private:
    struct Slot {
        QByteArrayView utf8;
        QString text;
    };
    std::array<Slot, 512> m_slots;
};

// An object as the archive gave it, its element texts still in the payload's bytes (from
// firstText on in the texts of all objects).
struct ReadObject {
    std::unique_ptr<CClipboardData> object;
    std::size_t firstText = 0;
    bool refused = false;
    QString problem;
};

// The PLC variables decoded so far, by their texts: many objects of a plant bring the same
// PLC variable, and the same texts decode to the same record, which the paste only reads.
class RepeatedPlcVariables {
public:
    static constexpr qint16 Code = 27;
    std::shared_ptr<const void> find(const sClipElement& e) const
    {
        return e.code == Code ? m_decoded.value({e.values, e.lengths}) : nullptr;
    }
    void keep(const sClipElement& e)
    {
        if (e.code == Code)
            m_decoded.insert({e.values, e.lengths}, e.decoded);
    }

private:
    QHash<std::pair<QString, QString>, std::shared_ptr<const void>> m_decoded;
};

// What the reader keeps from object to object while it finishes them.
struct FinishTexts {
    RepeatedTexts elements;
    ClipFieldTexts fields;
    RepeatedPlcVariables plcVariables;
};

// Makes the elements' texts. Every record must decode as the paste will decode it, and no
// code may be unknown. The records are kept: a value that passes the strict check is the
// one the paste would cut. The first refused element ends the object.
void finishObject(ReadObject& read, const ClipElementBytes* texts, FinishTexts& repeated)
{
    std::vector<sClipElement>& elements = read.object->elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        sClipElement& e = elements[i];
        e.values = repeated.elements.text(e.code, texts[i].values, false);
        e.lengths = repeated.elements.text(e.code, texts[i].lengths, true);
        if (IsClipMarker(e.code))
            continue;
        const TableDefinition* def = ClipTableDefinition(e.code);
        if (!def) {
            read.refused = true;
            read.problem = QStringLiteral("unknown record code %1").arg(e.code);
            break;
        }
        if (!ClipCodeHasDecoder(e.code))
            continue;
        if ((e.decoded = repeated.plcVariables.find(e)))
            continue;
        std::shared_ptr<void> record = MakeClipRecord(e.code);
        if (!DecodeRecordText(*def, e.values, e.lengths, record.get(), ClipTextCheck::Strict, &read.problem,
                              &repeated.fields)) {
            read.refused = true;
            break;
        }
        e.decoded = std::move(record);
        repeated.plcVariables.keep(e);
    }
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
    ClipArchiveReader ar(bytes);
    const quint32 count = ar.readCount(MinObjectSize);
    std::vector<ReadObject> read;
    std::vector<ClipElementBytes> texts;
    read.reserve(count);
    for (quint32 i = 0; i < count && !ar.failed(); ++i) {
        if (!readClassReference(ar, i == 0))
            break;
        ReadObject& object = read.emplace_back();
        object.object = std::make_unique<CClipboardData>();
        object.firstText = texts.size();
        if (!object.object->Serialize(ar, texts)) {
            read.pop_back();
            break;
        }
    }
    if (!ar.failed() && !ar.atEnd())
        ar.fail(QStringLiteral("%1 bytes follow the last object").arg(ar.remaining()));
    // The records are checked once the whole payload is read: the texts of all objects are
    // made with one cache of repeated texts.
    FinishTexts repeated;
    for (ReadObject& object : read) {
        finishObject(object, texts.data() + object.firstText, repeated);
        if (object.refused)
            break;
    }
    // As if read one after the other: the first refused object ends the read before
    // anything after it could fail.
    const auto refused = std::find_if(read.begin(), read.end(), [](const ReadObject& r) { return r.refused; });
    if (refused != read.end() || ar.failed()) {
        if (problem)
            *problem = refused != read.end() ? refused->problem : ar.problem();
        return false;
    }
    objects.reserve(read.size());
    for (ReadObject& object : read)
        objects.push_back(std::move(object.object));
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
