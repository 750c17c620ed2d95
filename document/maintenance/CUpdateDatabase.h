#pragma once
// The consistency update: recounts every reference of the project from scratch and
// writes the corrected [UseCount] back. A reference counts only when the referring object
// is itself in use (pages, messages, function keys and the other roots always are), so an
// object that only unused objects refer to ends with 0 and can be tidied away. Some count
// while the referring object exists, as its writers and its delete count them: what a page
// nobody names holds (its fields, their conditions and functions, its help pages, its own
// function and soft keys), a text list's entry texts, an instrument's scale limits. References to missing objects are
// reported on the way.
//
//     CUpdateDatabase update;
//     switch (update.Run(doc)) { case -1: stop; case 1: save first; default: go on }
//
// With the "Debug" flag of the program settings every problem becomes an output line and
// the run ends with a summary box that lets the user cancel; without it the update
// corrects silently. A database error always answers -1.
#include "DocumentMaintenance.h"
#include "UseCountMap.h"
#include "UseDeltas.h"

#include <QList>
#include <QString>

#include <any>
#include <array>
#include <span>
#include <unordered_set>
#include <vector>

class CDaoUserRecordset;
struct svAMIB;
struct svCOLLECTION;
struct svCommon;
struct svCURVE;
struct svDMIB;
struct svFTAST;
struct svSMIB;
struct svTMIB;

class CUpdateDatabase {
public:
    CUpdateDatabase();
    ~CUpdateDatabase();
    CUpdateDatabase(const CUpdateDatabase&) = delete;
    CUpdateDatabase& operator=(const CUpdateDatabase&) = delete;

    // Binds the document and starts afresh; with a document the state becomes -1.
    void Begin(MaintenanceDocument* doc);
    void Begin(CVisuDoc* doc);
    // -1 stop (database error, or the user cancelled), 1 counters were corrected and the
    // project should be saved first, 0 go on.
    int Run(MaintenanceDocument* doc);
    int Run(CVisuDoc* doc);

    // -2 constructed, -1 begun, 0 positions loaded, 1 finished with the report switch on.
    int State() const { return m_state; }
    // Problems counted in the last run (dangling references, and with the report switch
    // on also corrections).
    int ErrorCount() const { return m_errors; }
    // The report switch ("Debug" of the program settings), read at construction.
    int ReportSwitch() const { return m_report; }
    // The function groups in use after a run: the function map's entries in order, up to
    // the first id of 0 or below, without those nothing refers to.
    QList<qint32> UsedFunctionGroups();
    // The entries of the use map of a table code after a run, in entry order: (id, uses
    // counted). Empty for a code without a map.
    QList<QPair<qint32, qint64>> UseMapEntries(int code);
    void SetReportSwitch(int on) { m_report = on; }

    // The uses one object of table code makes, added to into, without counting the rest
    // of the project (Begin first). Only variables, curves, collections, text lists, bar
    // graphs and pointer instruments count alone: whatever uses them, their references
    // count (a text list's are its entries' texts, an instrument's its scale's limits). 0
    // counted; 1 the object's uses depend on the rest of the project (another kind, a scale
    // of a trend or one two instruments share); negative a database error.
    int CountUsesOf(int code, long id, UseDeltas& into);
    // The functions of these groups read in one statement (Begin first): the counts of many
    // objects that call them then need no read of their own. The rows are taken as they
    // stand now. Nothing kept when they cannot be read so: each group is read by itself.
    void KeepFunctionsOf(const std::vector<qint32>& groups);
    // The same from the object's row, read already by the caller.
    int CountUsesOf(const svAMIB& row, UseDeltas& into);
    int CountUsesOf(const svDMIB& row, UseDeltas& into);
    int CountUsesOf(const svSMIB& row, UseDeltas& into);
    int CountUsesOf(const svCURVE& row, UseDeltas& into);
    int CountUsesOf(const svCOLLECTION& row, UseDeltas& into);

private:
    // Table slots of the maps; the last two are filled while counting.
    static constexpr int kSlots = 27;
    static constexpr int kNoTableSlot = 16;
    static constexpr int kPageSlot = 6;
    static constexpr int kHelpPageSlot = 7;
    static constexpr int kPrintRecordSlot = 24;
    static constexpr int kDisplayItemMap = 27;
    static constexpr int kConditionMap = 28;

    // Run stages.
    int LoadPositions();
    int WriteUseCounts();
    int writeCounters();
    void ReportCorrection(const QString& text, const QString& name, long oldCount, long newCount);
    int Finish();

    // The reference walks.
    int CountPrintRecords();
    int CountMessages();
    int CountFunctionKeys();
    int CountPorts();
    int CountPages();
    int CountDisplayItems();
    int CountRecipes();
    int CountObjects();
    int CountCollections();
    int CountCurve(const svCURVE& curve);
    int CountStringVariable(const svSMIB& variable);
    int CountTextList(const svTMIB& list);
    int CountAnalogVariable(const svAMIB& variable);
    int CountDigitalVariable(const svDMIB& variable);
    int CountConditions();
    int CountScale(long id);
    // The limit variables of the scale rows under id, one use each.
    int CountScaleLimits(long id);
    // A bar graph or pointer instrument counted alone (CountUsesOf): its scale's limits.
    int CountInstrumentAlone(int code, long id, long scale);
    int CountMultiplex(long id);
    int CountFunction(long id);
    int CountMibList(long id);
    int CountElementList(long id);
    int CountSoftKeys(long id);
    int CountPageFields(long id);
    // One use of each help page the fields of the display item group id name.
    int CountFieldHelpPages(long id);
    // What a page nobody names holds: with helpPages the help pages, else every other kind.
    // The pages walked are noted in walked.
    int CountUnnamedPages(bool helpPages, std::unordered_set<long>& walked);
    // A base or help base page's function and a help base page's soft keys.
    int CountBaseParts(const svFTAST& page);
    // The groups of the pages nobody named in the page passes and a later stage did.
    int CountLateUsedPages();
    void CountProjectInfo();

    // Helpers.
    CDaoUserRecordset* set(int code) const;
    // 0 ready with two rows or more, 1 missing, 2 fewer than two rows, negative an error.
    int OpenCurrentTable(int code);
    // False when the table is not in the database; a set is never made to create it.
    bool present(int code);
    UseCountMap* mapFor(int code);
    UseCountMap& pageMap() { return m_maps[kPageSlot]; }
    UseCountMap& helpPageMap() { return m_maps[kHelpPageSlot]; }
    // One use of id on the map of code: 0, or -1 (id <= 0, missing id, no map).
    int count(int code, long id);
    void storeCondition(long id);
    void storeDisplayItem(long id);
    // Row access for the walks (defined beside them): the rows of a dependent table under
    // one owner, every row of a table, one row by its key. fn answers 0 to go on.
    template <class Row, class Fn>
    int forChildren(int code, long owner, Fn fn);
    template <class Row, class Fn>
    int forRecords(int code, Fn fn);
    // The record of every (used) entry of the map of code; entries whose record is gone
    // are skipped.
    template <class Row, class Fn>
    int forObjects(int code, bool usedOnly, Fn fn);
    // 0 read, 1 not there, negative an error (noted).
    template <class Row>
    int readRecord(int code, long id, Row* row);
    // Notes a record-set error; returns it.
    int fail(int rc, int code);
    // What the page walks need of a display field. The two walks look up every field of
    // every page, so the run reads the table once into m_fields (the first row of an id,
    // as a keyed read finds it) rather than each field twice by key.
    struct PageField {
        qint32 MibID = 0;
        quint8 MibType = 0;
        quint8 Display = 0;
        qint32 SymLstID = 0;
        qint32 HelpID = 0;
    };
    // 0 read (null when the field is not there), negative an error (noted).
    int pageField(long id, const PageField** field);
    int loadPageFields();
    // What the page walks need of a display item; both walk the items of every page, so
    // the run reads that table once as well, each page's items in the order a keyed walk
    // gives them.
    struct DisplayItem {
        qint32 FktID = 0;
        qint32 FieldID = 0;
        qint32 MultiplexID = 0;
        qint32 DarkID = 0;
        qint32 ConditionID = 0;
    };
    // 0 read (empty when the page has none), negative an error (noted).
    int displayItems(long owner, std::span<const DisplayItem>* items);
    // The uses of one page's display items.
    int CountItems(std::span<const DisplayItem> items);
    int loadDisplayItems();
    void walking(int code);

    DocumentMaintenance m_document;  // when run on the project document itself
    MaintenanceDocument* m_doc = nullptr;
    svCommon* m_info = nullptr;
    std::array<UseCountMap, 29> m_maps;
    int m_errors = 0;
    int m_result = 0;
    int m_state = -2;
    int m_report = 0;
    CDaoUserRecordset* m_current = nullptr;
    long m_recordCount = 0;
    QString m_failedTable;
    // Counting single objects (CountUsesOf): where their uses go, and whether they could
    // be counted alone.
    UseDeltas* m_deltas = nullptr;
    bool m_alone = true;
    // Counting what a page nobody names holds: the function groups, variable lists,
    // multiplex rows and soft keys it names stay off their maps, which tell the generator
    // what the download holds; only the objects they name are counted.
    bool m_unnamed = false;
    // Putting the groups of a page found used late on the maps: nothing else is counted.
    bool m_mapsOnly = false;
    // The pages nobody names, as the page passes found them.
    std::vector<svFTAST> m_unnamedPages;
    template <class Walk>
    int countAlone(UseDeltas& into, Walk walk);
    // Per table code: -1 not asked yet in this run, 0 missing, 1 present.
    std::array<qint8, 256> m_present{};
    // The fields by id; the display items of every page together, the pages by owner id
    // with the first of their items.
    std::vector<std::pair<qint32, PageField>> m_fields;
    bool m_fieldsLoaded = false;
    struct ItemOwner {
        qint32 owner;
        std::size_t first;
    };
    std::vector<DisplayItem> m_items;
    std::vector<ItemOwner> m_itemOwners;
    bool m_itemsLoaded = false;
    // The uses the functions of the groups KeepFunctionsOf() read make, in row order; the
    // groups ascending, each with its stretch of m_keptUses.
    struct KeptUse {
        int code;
        long id;
    };
    struct KeptFunction {
        qint32 group;
        std::size_t first;
        std::size_t end;
    };
    std::vector<KeptUse> m_keptUses;
    std::vector<KeptFunction> m_keptFunctions;
    // The rows of the tables whose counters are written, as the first stage reads them (in
    // id order, the table's order within an id), so that the last stage need not read each
    // corrected row again by its id. The name only when corrections are reported.
    struct LoadedRow {
        qint32 id = 0;
        qint16 useCount = 0;
        int state = 0;
        QString name;
    };
    std::array<std::vector<LoadedRow>, kSlots> m_loaded;
    // The whole rows of the tables the object walk goes through (a std::vector of the
    // table's row type), as the first stage read them: the walk takes them instead of
    // reading its table again.
    std::array<std::any, kSlots> m_objectRows;
    static constexpr bool writtenSlot(int slot)
    {
        return slot != kHelpPageSlot && slot != kNoTableSlot && (slot < 19 || slot > 23);
    }
};

// The generate command's consistency update of a document: runs it and hands the function
// groups in use to the document for the code generator. Answers as Run does.
int RunDocumentUpdate(CVisuDoc* document);
