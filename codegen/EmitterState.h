#pragma once
// What the table emitters keep during one run: their record sets, the position maps, the
// page area registry and the element arrays that a preparing step hands to its storing
// step. Emptied by the generator's reset hook at the start of every run.
#include "PageAreaRegistry.h"
#include "PositionMaps.h"
#include "SchemaPages.h"
#include "SchemaProject.h"
#include "SchemaVariables.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CCodeGenerator;
class CDaoUserRecordset;
struct LanguageFontState;
struct PictureStoreState;

// What the storing step needs of an element's row, kept by the preparing step so that
// the table is read once a run.
struct PreparedRow {
    QString name;
    int32_t commonId = 0;
    int32_t pvId = 0;
    int32_t fktId = 0;
    uint8_t upperType = 0;  // analog limits: 'A' names another analog object
    uint8_t lowerType = 0;
};

// The elements of a variable table, from its preparing step to its storing step.
struct PreparedTable {
    std::vector<uint8_t> elements;
    std::vector<PreparedRow> rows;  // one per element
    int count = 0;
    bool prepared = false;
};

struct EmitterState {
    EmitterState();
    ~EmitterState();
    EmitterState(const EmitterState&) = delete;
    EmitterState& operator=(const EmitterState&) = delete;

    PositionMaps maps;
    // The generator's own record set of each table code, made on first use.
    std::map<int, std::unique_ptr<CDaoUserRecordset>> sets;
    PageAreaRegistry pages;

    PreparedTable dmib, amib, smib;
    std::vector<uint8_t> durwert;         // the start bits, as stored
    std::vector<uint32_t> aurwert;        // one start value per amib element
    std::vector<int32_t> amibUpperKeys;   // 'A' limits: the key to resolve at storing
    std::vector<int32_t> amibLowerKeys;
    int32_t currentElementId = 0;
    // A table was opened in this run: every later open says in Codeinfo.txt which table
    // follows it.
    bool tableOpened = false;
    // What the run read of the project that does not depend on where its tables go. A
    // pass thrown away for the restart in bank mode leaves it to the restart of the same
    // command, which then reads none of it again; every other run reads it afresh. Never
    // a position, address or bank: those the restart works out anew.
    struct KeptReads {
        // The rows of each language text table (by table code), read by the first
        // language's pass for the languages after it: every language walks the same rows
        // in one order.
        std::map<int, std::vector<svHEADLINE_TEXT>> textRows;
        // Every row of the variable tables, in reading order, as their preparing steps
        // walk them.
        std::optional<std::vector<svDMIB>> dmibRows;
        std::optional<std::vector<svAMIB>> amibRows;
        std::optional<std::vector<svSMIB>> smibRows;
        // Every row of the page table as the page numbering walks it, and the fields of
        // each page's field group ([ParentID] to [FieldID] of VDDIB, in reading order).
        std::optional<std::vector<svFTAST>> pageRows;
        std::optional<std::unordered_map<int32_t, std::vector<int32_t>>> fieldGroups;
    };
    KeptReads kept;
    // The language fonts from the first step to their storing (LanguageFonts.h).
    std::unique_ptr<LanguageFontState> fonts;
    // The page list of the page texts, made by the first language's pass.
    struct PageListEntry {
        int32_t stapagId;
        int32_t colorId;
        int state;
    };
    std::vector<PageListEntry> pageList;
    // What every language's page texts are made of, read by the first language's pass
    // (kept for the restart like KeptReads): page names by [StapagID], the text rows of
    // each text group in table order, the language groups of each text group, and the
    // rows of the page table the page list was made of.
    struct PageTextRows {
        QHash<int32_t, QString> pageNames;
        QHash<int32_t, std::vector<svSTAPAG>> groups;
        QHash<int32_t, svIDTAB> idRows;
        std::vector<PageListEntry> pageList;
        int pageRows = 0;
    };
    std::optional<PageTextRows> pageTextRows;
    // The font number of each text-list text, read once for the text-list tables of
    // every language (kept for the restart like KeptReads).
    std::optional<QHash<int32_t, int>> textListFonts;
    // The picture store and the pictures of the run (PictureStore.h), made on first use.
    std::unique_ptr<PictureStoreState> pictures;

    // Page content. Per list for the run: a text list's longest text in code-page bytes, and the list
    // option of a text ('T') or graphic ('G') list.
    std::unordered_map<int32_t, int> longestListTexts;
    std::map<std::pair<int, int32_t>, bool> listOptions;
    // The field keys the "field" map holds: a page's item naming no field is left out
    // without a report.
    std::unordered_set<int32_t> fieldKeys;
    // The picture store of the list, softkey and page tables (StorePictures unless a test
    // puts its double here): file name,
    // width and height (in/out; -1 asks for the picture's own size), the caller's state;
    // the picture number, -1 when the picture cannot be stored, or the run's error code.
    std::function<int(CCodeGenerator&, const QString& name, int& width, int& height, int pictureState)> storePicture;

    // The bytes the field table will take, counted once the pages are numbered (0 until
    // then): with the prepared variable tables, what the run is sure to store later.
    qint64 fieldTableBytes = 0;

    // The drivers the first driver pass took, in driver-number order (at most four).
    struct DriverTaken {
        int32_t id;
        int32_t stationListId;  // the driver's [StationID]
        int32_t portType;
    };
    std::vector<DriverTaken> drivers;

    // restartPass: the pass restarts in bank mode; what the pass thrown away read of the
    // project (KeptReads) and its picture conversions all stay for it (else only those
    // conversions the last run used stay for the next).
    void reset(bool restartPass = false);
};
