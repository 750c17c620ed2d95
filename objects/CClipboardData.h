#pragma once
// One copied object on the clipboard: a header that says what was copied and from which
// project, for page-editor copies the draw object's attributes, and the list of every
// record the object needs, each turned into text. Copy builds one per object and writes
// them together (ClipboardPayload.h); paste reads them back and rebuilds the records.
//
//     CClipboardData data(id, kind, &document, 'L', 0);  // collects the object's records
//     if (data.success()) objects.push_back(...);
#include "ArrayRecords.h"
#include "CClipRecordCodec.h"
#include "ClipDrawObject.h"
#include "PastedKeys.h"
#include "RecordRef.h"
#include "SchemaStations.h"
#include "sClipElement.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <memory>
#include <utility>
#include <vector>

struct svAMIB;
struct svDDIB;
struct svFIELD;
struct svHMIB;
class ClipArchiveReader;
class ClipDrawObjectFactory;
class CDrawObj;
class ClipArchiveWriter;
class ClipboardDocument;
class PasteMemory;
class PastedPlcVariables;
class TableDefinition;

// An element's values and lengths as the payload holds them (UTF-8).
struct ClipElementBytes {
    QByteArrayView values;
    QByteArrayView lengths;
};

// The paste options of the program settings ([Clipboard options] "Options").
struct ClipPasteOptions {
    int n = 0;
    int o = 0;
    int l = 0;
    int p = 0;
};

// A row of an object or text table that a paste wrote: its table and id, whether it
// replaced a row of that id that was there, and that row's use count.
struct PastedRow {
    const TableDefinition* table = nullptr;
    qint32 id = 0;
    bool replaced = false;
    qint16 oldUseCount = 0;
    // The row as written, for the kinds whose uses are counted from their row (variables,
    // curves, collections): the recount need not read back what the paste just wrote.
    std::shared_ptr<const void> written;
    // The use count the row stands with in the table after this write (a shared PLC
    // variable raised in memory stands with the count it was written with); -1 when not
    // known.
    int storedCount = -1;
};

// The analog variables a paste has written, by id, each with the element it was written
// from: a later reference in the same form would write the same row again (an analog
// variable keeps its use count), so it takes the row that stands.
struct PastedAnalogRow {
    sClipElement element;
    std::shared_ptr<const svAMIB> row;
};
using PastedAnalogRows = QHash<qint32, PastedAnalogRow>;

// What every object of one paste reads alike: the paste options of the program settings
// and the target's default driver and station (a paste writes neither). The first object
// reads them, the others take them from here.
// The settings a copy reads for its objects: read once, they serve every object of one copy.
struct ClipCopySettings {
    ClipPasteOptions options;
    QString affix;
    // Set when the objects are wanted only as the payload's bytes (a copy to the clipboard):
    // one after the other, they write their records straight into it in the payload's form,
    // and elements() stays empty.
    std::shared_ptr<ClipArchiveWriter> payload;
    // With payload: it becomes the clipboard's bytes as WriteClipboardObjects would write
    // them, with no copy of a large payload made. Each object writes its fields before its
    // records and their count once they are known; the caller writes the count of objects
    // and the class reference before each (ClipboardPayload.h).
    bool framed = false;
    // The string of the project copied from, made once for all objects of a copy; empty:
    // each object makes it.
    QString sourceProject;
};

struct PasteSettings {
    bool known = false;
    ClipPasteOptions options;
    QString affix;
    // Shared by the objects, which only read it.
    std::shared_ptr<svDRIVER> driver;
    qint32 station = 0;
};

class CClipboardData {
public:
    // Empty, for reading.
    CClipboardData();
    // Page-editor form: the draw object's attributes and its records.
    CClipboardData(ClipboardDocument& document, const ClipDrawObject& object);
    // List form: the object of that kind and id with everything it depends on. origin is
    // 'L' for records collected here; singleObject 1 for the list's duplicate command.
    CClipboardData(qint32 objectId, qint16 objectType, ClipboardDocument* document, char origin, int singleObject);
    // The same with the settings the copy command read for all of its objects.
    CClipboardData(qint32 objectId, qint16 objectType, ClipboardDocument* document, char origin, int singleObject,
                   const ClipCopySettings& settings);
    // The paste options and affix as the program settings give them now; letters the
    // settings leave out keep their values in start.
    static ClipCopySettings ReadCopySettings(const ClipPasteOptions& start = {});
    virtual ~CClipboardData();
    CClipboardData(const CClipboardData&) = delete;
    CClipboardData& operator=(const CClipboardData&) = delete;

    // Writes the object; in the page-editor form the elements go with it.
    void Serialize(ClipArchiveWriter& ar);
    // Writes the fields before the records: the header and the page-editor form's attributes.
    void SerializeFields(ClipArchiveWriter& ar) const;
    // Reads the object; false (the archive failed) on data that cannot be.
    bool Serialize(ClipArchiveReader& ar);
    // The same, but each element's values and lengths stay UTF-8 in the archive: one entry
    // per element is appended to texts (valid while ar lives), for the caller to turn into
    // text; none on failure.
    bool Serialize(ClipArchiveReader& ar, std::vector<ClipElementBytes>& texts);

    // Appends one element for a record of the code's table; markers and codes without a
    // table take no record (null). 0, or -1 for a record of another table.
    int EncodeRecord(char origin, RecordRef record, qint16 code);
    // Fills a record from an element. Elements of another origin than 'D', 'L' or 'T',
    // and codes without decoder, leave the record alone. 0, or -1 for malformed text or a
    // record of another table (the record is left alone then).
    int DecodeRecord(char origin, RecordRef target, const sClipElement& element);
    // The same into a record of a known type: the record that reading the payload kept,
    // when the element has one.
    template <class Row>
        requires(std::is_class_v<Row> && !std::is_const_v<Row>)
    int DecodeRecord(char origin, Row* target, const sClipElement& element)
    {
        if (target && element.decoded && keptRecordFits(origin, element, typeid(Row))) {
            *target = *static_cast<const Row*>(element.decoded.get());
            return 0;
        }
        return DecodeRecord(origin, RecordRef(target), element);
    }
    // The record that reading the payload kept for the element, when it fits the type.
    template <class Row>
    const Row* keptRecord(const sClipElement& element)
    {
        if (!element.decoded || !keptRecordFits(element.origin, element, typeid(Row)))
            return nullptr;
        return static_cast<const Row*>(element.decoded.get());
    }
    // Selects the table of a record code; its field count, 0 without a table.
    int SelectTableDefinition(char origin, qint16 code);
    const TableDefinition* selectedDefinition() const { return m_selected; }
    void Reset();
    // Clears the flags of kinds the document's target family lacks.
    void PrepareTargetFlags();
    // False when the target family cannot hold objects of that kind.
    bool TargetAllows(int kind) const;

    // Header fields.
    int form() const { return m_form; }
    int objectType() const { return m_objectType; }
    const QString& sourceProject() const { return m_sourceProject; }
    int singleObject() const { return m_singleObject; }
    qint32 objectId() const { return m_objectId; }
    // Sets the header directly (readers of other sources and tests).
    void SetHeader(int form, int objectType, const QString& sourceProject, int singleObject, qint32 objectId);
    // The page-editor form's attributes.
    const ClipDrawObject& drawObject() const { return m_draw; }

    std::vector<sClipElement>& elements() { return m_elements; }
    const std::vector<sClipElement>& elements() const { return m_elements; }
    // {old id, new id} pairs that a paste fills.
    std::vector<std::pair<qint32, qint32>>& idPairs() { return m_idPairs; }
    // 1 when the list form collected its object.
    bool success() const { return m_success; }
    char origin() const { return m_origin; }
    const ClipPasteOptions& pasteOptions() const { return m_options; }
    const QString& nameAffix() const { return m_nameAffix; }
    ClipboardDocument* document() const { return m_document; }
    CClipRecordCodec& codec() { return m_codec; }

    // Collectors (ClipCollect*.cpp): each writes the records of an object and of what it
    // depends on as elements. Most work on the current object id.
    int CollectMessage(int kind);
    int CollectListObject(int kind);
    int CollectVariable(int kind, bool references);
    int CollectCollection(qint32 id);
    int CollectPc(qint32 id);
    int CollectFastKey(qint32 id);
    int CollectLanguage(qint32 id);
    int CollectGroup(qint32 id);
    int CollectPage(int kind);
    // Content n of a page (0-13) under the paste options L and P.
    bool IsContentSelected(int n) const;

    // Paste (ClipPaste*.cpp). Inserts the list-form object into the document: 0, or -1
    // when nothing of this object could be kept (a refused payload, a failed write: the
    // object's rows, counters and paste-memory entries are taken back).
    int PasteIntoList(ClipboardDocument* document);
    // Inserts a page-editor object into the document and has the factory make its draw
    // object (owned by the caller). Null for an empty payload, an unknown first record or
    // a failed write (its rows are taken back then).
    CDrawObj* PasteIntoView(ClipboardDocument* document, ClipDrawObjectFactory& factory);
    // Inserts the elements in order; the element list is empty afterwards.
    void InsertClipboardRecords();
    // An id of the pasted records themselves: the same source id gets the same new id.
    void MapNewId(qint32& id);
    // The id of a main object through the paste memory; 1 when it got a new id.
    int MapRememberedId(qint16 kind, qint32& id, char letter);
    // 1 to go on, 0 to stop the paste.
    int CheckPasteTarget(qint16 kind, qint32 newId, int index);
    void ReportPasted(const QString& name, qint16 kind);
    void FindDefaultDriver();
    // Brings a picture of the payload into the target's picture folder; path becomes the
    // name inside it. False when the name is refused (it would leave the folder).
    bool CopyPictureFile(QString& path);
    // The name rule of a paste on a name of at most 31 characters.
    void MakePastedName(QString& name, qint16 kind, int keep);
    // [Name] of the object; empty when it does not exist or the kind has no table.
    QString GetRecordName(qint16 kind, qint32 id);
    // Gives the first pasted object its final name.
    void RewriteRecords(const QString& name);
    // Shares one paste memory (one read and one write of Project.ini) among the objects of
    // one paste; without it each object reads and writes the file once.
    void setPasteMemory(PasteMemory* memory) { m_sharedMemory = memory; }
    // Shares the settings every object of one paste reads alike (PasteSettings).
    void setPasteSettings(PasteSettings* settings) { m_sharedSettings = settings; }
    // Shares the PLC variables the objects of one paste wrote (PastedPlcVariables).
    void setPastedPlcVariables(PastedPlcVariables* plc) { m_sharedPlc = plc; }
    // Shares the analog variables the objects of one paste wrote; the paste ends at the
    // first object that fails, so what that object noted is never asked for again.
    void setPastedAnalogRows(PastedAnalogRows* rows) { m_sharedAnalog = rows; }
    // Shares what the objects of one paste know of the keys they wrote (PastedKeys).
    void setPastedKeys(PastedKeys* keys) { m_sharedKeys = keys; }
    // Without a savepoint of its own an object that fails leaves what it wrote so far: only
    // for a caller that then takes back the whole transaction the object writes in.
    void setOwnSavepoint(bool own) { m_ownSavepoint = own; }
    // The paste options and affix as the program settings give them now.
    void ReadPasteOptions() { readPasteOptions(); }
    void setPasteOptions(const ClipPasteOptions& options, const QString& affix)
    {
        m_options = options;
        m_nameAffix = affix;
    }
    // The rows of object and text tables the last paste wrote, in order (an id may come
    // more than once); empty after a paste that was taken back.
    const std::vector<PastedRow>& pastedRows() const { return m_pastedRows; }
    // The same, handed over: the object keeps none.
    std::vector<PastedRow> takePastedRows() { return std::exchange(m_pastedRows, {}); }
    qint16 firstPastedKind() const { return m_firstKind; }
    qint32 firstPastedId() const { return m_firstId; }
    int newIds() const { return m_newIds; }

private:
    // Whether DecodeRecord would decode the element into a record of that type.
    bool keptRecordFits(char origin, const sClipElement& element, const std::type_info& type);
    void readPasteOptions();
    // Reset, options, checks and the insert in one transaction; beforeInsert runs once the
    // document is known. 0, or -1 when nothing of the object was kept.
    int pasteRecords(ClipboardDocument* document, const std::function<void()>& beforeInsert);
    // The list constructor's dispatch by kind; 0 when the object was collected.
    int CollectByKind();
    int CollectDrawObject();
    int CollectTrendParts(const svHMIB& trend);
    int CollectLimitVariable(qint32 id);
    int CollectScaling(qint32 id);
    int CollectVariableList(qint32 parentId);
    int CollectMultiplex(qint32 id);
    int CollectFieldReferences(const svFIELD& field);
    int CollectFunctions(qint32 parentId);
    int CollectConditions(qint32 parentId);
    int CollectColors(qint32 parentId);
    int CollectEmptyPage(qint32 id);
    int CollectDynamicField(const svDDIB& ddib, const svFIELD& field);
    template <class Row>
    int collectMessageRow(int kind, const TableDefinition& def, const TableDefinition& textDef, int textCode);
    int collectVariableByLetter(int letter, qint32 id, bool references);
    int collectNamedVariable(int kind);
    int collectPageRowAsPlaceholder(qint32 id, bool placeholder);

    // Helpers of the collectors.
    bool exists(int code, qint32 id);
    // A reference that names no row becomes 0; errorCode != 0 writes the red line.
    void checkReference(qint32& field, int code, int errorCode, const QString& objectName);
    void logLine(int kind, const QString& name);
    // The line of a copied or pasted object (its kind and name into the text), the name
    // the part a click selects.
    void objectLine(unsigned textId, int kind, const QString& name);
    void failureLine(int kind, const QString& name, int errorCode);
    void referenceLine(const QString& label, int errorCode);
    QString pictureFolder() const;

    // Paste steps (ClipPaste*.cpp).
    void appendPair(qint32 oldId, qint32 newId);
    // false: the paste ends; stop tells whether collected conditions are still written.
    bool insertElement(int index, bool& runConditions);
    template <class Row>
    bool pasteMain(int index, const sClipElement& element, int kind, bool& stop);
    bool pastePlcVariable(int index, const sClipElement& element, bool& stop);
    bool pasteFastKey(const sClipElement& element, bool& stop);
    bool pasteDependent(const sClipElement& element, bool& stop);
    void mapLetterText(QString& text, int kind);
    void mapParameters(QString& parameters);
    bool writeColour(svColor& row);
    bool writeConditions();
    // A failed read, write or delete: the red line, and the paste ends.
    bool failed(int kind, const QString& name);
    // The paste memory's value of the key "ID_<id>" in the section.
    QString pasteMemoryValue(const QString& section, qint32 id);
    void setPasteMemoryValue(const QString& section, qint32 id, const QString& value);
    const TableDefinition* kindTable(int kind) const;
    PastedKeys& pastedKeys() { return m_sharedKeys ? *m_sharedKeys : m_ownKeys; }
    // No row of the table holds key in [CommonID] (or in [ParentID]): nothing to look for.
    bool rowAbsent(const TableDefinition& table, qint32 key, bool owned = false);

    // Working state of one paste.
    int m_newIds = 1;
    bool m_messageFirst = false;
    bool m_variableFirst = false;
    bool m_collectionFirst = false;
    bool m_writeFailed = false;
    qint16 m_firstKind = 0;
    qint32 m_firstId = 0;
    QHash<qint32, qint32> m_pairIndex;
    // The paste memory's answers this object was given, by kind and source id: a value
    // found stays until the paste sets another, which it does only for an id not found.
    QHash<std::pair<qint16, qint32>, qint32> m_rememberedIds;
    std::vector<svCondition> m_conditions;
    std::vector<svFTAST> m_pages;
    std::vector<svDDIB> m_dynamicFields;
    std::vector<PastedRow> m_pastedRows;
    std::shared_ptr<svDRIVER> m_defaultDriver;
    qint32 m_defaultStation = 0;
    PasteMemory* m_sharedMemory = nullptr;
    PasteSettings* m_sharedSettings = nullptr;
    PastedPlcVariables* m_sharedPlc = nullptr;
    PastedAnalogRows* m_sharedAnalog = nullptr;
    PastedAnalogRows m_ownAnalog;
    PastedKeys* m_sharedKeys = nullptr;
    PastedKeys m_ownKeys;
    PasteMemory* m_memory = nullptr;
    bool m_ownSavepoint = true;

    // Working state of one collection.
    qint32 m_currentId = 0;
    // While set, the kind and name of each copied object's line are noted here as well.
    std::vector<std::pair<int, QString>>* m_notedLines = nullptr;
    // Red lines about references and failures written so far.
    int m_referenceLines = 0;
    qint32 m_helpPageId = 0;
    qint32 m_helpBasePageId = 0;
    qint32 m_basePageId = 0;

    ClipboardDocument* m_document = nullptr;
    int m_form = 0;
    int m_objectType = 0;
    QString m_sourceProject;
    int m_singleObject = 0;
    qint32 m_objectId = 0;
    ClipDrawObject m_draw;

    std::vector<sClipElement> m_elements;
    // The elements in the payload's form, when the settings want only the payload: this
    // object's part of the shared writer.
    std::shared_ptr<ClipArchiveWriter> m_payload;
    qsizetype m_payloadStart = 0;
    qsizetype m_payloadSize = 0;
    // Where the framed payload holds this object's record count; -1 when not framed.
    qsizetype m_payloadCountAt = -1;
    quint32 m_payloadCount = 0;
    std::vector<std::pair<qint32, qint32>> m_idPairs;
    bool m_success = false;
    char m_origin = 'L';
    ClipPasteOptions m_options;
    QString m_nameAffix;
    const TableDefinition* m_selected = nullptr;
    QString m_lastName;
    // Graphic lists, 16, trends, curves, collections, bar graphs, pointer instruments, 20.
    std::array<bool, 8> m_targetFlags{};
    CClipRecordCodec m_codec;
};
