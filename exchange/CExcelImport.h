#pragma once
// The import of variables and messages from an Excel workbook into the open project.
// Scan reads every sheet and gives each kind the rows of its first sheet; the wizard
// (or, for a workbook an import plug-in made, the default choice) picks the sheet and
// rows of each kind; RunWizard then runs the writers twice: a checking pass that asks
// every question, and a writing pass, one transaction, that replays the answers.
//
//     CExcelImport import(&document, &questions, path, true);
//     if (import.Scan())
//         import.RunWizard([](CExcelImport& in) { return showWizard(in); });
#include "ExcelImportDocument.h"
#include "ExcelImportRows.h"
#include "MessageFormat.h"
#include "SchemaMessages.h"
#include "SchemaProject.h"
#include "SchemaStations.h"
#include "SchemaVariables.h"
#include "Workbook.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDaoUserRecordset;
class CDAOStructSet;
class CExcelImport {
public:
    // What one kind holds between the scan and the writers.
    struct KindState {
        bool enabled = false;
        bool import = true;     // the first page's radio: import this kind
        QString currentSheet;   // display name of the sheet whose rows are loaded
        QString selectedSheet;  // display name chosen on the first page
        std::vector<svImportMsg> messages;  // kinds 1 and 2
        std::vector<svImportDmib> dmibs;
        std::vector<svImportAmib> amibs;
        std::vector<svImportSmib> smibs;
        std::vector<char> checked;  // one per row
        int rowCount() const;
    };

    CExcelImport(ExcelImportDocument* doc, ExcelImportQuestions* questions, const QString& path,
                 bool chosenByUser);
    ~CExcelImport();
    CExcelImport(const CExcelImport&) = delete;
    CExcelImport& operator=(const CExcelImport&) = delete;

    // Reads the workbook and assigns its sheets; false (with line 5696) when it cannot be
    // read or holds nothing to import.
    bool Scan();
    // Kind 0: the sheet of that name into the generic rows; kinds 1 to 5: the kind's
    // selected sheet into its rows (all unchecked). The number of rows read.
    int ReadSheet(int kind, const QString& name);
    // The kind of the sheet just read with kind 0.
    int GetSheetKind(const QString& tableName);

    // wizard answers true for Finish; null takes every row but later duplicates.
    // 1 written, 0 nothing to do or the wizard was cancelled, -1 cancelled in a question.
    int RunWizard(const std::function<bool(CExcelImport&)>& wizard);

    // Checks every row of the kind but the later repeats of a name (variables) or of a
    // bit offset other than -1 (messages).
    void CheckAllButDuplicates(ImportKind kind);
    // Unchecks the later repeats among the checked rows; how many.
    int UncheckDuplicates(ImportKind kind);
    // The first checked row from start whose key repeats an earlier checked row; -1 none.
    int FindDuplicates(ImportKind kind, int start) const;
    // What makes two rows one object: the name without case (variables), the bit offset
    // (messages; empty for -1).
    QString RowKey(ImportKind kind, int row) const;

    KindState& kind(ImportKind k) { return m_kinds[size_t(int(k) - 1)]; }
    const KindState& kind(ImportKind k) const { return m_kinds[size_t(int(k) - 1)]; }
    // Display names of the sheets that have rows, in workbook order.
    QStringList SheetNames() const;
    bool ChosenByUser() const { return m_chosenByUser; }
    const QString& Path() const { return m_path; }
    // The address text of a variable row without storing (the wizard's lists).
    QString AddressText(ImportKind kind, const ImportAddress& address, int dataType, int length);

    // The run of the writers, public for the wizard's questions and for tests.
    bool IsCheckingPass() const { return m_checking; }
    const QList<int>& Answers() const { return m_answers; }

private:
    struct Loop;
    struct Pass;
    struct Sets;

    void readDefaults();
    int readGeneric(const QString& tableName);
    void dropGeneric();
    // The sheet's rows below the header and its column count, as kind 0 reads them.
    static int genericRows(const WorkbookSheet* sheet, std::vector<svImportRow>* rows, int* columns);
    static int sheetColumns(const WorkbookSheet* sheet);
    // Each row below the header, as kind 0 reads it, handed to take.
    template <class Take>
    static void forEachGenericRow(const WorkbookSheet* sheet, int columns, Take take);
    // The kind that a sheet's column count and table name decide alone; -1 when its
    // contents decide.
    static int fixedSheetKind(int columns, const QString& tableName);
    static bool hasName(const svImportRow& row);
    static void reserveRows(KindState& state, ImportKind kind, size_t rows);
    static void convertRow(KindState& state, ImportKind kind, const svImportRow& row);
    void takeRow(ImportKind kind, const svImportRow& row, const QString& sheet);
    // For each checked variable row, the first checked row whose name has the same case
    // key (itself when none before it); empty for every checked row its own.
    std::vector<int> nameGroups(ImportKind kind) const;
    bool runPass(bool checking);
    // A fresh run state for the next kind loop.
    void replaceLoop();
    int ask(unsigned textId, std::initializer_list<FormatArg> inserts);
    qint32 newId();
    QString word(unsigned id) const;

    void ImportDmibRows();
    void ImportSmibRows();
    void ImportAmibRows();
    void ImportErrorMsgRows();
    void ImportStatusMsgRows();
    template <class ImportRow, class Store>
    void variableLoop(ImportKind kind, const std::vector<ImportRow>& rows, Store store);
    void messageLoop(ImportKind kind, bool (CExcelImport::*store)(const svImportMsg&));

    // One row each; true when stored (checking pass: when it would be). stored: the
    // name it got.
    bool StoreDmib(const svImportDmib& row, QString& stored);
    bool StoreSmib(const svImportSmib& row, QString& stored);
    bool StoreAmib(const svImportAmib& row, QString& stored);
    bool StoreErrorMsg(const svImportMsg& row);
    bool StoreStatusMsg(const svImportMsg& row);
    bool storeMessage(ImportKind kind, const svImportMsg& row);
    void StoreMsgText(bool error, svERRORMSG& msg, const svImportMsg& row, const svERRORMSG* replaced);

    // What the variable writers share: whether the row goes in, as a new object or over
    // old; the name, group and address record; and the overwrite or new id and the write.
    struct VariableDecision {
        bool exists = false;
        bool overwrite = false;
        bool older = false;
    };
    template <class Row, class ImportRow>
    bool decideVariable(ImportKind kind, CDAOStructSet& set, const ImportRow& row, Row& old, VariableDecision& d);
    template <class Row, class ImportRow>
    void commonVariable(const ImportRow& row, Row& rec, const Row& old, const VariableDecision& d, int pcType,
                        int length, int dataType);
    template <class Row>
    bool finishVariable(ImportKind kind, CDAOStructSet& set, Row& rec, const Row& old, const VariableDecision& d,
                        QString& stored);
    void storeGroup(QString& group1);
    void uniqueName(CDaoUserRecordset& set, QString& name);
    // The pass's names of the table of one of the import's own sets.
    qint32 StorePcRecord(svPC& pc, bool store, int dataType);
    qint32 FindOrCreateDigitalText(const QString& text);
    void ReleaseGroup(const QString& name);
    void ReleasePc(qint32 id);
    void releaseDigitalText(qint32 id);
    void resolveLimits();
    void line(unsigned textId, std::initializer_list<FormatArg> inserts, int kind = 0);
    // Line 5691 for a stored object: written for every row.
    void storedLine(ImportKind kind, bool overwritten, const QString& name);

    ExcelImportDocument* m_doc;
    ExcelImportQuestions* m_questions;
    QString m_path;
    bool m_chosenByUser;
    Workbook m_book;
    QStringList m_sheetTables;
    std::array<KindState, 5> m_kinds;
    // The sheet last read with kind 0.
    std::vector<svImportRow> m_generic;
    int m_genericColumns = 0;

    std::unique_ptr<Sets> m_sets;
    qint32 m_defaultDriverId = 0;
    qint32 m_defaultStationId = 0;
    svDRIVER m_driver;
    svSTATION m_station;
    svPC m_pcTemplate;
    ImportAddressContext m_context;
    QList<ExcelImportAnswer> m_buttons;
    QString m_textColumn;
    QSet<QString> m_cutGroups;
    int m_textSlot = 0;

    bool m_checking = false;
    bool m_cancelled = false;
    QList<int> m_answers;
    std::array<std::vector<int>, 5> m_nameGroups;
    std::unique_ptr<Loop> m_loop;
    std::unique_ptr<Pass> m_pass;
};
