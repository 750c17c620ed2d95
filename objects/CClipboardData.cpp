/*
 * Holds one copied object as a header and a sequence of encoded records, and moves it to and from
 * a clipboard archive. A constructor collects the records through EncodeRecord, which either keeps
 * them as elements or writes them straight into a payload supplied with the settings. Serialize
 * writes the same layout from either store and reads it back into elements, which DecodeRecord
 * then turns into records. SelectTableDefinition leaves its result in m_selected, shared state
 * that encoding and decoding use right after the call.
 */
#include "CClipboardData.h"

#include "ClipArchive.h"
#include "ClipRecordTables.h"
#include "ClipRecordText.h"
#include "ClipRowCache.h"
#include "ClipboardDocument.h"
#include "ClipboardTexts.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OneInsertLine.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QRegularExpression>

namespace {

// The kinds a target family may lack, in the order of the flags.
constexpr std::array<int, 8> FlaggedKinds{15, 16, 19, 24, 26, 17, 18, 20};

int flagIndex(int kind)
{
    // The position found here is also the index into m_targetFlags, so both must keep the same
    // order.
    for (std::size_t i = 0; i < FlaggedKinds.size(); ++i) {
        if (FlaggedKinds[i] == kind)
            return int(i);
    }
    return -1;
}

bool familyHas(int kind, int family)
{
    // Kinds not listed exist in every family; kind 17, for example, is missing just outside
    // families 2 and 3.
    switch (kind) {
    case 15: case 16: case 19: case 24: case 26: return family == 3;
    case 17: return family == 2 || family == 3;
    case 18: return family == 2;
    case 20: return family == 1 || family == 2;
    default: return true;
    }
}

bool isDecodingOrigin(char origin) { return origin == 'D' || origin == 'L' || origin == 'T'; }

// The smallest element: origin, code and two empty strings.
constexpr int MinElementSize = 5;

}  // namespace

CClipboardData::CClipboardData() { Reset(); }

CClipboardData::CClipboardData(ClipboardDocument& document, const ClipDrawObject& object)
    : m_document(&document), m_form(1), m_objectType(object.shape), m_singleObject(0), m_objectId(0),
      m_origin('D')
{
    Reset();
    m_draw = object;
    m_sourceProject = SourceProjectString(document);
    // Collecting runs while m_draw still holds the complete object; the fields that don't apply to
    // its shape are cleared afterwards.
    CollectDrawObject();
    // Only dynamic fields carry a length, character set and text in the header; only
    // shape 16 a function index.
    if (!IsDynamicFieldShape(object.shape)) {
        m_draw.fieldLength = 0;
        m_draw.charSet = 0;
        m_draw.text.clear();
    }
    if (object.shape != DrawShape::DynamicField)
        m_draw.defFunctionIndex = 0;
    // The text has its blank before the insert already.
    outtext_clip(formatMessage(loadText(TextObjectCopied), {object.typeText}), OutNormal);
}

CClipboardData::CClipboardData(qint32 objectId, qint16 objectType, ClipboardDocument* document, char origin,
                               int singleObject)
    : CClipboardData(objectId, objectType, document, origin, singleObject, ReadCopySettings())
{
}

CClipboardData::CClipboardData(qint32 objectId, qint16 objectType, ClipboardDocument* document, char origin,
                               int singleObject, const ClipCopySettings& settings)
    : m_document(document), m_form(0), m_objectType(objectType), m_singleObject(singleObject),
      m_objectId(objectId), m_origin(origin)
{
    Reset();
    // A source project handed over in the settings saves working it out again for each object of a
    // larger copy.
    if (document)
        m_sourceProject = settings.sourceProject.isEmpty() ? SourceProjectString(*document) : settings.sourceProject;
    m_options = settings.options;
    m_nameAffix = settings.affix;
    m_payload = settings.payload;
    // A framed payload gets the header and a zero as placeholder for the element count. The count
    // is known only after collecting, so its position is remembered and the number is written over
    // the zero at the end.
    if (m_payload && settings.framed) {
        SerializeFields(*m_payload);
        m_payloadCountAt = m_payload->bytes().size();
        m_payload->writeU32(0);
    }
    // Measured after the header and count, so that start and size enclose just this object's
    // elements even if the payload already held others.
    if (m_payload)
        m_payloadStart = m_payload->bytes().size();
    m_currentId = objectId;
    // Without a document nothing is collected and the object counts as failed. The element count
    // of a frame is filled in all the same, so the frame matches what was written.
    m_success = document && CollectByKind() == 0;
    if (m_payload)
        m_payloadSize = m_payload->bytes().size() - m_payloadStart;
    if (m_payloadCountAt >= 0)
        m_payload->overwriteU32(m_payloadCountAt, m_payloadCount);
}

CClipboardData::~CClipboardData() = default;

void CClipboardData::Reset()
{
    m_selected = nullptr;
    // Every kind starts as allowed; PrepareTargetFlags only ever takes permissions away.
    m_targetFlags.fill(true);
    m_lastName.clear();
}

void CClipboardData::SetHeader(int form, int objectType, const QString& sourceProject, int singleObject,
                               qint32 objectId)
{
    m_form = form;
    m_objectType = objectType;
    m_sourceProject = sourceProject;
    m_singleObject = singleObject;
    m_objectId = objectId;
}

void CClipboardData::readPasteOptions()
{
    // Letters the settings leave out keep the values the object has.
    ClipCopySettings settings = ReadCopySettings(m_options);
    m_options = settings.options;
    m_nameAffix = std::move(settings.affix);
}

ClipCopySettings CClipboardData::ReadCopySettings(const ClipPasteOptions& start)
{
    using namespace SettingsKeys;
    ClipCopySettings settings;
    settings.options = start;
    // One parse of the file for both values: a file written a moment ago is parsed again on
    // every single read.
    const PrivateProfile::Batch profile(ProgramSettings::profile());
    const QString options = profile.getString(ClipboardOptions, ClipboardOptionLetters, DefaultClipboardOptions);
    // Each entry is a letter, a number with optional minus, and a semicolon. "N1;O-1;X5;" sets n
    // to 1 and o to -1 and passes over X5. If a letter occurs twice, the later one wins, and a
    // number too large for int becomes 0.
    static const QRegularExpression letter(QStringLiteral("([NOLP])(-?\\d+);"));
    for (auto it = letter.globalMatch(options); it.hasNext();) {
        const auto m = it.next();
        const int value = m.captured(2).toInt();
        switch (m.captured(1).at(0).unicode()) {
        case u'N': settings.options.n = value; break;
        case u'O': settings.options.o = value; break;
        case u'L': settings.options.l = value; break;
        case u'P': settings.options.p = value; break;
        default: break;
        }
    }
    settings.affix = profile.getString(ClipboardOptions, ClipboardName, DefaultClipboardName);
    return settings;
}

void CClipboardData::PrepareTargetFlags()
{
    const int family = m_document ? m_document->deviceFamily() : 0;
    // An unknown family, or no document, leaves the flags unchanged.
    if (family == 0)
        return;
    // A kind the family table leaves out that the device's own description offers (a
    // graphic panel with trends) is taken as the project tree shows it.
    for (std::size_t i = 0; i < FlaggedKinds.size(); ++i) {
        // A kind is switched off just when both sources deny it, the family table and the device's
        // own description.
        if (!familyHas(FlaggedKinds[i], family) && !m_document->deviceOffersKind(FlaggedKinds[i]))
            m_targetFlags[i] = false;
    }
}

bool CClipboardData::TargetAllows(int kind) const
{
    const int i = flagIndex(kind);
    // Kinds without a flag are always allowed.
    return i < 0 || m_targetFlags[std::size_t(i)];
}

int CClipboardData::SelectTableDefinition(char /*origin*/, qint16 code)
{
    m_selected = ClipTableDefinition(code);
    // Zero means that the code has no table; callers use it as the signal not to touch m_selected.
    return m_selected ? m_selected->fieldCount() : 0;
}

int CClipboardData::EncodeRecord(char origin, RecordRef record, qint16 code)
{
    // The table is selected before the record is tested, so m_selected is updated even for a null
    // record. A null record or a code without a table still yields an element, with two empty
    // strings.
    const bool encoded = SelectTableDefinition(origin, code) > 0 && record;
    // A record of the wrong type is refused before anything is written, so the payload and its
    // count stay in step.
    if (encoded && (!record.type() || *record.type() != m_selected->recordType()))
        return -1;
    if (m_payload) {
        // As Serialize writes an element.
        ClipArchiveWriter& ar = *m_payload;
        ar.writeU8(quint8(origin));
        ar.writeI16(code);
        if (encoded) {
            WriteRecordText(*m_selected, record.get(), ar);
        } else {
            ar.writeString(QStringView());
            ar.writeString(QStringView());
        }
        // This count goes into the archive ahead of the elements, so it must rise once for each
        // element written.
        ++m_payloadCount;
        return 0;
    }
    sClipElement element;
    element.origin = origin;
    element.code = code;
    if (encoded)
        EncodeRecordText(*m_selected, record.get(), element.values, element.lengths);
    // The element is moved into the list, which spares a copy of its two strings.
    m_elements.push_back(std::move(element));
    return 0;
}

void CClipboardData::objectLine(unsigned textId, int kind, const QString& name)
{
    // A copy writes a line for every object it takes: the wording and the kind's name are
    // looked up once for the whole copy, and the line is put together in one piece.
    struct LineTexts {
        QString kindName;
        OneInsertLine line;
    };
    // Its address serves as the cache key, distinct from the tags of other users of the cache.
    static const char LineTag = 0;
    ClipRowCache* kept = m_document ? m_document->rowsRead() : nullptr;
    const ClipRowCache::Question question{&LineTag, kind, int(textId)};
    const ClipRowCache::Answer* answer = kept ? kept->find(question) : nullptr;
    const LineTexts* texts = answer ? std::any_cast<LineTexts>(&answer->rows) : nullptr;
    // Declared outside the branch because texts may point to it until the function ends.
    LineTexts fresh;
    // Also reached when there is no cache or the cached answer holds another type; the texts are
    // then built for this call.
    if (!texts) {
        m_codec.GetKindName(kind, fresh.kindName);
        fresh.line = OneInsertLineOf(textId);
        if (kept)
            kept->keep(question, {0, fresh});
        texts = &fresh;
    }
    const QString& kindName = texts->kindName;
    const QStringView separator = u": ";
    const qsizetype insertSize = kindName.size() + separator.size() + name.size();
    qsizetype at = -1;
    const QString line = texts->line.filled({kindName, separator, name}, &at);
    // Without a place for the insert, or without a name, there is nothing to make selectable, so a
    // plain line goes out.
    if (at < 0 || name.isEmpty()) {
        outtext_clip(line, OutNormal);
        return;
    }
    constexpr QRgb SelectableColour = 0x0000FF;
    // The name is the tail of the insert. With the insert at 10, a kind name of 4, the separator
    // of 2 and a name of 5, it starts at 10 + 11 - 5 = 16.
    outtext_select_clip(line, OutNormal, SelectableColour, int(at + insertSize - name.size()), int(name.size()), 1, 0,
                        0);
}

bool CClipboardData::keptRecordFits(char origin, const sClipElement& element, const std::type_info& type)
{
    // The same conditions under which DecodeRecord would decode, so a record kept from earlier can
    // stand in for decoding. The call changes m_selected as well.
    if (!isDecodingOrigin(origin) || !isDecodingOrigin(element.origin) || !ClipCodeHasDecoder(element.code))
        return false;
    return SelectTableDefinition(origin, element.code) > 0 && m_selected->recordType() == type;
}

int CClipboardData::DecodeRecord(char origin, RecordRef target, const sClipElement& element)
{
    // Zero also covers elements that are passed over: the target is then left untouched, so the
    // result alone doesn't tell whether anything was decoded.
    if (!isDecodingOrigin(origin) || !isDecodingOrigin(element.origin) || !ClipCodeHasDecoder(element.code))
        return 0;
    if (SelectTableDefinition(origin, element.code) == 0)
        return 0;
    // The target's type must match the table exactly, since the decoder writes through an untyped
    // pointer.
    if (!target || !target.type() || *target.type() != m_selected->recordType())
        return -1;
    return DecodeRecordText(*m_selected, element.values, element.lengths, target.get(), ClipTextCheck::Cut) ? 0
                                                                                                             : -1;
}

void CClipboardData::Serialize(ClipArchiveWriter& ar)
{
    SerializeFields(ar);
    // The stored bytes already have the element layout written below, so they are copied whole.
    // The payload must therefore still exist when this runs.
    if (m_payload) {
        ar.writeU32(m_payloadCount);
        ar.writeBytes(QByteArrayView(m_payload->bytes()).sliced(m_payloadStart, m_payloadSize));
        return;
    }
    ar.writeU32(quint32(m_elements.size()));
    for (const sClipElement& e : m_elements) {
        ar.writeU8(quint8(e.origin));
        ar.writeI16(e.code);
        ar.writeString(e.values);
        ar.writeString(e.lengths);
    }
    // A page-editor object goes out once with its records.
    if (m_form == 1)
        m_elements.clear();
}

void CClipboardData::SerializeFields(ClipArchiveWriter& ar) const
{
    // Order and widths must match the reading Serialize field by field; the archive carries no
    // field names.
    ar.writeI32(m_form);
    ar.writeI32(m_objectType);
    ar.writeString(m_sourceProject);
    ar.writeI32(m_singleObject);
    ar.writeI32(m_objectId);
    if (m_form == 1) {
        const ClipDrawObject& d = m_draw;
        ar.writeI32(d.sourcePageId);
        ar.writeI32(d.recordId);
        ar.writeI32(d.fieldLength);
        ar.writeI32(d.left);
        ar.writeI32(d.top);
        ar.writeI32(d.right);
        ar.writeI32(d.bottom);
        ar.writeString(d.typeText);
        ar.writeI32(d.colorId);
        ar.writeI32(d.penOn ? 1 : 0);
        ar.writeI32(d.brushOn ? 1 : 0);
        ar.writeU8(d.fillColorIndex);
        ar.writeU8(d.lineColorIndex);
        ar.writeI32(d.brushStyle);
        ar.writeI32(d.brushHatch);
        ar.writeI32(d.brushColor);
        ar.writeI32(d.penWidthX);
        ar.writeI32(d.penWidthY);
        ar.writeI32(d.penStyle);
        ar.writeI32(d.penColor);
        ar.writeU8(d.charSet);
        ar.writeI32(d.defFunctionIndex);
        // The text is present for some object types only, and the reader decides by the same test
        // on the object type it has just read.
        if (HasClipFieldText(m_objectType))
            ar.writeString(d.text);
    }
}

bool CClipboardData::Serialize(ClipArchiveReader& ar)
{
    std::vector<ClipElementBytes> texts;
    if (!Serialize(ar, texts))
        return false;
    // The local list starts empty, so text i belongs to element i.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        m_elements[i].values = QString::fromUtf8(texts[i].values);
        m_elements[i].lengths = QString::fromUtf8(texts[i].lengths);
    }
    return true;
}

bool CClipboardData::Serialize(ClipArchiveReader& ar, std::vector<ClipElementBytes>& texts)
{
    // The caller's list may already hold texts of other objects; new ones are appended, and this
    // mark tells where to cut back on failure.
    const std::size_t firstText = texts.size();
    m_elements.clear();
    m_form = ar.readI32();
    m_objectType = ar.readI32();
    m_sourceProject = ar.readString();
    m_singleObject = ar.readI32();
    m_objectId = ar.readI32();
    // An earlier read error is kept rather than replaced by a complaint about the form.
    if (!ar.failed() && m_form != 0 && m_form != 1)
        ar.fail(QStringLiteral("unknown form %1").arg(m_form));
    if (m_form == 1) {
        ClipDrawObject& d = m_draw;
        d = ClipDrawObject();
        // The shape is not written separately; it is the object type from the common header.
        d.shape = m_objectType;
        d.sourcePageId = ar.readI32();
        d.recordId = ar.readI32();
        d.fieldLength = ar.readI32();
        d.left = ar.readI32();
        d.top = ar.readI32();
        d.right = ar.readI32();
        d.bottom = ar.readI32();
        d.typeText = ar.readString();
        d.colorId = ar.readI32();
        d.penOn = ar.readI32() != 0;
        d.brushOn = ar.readI32() != 0;
        d.fillColorIndex = ar.readU8();
        d.lineColorIndex = ar.readU8();
        d.brushStyle = ar.readI32();
        d.brushHatch = ar.readI32();
        d.brushColor = ar.readI32();
        d.penWidthX = ar.readI32();
        d.penWidthY = ar.readI32();
        d.penStyle = ar.readI32();
        d.penColor = ar.readI32();
        d.charSet = ar.readU8();
        d.defFunctionIndex = ar.readI32();
        if (HasClipFieldText(m_objectType))
            d.text = ar.readString();
    }
    const quint32 count = ar.readU32();
    // Checked before memory is reserved for the count. With 4000 bytes left at most 800 elements
    // of 5 bytes can follow, so a count of 1000 is refused.
    if (!ar.failed() && qint64(count) > qint64(ar.remaining()) / MinElementSize)
        ar.fail(QStringLiteral("the element count %1 exceeds the data").arg(count));
    if (ar.failed())
        return false;
    m_elements.reserve(count);
    for (quint32 i = 0; i < count && !ar.failed(); ++i) {
        sClipElement& e = m_elements.emplace_back();
        e.origin = char(ar.readU8());
        e.code = ar.readI16();
        ClipElementBytes& text = texts.emplace_back();
        // The texts stay as bytes in the caller's list, and the element's own strings stay empty.
        // Element i pairs with texts[firstText + i].
        text.values = ar.readStringBytes();
        text.lengths = ar.readStringBytes();
    }
    // A read that breaks off midway leaves no partial elements, and the caller's list is as long
    // as before; the header fields keep what was read.
    if (ar.failed()) {
        m_elements.clear();
        texts.resize(firstText);
        return false;
    }
    return true;
}
