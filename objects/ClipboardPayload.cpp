#include "ClipboardPayload.h"

#include "ClipArchive.h"
#include "ClipRecordTables.h"
#include "ClipRecordText.h"
#include "ClipboardTexts.h"
#include "LanguagePack.h"
#include "OutText.h"

#include <QHash>
#include <QMimeData>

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
// one the paste would cut. False, with the reason, at the first refused element.
bool finishObject(CClipboardData& object, const ClipElementBytes* texts, FinishTexts& repeated, QString* problem)
{
    std::vector<sClipElement>& elements = object.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        sClipElement& e = elements[i];
        e.values = repeated.elements.text(e.code, texts[i].values, false);
        e.lengths = repeated.elements.text(e.code, texts[i].lengths, true);
        if (IsClipMarker(e.code))
            continue;
        const TableDefinition* def = ClipTableDefinition(e.code);
        if (!def) {
            *problem = QStringLiteral("unknown record code %1").arg(e.code);
            return false;
        }
        if (!ClipCodeHasDecoder(e.code))
            continue;
        if ((e.decoded = repeated.plcVariables.find(e)))
            continue;
        std::shared_ptr<void> record = MakeClipRecord(e.code);
        if (!DecodeRecordText(*def, e.values, e.lengths, record.get(), ClipTextCheck::Strict, problem,
                              &repeated.fields))
            return false;
        e.decoded = std::move(record);
        repeated.plcVariables.keep(e);
    }
    return true;
}

}  // namespace

void WriteClipboardObjectCount(ClipArchiveWriter& ar, quint32 count) { ar.writeCount(count); }

void WriteClipboardClassReference(ClipArchiveWriter& ar, bool first)
{
    if (!first) {
        ar.writeU16(FirstClassTag);
        return;
    }
    ar.writeU16(NewClassTag);
    ar.writeU16(0);
    ar.writeU16(quint16(ClassName.size()));
    for (char c : ClassName)
        ar.writeU8(quint8(c));
}

QByteArray WriteClipboardObjects(ClipboardObjects& objects)
{
    ClipArchiveWriter ar;
    WriteClipboardObjectCount(ar, quint32(objects.size()));
    bool first = true;
    for (const auto& object : objects) {
        WriteClipboardClassReference(ar, std::exchange(first, false));
        object->Serialize(ar);
    }
    return ar.bytes();
}

struct ClipPayloadReader::Texts : FinishTexts {};

ClipPayloadReader::ClipPayloadReader(QByteArray bytes)
    : m_archive(std::move(bytes)), m_texts(std::make_unique<Texts>())
{
    m_count = m_archive.readCount(MinObjectSize);
    if (m_archive.failed())
        refuse(m_archive.problem());
}

ClipPayloadReader::~ClipPayloadReader() = default;

void ClipPayloadReader::refuse(const QString& problem)
{
    m_refused = true;
    m_problem = problem;
}

std::unique_ptr<CClipboardData> ClipPayloadReader::next()
{
    if (m_refused || m_ended)
        return nullptr;
    if (m_read == m_count) {
        m_ended = true;
        if (!m_archive.atEnd())
            refuse(QStringLiteral("%1 bytes follow the last object").arg(m_archive.remaining()));
        return nullptr;
    }
    if (!readClassReference(m_archive, m_read == 0)) {
        refuse(m_archive.problem());
        return nullptr;
    }
    auto object = std::make_unique<CClipboardData>();
    m_elementBytes.clear();
    if (!object->Serialize(m_archive, m_elementBytes)) {
        refuse(m_archive.problem());
        return nullptr;
    }
    QString problem;
    if (!finishObject(*object, m_elementBytes.data(), *m_texts, &problem)) {
        refuse(problem);
        return nullptr;
    }
    ++m_read;
    return object;
}

bool ReadClipboardObjects(const QByteArray& bytes, ClipboardObjects& objects, QString* problem)
{
    objects.clear();
    ClipPayloadReader reader(bytes);
    objects.reserve(reader.count());
    while (auto object = reader.next())
        objects.push_back(std::move(object));
    if (reader.refused()) {
        objects.clear();
        if (problem)
            *problem = reader.problem();
        return false;
    }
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
