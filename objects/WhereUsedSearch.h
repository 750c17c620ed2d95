#pragma once
// The where-used search: for one object of a project (a page, a list object, a variable or
// a PLC address), every place that uses it, in 57 phases; each use becomes one numbered
// line under the caption of the phase that found it. It only reads the project, through
// record sets of its own on the project database.
//
//     WhereUsedCaptions captions;
//     captions.LoadAll();
//     WhereUsedSearch search(project, captions, 23, id, name);   // analog variable id
//     search.RunSearch(&sink);        // sink shows the phase and takes each line
//     if (search.resultCount() == 0) ...
#include "ProjectSchema.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDaoUserRecordset;
namespace dao {
class Database;
class Filter;
}  // namespace dao

// What the search needs of the project besides its database.
struct WhereUsedProject {
    dao::Database* db = nullptr;
    svCommon info;
    // The current language (a key of VLNGUDEFTAB).
    qint16 language = 1;
    // The device names an error page (its feature and type allow one).
    bool errorPageShown = false;
    // The project-options command's text and its menu's title, "&" removed; empty: unknown.
    QString optionsMenuTitle;
    QString optionsCommandText;
};

// The kind letter of a where-used kind: 'P', 'T', ..., 1 for a PLC address; 0 when the
// kind is not searched. The table of the kind's objects; null for the same kinds.
char WhereUsedKindLetter(int kind);
const TableDefinition* WhereUsedKindTable(int kind);

// The phase captions: the items of 19 comma-separated texts, in order.
class WhereUsedCaptions {
public:
    // Appends the items of one text up to its first empty item.
    void LoadCaptionList(unsigned textId);
    void LoadAll();
    const QStringList& captions() const { return m_captions; }
    // The captions the phases take one by one: the items less the tree's users-and-passwords
    // node, which no phase searches, so that the function keys, the dialog pages and the
    // two condition phases show their own.
    const QStringList& phaseCaptions() const { return m_phaseCaptions; }
    // An item counted from the first item of a text; empty when there is none.
    QString item(unsigned textId, int offset) const;

private:
    QStringList m_captions;
    QStringList m_phaseCaptions;
    QHash<unsigned, int> m_starts;
};

class WhereUsedSearch {
public:
    // Where a run shows its progress and puts its lines.
    class Sink {
    public:
        virtual ~Sink() = default;
        // The status line: the prefix and the caption of the phase about to run.
        virtual void ShowStatus(const QString& text) = 0;
        // One numbered line; false when it could not be shown (it is not counted then).
        virtual bool AddLine(const QString& line) = 0;
    };

    WhereUsedSearch(const WhereUsedProject& project, const WhereUsedCaptions& captions, int kind, qint32 id,
                    const QString& name);
    ~WhereUsedSearch();
    WhereUsedSearch(const WhereUsedSearch&) = delete;
    WhereUsedSearch& operator=(const WhereUsedSearch&) = delete;

    // One run of all phases; the count of lines added.
    int RunSearch(Sink* sink);
    int resultCount() const { return m_results; }
    // Set when the object is in the project's recipe structure.
    bool recipeStructure() const { return m_recipeStructure; }
    const QString& referenceText() const { return m_reference; }
    // The project info the run reads (updated by the dialog after its repairs).
    svCommon& projectInfo() { return m_project.info; }

    // The helpers of the phases, public for their tests.
    bool DescribeFunctionOwner(qint32 owner, int position, QString* text);
    static void GetPageKindName(QString* text, const svFTAST& page);
    static void GetFieldTypeName(QString* text, quint8 code);
    QString DescribeFieldPosition(quint8 state, QString* label, QString* pageName, svFIELD* field,
                                  const svFTAST& page);
    bool ListConditionUsers(QStringList* kinds, QStringList* descriptions, qint32 conditionSet);

private:
    class SetPool;
    friend class WhereUsedPhases;

    bool isVariable() const;
    bool isListObject() const;
    bool isPc() const { return m_letter == 1; }
    bool matches(const QString& text) const;
    void addResult(const QString& description);
    void nextPhase(bool first);
    QString currentCaption() const;
    QString previousCaption() const;
    // The field of a dynamic element: by [FieldID], by [ID] when that is 0.
    bool readField(const svDDIB& element, svFIELD* field);
    bool readPage(qint32 id, svFTAST* page);
    static quint8 fieldKindCode(const svFIELD& field);

    void SearchFunctionParameters();
    void SearchMultiplex();
    // What a multiplex of that owner id hangs on: (type, name) of each owner found.
    void forEachMultiplexOwner(qint32 owner, const std::function<void(const QString&, const QString&)>& fn);
    void SearchDefaultMessageTexts();
    void SearchMessages(bool error);
    void SearchPages(int phase, quint8 state);
    void SearchFieldsOnPages(quint8 state);
    void collectFieldUses();
    bool candidateElements(std::vector<svDDIB>* elements);
    void SearchSymbolListFields(quint8 state);
    void SearchPrintRecordPageNumbers(int bit);
    void SearchPrintRecordFields();
    void SearchScaleLimits(int phase);
    void SearchDynamicMenus();
    void SearchAddressUsers(int phase);
    void SearchCollections();
    void SearchRecipes();
    void SearchDrivers();
    void SearchProjectInfo();
    void SearchFunctionKeys();
    void SearchConditions(bool withVariable);

    WhereUsedProject m_project;
    const WhereUsedCaptions& m_captions;
    int m_kind;
    qint32 m_id;
    QString m_name;
    char m_letter;
    QString m_reference;
    Sink* m_sink = nullptr;
    int m_results = 0;
    bool m_recipeStructure = false;
    int m_counter = 0;
    QString m_status;
    std::unique_ptr<SetPool> m_sets;
    // The fields showing the variable, by the page that holds them, in table order; read
    // once per run for all page kinds.
    std::optional<QHash<qint32, std::vector<svFIELD>>> m_fieldUses;
};
